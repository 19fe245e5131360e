/*
 * Runs a multiplayer session from the game root: it moves between offline play, hosting and being
 * a client, and keeps the lists of hosts and players that go with each. A connecting client gets a
 * Helo from OnConnect, answers it in ClientHelo, and becomes ready in ServerHandshake after
 * receiving the level, hosts and players. Only ready clients receive broadcasts. Leaving or
 * stopping goes through DestroyEverything, which ends in a new offline game. The role flags are
 * static and are changed under stateLock when a session starts or ends. The step and frame methods
 * at the end drive the scopes and the transport.
 */
#include "multiplayer/NetGame.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "core/CommandRegistry.h"
#include "core/Dependencies.h"
#include "core/VersionDisplay.h"
#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGameHooks.h"
#include "multiplayer/NetNotificationQueue.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetSessionHooks.h"
#include "multiplayer/NetStreamHold.h"

namespace Multiplayer {

NetGame* NetGame::instance = nullptr;
std::recursive_mutex NetGame::stateLock;
bool NetGame::isServer = false;
bool NetGame::isClient = false;
bool NetGame::isLocal = false;
bool NetGame::isNetStarted = false;
bool NetGame::isNetStarting = false;
bool NetGame::netlog = false;
bool NetGame::friendly = false;
uint8_t NetGame::nextLevelInstanceID = 1;
uint8_t NetGame::currentLevelInstanceID = 0;
uint8_t NetGame::levelInstanceState = 0;
uint64_t NetGame::oldLevelID = 0xDEADBEEF;
std::string NetGame::lobbyLevel = "Lobby";
std::vector<std::string> NetGame::knownLobbyLevels = {"Lobby"};
std::vector<ConnectionId> NetGame::kickedUsers;
// NotifyUnlockAchievementServer quantises the amount with this range and full width, so the
// receiving side has to decode with the same pair.
const NetFloat NetGame::encoder(1000.0f, 24, 1, 10);

NetGame::NetGame() = default;

NetGame::~NetGame() {
  if (instance == this) instance = nullptr;
  // Only a transport made by this object is forgotten here; one assigned from elsewhere is left in
  // place.
  if (transport == ownTransport_.get()) transport = nullptr;
}

void NetGame::OnBuilt() {
  instance = this;
  netlog = SavePrefs::GetInt("netlog", 0) > 0;
  if (engine::Engine::HasInstance()) {
    engine::Engine& e = engine::Engine::Instance();
    e.SetExecutionOrder<NetGamePre>(NetGamePre::kExecutionOrder);
    e.SetExecutionOrder<NetGamePost>(NetGamePost::kExecutionOrder);
  }
  // Each helper is added only when missing, so a root that already carries them does not get a
  // second pair running the same work twice.
  if (!GetObject().GetComponent<NetGamePre>()) GetObject().AddComponent<NetGamePre>();
  if (!GetObject().GetComponent<NetGamePost>()) GetObject().AddComponent<NetGamePost>();
  // One transport per run, made with the game root and living as long as it.
  if (!transport && transportFactory) {
    ownTransport_ = transportFactory();
    transport = ownTransport_.get();
  }
}

void NetGame::Initialize() {
  instance = this;
  Dependencies::OnInitialized(this);
  StartRoutine(PostSimulationRoutine());
}

engine::Routine NetGame::PostSimulationRoutine() {
  // Resumes after the integration of every physics step for as long as the game root lives.
  for (;;) {
    co_await engine::NextPhysicsStep();
    PostSimulate();
  }
}

void NetGame::OnDestroyed() {
  // The players' objects go with the root; nothing is despawned one by one.
  for (NetPlayer* p : players) p->host = nullptr;
  players.clear();
  ClearHosts();
  if (instance == this) instance = nullptr;
  // Its peer closes its links now, while the session's objects are gone and nothing answers.
  if (transport == ownTransport_.get()) transport = nullptr;
  // `transport` is already null at this point, so a send attempted while the transport shuts down
  // returns early instead of using a half-destroyed object.
  ownTransport_.reset();
}

void NetGame::Trace(const std::string& text) {
  if (netlog) engine::Log::Info("[NETLOG] " + text);
}

bool NetGame::IsNetActive() {
  // Both flags are read under one lock because they swap together when a session starts; without
  // it a caller could see the moment between them and take the session for inactive.
  std::lock_guard lock(stateLock);
  return isNetStarted || isNetStarting;
}

// ---------------------------------------------------------------- console

void NetGame::RegisterCommands(CommandRegistry& shell) {
  shell.RegisterCommand(
      "tclient", [](const std::optional<std::string>&) { CommandRegistry::Print("client worker threads 0"); },
      "tclient <on|off>\r\nToggle netcode processing in a thread on a client");
  shell.RegisterCommand(
      "tserver", [](const std::optional<std::string>&) { CommandRegistry::Print("server worker threads 0"); },
      "tserver <threadcount|off>\r\nToggle multithreaded netcode processing on a server\r\n\t<threadcount> - number of threads to use");
  shell.RegisterCommand(
      "netlog", [](const std::optional<std::string>& arg) { NetlogCommand(arg.value_or("")); },
      "netlog <on|off>\r\nToggle network logging (debugging)");
  shell.RegisterCommand(
      "nettraffic", [](const std::optional<std::string>&) { NettrafficCommand(); },
      "nettraffic\r\nLog what the transport has carried so far (the session benchmark reads it)");
}

// The wording and field order act as a format, since the session benchmark reads this line from
// the log. A change here has to be matched there.
std::string NetGame::TrafficLine(uint32_t step, const NetTransport::Traffic& t) {
  return "[NET] traffic step " + std::to_string(step) + " sent " + std::to_string(t.datagramsSent) + " datagrams " +
         std::to_string(t.datagramBytesSent) + " bytes largest " + std::to_string(t.largestDatagramSent) + " reliable " +
         std::to_string(t.reliableBytesSent) + " received " + std::to_string(t.datagramsReceived) + " datagrams " +
         std::to_string(t.datagramBytesReceived) + " bytes largest " + std::to_string(t.largestDatagramReceived) + " reliable " +
         std::to_string(t.reliableBytesReceived);
}

void NetGame::NettrafficCommand() {
  NetGame* game = instance;
  // Without a game or a transport the line is still logged, with step 0 when there is no game and
  // a default Traffic, so a reader of the log gets an answer either way.
  const NetTransport::Traffic t = game && game->transport ? game->transport->TrafficTotals() : NetTransport::Traffic{};
  engine::Log::Info(TrafficLine(game ? game->ServerFrameId() : 0, t));
}

void NetGame::NetlogCommand(const std::string& argument) {
  std::string a = argument;
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which plain
  // char can hold for non-ASCII input.
  std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (a == "off") netlog = false;
  else if (a == "on") netlog = true;
  // Any argument other than on or off, the empty one included, leaves the setting as it was and
  // just prints it. The value is stored as a preference that OnBuilt reads at the next start.
  CommandRegistry::Print(netlog ? "netlog on" : "netlog off");
  SavePrefs::SetInt("netlog", netlog ? 1 : 0);
}

// ---------------------------------------------------------------- hosts

NetHost& NetGame::NewHost(ConnectionId connection, std::string name) {
  // Hosts are held by unique_ptr so that their addresses stay fixed while the vector grows. The
  // client lists, `server`, `local` and the players all keep raw pointers to them.
  hosts_.push_back(std::make_unique<NetHost>(std::move(connection), std::move(name)));
  return *hosts_.back();
}

// Takes the host out of each list here that points at it, then parks it in retired_ instead of
// freeing it. Calling it with null, or with a host already removed, does nothing harmful. The
// host's own players are not handled here; DestroyHostObjects must have run first.
void NetGame::DeleteHost(NetHost* host) {
  if (!host) return;
  std::erase(allclients, host);
  std::erase(readyclients, host);
  for (NetPlayer* p : players) std::erase(p->skinQueue, host);
  if (notifyQueue_) std::erase(notifyQueue_->clients, static_cast<NetPeerLink*>(host));
  if (server == host) server = nullptr;
  if (local == host) local = nullptr;
  // Kept until the next packet or frame: the host may be the one whose packet is being handled.
  auto it = std::find_if(hosts_.begin(), hosts_.end(), [&](const auto& h) { return h.get() == host; });
  if (it != hosts_.end()) {
    retired_.push_back(std::move(*it));
    hosts_.erase(it);
  }
}

// Retires all hosts at once but does not touch the players' host pointers. The callers in this
// class first empty the player list or null those pointers.
void NetGame::ClearHosts() {
  allclients.clear();
  readyclients.clear();
  server = local = nullptr;
  for (auto& h : hosts_) retired_.push_back(std::move(h));
  hosts_.clear();
}

// An empty connection matches nobody. Whether two connections are the same is for the transport to
// decide, so without one there is no match. The list includes clients still in their handshake,
// unlike FindReadyClient, and on a client it never yields the server, which is not in allclients.
NetHost* NetGame::FindAnyClient(const ConnectionId& connection) {
  if (connection.empty() || !transport) return nullptr;
  for (NetHost* h : allclients)
    if (transport->ConnectionEquals(connection, *h)) return h;
  return nullptr;
}

NetHost* NetGame::FindReadyClient(const ConnectionId& connection) {
  if (connection.empty() || !transport) return nullptr;
  for (NetHost* h : readyclients)
    if (transport->ConnectionEquals(connection, *h)) return h;
  return nullptr;
}

NetHost* NetGame::FindAnyHost(uint32_t hostId) {
  // Id 0 is the server's, so client ids start at 1 and a 0 can also end a list of hosts on the
  // wire.
  if (hostId == 0) return server;
  for (NetHost* h : allclients)
    if (h->hostId == hostId) return h;
  return nullptr;
}

NetHost* NetGame::FindReadyHost(uint32_t hostId) {
  if (hostId == 0) return server;
  for (NetHost* h : readyclients)
    if (h->hostId == hostId) return h;
  return nullptr;
}

// ---------------------------------------------------------------- offline game

void NetGame::StartLocalGame() {
  // Started again (the customisation screen closing) without a stop: still one local player.
  if (isLocal) StopLocalGame();
  serverFrameId_ = 0;
  ClearHosts();
  // The offline host plays the server's part with id 0. It must be marked ready because
  // AddServerPlayer refuses a host that is not, and it stays out of the client lists so that loops
  // over clients do not meet it.
  NetHost& host = NewHost({}, "local");
  host.isLocal = true;
  host.isReady = true;
  host.hostId = 0;
  server = local = &host;
  isLocal = true;
  AddLocalPlayer();
}

void NetGame::StopLocalGame() {
  // The offline players go here and now: on a device that has just become a client a removal
  // request to the server would remove nothing and leave them in the list.
  while (!players.empty()) RemoveServerPlayer(*players.back());
  isLocal = false;
}

// ---------------------------------------------------------------- hosting

void NetGame::HostGame(std::any sessionArgs) {
  {
    // The check and the claim happen under one lock, so two callers cannot both start a session.
    // The lock is let go before the transport is called, as HostGameCallback takes it again and
    // may do so on another thread.
    std::lock_guard lock(stateLock);
    if (isNetStarted || isNetStarting) return;
    isNetStarting = true;
  }
  currentLevel = static_cast<uint64_t>(static_cast<int64_t>(Options::lobbyLevel()));
  serverFrameId_ = 0;
  UpdateLevelInstanceID(currentLevel, false, 0);
  if (!transport) {
    // This goes through the normal failure path so that isNetStarting is cleared; otherwise each
    // later attempt to host or join would be refused.
    HostGameCallback("no transport");
    return;
  }
  transport->StartThread();
  transport->StartServer([this](const std::string& error) { HostGameCallback(error); }, std::move(sessionArgs));
}

// An empty `error` means success. On failure only the starting flag is undone, and the offline
// game goes on untouched.
void NetGame::HostGameCallback(const std::string& error) {
  if (!error.empty()) {
    {
      std::lock_guard lock(stateLock);
      isNetStarting = false;
    }
    if (NetSessionHooks::onHostGameFail) NetSessionHooks::onHostGameFail(error);
    return;
  }
  // The offline players go while isServer is still false, so no removal is broadcast, and before
  // ClearHosts retires the host they point at.
  StopLocalGame();
  ClearHosts();
  NetHost& host = NewHost(transport ? transport->getUserId(0) : ConnectionId{}, transport ? transport->GetMyName() : std::string{});
  host.isLocal = true;
  host.isReady = true;
  host.hostId = 0;
  server = local = &host;
  {
    std::lock_guard lock(stateLock);
    isServer = true;
    isNetStarted = true;
    isNetStarting = false;
  }
  notifyQueue_ = std::make_unique<NetNotificationQueue>();
  // `queues` holds a raw pointer to the queue owned by notifyQueue_, so whoever resets the owner
  // must also clear this list, as StopServer and DestroyEverything do.
  NetNotificationQueue::queues = {notifyQueue_.get()};
  AddLocalPlayer();
  if (NetSessionHooks::onHostGameSuccess) NetSessionHooks::onHostGameSuccess();
}

// Registers a new connection on the server and greets it. The host is not ready yet: until
// ServerHandshake finishes it gets direct messages such as the Helo, but no broadcasts and no
// players. On a client only the kicked mark is reset.
void NetGame::OnConnect(const ConnectionId& connection) {
  wasKicked = false;
  if (!isServer) return;
  // Takes the lowest free id, so ids of departed clients are used again: with 1, 2 and 4 taken the
  // new client gets 3.
  uint32_t id = 1;
  while (std::any_of(allclients.begin(), allclients.end(), [&](const NetHost* h) { return h->hostId == id; })) ++id;
  if (id > kMaxHostId) throw std::logic_error("Too many hosts?");
  NetHost& host = NewHost(connection, "joining");
  host.hostId = id;
  allclients.push_back(&host);
  if (notifyQueue_) {
    host.notificationQueue = notifyQueue_.get();
    notifyQueue_->clients.push_back(&host);
  }
  NetScope::RemoveAllRemoteState(host, false);
  for (const ConnectionId& kicked : kickedUsers) {
    if (transport && transport->ConnectionEquals(kicked, host)) {
      // Kick finds this user already listed and adds nothing to kickedUsers, so the vector being
      // walked does not change. The host is retired by then, hence the immediate return without a
      // Helo.
      Kick(host);
      return;
    }
  }
  // The new client is counted: with room for four, the server and three clients fit.
  const bool full = static_cast<int>(allclients.size()) >= Options::lobbyMaxPlayers();
  SendHelo(host, full);
  // The client is told and then let go: a full lobby is not left to the client to respect.
  if (full) Disconnect(host);
}

// ClientHelo reads these fields in exactly this order. Protocol, version and the full flag come
// first because the client may stop after them, before it reads the rest.
void NetGame::SendHelo(NetHost& host, bool full) {
  NetStream* s = BeginMessage(NetMsgId::Helo);
  s->WriteNetId(VersionDisplay::netCode);
  s->Write(VersionDisplay::fullVersion());
  s->Write(full);
  s->WriteNetId(host.hostId);
  s->Write(server ? server->name : std::string{});
  s->Write(lobbyLevel);
  SendAndRelease(host, s);
}

// Handles the client's answer to the Helo, once per host. The order of messages is the point:
// level, known hosts and existing players go to the newcomer alone, then it becomes ready and is
// announced to everyone.
void NetGame::ServerHandshake(NetHost& host, NetStream& stream) {
  if (host.handshakeDone) {
    Trace("Second Helo from host " + std::to_string(host.hostId) + " ignored");
    return;
  }
  // Set before anything is read, so a repeated Helo is ignored even when this one ends early. The
  // version text is read only to reach the name behind it.
  host.handshakeDone = true;
  const uint32_t protocol = stream.ReadNetId();
  stream.ReadString();  // the version text is shown on a mismatch only, by the client
  if (protocol != VersionDisplay::netCode) {
    engine::Log::Warning("Client speaks protocol " + std::to_string(protocol) + ", disconnected");
    Disconnect(host);
    UpdateJoinable();
    return;
  }
  host.name = stream.ReadString();
  // The name goes to every client (AddHost) and with every chat line of this client.
  if (!TakeClientText(host, host.name, kMaxNameChars, "a peer name")) return;
  if (transport && transport->IsRelayed(host) && NetSessionHooks::onRelayConnection) NetSessionHooks::onRelayConnection(host);

  NetStream* load = BeginMessage(NetMsgId::LoadLevel);
  // The false tells OnClientLoadLevel that the level fields follow. The layout has to stay the
  // same as in ServerLoadLevel, which sends the same message to clients already in the session.
  load->Write(false);
  load->Write(static_cast<uint32_t>(currentLevel), 4, 32);
  load->Write(currentLevelStarted);
  load->Write(currentLevelHash, 32);
  load->Write(static_cast<uint32_t>(nextLevelInstanceID), 4);
  SendAndRelease(host, load);

  NetStream* hostsMsg = BeginMessage(NetMsgId::AddHost);
  for (const NetHost* h : readyclients) {
    if (h == &host) continue;
    hostsMsg->WriteNetId(h->hostId);
    hostsMsg->Write(h->name);
  }
  // A zero id ends the list, which works because listed clients have ids from 1 up. The newcomer
  // is left out here and arrives with the broadcast below.
  hostsMsg->WriteNetId(0);
  SendAndRelease(host, hostsMsg);

  NetStream* playersMsg = BeginMessage(NetMsgId::AddPlayer);
  for (const NetPlayer* p : players) WritePlayer(*playersMsg, *p);
  playersMsg->WriteNetId(0);
  SendAndRelease(host, playersMsg);

  // Ready only after the lists are sent: being in readyclients earlier would let a broadcast reach
  // the client ahead of the state it builds on.
  if (!host.isReady) {
    host.isReady = true;
    readyclients.push_back(&host);
  }
  StreamHold one(BeginMessage(NetMsgId::AddHost));
  one->WriteNetId(host.hostId);
  one->Write(host.name);
  one->WriteNetId(0);
  // No host is excepted, so the new client also receives its own entry.
  Broadcast(*one);
  UpdateJoinable();
}

// The net id must come first, since a zero in its place ends a list of players. A player without a
// host is written with host id 0, the same as one owned by the server.
void NetGame::WritePlayer(NetStream& s, const NetPlayer& p) {
  s.WriteNetId(p.netId);
  s.WriteNetId(p.host ? p.host->hostId : 0);
  s.WriteNetId(p.coopIndex);
  s.Write(p.skinUserId);
  s.Write(p.userName);
  s.WriteArray(p.skinCRC, 8);
}

void NetGame::UpdateJoinable() {
  if (NetSessionHooks::updateJoinable) NetSessionHooks::updateJoinable(false);
}

// ---------------------------------------------------------------- joining

void NetGame::JoinGame(std::any serverAddress) {
  {
    std::lock_guard lock(stateLock);
    if (isNetStarted || isNetStarting) return;
    isNetStarting = true;
  }
  if (!transport) {
    // As in HostGame, a missing transport is reported through the callback, so that the starting
    // flag is cleared again.
    JoinGameCallback({}, "CONNECTIONFAILED.Description");
    return;
  }
  transport->StartThread();
  transport->JoinGame(std::move(serverAddress),
                      [this](const ConnectionId& connection, const std::string& error) { JoinGameCallback(connection, error); });
}

// On success nothing changes yet: isNetStarting stays set, which keeps IsNetActive true and
// refuses a second attempt until ClientHelo starts the session or leaving clears the flag.
void NetGame::JoinGameCallback(const ConnectionId&, const std::string& error) {
  if (error.empty()) return;  // the session starts with the server's Helo
  {
    std::lock_guard lock(stateLock);
    isNetStarting = false;
  }
  if (NetSessionHooks::onConnectFail) NetSessionHooks::onConnectFail(error);
}

// Turns this device into a client, or gives up. A full lobby is tested before the protocol, so it
// is the reason reported when both apply. In either case LeaveGame runs before the hook, which
// therefore finds an offline game already running again.
void NetGame::ClientHelo(const ConnectionId& serverConnection, NetStream& stream) {
  const uint32_t protocol = stream.ReadNetId();
  const std::string version = stream.ReadString();
  const bool full = stream.ReadBool();
  if (full) {
    LeaveGame();
    if (NetSessionHooks::onConnectFail) NetSessionHooks::onConnectFail("LobbyFull");
    return;
  }
  if (protocol != VersionDisplay::netCode) {
    LeaveGame();
    if (NetSessionHooks::onConnectFailVersion) NetSessionHooks::onConnectFailVersion(version);
    return;
  }
  const uint32_t myId = stream.ReadNetId();
  const std::string serverName = stream.ReadString();
  const std::string lobby = stream.ReadString();
  {
    // isClient has to be set before AddLocalPlayer further down, which would otherwise spawn a
    // player here instead of asking the server for one.
    std::lock_guard lock(stateLock);
    isClient = true;
    isNetStarted = true;
    isNetStarting = false;
  }
  StopLocalGame();
  ClearHosts();
  // Cut as the server cuts a peer's name, so this device's own never counts against it.
  NetHost& me = NewHost({}, engine::CutUtf8(transport ? transport->GetMyName() : std::string{}, kMaxNameChars));
  me.isLocal = true;
  me.hostId = myId;
  local = &me;
  allclients.push_back(&me);
  // The server host is kept out of allclients and reached through `server`; this device's own
  // entry is in the list, but sends skip it because it is local.
  NetHost& srv = NewHost(serverConnection, serverName);
  srv.hostId = 0;
  server = &srv;
  NetScope::serverLink = server;
  // The lobby name picks a scene to load: only one this build has.
  if (std::find(knownLobbyLevels.begin(), knownLobbyLevels.end(), lobby) != knownLobbyLevels.end()) lobbyLevel = lobby;
  else engine::Log::Warning("Host named an unknown lobby level, kept \"" + lobbyLevel + "\"");
  if (transport) transport->LobbyConnectedFixup();
  NetStream* helo = BeginMessage(NetMsgId::ClientHelo);
  helo->WriteNetId(VersionDisplay::netCode);
  helo->Write(VersionDisplay::fullVersion());
  helo->Write(me.name);
  SendAndRelease(srv, helo);
  // This request must follow the ClientHelo message: AddServerPlayer refuses a host that is not
  // ready, and it is that message which makes ServerHandshake mark this client ready.
  AddLocalPlayer();
  if (transport && transport->IsRelayed(srv) && NetSessionHooks::onRelayConnection) NetSessionHooks::onRelayConnection(srv);
}

// ---------------------------------------------------------------- leaving

void NetGame::LeaveGame() {
  if (transport) transport->LeaveGame();
  DestroyEverything();
}

void NetGame::StopServer() {
  // Cleared before the reset, so the static list does not point at a destroyed queue.
  NetNotificationQueue::queues.clear();
  notifyQueue_.reset();
  if (transport) transport->StopServer();
  DestroyEverything();
}

// Ends any kind of session and falls back to offline play. Nothing is announced to peers from
// here. The kicked users are not cleared, so they still count if this run hosts again.
void NetGame::DestroyEverything() {
  currentLevelInstanceID = 0;
  currentLevel = 0;
  currentLevelHash = 0;
  currentLevelStarted = false;
  while (!players.empty()) {
    NetPlayer* p = players.back();
    // The player leaves the list before it is despawned, so code running during the despawn does
    // not find it there.
    players.pop_back();
    p->DespawnPlayer();
  }
  {
    std::lock_guard lock(stateLock);
    // The roles must be cleared before StartLocalGame: with isClient still set, AddLocalPlayer
    // would look for a server and the offline game would have no player.
    isNetStarted = isClient = isServer = isNetStarting = false;
  }
  NetNotificationQueue::queues.clear();
  notifyQueue_.reset();
  NetScope::serverLink = nullptr;
  ClearHosts();
  isLocal = false;
  StartLocalGame();
  NetStream::DiscardPools();
  // Undoes the switch-off made by OnClientLoadLevel, as offline play needs the physics to run by
  // itself again.
  if (NetSessionHooks::setAutoSimulation) NetSessionHooks::setAutoSimulation(true);
}

// On the server, a connection without a host is ignored; that covers a late report for one that
// Disconnect or Kick already removed. On a client only the hook is told, and ending the session is
// left to whoever handles it.
void NetGame::OnDisconnect(const ConnectionId& connection, bool suppressMessage) {
  if (isServer) {
    if (NetHost* host = FindAnyClient(connection)) {
      DestroyHostObjects(*host);
      OnServerDisconnect(*host);
      DeleteHost(host);
    }
  } else if (isClient || isNetStarting) {
    if (NetSessionHooks::onLostConnection) NetSessionHooks::onLostConnection(suppressMessage);
  }
}

void NetGame::DestroyHostObjects(NetHost& host) {
  // Works on a copy, because despawning a player may change the host's own list during the loop.
  const std::vector<NetPlayer*> owned = host.players;
  for (NetPlayer* p : owned) {
    std::erase(players, p);
    p->DespawnPlayer();
  }
  host.players.clear();
  // Out of readyclients from here on, so later broadcasts pass this host by. It stays in
  // allclients and remains a valid object until DeleteHost.
  std::erase(readyclients, &host);
  if (host.notificationQueue) std::erase(host.notificationQueue->clients, static_cast<NetPeerLink*>(&host));
  host.notificationQueue = nullptr;
  NetScope::RemoveAllRemoteState(host, true);
}

// Tells the remaining clients with a single RemoveHost; no RemovePlayer is sent from here for the
// players the host owned.
void NetGame::OnServerDisconnect(NetHost& host) {
  StreamHold gone(BeginMessage(NetMsgId::RemoveHost));
  gone->WriteNetId(host.hostId);
  Broadcast(*gone, &host);
  UpdateJoinable();
}

void NetGame::Disconnect(NetHost& host) {
  DestroyHostObjects(host);
  // A client that never answered the Helo was not announced to anyone, so its removal is not
  // announced either. DestroyHostObjects leaves both flags alone, which lets them be tested after
  // it.
  if (host.isReady || host.handshakeDone) OnServerDisconnect(host);
  if (transport) transport->DisconnectPeer(host);
  // Last, because the steps above still use the host. The reference stays valid for callers such
  // as OnConnect, since the object is only retired until the next PreUpdate.
  DeleteHost(&host);
}

void NetGame::Kick(NetHost& host) {
  // Only the server can kick, and never its own local host.
  if (!isServer || host.isLocal) return;
  const bool known = transport && std::any_of(kickedUsers.begin(), kickedUsers.end(),
                                              [&](const ConnectionId& c) { return transport->ConnectionEquals(c, host); });
  if (!known) kickedUsers.push_back(host.connection);
  // Sent while the link is still open; after KickPlayer there would be no way to deliver it.
  SendAndRelease(host, BeginMessage(NetMsgId::Kick));
  if (NetSessionHooks::onKicked) NetSessionHooks::onKicked(host);
  // Kicked means gone: the client's own reaction is not relied on. The transport closes the one
  // connection that signed in with this host's user id, giving the kick as the reason.
  DestroyHostObjects(host);
  if (host.isReady || host.handshakeDone) OnServerDisconnect(host);
  if (transport) transport->KickPlayer(host.connection);
  DeleteHost(&host);
}

// ---------------------------------------------------------------- levels

void NetGame::ServerLoadLevel(uint64_t level, bool start, uint32_t hash) {
  // Must come first, as the message below carries the instance id this call may advance. The
  // current level fields are kept so that ServerHandshake can send the same data to clients that
  // join later.
  UpdateLevelInstanceID(level, start, hash);
  Options::SetLobbyLevel(static_cast<int>(static_cast<uint32_t>(level)));
  currentLevelStarted = start;
  currentLevelHash = hash;
  currentLevel = level;
  if (transport) transport->UpdateServerLevel(level);
  StreamHold load(BeginMessage(NetMsgId::LoadLevel));
  load->Write(false);
  load->Write(static_cast<uint32_t>(level), 4, 32);
  load->Write(start);
  load->Write(hash, 32);
  load->Write(static_cast<uint32_t>(nextLevelInstanceID), 4);
  Broadcast(*load);
}

// Advances the instance id when a load counts as a new instance. From the initial state, starting
// level 5 with hash 7 moves the id from 1 to 2, and starting it again with the same hash keeps 2.
// Going to a level without starting it moves the id to 3, and repeating that changes nothing. A
// start with hash 0 always counts as new.
void NetGame::UpdateLevelInstanceID(uint64_t level, bool start, uint32_t hash) {
  bool change;
  if (start) {
    change = level != oldLevelID || hash == 0 || levelInstanceState < 2;
    levelInstanceState = hash != 0 ? 3 : 2;
    oldLevelID = level;
  } else {
    change = levelInstanceState != 1;
    levelInstanceState = 1;
    oldLevelID = 0xDEADBEEF;
  }
  if (!change) return;
  nextLevelInstanceID = static_cast<uint8_t>(nextLevelInstanceID + 1);
  // The id travels in 4 bits, so it runs 1 .. 15 and starts over at 1. Zero is kept apart as the
  // value of currentLevelInstanceID after a change.
  if (nextLevelInstanceID >= 16) nextLevelInstanceID = 1;
  currentLevelInstanceID = 0;
}

void NetGame::OnClientLoadLevel(NetStream& stream) {
  // A leading true means that no level fields follow, and the values from the previous message are
  // used again.
  if (!stream.ReadBool()) {
    currentLevel = stream.ReadUInt32(4, 32);
    currentLevelStarted = stream.ReadBool();
    currentLevelHash = stream.ReadUInt32(32);
    // The server's next instance id becomes this client's current one.
    currentLevelInstanceID = static_cast<uint8_t>(stream.ReadUInt32(4));
  }
  if (NetSessionHooks::setAutoSimulation) NetSessionHooks::setAutoSimulation(false);
  if (NetSessionHooks::onRequestLoadLevel) NetSessionHooks::onRequestLoadLevel(currentLevel, currentLevelStarted, currentLevelHash);
  // Tested after the hooks, since they run outside code that may have ended the session. The
  // acknowledgement goes out once the load request has been handed over.
  if (isClient && server) {
    NetStream* ack = BeginMessage(NetMsgId::LoadLevelAck);
    ack->Write(static_cast<uint32_t>(currentLevel), 4, 32);
    SendAndRelease(*server, ack);
  }
}

void NetGame::SendRequestRespawn() {
  if (!server || !server->isReady || server->isLocal) return;
  SendAndRelease(*server, BeginMessage(NetMsgId::RequestRespawn));
}

void NetGame::SetMultiplayerLobbyID(const std::string& text) {
  uint64_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number: the empty string, "-3" and "12a" are all rejected, the last
  // because parsing stops before its end. Each is logged and stored as level 0.
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) {
    engine::Log::Error("Not a lobby level number: \"" + text + "\"");
    v = 0;
  }
  Options::SetMultiplayerLobbyLevel(v);
}

