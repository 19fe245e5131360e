#include "DeepLinkStartup.h"

#include <vector>

#include "engine/core/Log.h"
#include "game/App.h"
#include "game/Game.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/transport/NetTransportSkiff.h"

namespace {

// The one-link queue: the last link received and not yet processed. A newer link replaces it,
// whatever either says; it is matched only when the queue is processed.
std::string queuedDeepLink;

std::vector<std::string> LinksOf(const GameOptions& options) {
  std::vector<std::string> links;
  std::string prefix = std::string(engine::DeepLinks::kScheme) + ":";
  for (const auto& arg : options.links) {
    if (arg.rfind(prefix, 0) == 0) links.push_back(arg);
    else engine::Log::Warning("[DeepLink] ignoring an argument that is not a link of ours");
  }
  return links;
}

bool HandOver(const std::vector<std::string>& links) {
  if (links.empty() || !engine::DeepLinks::SendToRunningGame(links.front())) return false;
  for (size_t i = 1; i < links.size(); ++i) engine::DeepLinks::SendToRunningGame(links[i]);
  engine::Log::Info("[DeepLink] handed the link to the game that is already running");
  return true;
}

}  // namespace

bool StartDeepLinks(const GameOptions& options) {
  std::vector<std::string> links = LinksOf(options);
  if (HandOver(links)) return false;
  auto& deepLinks = engine::DeepLinks::Instance();
  if (!deepLinks.StartListening()) {
    // Another game may have started listening a moment ago.
    if (HandOver(links)) return false;
    engine::Log::Info("[DeepLink] not listening for links: another game does, or the runtime folder is unusable");
  }
  deepLinks.Subscribe(ReceiveDeepLink);
  for (auto& link : links) deepLinks.Deliver(std::move(link));
  return true;
}

void ReceiveDeepLink(const std::string& link) { queuedDeepLink = link; }

std::optional<engine::ConnectLink> TakePendingInvitation() {
  if (queuedDeepLink.empty()) return std::nullopt;
  const std::string link = std::move(queuedDeepLink);
  queuedDeepLink.clear();
  auto invitation = engine::DeepLinks::ParseConnect(link);
  if (!invitation) {
    engine::Log::Error("[MobileDeepLink] Received deeplink with incorrect format: ");
    return std::nullopt;
  }
  engine::Log::Info("[MobileDeepLink] Searchtoken: " + invitation->searchToken);
  return invitation;
}

bool HasPendingInvitation() { return !queuedDeepLink.empty(); }

void InvitationJoin::BeforeFrame() {
  using Multiplayer::NetGame;
  // The queue is processed once the game root is there; a join already under way goes on, and
  // only a link that matches replaces one still waiting for a load to end.
  if (!Game::instance) return;
  if (HasPendingInvitation())
    if (auto taken = TakePendingInvitation()) invitation_ = std::move(taken);
  if (!invitation_ || !App::instance || !NetGame::instance) return;
  auto* skiff = dynamic_cast<Multiplayer::NetTransportSkiff*>(NetGame::instance->transport);
  if (!skiff) {
    engine::Log::Error("[MobileDeepLink] invitations need the middleware transport");
    invitation_.reset();
    return;
  }
  switch (App::State()) {
    case AppSate::Startup:
      // Seen by the start-up, which then skips the title sequence.
      skiff->SetSearchTokenAndPassword(invitation_->searchToken, invitation_->password);
      return;
    case AppSate::Menu:
    case AppSate::PlayLevel:
    case AppSate::ServerLobby:
    case AppSate::ServerPlayLevel:
    case AppSate::ClientLobby:
    case AppSate::ClientPlayLevel:
    case AppSate::Customize:
      break;
    default:
      // A load, or a host or join attempt: the invitation waits until it ends.
      return;
  }
  // App leaves what runs and hands the pair to the join-private-lobby screen, which finds the
  // lobby by its search token and joins it with the password.
  auto pair = std::make_pair(invitation_->searchToken, invitation_->password);
  invitation_.reset();
  App::instance->AcceptInvite(std::move(pair));
}
