/*
 * Hosts, finds and joins lobby sessions through the engine's NetPeer and translates its events
 * into sink calls and one-time or repeated callbacks. Init must come first, as it subscribes the
 * handlers. StartServer, JoinGame and ListLobbies only record a goal; RunStartWait, driven by
 * OnUpdate, starts the peer in the right mode and StartDone then publishes, connects or lists. On
 * a host a client's user id doubles as its connection id, while a client knows its host by one
 * constant id. Shutdowns asked for here and unexpected ones take separate paths, told apart by
 * isControlledShutdown_.
 */
#include "multiplayer/transport/NetTransportSkiff.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "core/LocalizationManager.h"
#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/ShareSheet.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/transport/LobbySecrets.h"
#include "multiplayer/transport/NetTransportSink.h"

namespace Multiplayer {
namespace {

constexpr const char* kLostKey = "CONNECTIONLOST.Description";

// A steady clock is not moved by changes to the system time, so the time-outs stay true. Only
// differences between two readings mean anything.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Where(const engine::NetConnection& c) { return c.RemoteAddress() + ":" + std::to_string(c.RemotePort()); }

}  // namespace

NetTransportSkiff::NetTransportSkiff(engine::NetPeerSettings settings, NetTransportSink* sink, std::function<double()> clock)
    : peer_(std::make_unique<engine::NetPeer>(std::move(settings))),
      sink_(sink ? sink : &NetTransportSink::Game()),
      clock_(clock ? std::move(clock) : std::function<double()>(SteadySeconds)) {
  // Counts the first flush interval from construction, so OnLateUpdate does not flush at once.
  lastPacketFlush_ = Now();
}

NetTransportSkiff::~NetTransportSkiff() {
  // The peer goes first: nothing it raises may reach a half-destroyed adapter.
  clientConnections_.clear();
  serverConnection_.reset();
  peer_.reset();
}

double NetTransportSkiff::Now() const { return clock_(); }

// ---------------------------------------------------------------- set-up

void NetTransportSkiff::Init() {
  static_assert(SERVER_PORT == 60005);
  engine::NetPeer& p = *peer_;
  p.Connected.Subscribe([this](std::shared_ptr<engine::NetConnection> c) { HandleConnected(std::move(c)); });
  p.ConnectRequest.Subscribe(
      [this](const engine::NetEndPoint& ep, const engine::ProtocolToken* t) { HandleConnectRequest(ep, t); });
  p.ConnectRefused.Subscribe(
      [this](const engine::NetEndPoint& ep, const engine::ProtocolToken* t) { HandleConnectRefused(ep, t); });
  p.ConnectFailed.Subscribe([this](const engine::NetEndPoint&, const engine::ProtocolToken*) { HandleConnectFailed(); });
  p.Disconnected.Subscribe([this](std::shared_ptr<engine::NetConnection> c) { HandleDisconnected(std::move(c)); });
  p.StartBegin.Subscribe([this] {
    engine::Log::Info("[SKIFF] SkiffStartBegin");
    // The peer may have stopped again by the time the event is handled; then no channel is made
    // and the shutdown flag stays as it is.
    if (!peer_->IsRunning()) return;
    isSkiffShuttingDown_ = false;
    // Made anew on every start. HandleStreamData accepts only data that carries this channel's id,
    // and SendReliable sends on it.
    reliableChannel_ = peer_->CreateStreamChannel(kReliableChannel, true, 1);
    // Registered already here as well: the lobby's first session list can come with the
    // sign-in, and its tokens must be readable.
    RegisterSkiffTokens(peer_->Tokens());
  });
  p.StartDone.Subscribe([this] {
    engine::Log::Info("[SKIFF] SkiffStartDone");
    if (!peer_->IsRunning()) return;
    RegisterSkiffTokens(peer_->Tokens());
    // The flag RunStartWait polls: the recorded follow-up runs once this is set, not from inside
    // this event.
    isSkiffStarted_ = true;
  });
  p.ShutdownBegin.Subscribe([this](engine::NetPeer::RegisterDone reg, engine::NetDisconnectReason reason) {
    HandleShutdownBegin(std::move(reg), reason);
  });
  p.StreamDataReceived.Subscribe(
      [this](std::shared_ptr<engine::NetConnection> c, const engine::StreamChannel& ch, std::span<const uint8_t> b) {
        HandleStreamData(std::move(c), ch, b);
      });
  p.SessionCreated.Subscribe([this](const engine::NetSession&) { HandleSessionCreated(); });
  p.SessionCreationFailed.Subscribe([this](const engine::NetSession&) { HandleSessionCreationFailed(); });
  p.SessionListUpdated.Subscribe([this](const std::vector<engine::NetSession>& s) { HandleSessionListUpdated(s); });
  currentState_ = State::NONE;
}

void NetTransportSkiff::StartThread() { engine::Log::Info("[SKIFF] Not using threading"); }

void NetTransportSkiff::SetSearchTokenAndPassword(std::string searchToken, std::string password) {
  searchToken_ = std::move(searchToken);
  password_ = std::move(password);
}

namespace {

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again: "{0}" with "x{0}" gives "x{0}" and stops. `from` must not be empty, because
// empty text is found at every position and the loop would not end.
std::string ReplaceAllOf(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string NetTransportSkiff::InviteLink(const std::string& searchToken, const std::string& password) {
  const std::string host = SavePrefs::GetString(kInviteHostKey, kDefaultInviteHost);
  // The host goes in before the token and password. Each step scans the whole result of the one
  // before, so a placeholder inside an inserted value would be filled in too.
  std::string link = ReplaceAllOf(INVITE_URL_FORMAT, "{host}", host);
  link = ReplaceAllOf(std::move(link), "{0}", searchToken);
  return ReplaceAllOf(std::move(link), "{1}", password);
}

std::string NetTransportSkiff::InviteText(const std::string& translation, const std::string& link) {
  // A translation without "{0}" has no place for the link, so it is passed over for the key
  // followed by the link; the invite carries the link either way.
  const std::string format =
      translation.find("{0}") == std::string::npos ? std::string(INVITE_URL_KEY) + " {0}" : translation;
  return ReplaceAllOf(format, "{0}", link);
}

void NetTransportSkiff::SendInvite() {
  const std::string text = InviteText(ScriptLocalization::Get(INVITE_URL_KEY), InviteLink(searchToken_, password_));
  // The clipboard gets the whole text; the share log masks the password, and the search token
  // too, which this transport never logs either.
  engine::ShareSheet::Instance().SetText(text);
  engine::ShareSheet::Instance().Share({password_, searchToken_});
}

std::string NetTransportSkiff::GetMyName() { return peer_->LocalUserName(); }
std::string NetTransportSkiff::getUserId(int) { return peer_->LocalUserId(); }
std::string NetTransportSkiff::getUserName(int) { return peer_->LocalUserName(); }

std::vector<std::string> NetTransportSkiff::ClientUserIds() const {
  std::vector<std::string> ids;
  for (const auto& c : clientConnections_) ids.push_back(c.userId);
  return ids;
}

NetTransport::Traffic NetTransportSkiff::TrafficTotals() const {
  // Counts are added up but the largest datagram is a maximum: clients with 900 and 1200 give
  // 1200, not 2100. Only connections still held are counted, so the totals can fall when a client
  // leaves.
  Traffic sum;
  const auto add = [&sum](const engine::NetConnection* c) {
    if (!c) return;
    const engine::NetTraffic& t = c->Traffic();
    sum.datagramsSent += t.datagramsSent;
    sum.datagramBytesSent += t.datagramBytesSent;
    sum.largestDatagramSent = std::max(sum.largestDatagramSent, t.largestDatagramSent);
    sum.datagramsReceived += t.datagramsReceived;
    sum.datagramBytesReceived += t.datagramBytesReceived;
    sum.largestDatagramReceived = std::max(sum.largestDatagramReceived, t.largestDatagramReceived);
    sum.reliableBytesSent += t.streamBytesSent;
    sum.reliableBytesReceived += t.streamBytesReceived;
  };
  add(serverConnection_.get());
  for (const auto& c : clientConnections_) add(c.connection.get());
  return sum;
}

// ---------------------------------------------------------------- starting and stopping

void NetTransportSkiff::EnsureRunning(State mode, After then) {
  // Only one goal is kept: a second call before the start has finished replaces the first one's
  // mode and follow-up. RunStartWait is tried at once, so a peer already running in the wanted
  // mode goes on to the follow-up within this call.
  wantedMode_ = mode;
  after_ = then;
  startIssued_ = false;
  // The peer runs as host or client, not both. If it runs in the other mode, the session game is
  // asked to end its session, and the peer is shut down directly only when there was none to end.
  const bool otherMode = mode == State::SERVER ? peer_->IsClient() : peer_->IsHost();
  if (otherMode && !sink_->EndSession()) Shutdown();
  RunStartWait();
}

void NetTransportSkiff::RunStartWait() {
  if (wantedMode_ == State::NONE) return;
  const bool host = wantedMode_ == State::SERVER;
  if (!startIssued_) {
    if (isSkiffShuttingDown_ || peer_->IsShuttingDown()) return;  // a shutdown in progress ends first
    // A peer already in the wanted mode is not started again. isSkiffStarted_ then still holds
    // from the earlier start, or the wait below covers a start that is under way.
    const bool inMode = host ? peer_->IsHost() : peer_->IsClient();
    if (!inMode) {
      engine::Log::Info(host ? "[SKIFF] Starting Skiff server" : "[SKIFF] Starting Skiff client");
      isSkiffStarted_ = false;
      // From here on, a shutdown that did not come through Shutdown() counts as unexpected.
      isControlledShutdown_ = false;
      // Forgets the list of an earlier run, so StartDone does not answer a list request from it.
      sessionListUpdated_ = false;
      try {
        if (host) peer_->StartHost();
        else peer_->StartClient(-1);
      } catch (const std::logic_error& e) {
        engine::Log::Error(std::string("[SKIFF] Could not start: ") + e.what());
        return;  // tried again next frame, until the time-out
      }
      currentState_ = wantedMode_;
    }
    // Timed from here, so frames spent waiting for an earlier shutdown do not use up
    // SKIFF_START_TIMEOUT.
    startTime_ = Now();
    startIssued_ = true;
  }
  if (isSkiffStarted_) {
    StartDone();
    return;
  }
  if (Now() - startTime_ > SKIFF_START_TIMEOUT) {
    engine::Log::Error("[SKIFF] Skiff start timeout");
    // Cleared before the shutdown, otherwise the next OnUpdate would go on pursuing a start that
    // has been given up.
    wantedMode_ = State::NONE;
    after_ = After::Nothing;
    // Straight to the middleware, not through Shutdown: this shutdown was not asked for, and
    // its handling reports the failure to whoever waits.
    peer_->Shutdown();
  }
}

void NetTransportSkiff::StartDone() {
  // Taken and cleared before the follow-up runs. A list callback may call JoinGame, which records
  // a new goal through EnsureRunning; clearing afterwards would wipe that goal out.
  const After then = after_;
  wantedMode_ = State::NONE;
  after_ = After::Nothing;
  switch (then) {
    case After::Host: HostPublish(); break;
    case After::List:
      // A list already here (it came with the start, or the middleware ran already) is the
      // answer at once; otherwise wait for one.
      if (sessionListUpdated_) {
        listStart_ = 0;
        // A copy of its own, so the list being walked stays put if the callback makes the peer
        // change its sessions.
        const std::vector<engine::NetSession> sessions = peer_->Sessions();
        HandleSessionListUpdated(sessions);
      } else {
        // A value above 0 arms the list time-out in OnUpdate and 0 means no wait, so a clock
        // passed to the constructor must return positive times.
        listStart_ = Now();
      }
      break;
    case After::Join: SendJoin(); break;
    case After::Nothing: break;
  }
}

// Ends the peer on this side's own wish. wantedMode_ and after_ are left alone on purpose:
// EnsureRunning calls this with its new goal already recorded, and RunStartWait takes that goal up
// once the shutdown is over. The callbacks are left alone too, so a caller that has a failure to
// report can still do so afterwards.
void NetTransportSkiff::Shutdown() {
  StopConnectionTimeout();
  currentState_ = State::NONE;
  serverSessionState_ = SessionState::INACTIVE;
  isSkiffStarted_ = false;
  listStart_ = 0;
  // The flags below must stay unset for a peer that is not running: isSkiffShuttingDown_ is
  // cleared by the shutdown's completion or the next start, and while it is set RunStartWait
  // starts nothing.
  if (!peer_->IsRunning()) return;  // nothing to wait for
  isSkiffShuttingDown_ = true;
  isControlledShutdown_ = true;
  peer_->Shutdown();
}

void NetTransportSkiff::HandleShutdownBegin(engine::NetPeer::RegisterDone registerDone, engine::NetDisconnectReason reason) {
  engine::Log::Info(std::string("[SKIFF] OnSkiffShutdownBegin (reason: ") + engine::ToString(reason) + ")");
  // Copied so that the completion below judges this shutdown by how it began, whatever the member
  // says by then.
  const bool controlled = isControlledShutdown_;
  // An unexpected shutdown did not pass through Shutdown(), so the same state is reset here. The
  // connections and any start still waited for are dropped as well.
  if (!controlled) {
    currentState_ = State::NONE;
    serverSessionState_ = SessionState::INACTIVE;
    isSkiffStarted_ = false;
    isSkiffShuttingDown_ = true;
    serverConnection_.reset();
    clientConnections_.clear();
    wantedMode_ = State::NONE;
    listStart_ = 0;
    StopConnectionTimeout();
  }
  registerDone([this, controlled, reason] {
    engine::Log::Info("[SKIFF] Skiff shutdown done");
    if (!controlled) {
      engine::Log::Error("[SKIFF] NetGame was still active after unexpected Skiff shutdown");
      // Exactly one party hears of the failure: a pending host start first, then a join, then the
      // outside hook, and the session game only when none of these is set.
      if (onStartHost_) ReportHost("-");
      else if (onJoinGame_) ReportJoin(kLostKey);
      else if (onUnexpectedShutdown) onUnexpectedShutdown(reason);
      else sink_->EndSession();
    }
    // Cleared after the reports. A callback that starts a new session therefore finds the flag
    // still set; its goal is kept and the next OnUpdate starts it.
    isSkiffShuttingDown_ = false;
  });
}

bool NetTransportSkiff::IsStopped() { return !peer_->IsRunning() && !peer_->IsShuttingDown(); }

// ---------------------------------------------------------------- hosting

void NetTransportSkiff::StartServer(OnStartHost callback, std::any sessionArgs) {
  engine::Log::Info("[SKIFF] StartServer");
  KeepRunningInBackground();
  onStartHost_ = std::move(callback);
  clientConnections_.clear();
  // Without lobby data the session is still hosted (public, for four): a start must report.
  if (auto* data = std::any_cast<SkiffLobbyData>(&sessionArgs)) lobbyData_ = *data;
  else lobbyData_ = SkiffLobbyData{};
  // Both secrets are drawn anew for each hosting. A public lobby gets an empty password, which
  // HandleConnectRequest takes to mean that none is asked for.
  searchToken_ = LobbySecrets::GenerateRandomString(kSecretLength);
  password_ = lobbyData_.isPrivate ? LobbySecrets::GenerateRandomString(kSecretLength) : std::string{};
  EnsureRunning(State::SERVER, After::Host);
}

void NetTransportSkiff::HostPublish() {
  engine::Log::Info("[SKIFF] Setting server info (hostname " + peer_->LocalUserName() + ")");
  activeLobbyInfo_ = LobbyInfo{};
  activeLobbyInfo_.hostName = peer_->LocalUserName();
  activeLobbyInfo_.searchToken = searchToken_;
  activeLobbyInfo_.isPrivate = lobbyData_.isPrivate;
  activeLobbyInfo_.maxPlayers = lobbyData_.maxPlayers;
  activeLobbyInfo_.levelIndex = lobbyData_.levelIndex;
  // Allows UpdateServerLevel to publish the info again; it does so under the same
  // activeServerName_.
  hasActiveLobby_ = true;
  activeServerName_ = LobbySecrets::GenerateRandomString(8);
  try {
    peer_->PublishSession(activeServerName_, &activeLobbyInfo_);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[SKIFF] Could not publish the session: ") + e.what());
    // Shut down first, report second: a callback that calls StartServer again then records a goal
    // that waits for this shutdown, instead of having its new session shut down on return.
    Shutdown();
    ReportHost("-");
  }
}

void NetTransportSkiff::HandleSessionCreated() {
  engine::Log::Info("[SKIFF] SessionCreated");
  if (serverSessionState_ != SessionState::RESTARTING) ReportHost("");
  serverSessionState_ = SessionState::CREATED;
}

void NetTransportSkiff::HandleSessionCreationFailed() {
  engine::Log::Info("[SKIFF] SessionCreationFailed");
  if (serverSessionState_ != SessionState::RESTARTING) {
    Shutdown();
    ReportHost("-");
  }
  serverSessionState_ = SessionState::FAILED;
}

void NetTransportSkiff::ReportHost(const std::string& error) {
  // Moved out and cleared before the call, so each callback runs at most once, and one that calls
  // StartServer does not lose the callback it has just set. Empty text reports success, "-" a
  // failure.
  OnStartHost cb = std::move(onStartHost_);
  onStartHost_ = nullptr;
  if (cb) cb(error);
}

void NetTransportSkiff::UpdateServerLevel(uint64_t levelID) {
  if (!hasActiveLobby_) {
    engine::Log::Error("[SKIFF] No active lobby info");
    return;
  }
  // Keeps the low 32 bits: 4294967301 (2^32 + 5) becomes 5, and 4294967295 becomes -1.
  activeLobbyInfo_.levelIndex = static_cast<int32_t>(static_cast<uint32_t>(levelID));
  // Before the host has started, only the stored info changes and nothing is published.
  if (peer_->IsHost() && peer_->IsStarted()) peer_->PublishSession(activeServerName_, &activeLobbyInfo_);
}

void NetTransportSkiff::StopServer() {
  engine::Log::Info("[SKIFF] StopServer");
  // Clients are disconnected while the peer still runs, ahead of the shutdown at the end.
  for (const auto& c : peer_->Clients()) c->Disconnect();
  clientConnections_.clear();
  isSkiffStarted_ = false;
  serverSessionState_ = SessionState::INACTIVE;
  currentState_ = State::NONE;
  hasActiveLobby_ = false;
  activeLobbyInfo_ = LobbyInfo{};
  searchToken_.clear();
  password_.clear();
  wantedMode_ = State::NONE;
  // Dropped without a call: a start that is stopped before it finished reports nothing.
  onStartHost_ = nullptr;
  if (peer_->IsRunning()) Shutdown();
}

// ---------------------------------------------------------------- the host's gate

bool NetTransportSkiff::IsKnownUser(const std::string& userId) const {
  // The host is a player too, so nobody may join under its own id.
  if (userId == peer_->LocalUserId()) return true;
  // Accepted clients, also those whose Connected or handshake is still to come.
  for (const auto& c : clientConnections_)
    if (c.userId == userId) return true;
  for (const auto& c : peer_->Clients())
    if (c->IsConnected() && c->UserId() == userId) return true;
  // User ids serve as connection ids on a host, so the id can be looked up among the game's
  // players directly. This also covers a player whose connection is already gone from both lists
  // above.
  return sink_->HasRemotePlayerOf(userId);
}

void NetTransportSkiff::HandleConnectRequest(const engine::NetEndPoint& endPoint, const engine::ProtocolToken* token) {
  engine::Log::Info("[SKIFF] ConnectRequest");
  using Reason = DisconnectInfo::Reason;
  // The refusal carries its reason as a token, from which HandleConnectRefused on the client picks
  // the text to show.
  auto refuse = [&](Reason reason, const char* why) {
    engine::Log::Info(std::string("[SKIFF] Refused a connection from ") + endPoint.address + ": " + why);
    DisconnectInfo info(reason);
    peer_->Refuse(endPoint, &info);
  };
  const auto* info = dynamic_cast<const PlayerInfo*>(token);
  // The confirmed id is the one the lobby vouched for; a PlayerInfo naming anyone else is a lie.
  if (!info || info->userId.empty() || endPoint.userId.empty() || info->userId != endPoint.userId)
    return refuse(Reason::INVALID_PLAYER_INFO, "invalid player info");
  // Tested before the duplicate check, so someone without the password is told only that it is
  // wrong, not whether that user is in the session.
  if (!password_.empty() && !LobbySecrets::ConstantTimeEquals(info->password, password_))
    return refuse(Reason::INCORRECT_PASSWORD, "incorrect password");
  if (IsKnownUser(endPoint.userId)) return refuse(Reason::DUPLICATE_PLAYER_ID, "user already in the session");
  PlayerInfo accept;
  accept.userId = endPoint.userId;  // the password is not sent back
  peer_->Accept(endPoint, &accept);
}

// ---------------------------------------------------------------- joining

void NetTransportSkiff::JoinGame(std::any serverAddress, OnJoinGame callback) {
  engine::Log::Info("[SKIFF] JoinGame");
  KeepRunningInBackground();
  // Done before the callbacks change, so a wrong argument throws with the earlier callbacks still
  // in place.
  joinTarget_ = std::any_cast<engine::NetSession>(serverAddress);  // throws for anything else
  onJoinGame_ = std::move(callback);
  // Lists that arrive while joining are still stored in lobbies_ but no longer reported.
  onListLobbies_ = nullptr;
  EnsureRunning(State::CLIENT, After::Join);
}

void NetTransportSkiff::SendJoin() {
  // These are the values the host's HandleConnectRequest checks: the user id must match the one
  // confirmed for this endpoint, and the password must match if the lobby has one.
  PlayerInfo info;
  info.userId = peer_->LocalUserId();
  info.password = password_;
  try {
    peer_->Connect(std::any_cast<const engine::NetSession&>(joinTarget_), &info);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[SKIFF] Could not connect: ") + e.what());
    Shutdown();
    ReportJoin(kLostKey);
    return;
  }
  // Runs on past the connection itself: HandleConnected does not stop it, LobbyConnectedFixup
  // does. A client that connects but gets no further is thus still shut down by OnUpdate and
  // reported as lost.
  connectDeadline_ = Now() + SKIFF_CONNECT_TIMEOUT;
}

void NetTransportSkiff::ReportJoin(const std::string& error) {
  // Called through a copy, because the callback may set or clear onJoinGame_ while it runs. It can
  // be called twice for one join: first with the server's id and no error, later with an empty id
  // and an error.
  OnJoinGame cb = onJoinGame_;
  // A failure is the last word; success keeps the callback for a later time-out.
  if (!error.empty()) onJoinGame_ = nullptr;
  if (cb) cb(error.empty() ? ConnectionId(kServerConnection) : ConnectionId{}, error);
}

// Marks the join as complete. Without this call the deadline from SendJoin would end a working
// session; after it, a lost connection is no longer reported through the join callback.
void NetTransportSkiff::LobbyConnectedFixup() {
  StopConnectionTimeout();
  onJoinGame_ = nullptr;
}

void NetTransportSkiff::HandleConnected(std::shared_ptr<engine::NetConnection> c) {
  engine::Log::Info("[SKIFF] Connected " + std::to_string(c->Id()));
  c->SetStreamBandwidth(kStreamBandwidth);
  if (peer_->IsHost()) {
    const std::string userId = c->UserId();  // confirmed by the lobby
    // Kept on the connection so that HandleDisconnected and ConnectionIdOf use the same id that
    // OnConnect announced.
    c->SetUserData(userId);
    // Entered before the sink is told, as ConnectionOf searches this list and a reply sent from
    // OnConnect would otherwise find no connection.
    clientConnections_.push_back({userId, c});
    engine::Log::Info("[SKIFF] Connected to client at " + Where(*c));
    sink_->OnConnect(userId);
    return;
  }
  // Set before OnConnect for the same reason: sends on a client go through serverConnection_.
  serverConnection_ = c;
  engine::Log::Info("[SKIFF] Connected to server at " + Where(*c));
  sink_->OnConnect(kServerConnection);
  ReportJoin("");
}

void NetTransportSkiff::HandleConnectRefused(const engine::NetEndPoint&, const engine::ProtocolToken* token) {
  engine::Log::Info("[SKIFF] ConnectRefused");
  const std::string key = RefusalKey(token);
  // As in HostPublish, the shutdown comes before the report, so a callback that tries again is not
  // undone.
  Shutdown();
  ReportJoin(key);
}

void NetTransportSkiff::HandleConnectFailed() {
  engine::Log::Info("[SKIFF] ConnectFailed");
  Shutdown();
  ReportJoin(kLostKey);
}

void NetTransportSkiff::HandleDisconnected(std::shared_ptr<engine::NetConnection> c) {
  engine::Log::Info("[SKIFF] Disconnected " + std::to_string(c->Id()));
  if (peer_->IsHost()) {
    std::string userId;
    if (const auto* id = std::any_cast<std::string>(&c->UserData())) {
      userId = *id;
      // Searches from the newest entry back, so if an id were listed twice the latest one would
      // go.
      auto it = std::find_if(clientConnections_.rbegin(), clientConnections_.rend(),
                             [&](const ClientConnection& cc) { return cc.userId == userId; });
      // Turns the reverse iterator into a forward one for erase. A reverse iterator's base() lies
      // one element further on: for a match at index 1, it.base() is index 2 and
      // std::next(it).base() is index 1.
      if (it != clientConnections_.rend()) clientConnections_.erase(std::next(it).base());
    } else {
      engine::Log::Error("[SKIFF] User without user ID disconnected");
    }
    // Sent even when no id was stored; the sink then gets an empty one.
    sink_->OnDisconnect(userId, false);
    return;
  }
  const auto* info = dynamic_cast<const DisconnectInfo*>(c->DisconnectToken());
  // Set before OnDisconnect, so the game can already tell a kick from a lost connection when it
  // handles the disconnect. A missing token or one of another type counts as no kick.
  sink_->SetWasKicked(info && info->reason == DisconnectInfo::Reason::KICKED);
  serverConnection_.reset();
  StopConnectionTimeout();
  sink_->OnDisconnect(kServerConnection, false);
}

void NetTransportSkiff::LeaveGame() {
  engine::Log::Info("[SKIFF] LeaveGame");
  // Both callbacks are dropped first, so the shutdown below cannot report to a caller that has
  // left.
  onListLobbies_ = nullptr;
  onJoinGame_ = nullptr;
  serverConnection_.reset();
  isSkiffStarted_ = false;
  currentState_ = State::NONE;
  wantedMode_ = State::NONE;
  listStart_ = 0;
  if (peer_->IsRunning()) Shutdown();
}

// ---------------------------------------------------------------- lobby lists

void NetTransportSkiff::ListLobbies(OnListLobbies onListLobbies) {
  // The search token names a private lobby as much as its password does: not logged.
  engine::Log::Info(std::string("[SKIFF] ListLobbies (") + (searchToken_.empty() ? "public lobbies" : "by search token") + ")");
  // Stays set after the first answer, so each later list is reported as well, until JoinGame or
  // LeaveGame clears it.
  onListLobbies_ = std::move(onListLobbies);
  EnsureRunning(State::CLIENT, After::List);
}

void NetTransportSkiff::LobbyUpdate() {
  // Starts a client with no follow-up and leaves a start already under way alone. Hosting does not
  // count as being a client, so a call while hosting switches modes through EnsureRunning.
  if (currentState_ != State::CLIENT && wantedMode_ == State::NONE) EnsureRunning(State::CLIENT, After::Nothing);
}

void NetTransportSkiff::HandleSessionListUpdated(const std::vector<engine::NetSession>& sessions) {
  engine::Log::Info("[SKIFF] SessionListUpdated (" + std::to_string(sessions.size()) + " sessions)");
  // Lists that come while hosting or after leaving are logged but change nothing.
  if (currentState_ != State::CLIENT) return;
  std::vector<SkiffLobbyEntry> kept;
  std::string report;
  for (const engine::NetSession& s : sessions) {
    if (s.kind != engine::SessionKind::Lobby || s.source != engine::SessionSource::LobbyService) {
      report += "Invalid session " + engine::LogSafe(s.hostName) + "\n";
      continue;
    }
    const auto* info = dynamic_cast<const LobbyInfo*>(s.token.get());
    if (!info) {
      report += "Lobby " + engine::LogSafe(s.hostName) + " (no lobby info! Ignored)\n";
      continue;
    }
    // Both names come from other machines: escaped and cut, as every remote text in the log.
    report += "Lobby " + engine::LogSafe(s.hostName) + " (" + engine::LogSafe(info->hostName) + ") " + (info->ignore ? "(IGNORED)" : "") +
              " (private: " + (info->isPrivate ? "True" : "False") + ", player count: " + std::to_string(s.connectionCount + 1) +
              "/" + std::to_string(info->maxPlayers) + ", level: " + std::to_string(info->levelIndex) + ")\n";
    if (info->ignore) continue;
    // Without a search token only public lobbies are kept. With one, only lobbies carrying exactly
    // that token are kept, private or not, which is how an invited player finds a private lobby.
    const bool keep = searchToken_.empty() ? !info->isPrivate : LobbySecrets::ConstantTimeEquals(info->searchToken, searchToken_);
    if (!keep) continue;
    // The middleware counts the clients' connections; the host is a player of its lobby too, so
    // a lobby that only its host is in lists as 1 of its maximum, not 0.
    kept.emplace_back(s, info->hostName, s.connectionCount + 1, info->maxPlayers, info->levelIndex);
  }
  // Replaced before the callback runs, because the pointers handed out below point into lobbies_.
  // They hold only until the next list, so a receiver must not keep them.
  lobbies_ = std::move(kept);
  sessionListUpdated_ = true;
  engine::Log::Info("[SKIFF] Updated lobby list (" + std::to_string(sessions.size()) + " sessions, after filter: " +
                    std::to_string(lobbies_.size()) + " entries)\n" + report);
  if (onListLobbies_) {
    std::vector<const ILobbyEntry*> view;
    for (const auto& e : lobbies_) view.push_back(&e);
    // Copied because the callback may call JoinGame, which clears onListLobbies_ and would destroy
    // the function while it runs.
    OnListLobbies cb = onListLobbies_;
    cb(view);
  }
}

// ---------------------------------------------------------------- sending

std::shared_ptr<engine::NetConnection> NetTransportSkiff::ConnectionOf(const NetHost& host, const char* what) {
  // A host looks the peer up by user id. A client has a single connection, so `host` is not
  // consulted there. A null `what` makes a failed lookup silent, for callers to whom a missing
  // peer is no error.
  if (peer_->IsHost()) {
    for (const auto& c : clientConnections_)
      if (c.userId == host.connection) return c.connection;
    if (what) engine::Log::Error(std::string("[SKIFF] ") + what + " to '" + host.connection + "' failed");
    return nullptr;
  }
  if (peer_->IsClient()) {
    if (!serverConnection_ && what) engine::Log::Error(std::string("[SKIFF] ") + what + " failed, no server connection!");
    return serverConnection_;
  }
  return nullptr;
}

void NetTransportSkiff::SendReliable(NetHost& host, const uint8_t* data, int len) {
  if (!data || len <= 0) return;
  if (len > kMaxReliableBytes) {
    engine::Log::Error("[SKIFF] SendReliable of " + std::to_string(len) + " bytes is too long; dropped");
    return;
  }
  if (auto c = ConnectionOf(host, "SendReliable")) c->StreamBytes(reliableChannel_, std::span<const uint8_t>(data, static_cast<size_t>(len)));
}

void NetTransportSkiff::SendUnreliable(NetHost& host, const uint8_t* data, int len) {
  if (!data || len <= 0) return;
  if (len > MaxDatagramBytes()) {
    engine::Log::Error("[SKIFF] SendUnreliable of " + std::to_string(len) + " bytes is too long; dropped");
    return;
  }
  if (auto c = ConnectionOf(host, "SendUnreliable")) c->SendUnreliable(std::span<const uint8_t>(data, static_cast<size_t>(len)));
}

void NetTransportSkiff::DisconnectPeer(NetHost& host) {
  if (!peer_->IsHost()) return;
  if (auto c = ConnectionOf(host, nullptr)) {
    // NONE rather than KICKED, so the client does not take this for a kick.
    DisconnectInfo info(DisconnectInfo::Reason::NONE);
    c->Disconnect(&info, engine::NetDisconnectReason::Disconnected);
  }
}

void NetTransportSkiff::KickPlayer(const std::string& userId) {
  if (!peer_->IsHost()) return;
  for (const auto& c : clientConnections_) {
    if (c.userId != userId) continue;
    DisconnectInfo info(DisconnectInfo::Reason::KICKED);
    c.connection->Disconnect(&info, engine::NetDisconnectReason::Disconnected);
    // Returns at once: the list entry is erased by HandleDisconnected, and should that happen
    // during the call above, the loop must not step on.
    return;
  }
  engine::Log::Error("[SKIFF] Could not find player (user id " + engine::LogSafe(userId) + ") to kick");
}

// Gives the id only on a host and only while that client is in the connection list; otherwise the
// result is empty.
std::string NetTransportSkiff::VerifiedUserId(const NetHost& client) {
  // A client's connection goes by the id its connect check confirmed.
  return peer_->IsHost() && ConnectionOf(client, nullptr) ? client.connection : std::string{};
}

bool NetTransportSkiff::IsRelayed(const NetHost& client) {
  auto c = ConnectionOf(client, nullptr);
  return c && c->IsRelayed();
}

bool NetTransportSkiff::ConnectionEquals(const ConnectionId& connection, const NetHost& host) {
  // Two empty ids do not count as equal, so a host without a connection matches nothing.
  return !connection.empty() && connection == host.connection;
}

// ---------------------------------------------------------------- receiving and the frame

ConnectionId NetTransportSkiff::ConnectionIdOf(const engine::NetConnection& c) const {
  if (!peer_->IsHost()) return kServerConnection;
  // Prefers the id stored at connect time, so data arrives under the id OnConnect gave; the
  // connection's own id is the fallback when none was stored.
  if (const auto* id = std::any_cast<std::string>(&const_cast<engine::NetConnection&>(c).UserData())) return *id;
  return c.UserId();
}

void NetTransportSkiff::ProcessIncomingPacket(const std::shared_ptr<engine::NetConnection>& from,
                                              std::span<const uint8_t> bytes, int cap) {
  if (bytes.empty()) return;
  // Checked before any buffer is taken: a peer cannot make this side allocate what it likes.
  if (bytes.size() > static_cast<size_t>(cap)) {
    engine::Log::Warning("[SKIFF] Dropped a message of " + std::to_string(bytes.size()) + " bytes (largest " +
                         std::to_string(cap) + ")");
    return;
  }
  const int size = static_cast<int>(bytes.size());
  const int tier = NetStream::CalculateTierForSize(size);
  NetBuffer buffer = NetStream::AllocateBuffer(tier, true);
  std::memcpy(buffer->data(), bytes.data(), bytes.size());
  const ConnectionId id = ConnectionIdOf(*from);
  try {
    sink_->OnData(id, buffer, tier, size);
  } catch (...) {
    // The buffer goes back on both ways out, with the same tier and flag it was allocated with.
    // The sink therefore has to finish with it before OnData returns.
    NetStream::ReleaseBuffer(tier, buffer, true);
    throw;
  }
  NetStream::ReleaseBuffer(tier, buffer, true);
}

void NetTransportSkiff::HandleStreamData(std::shared_ptr<engine::NetConnection> c, const engine::StreamChannel& ch,
                                         std::span<const uint8_t> bytes) {
  if (ch.id != reliableChannel_.id) return;
  ProcessIncomingPacket(c, bytes, kMaxReliableBytes);
}

void NetTransportSkiff::OnUpdate() {
  // Polled first, as this is where events are raised: a start that completes in this poll is taken
  // up by RunStartWait in the same frame.
  peer_->Poll();
  RunStartWait();
  if (listStart_ > 0) {
    // The wait also ends when the peer has stopped being a client, since nobody is left to answer.
    if (!peer_->IsClient() || sessionListUpdated_) {
      listStart_ = 0;
    } else if (Now() - listStart_ > SKIFF_LIST_TIMEOUT) {
      engine::Log::Info("[SKIFF] No session list after 10 seconds, pushing empty list...");
      // Cleared before the empty list is pushed, so the time-out fires once per wait.
      listStart_ = 0;
      peer_->ReplaceSessionList({});
    }
  }
  if (connectDeadline_ > 0 && Now() > connectDeadline_) {
    // Cleared even if the peer is no longer a client, so an old deadline cannot strike a later
    // session.
    connectDeadline_ = 0;
    if (peer_->IsClient()) {
      engine::Log::Error("[SKIFF] Connection timeout after joining server");
      Shutdown();
      ReportJoin(kLostKey);
    }
  }
  std::vector<uint8_t> datagram;
  if (peer_->IsHost()) {
    // The copy also shares ownership of the connections, so one that a handler removes stays alive
    // until its loop ends.
    const auto clients = clientConnections_;  // a handler may drop a client
    for (const auto& c : clients)
      while (c.connection->PollDatagram(datagram)) ProcessIncomingPacket(c.connection, datagram, MaxDatagramBytes());
  } else if (peer_->IsClient() && serverConnection_) {
    // Held locally for the same reason: a handler may reset serverConnection_ between two
    // datagrams.
    const auto server = serverConnection_;
    while (server->PollDatagram(datagram)) ProcessIncomingPacket(server, datagram, MaxDatagramBytes());
  }
}

void NetTransportSkiff::OnLateUpdate() {
  const double now = Now();
  // The clock gives seconds and the interval is in milliseconds: 12.0 to 12.25 counts as 250.
  if ((now - lastPacketFlush_) * 1000.0 < kPacketFlushIntervalMs) return;
  // Set to the present time, not advanced by one interval, so a long frame is followed by one
  // flush and not by several to catch up.
  lastPacketFlush_ = now;
  sink_->Flush();
}

}  // namespace Multiplayer