// ---------------------------------------------------------------- players

void NetGame::AddLocalPlayer() {
  uint32_t coop = 0;
  // Picks the other of two seats: the first local player gets 0, and a further one gets 1, or 0 if
  // the player present sits in seat 1.
  if (local && !local->players.empty()) coop = local->players.front()->coopIndex == 0 ? 1 : 0;
  AddLocalPlayer(coop);
}

void NetGame::AddLocalPlayer(uint32_t coopIndex) {
  const int seat = static_cast<int>(coopIndex);
  const std::string userId = transport ? transport->getUserId(seat) : std::string{};
  const std::string userName = engine::CutUtf8(transport ? transport->getUserName(seat) : std::string{}, kMaxNameChars);
  const std::vector<uint8_t> crc = NetPlayerHooks::localSkinCRC ? NetPlayerHooks::localSkinCRC(coopIndex) : std::vector<uint8_t>{};
  // A client only asks. The player comes into being when the server handles the request, so
  // nothing is added to the lists on this path.
  if (isClient) {
    if (!server) return;
    NetStream* req = BeginMessage(NetMsgId::RequestAddPlayer);
    req->WriteNetId(coopIndex);
    req->Write(userId);
    req->Write(userName);
    req->WriteArray(crc, 8);
    SendAndRelease(*server, req);
    return;
  }
  AddServerPlayer(local, true, userId, userName, coopIndex, crc);
}

