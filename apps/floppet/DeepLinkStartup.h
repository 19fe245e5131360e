#pragma once
// Deep links at start-up. `floppet "floppetkeelo://connect?s=...&p=..."` while a game of this user
// already runs hands the link to that game and ends; otherwise this game takes the links of its
// own command line and listens for those of later launches. The last link received waits in a
// one-link queue, which the joining flow processes once the game root exists: only then is the
// link matched against the connect form (`TakePendingInvitation`). Only the search token is ever
// logged; the password never is.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "GameOptions.h"
#include "engine/platform/DeepLinks.h"
#include "engine/scene/EngineSystem.h"

/// Call once at start-up, before the engine is built. False when the links on the command line
/// went to a game that already runs: this launch is done then and exits. True otherwise (this game
/// listens for later links unless another game already does).
bool StartDeepLinks(const GameOptions& options);

/// Handles one received link on the main thread: it becomes the queued link, replacing any link
/// not yet processed (the queue holds one), whatever either says.
void ReceiveDeepLink(const std::string& link);

/// Processes the queue: the queued link, matched now, once. A link of the connect form is logged
/// as "[MobileDeepLink] Searchtoken: <token>" and its invitation returned; any other text is
/// logged as an error (without the text) and gives none. The queue is empty after this until
/// the next link arrives. Main thread.
std::optional<engine::ConnectLink> TakePendingInvitation();
/// True while a link waits in the queue. Main thread.
bool HasPendingInvitation();

/// Accepts the pending invitation once the game root exists: during the start-up the pair goes
/// to the middleware transport (a launch with a link skips the title sequence that way); in the
/// menu, a level, a session or customisation App accepts it (it leaves what runs and the
/// join-private-lobby screen joins the lobby of that search token); while a level or the lobby
/// loads, or a host or join attempt runs, it waits. Main thread (the frame loop).
class InvitationJoin : public engine::EngineSystem {
 public:
  void BeforeFrame() override;

 private:
  std::optional<engine::ConnectLink> invitation_;
};