void NetGame::RemoveLocalPlayer(NetPlayer& player) {
  if (isClient) {
    if (!server) return;
    NetStream* req = BeginMessage(NetMsgId::RequestRemovePlayer);
    req->WriteNetId(player.netId);
    SendAndRelease(*server, req);
    return;
  }
  RemoveServerPlayer(player);
}

uint32_t NetGame::GetNextPlayerId() { return NetStream::GetDynamicScopeId(); }

// Spawns a player with authority, both offline and on the server. Returns null when the owner is
// missing or has not finished its handshake. The player is linked to its owner and the list before
// StartNetwork and the respawn hook run, so code called from them can already find it.
NetPlayer* NetGame::AddServerPlayer(NetHost* owner, bool isLocalPlayer, const std::string& userId, const std::string& userName,
                                    uint32_t coopIndex, const std::vector<uint8_t>& skinCRC) {
  if (!owner) {
    engine::Log::Error("Request to spawn a player for a NetHost that doesn't exist");
    return nullptr;
  }
  if (!owner->isReady) {
    engine::Log::Error("Request to spawn a player for a NetHost that isn't ready : hostid=" + std::to_string(owner->hostId));
    return nullptr;
  }
  // A recording made with other players would play back onto the wrong figures.
  if (NetReplaySeam::Abort) NetReplaySeam::Abort();
  NetPlayerInfo info;
  info.netId = GetNextPlayerId();
  info.host = owner;
  info.coopIndex = coopIndex;
  info.skinUserId = userId;
  info.userName = userName;
  info.skinCRC = skinCRC;
  NetPlayer& player = NetPlayer::SpawnPlayer(engine::Engine::Instance(), info, &GetObject());
  // The id is assigned before StartNetwork, so the player starts its network life under the number
  // that clients will be told.
  player.AssignNetId(info.netId);
  if (isLocalPlayer && NetPlayerHooks::localSkinData) player.ApplySkin(NetPlayerHooks::localSkinData(coopIndex));
  owner->AddPlayer(player);
  players.push_back(&player);
  player.StartNetwork(true);
  if (NetSessionHooks::respawnAtCheckpoint) NetSessionHooks::respawnAtCheckpoint(player);
  // Only a remote owner is asked for its skin; a local one was served from the hook above.
  if (!player.HasSkin() && !owner->isLocal) {
    NetStream* req = BeginMessage(NetMsgId::RequestSkin);
    req->WriteNetId(coopIndex);
    req->Write(userId);
    SendAndRelease(*owner, req);
  }
  if (isServer) {
    StreamHold announce(BeginMessage(NetMsgId::AddPlayer));
    WritePlayer(*announce, player);
    announce->WriteNetId(0);
    // The owning client is not excepted, so it learns of its own player through this same message.
    // Offline there is nobody to tell.
    Broadcast(*announce);
  }
  return &player;
}

void NetGame::RemoveServerPlayer(NetPlayer& player) {
  if (NetReplaySeam::Abort) NetReplaySeam::Abort();
  if (isServer) {
    // Announced while the player still exists, because the message needs its net id. The player is
    // then unlinked from both lists before it is despawned.
    StreamHold gone(BeginMessage(NetMsgId::RemovePlayer));
    gone->WriteNetId(player.netId);
    Broadcast(*gone);
  }
  std::erase(players, &player);
  if (player.host) player.host->RemovePlayer(player);
  player.DespawnPlayer();
}

// ---------------------------------------------------------------- sending

NetStream* NetGame::BeginMessage(NetMsgId id) {
  // The caller owns the one reference on the new stream and must pass it to SendAndRelease or to a
  // StreamHold.
  NetStream* s = NetStream::AllocStream(0);
  s->WriteMsgId(id);
  return s;
}

void NetGame::SendAndRelease(NetHost& host, NetStream* stream) {
  // The hold gives the reference back on each way out, also when the send throws.
  StreamHold held(stream);
  SendReliable(host, *stream);
}

void NetGame::SendReliable(NetHost& host, NetStream& stream) {
  // Messages to the local host are dropped silently. Code that wants an effect on this device has
  // to apply it directly, as SendChatMessage does.
  if (host.isLocal || !transport) return;
  // Serialises the transport call together with the traffic meter, so sends from several threads
  // do not mix.
  std::lock_guard lock(sendLock);
  transport->SendReliable(host, stream.GetOriginalBuffer()->data(), stream.UseBuffedSize());
  sendBps.ReportBits(stream.Position());
}

void NetGame::SendReliableToServer(NetStream& stream) {
  if (server) SendReliable(*server, stream);
}

void NetGame::SendUnreliable(NetHost& host, NetStream& stream, int32_t expectedContainerId) {
  if (host.isLocal || !transport) return;
  std::lock_guard lock(sendLock);
  // Nothing is necessarily sent yet: the host gathers the data, and Flush pushes out what is left.
  host.Buffer(stream, *transport, expectedContainerId);
}

void NetGame::SendUnreliableToServer(NetStream& stream, int32_t expectedContainerId) {
  if (server) SendUnreliable(*server, stream, expectedContainerId);
}

void NetGame::Broadcast(NetStream& stream, const NetHost* except) {
  // A copy, so a host dropped during a send does not upset the loop. Its pointer stays usable
  // because removed hosts are retired, not freed at once.
  const std::vector<NetHost*> to = readyclients;
  for (NetHost* h : to)
    if (h != except && !h->isLocal) SendReliable(*h, stream);
}

void NetGame::Flush() {
  if (!transport) return;
  if (isServer) {
    // The hosts' own buffers go first, as they hand their data to the transport, whose buffers are
    // flushed after them.
    for (NetHost* h : allclients) h->FlushBuffer(*transport);
  } else if (isClient && server) {
    server->FlushBuffer(*transport);
  }
  transport->FlushTxBufers(false);
}

// ---------------------------------------------------------------- chat, achievements

void NetGame::SendChatMessage(const std::string& typed) {
  if (!local) return;
  // Cut as the server cuts a client's line: what this device shows is what the others get.
  const std::string text = engine::CutUtf8(typed, kMaxChatChars);
  const std::string nick = transport ? transport->getUserName(0) : std::string{};
  // Shown here directly, since the sends below skip the local host. Offline this is the only
  // effect: neither branch that follows applies.
  if (NetSessionHooks::chatReceive) NetSessionHooks::chatReceive(local->hostId, nick, text);
  StreamHold chat(BeginMessage(NetMsgId::Chat));
  chat->WriteNetId(local->hostId);
  chat->Write(nick);
  chat->Write(text);
  if (isServer) Broadcast(*chat);
  else if (isClient && server && server->isReady) SendReliable(*server, *chat);
}

void NetGame::NotifyUnlockAchievementServer(NetPlayer* player, uint32_t achievement, float amount) {
  if (!isServer) return;
  StreamHold msg(BeginMessage(NetMsgId::Achievement));
  msg->WriteNetId(achievement);
  msg->Write(NetFloat::Quantize(amount, encoder.range, encoder.fullBits), encoder.fullBits);
  // Without a player the message goes to all ready clients, otherwise to the owner alone. A player
  // of the server's own host gets nothing this way, because sends to a local host are dropped.
  if (!player) Broadcast(*msg);
  else if (player->host && player->host->isReady) SendReliable(*player->host, *msg);
}

// ---------------------------------------------------------------- step and frame work

void NetGame::PhysicsTick() {
  ++serverFrameId_;
  const float step = engine::Engine::HasInstance() ? engine::Engine::Instance().fixedDeltaTime : 0.0f;
  sendBps.FrameComplete(step);
  recvBps.FrameComplete(step);
  clientLatency.FrameComplete();
  clientBuffer.FrameComplete();
}

void NetGame::PreFixedUpdate() {
  // The scope list and the subscribers are copied before the loops here and in the methods below,
  // because the code called may add or remove entries while they run.
  const std::vector<NetScope*> scopes = NetScope::all;
  for (NetScope* s : scopes) s->PreFixedUpdate();
  const auto subscribers = preUpdate;
  for (const auto& f : subscribers)
    if (f) f();
}

void NetGame::PostFixedUpdate() {
  const std::vector<NetScope*> scopes = NetScope::all;
  for (NetScope* s : scopes) s->PostFixedUpdate();
  if (transport) transport->FlushTxBufers(true);
}

void NetGame::PostSimulate() {
  if (NetReplaySeam::PostSimulate) NetReplaySeam::PostSimulate();
  if (isServer)
    for (NetHost* c : allclients) c->BeginStep();
  const std::vector<NetScope*> scopes = NetScope::all;
  for (NetScope* s : scopes) s->Collect();
  for (NetScope* s : scopes) s->PostSimulate();
}

void NetGame::PreUpdate() {
  // Retired hosts are freed here, before the transport delivers new packets, when no handler
  // further up the stack can still be using one.
  retired_.clear();
  if (transport) transport->OnUpdate();
}

void NetGame::PostUpdate() {
  // Offline there is nothing to do in this phase, and the stream pools are not ticked either.
  if (!isNetStarted) return;
  const float dt = engine::Engine::HasInstance() ? engine::Engine::Instance().DeltaTime() : 0.0f;
  const std::vector<NetScope*> scopes = NetScope::all;
  for (NetScope* s : scopes) s->PostUpdate(dt);
  NetStream::TickPools();
}

void NetGame::PreLateUpdate() {
  const std::vector<NetScope*> scopes = NetScope::all;
  for (NetScope* s : scopes) s->Apply();
}

void NetGame::PostLateUpdate() {
  if (transport) transport->OnLateUpdate();
}

// Puts the static state back to the values it is defined with at the top; the two places have to
// be kept in step.
void NetGame::ResetStatics() {
  instance = nullptr;
  isServer = isClient = isLocal = isNetStarted = isNetStarting = netlog = friendly = false;
  nextLevelInstanceID = 1;
  currentLevelInstanceID = 0;
  levelInstanceState = 0;
  oldLevelID = 0xDEADBEEF;
  lobbyLevel = "Lobby";
  knownLobbyLevels = {"Lobby"};
  kickedUsers.clear();
}

void NetGame::SetLobbyTitle(const std::string& title) {
  if (!instance) return;
  instance->lobbyTitle = title;
  // The title is remembered in any role, but only a server publishes it.
  if (isServer && instance->transport) instance->transport->UpdateLobbyTitle();
}

}  // namespace Multiplayer
