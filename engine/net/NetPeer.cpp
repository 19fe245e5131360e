/*
 * Drives one host or client through sign-in at the lobby, connection set-up, traffic and shutdown,
 * all from Poll on a single ENet host. Service turns transport events into calls on links, the
 * internal records of connections being made or in use; lobby replies and peer messages move a
 * link from state to state until OpenConnection gives it a NetConnection for the application. Work
 * that must not run inside the current call goes into a deferred queue, which Poll empties. Links
 * are closed in two steps: CloseLink marks and announces, OnLinkDown later erases the link and
 * raises the event.
 */
#include "engine/net/NetPeer.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/net/Enet.h"

namespace engine {
namespace {

// These three are ENet channel numbers on a direct link and match the channel count of 3 given
// when the host is created and when it connects. On a relayed link the number travels inside the
// message instead.
constexpr uint8_t kControlChannel = 0;
constexpr uint8_t kStreamChannel = 1;
constexpr uint8_t kDatagramChannel = 2;
// Received datagrams kept per connection until the application polls them; past this the oldest is
// dropped.
constexpr size_t kMaxQueuedDatagrams = 1024;
// Seconds a shutdown waits for peers to finish disconnecting before the host is destroyed anyway.
constexpr double kShutdownGrace = 1.0;

// FNV-1a hash of the name's bytes. Both sides compute the id from the name alone and never
// exchange it, so a change here cuts off peers that still use the old hash. Reading the bytes as
// unsigned gives the same id whether or not the platform's char is signed.
uint32_t ChannelIdOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// The id is stored in the data pointer itself. Id 0 means no link: the lobby's own peer, a refused
// peer or one already let go.
uint32_t LinkIdOf(ENetPeer* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p->data)); }
void SetLinkId(ENetPeer* p, uint32_t id) { p->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }

std::string DefaultUser() {
  // The variable may be missing or empty; both give the fallback.
  const char* u = std::getenv("USER");
  return u && *u ? u : "player";
}
std::string DefaultUserId() {
  // The buffer starts zeroed and its last byte is never offered to gethostname, so a name cut
  // short still ends in a zero. With neither user nor host name known the result is
  // "player@localhost".
  char host[128] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = 0;
  return DefaultUser() + "@" + (host[0] ? host : "localhost");
}

// Time stamps on the same clock as NetPeer::Now.
double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Turns the lobby's reason code into log text; a code not listed here still gives a usable string.
const char* SignInRefusalText(uint8_t reason) {
  using R = wire::SignInRefused;
  switch (reason) {
    case R::kWrongVersion: return "another protocol version";
    case R::kNoUserId: return "no user id";
    case R::kTooManySignIns: return "too many sign-ins from this address";
    case R::kWrongApplication: return "another application id";
    case R::kUnprintableUserId: return "the user id has control characters or is not UTF-8";
    default: return "unknown reason";
  }
}

std::string Where(const NetEndPoint& e) { return e.address + ":" + std::to_string(e.port) + (e.relayed ? " (relayed)" : ""); }

}  // namespace

const char* ToString(NetDisconnectReason r) {
  switch (r) {
    case NetDisconnectReason::Disconnected: return "Disconnected";
    case NetDisconnectReason::Timeout: return "Timeout";
    case NetDisconnectReason::LobbyConnectionLost: return "LobbyConnectionLost";
    case NetDisconnectReason::LobbyUnreachable: return "LobbyUnreachable";
    case NetDisconnectReason::SignInRefused: return "SignInRefused";
    case NetDisconnectReason::PortInUse: return "PortInUse";
    default: return "Unknown";
  }
}

// One connection from its first step to its end. On a host it goes AwaitRequest, Verifying,
// AwaitAnswer, Connected; on a client Ticketing, then Connecting (direct) or RelayOpening
// (relayed), then Requested, Connected. Closing can follow any of these and is final: the link
// then only waits for OnLinkDown to erase it.
struct NetPeer::Link {
  uint32_t id = 0;
  LinkState state = LinkState::AwaitRequest;
  // Null on a relayed link, and on a direct one before the transport starts or after it has ended.
  ENetPeer* peer = nullptr;
  // 0 while no relay is open; SendLink drops messages until it is set.
  uint32_t relayId = 0;
  bool viaRelay = false;
  NetEndPoint endPoint;
  uint32_t sessionId = 0;
  // Number of the latest question put to the lobby for this link; an answer counts only if both
  // this number and the state match.
  uint32_t requestId = 0;
  wire::Secret ticket{};
  // The connect token still serialized: on a client the one it will send, on a host the one it
  // received.
  std::vector<uint8_t> token;
  std::shared_ptr<const ProtocolToken> requestToken;
  std::shared_ptr<NetConnection> conn;
  // On the clock of Now; 0 means no deadline.
  double deadline = 0;
};

// Keeps the ENet types out of the class itself. The links are in a std::map, so a reference to one
// stays valid while others are added or erased.
struct NetPeer::Impl {
  explicit Impl(const ConnectLimits& limits) : filter(limits) {}
  ENetHost* host = nullptr;
  // Null once the lobby connection has ended or was never begun; unlike other peers it has no
  // link.
  ENetPeer* lobbyPeer = nullptr;
  std::map<uint32_t, Link> links;
  ConnectFilter filter;
};

// ---- NetConnection ------------------------------------------------------------------------

void NetConnection::StreamBytes(const StreamChannel& channel, std::span<const uint8_t> bytes) {
  if (connected_ && owner_) owner_->QueueStream(*this, channel, bytes);
}

size_t NetConnection::PendingStreamBytes() const {
  size_t n = 0;
  for (auto& m : outStreams_) n += m.data.size() - m.offset;
  return n;
}

size_t NetConnection::StreamBacklog() const {
  // Leaves out what remains of the front message. With 400 bytes left of the front one and
  // messages of 300 and 200 behind it, 900 are pending and the backlog is 500.
  return outStreams_.empty() ? 0 : PendingStreamBytes() - (outStreams_.front().data.size() - outStreams_.front().offset);
}

void NetConnection::SendUnreliable(std::span<const uint8_t> bytes) {
  if (connected_ && owner_) owner_->SendDatagram(*this, bytes);
}

bool NetConnection::PollDatagram(std::vector<uint8_t>& out) {
  if (datagrams_.empty()) return false;
  out = std::move(datagrams_.front());
  datagrams_.pop_front();
  return true;
}

void NetConnection::Disconnect(const ProtocolToken* token, NetDisconnectReason reason) {
  // The guard makes a handle harmless after its connection ended or its peer was destroyed, since
  // both clear connected_.
  if (connected_ && owner_) owner_->DisconnectConnection(*this, token, reason);
}

// ---- NetPeer: life cycle ------------------------------------------------------------------

NetPeer::NetPeer(NetPeerSettings settings)
    : settings_(std::move(settings)), impl_(std::make_unique<Impl>(settings_.connect)), lossRandom_(settings_.lossSeed) {
  userId_ = settings_.userId.empty() ? DefaultUserId() : settings_.userId;
  displayName_ = settings_.displayName.empty() ? DefaultUser() : settings_.displayName;
  // A display name is cut to length, but a user id is refused: shortened, it would name somebody
  // else.
  if (userId_.size() > wire::kMaxUserId) throw std::logic_error("User id too long");
  if (displayName_.size() > wire::kMaxDisplayName) displayName_.resize(wire::kMaxDisplayName);
  // Comes after the checks that throw: a constructor that throws never gets its destructor run, so
  // nothing would release ENet again.
  enet::Acquire();
  enetAcquired_ = true;
}

// Ends at once, without goodbyes, events or done callbacks; call Shutdown and keep polling for an
// orderly end. Handles the application still holds are cut loose first, because their owner
// pointer would otherwise outlive this object.
NetPeer::~NetPeer() {
  for (auto& [id, link] : impl_->links)
    if (link.conn) {
      link.conn->connected_ = false;
      link.conn->owner_ = nullptr;
    }
  impl_->links.clear();
  if (impl_->host) enet_host_destroy(impl_->host);
  impl_->host = nullptr;
  localLobby_.reset();
  if (enetAcquired_) enet::Release();
}

double NetPeer::Now() const { return SteadyNow(); }

size_t NetPeer::HalfOpenPeers() const { return impl_->host ? enet::HalfOpenPeers(impl_->host) : 0; }
const ConnectFilterStats& NetPeer::ConnectStats() const { return impl_->filter.Stats(); }

// Port 0 selects the configured host port.
void NetPeer::StartHost(uint16_t port) { Begin(NetMode::Host, port ? port : settings_.hostPort); }
// Zero or a negative port binds to 0, which lets the system choose a free one.
void NetPeer::StartClient(int port) { Begin(NetMode::Client, port > 0 ? static_cast<uint16_t>(port) : 0); }

// Opens the port and starts connecting to the lobby, then returns; the outcome arrives through
// Poll. Misuse throws, while failures such as a taken port go through BeginShutdown and reach the
// application as ShutdownBegin.
void NetPeer::Begin(NetMode mode, uint16_t port) {
  if (state_ == State::ShuttingDown) throw std::logic_error("Shutdown in progress");
  if (state_ != State::Stopped) throw std::logic_error("Already running");
  mode_ = mode;
  state_ = State::Starting;
  shutdownAnnounced_ = false;
  signedIn_ = false;
  lobbyUp_ = false;
  sessionAnnounced_ = false;
  // Queued before anything below can fail, so listeners hear StartBegin ahead of the ShutdownBegin
  // that a failure queues.
  Defer([this] { StartBegin.Invoke(); });

  std::string lobbyHost = settings_.lobbyAddress;
  if (lobbyHost.empty()) {
    lobbyHost = "127.0.0.1";
    // A local lobby started earlier is kept across shutdowns and used again.
    if (!localLobby_) {
      LobbySettings ls;
      ls.bindAddress = "127.0.0.1";
      ls.port = settings_.lobbyPort;
      auto lobby = std::make_unique<LobbyServer>(ls);
      // Another process on this machine may already run the local lobby; then use that one.
      if (lobby->Start(false)) localLobby_ = std::move(lobby);
      else Log::Info("[NET] Using the local lobby another process runs on port " + std::to_string(settings_.lobbyPort));
    }
  }

  ENetAddress bind{};
  bind.host = ENET_HOST_ANY;
  bind.port = port;
  // The clients, the lobby, and room for the half-open connections the filter lets in.
  size_t slots = std::min<size_t>(settings_.maxConnections + 1 + impl_->filter.HalfOpenRoom(), ENET_PROTOCOL_MAXIMUM_PEER_ID);
  // With 32 connections allowed and room for 64 half-open ones this asks for 32 + 1 + 64 = 97
  // slots, the 1 being the lobby.
  impl_->host = enet_host_create(&bind, slots, 3, 0, 0);
  if (!impl_->host) {
    Log::Error("[NET] Cannot open port " + std::to_string(port));
    BeginShutdown(NetDisconnectReason::PortInUse);
    return;
  }
  enet::Guard(impl_->host, settings_.maxPeersPerAddress);
  // Read back from the host, because port 0 was replaced by a real one; PublishSession announces
  // this value.
  boundPort_ = impl_->host->address.port;

  ENetAddress lobby{};
  if (!enet::Resolve(lobbyHost, lobby.host)) {
    Log::Error("[NET] Cannot resolve the lobby address " + lobbyHost);
    BeginShutdown(NetDisconnectReason::LobbyUnreachable);
    return;
  }
  lobby.port = settings_.lobbyPort;
  // Only begins the connection. Service later sees a connect event, or a disconnect event if the
  // lobby does not answer.
  impl_->lobbyPeer = enet_host_connect(impl_->host, &lobby, 3, 0);
  if (!impl_->lobbyPeer) {
    BeginShutdown(NetDisconnectReason::LobbyUnreachable);
    return;
  }
  SetLinkId(impl_->lobbyPeer, 0);
  auto t = static_cast<enet_uint32>(settings_.lobbyTimeoutMs);
  // Minimum and maximum are equal, so a silent lobby is given up after lobbyTimeoutMs.
  enet_peer_timeout(impl_->lobbyPeer, 0, t, t);
  Log::Info(std::string("[NET] Starting as ") + (mode == NetMode::Host ? "host on port " + std::to_string(boundPort_) : "client") +
            ", lobby " + lobbyHost + ":" + std::to_string(settings_.lobbyPort));
}

void NetPeer::Shutdown() {
  if (state_ == State::Starting || state_ == State::Running) BeginShutdown(NetDisconnectReason::Disconnected);
}

// First half of a shutdown: says goodbye and queues ShutdownBegin, while FinishShutdown does the
// clean-up later. A second call while one is in progress changes nothing, so the first reason
// stands.
void NetPeer::BeginShutdown(NetDisconnectReason reason) {
  if (state_ == State::Stopped || state_ == State::ShuttingDown) return;
  state_ = State::ShuttingDown;
  shutdownReason_ = reason;
  // Links are closed before the lobby connection, since relayed goodbyes and relay closings travel
  // through it. CloseLink does not erase, so the loop's iterator stays valid.
  for (auto& [id, link] : impl_->links)
    if (link.state != LinkState::Closing) CloseLink(link, link.state == LinkState::Connected, NetDisconnectReason::Disconnected, {});
  if (impl_->lobbyPeer) {
    if (lobbyUp_) {
      // A session whose creation is not yet confirmed is withdrawn too, as the lobby may already
      // have listed it.
      if (sessionAnnounced_ || sessionPending_) SendLobby(wire::UnpublishSession{secret_});
      // Disconnects only after the queued messages have gone out, the withdrawal above among them.
      enet_peer_disconnect_later(impl_->lobbyPeer, 0);
    } else {
      // A reset raises no event, so the pointer has to be cleared by hand here.
      enet_peer_reset(impl_->lobbyPeer);
      impl_->lobbyPeer = nullptr;
    }
  }
  shutdownDeadline_ = Now() + kShutdownGrace;
  if (reason == NetDisconnectReason::Disconnected)
    Log::Info("[NET] Shutting down");
  else
    Log::Warning(std::string("[NET] Shutting down: ") + ToString(reason));
  Defer([this, reason] {
    // Poll does not finish the shutdown before this is set, so listeners get their chance to
    // register done callbacks even when no peer is left to wait for.
    shutdownAnnounced_ = true;
    ShutdownBegin.Invoke([this](DoneCallback cb) { doneCallbacks_.push_back(std::move(cb)); }, reason);
  });
}

// Returns the object to its initial state so that it can be started again. The local lobby is left
// running.
void NetPeer::FinishShutdown() {
  for (auto& [id, link] : impl_->links)
    if (link.conn) {
      link.conn->connected_ = false;
      link.conn->owner_ = nullptr;
    }
  impl_->links.clear();
  clients_.clear();
  server_.reset();
  sessions_.clear();
  if (impl_->host) enet_host_destroy(impl_->host);
  impl_->host = nullptr;
  impl_->lobbyPeer = nullptr;
  lobbyUp_ = signedIn_ = false;
  secret_ = {};
  signInId_ = 0;
  sessionAnnounced_ = sessionPending_ = false;
  ownSession_ = {};
  mode_ = NetMode::None;
  state_ = State::Stopped;
  Log::Info("[NET] Shutdown done");
  // The callbacks are taken out and run last, with the state already Stopped, so one of them may
  // start the peer again without its new state being wiped here.
  std::vector<DoneCallback> done = std::move(doneCallbacks_);
  doneCallbacks_.clear();
  for (auto& cb : done)
    if (cb) cb();
}

void NetPeer::RunDeferred() {
  while (!deferred_.empty()) {
    // Each job is removed before it runs and the loop checks the queue again, so jobs queued by a
    // job run in the same pass, in order.
    auto f = std::move(deferred_.front());
    deferred_.pop_front();
    f();
  }
}

// One round of work; nothing moves unless this is called. The local lobby is served at both ends:
// first for what is waiting, and again after the flush so it can take up the requests this round
// sent.
void NetPeer::Poll() {
  RunDeferred();
  if (localLobby_) localLobby_->Poll(0);
  if (impl_->host) Service();
  RunDeferred();
  double now = Now();
  // The first round has no earlier time to measure from and counts as zero seconds.
  double dt = lastPump_ > 0 ? now - lastPump_ : 0;
  lastPump_ = now;
  if (state_ == State::Running) {
    PumpStreams(dt);
    CheckDeadlines();
  }
  if (impl_->host) enet_host_flush(impl_->host);
  if (localLobby_) localLobby_->Poll(0);
  RunDeferred();
  if (state_ == State::ShuttingDown && shutdownAnnounced_) {
    bool open = false;
    // Peers still disconnecting hold the shutdown open until the grace period is over.
    if (impl_->host)
      for (size_t i = 0; i < impl_->host->peerCount; ++i)
        if (impl_->host->peers[i].state != ENET_PEER_STATE_DISCONNECTED) open = true;
    if (!open || Now() > shutdownDeadline_) FinishShutdown();
  }
}

// ---- NetPeer: transport events ------------------------------------------------------------

void NetPeer::Service() {
  ENetEvent ev;
  // Tests the host again on each turn rather than trusting the value from before the handlers ran.
  while (impl_->host && enet::Service(impl_->host, &impl_->filter, &ev, 0) > 0) {
    // Taken before the event is handled, as the disconnect case clears lobbyPeer.
    bool fromLobby = ev.peer == impl_->lobbyPeer && impl_->lobbyPeer != nullptr;
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (fromLobby) {
          // Must be set before the sign-in goes out, because SendLobby drops everything while it
          // is false.
          lobbyUp_ = true;
          wire::SignIn m;
          m.userId = userId_;
          m.displayName = displayName_;
          m.applicationId = settings_.applicationId;
          SendLobby(m);
        } else if (Link* link = FindLink(LinkIdOf(ev.peer)); link && link->peer == ev.peer) {
          if (link->state == LinkState::Connecting) OnLinkUp(*link);
        } else if (mode_ == NetMode::Host && state_ == State::Running && impl_->links.size() < settings_.maxConnections) {
          Link l;
          l.id = nextLink_++;
          l.state = LinkState::AwaitRequest;
          l.peer = ev.peer;
          l.endPoint.id = l.id;
          l.endPoint.address = AddressText(ev.peer->address.host);
          l.endPoint.port = ev.peer->address.port;
          // Covers both the wait for the client's request and the lobby's check of its ticket; it
          // is not renewed in between.
          l.deadline = Now() + settings_.connectTimeoutMs / 1000.0;
          SetLinkId(ev.peer, l.id);
          auto t = static_cast<enet_uint32>(settings_.peerTimeoutMs);
          enet_peer_timeout(ev.peer, 0, t, t);
          impl_->links[l.id] = std::move(l);
        } else {
          // Id 0 means the disconnect event of this refused peer will match no link.
          SetLinkId(ev.peer, 0);
          enet_peer_disconnect(ev.peer, 0);
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        std::span<const uint8_t> bytes(ev.packet->data, ev.packet->dataLength);
        if (fromLobby) {
          OnLobbyReply(bytes);
        } else if (Link* link = FindLink(LinkIdOf(ev.peer)); link && link->peer == ev.peer && !link->viaRelay) {
          OnPeerMessage(*link, bytes);
        }
        // Freed only after the handlers, because the span they read points into the packet.
        enet_packet_destroy(ev.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        if (fromLobby) {
          impl_->lobbyPeer = nullptr;
          // Tells a lobby that never answered (LobbyUnreachable) from one that dropped us before
          // sign-in was complete (LobbyConnectionLost).
          bool wasUp = lobbyUp_;
          lobbyUp_ = false;
          if (state_ == State::Starting) {
            Log::Error("[NET] Cannot reach the lobby service");
            BeginShutdown(wasUp ? NetDisconnectReason::LobbyConnectionLost : NetDisconnectReason::LobbyUnreachable);
          } else if (state_ == State::Running) {
            Log::Error("[NET] Lost the connection to the lobby service");
            BeginShutdown(NetDisconnectReason::LobbyConnectionLost);
          }
        } else if (Link* link = FindLink(LinkIdOf(ev.peer)); link && link->peer == ev.peer) {
          link->peer = nullptr;
          OnLinkDown(link->id);
        }
        // Cleared last, since the link id was read from it above; ENet uses the same slot again
        // for later connections.
        ev.peer->data = nullptr;
        break;
      default:
        break;
    }
  }
  std::string report = impl_->filter.TakeReport(Now());
  if (!report.empty()) Log::Warning("[NET] " + report);
}

NetPeer::Link* NetPeer::FindLink(uint32_t id) {
  if (id == 0) return nullptr;
  auto it = impl_->links.find(id);
  return it == impl_->links.end() ? nullptr : &it->second;
}

// Finds the link that is waiting for this answer. A link that has moved on or is closing no longer
// matches, so a late answer is counted and ignored.
NetPeer::Link* NetPeer::FindPending(LinkState state, uint32_t requestId) {
  for (auto& [id, l] : impl_->links)
    if (l.state == state && l.requestId == requestId) return &l;
  ++stats_.unexpected;  // an answer to nothing we asked, or asked and since dropped
  return nullptr;
}

NetPeer::Link* NetPeer::FindLinkByRelay(uint32_t relayId) {
  // Direct links all have relay id 0, so searching for 0 would hit one of them.
  if (relayId == 0) return nullptr;
  for (auto& [id, l] : impl_->links)
    if (l.relayId == relayId) return &l;
  return nullptr;
}

// Gives null both for no token and for one that cannot be read; only the second is logged.
std::shared_ptr<const ProtocolToken> NetPeer::ReadToken(std::span<const uint8_t> bytes, const char* what) {
  if (bytes.empty()) return nullptr;
  std::string error;
  std::shared_ptr<const ProtocolToken> t = tokens_.Deserialize(bytes, &error);
  if (!t) Log::Warning(std::string("[NET] Unreadable ") + what + " token (" + error + ")");
  return t;
}

void NetPeer::SendLobby(const wire::LobbyRequest& m, bool reliable) {
  // Messages are dropped, not kept for later, while the lobby connection is not up.
  if (!impl_->lobbyPeer || !lobbyUp_) return;
  enet::SendPacket(impl_->lobbyPeer, reliable ? 0 : 1, wire::Encode(m), reliable);
}

// Sends one message whichever way the link runs. Over a relay the encoded message becomes the
// payload of a lobby request, and the reliable flag then picks the lobby channel.
void NetPeer::SendLink(Link& link, const wire::PeerMessage& m, uint8_t channel, bool reliable) {
  std::vector<uint8_t> bytes = wire::Encode(m);
  if (link.viaRelay) {
    if (!link.relayId) return;
    wire::RelayData d;
    d.secret = secret_;
    d.relayId = link.relayId;
    d.channel = channel;
    d.payload = std::move(bytes);
    SendLobby(d, reliable);
  } else if (link.peer) {
    enet::SendPacket(link.peer, channel, bytes, reliable);
  }
}

// Starts closing a link; closing it twice does nothing. The link is not erased here, because
// callers still hold a reference to it or are looping over all links. OnLinkDown does that, either
// from ENet's disconnect event or from the deferred queue.
void NetPeer::CloseLink(Link& link, bool sendDisconnect, NetDisconnectReason reason, const std::vector<uint8_t>& token) {
  if (link.state == LinkState::Closing) return;
  if (sendDisconnect && link.state == LinkState::Connected) {
    // What was handed over for this connection goes before the goodbye (a full lobby's answer is
    // sent and the connection closed in one breath), whatever the stream's rate.
    if (link.conn) SendStreamChunks(link, false);
    wire::Disconnect d;
    d.reason = static_cast<uint8_t>(reason);
    d.token = token;
    SendLink(link, d, kControlChannel, true);
  }
  // From here on stream and datagram sends are ignored, though the connection's connected_ stays
  // true until OnLinkDown, which relies on it to raise Disconnected.
  link.state = LinkState::Closing;
  uint32_t id = link.id;
  if (link.viaRelay) {
    if (link.relayId) SendLobby(wire::RelayClose{secret_, link.relayId});
    Defer([this, id] { OnLinkDown(id); });
  } else if (link.peer && link.peer->state == ENET_PEER_STATE_CONNECTED) {
    // Waits for queued messages, such as a refusal or goodbye, to be sent; the disconnect event
    // then leads to OnLinkDown.
    enet_peer_disconnect_later(link.peer, 0);
  } else {
    if (link.peer) {
      link.peer->data = nullptr;
      // The transport never came up or is already going down. A reset raises no event, so
      // OnLinkDown has to be queued below.
      enet_peer_reset(link.peer);
      link.peer = nullptr;
    }
    Defer([this, id] { OnLinkDown(id); });
  }
}

// Second half of closing: erases the link and tells the application. An id with no link is
// ignored, so being called twice for one link does no harm.
void NetPeer::OnLinkDown(uint32_t linkId) {
  Link* link = FindLink(linkId);
  if (!link) return;
  // Copied because the erase below destroys the link.
  std::shared_ptr<NetConnection> conn = link->conn;
  NetEndPoint ep = link->endPoint;
  LinkState was = link->state;
  if (link->peer) link->peer->data = nullptr;
  impl_->links.erase(linkId);
  // During a shutdown no Disconnected or ConnectFailed is raised; the application has
  // ShutdownBegin for that.
  if (state_ == State::ShuttingDown || state_ == State::Stopped) {
    if (conn) conn->connected_ = false;
    return;
  }
  if (conn && conn->connected_) {
    // Marked as gone before the event, so listeners see IsConnected false and can no longer send.
    conn->connected_ = false;
    conn->owner_ = nullptr;
    // Removed before the count is sent, so the lobby gets the number without this client.
    std::erase(clients_, conn);
    if (server_ == conn) server_.reset();
    if (mode_ == NetMode::Host) SendConnectionCount();
    Log::Info("[NET] Disconnected from " + Where(ep));
    Disconnected.Invoke(conn);
    return;
  }
  // An attempt that broke off by itself. One ended by ConnectFailedNow is in Closing by now and
  // does not come through here, so ConnectFailed is raised once.
  bool clientPending = was == LinkState::Ticketing || was == LinkState::RelayOpening || was == LinkState::Connecting ||
                       was == LinkState::Requested;
  if (clientPending) {
    Log::Warning("[NET] Could not connect to " + Where(ep));
    ConnectFailed.Invoke(ep, nullptr);
  }
}

void NetPeer::ConnectFailedNow(Link& link) {
  // Copied so that the log line and the event do not depend on the link while it closes.
  NetEndPoint ep = link.endPoint;
  CloseLink(link, false, NetDisconnectReason::Disconnected, {});
  Log::Warning("[NET] Could not connect to " + Where(ep));
  ConnectFailed.Invoke(ep, nullptr);
}

// The way to the host is open, directly or by relay, so the client presents its ticket. The
// deadline set in Connect keeps running until the host answers.
void NetPeer::OnLinkUp(Link& link) {
  link.state = LinkState::Requested;
  wire::ConnectRequest r;
  r.claimedUserId = userId_;
  r.ticket = link.ticket;
  r.token = link.token;
  SendLink(link, r, kControlChannel, true);
}

// ---- NetPeer: lobby replies ---------------------------------------------------------------

void NetPeer::OnLobbyReply(std::span<const uint8_t> bytes) {
  std::optional<wire::LobbyReply> reply = wire::DecodeLobbyReply(bytes);
  if (!reply) {
    ++stats_.malformed;
    return;
  }
  if (auto* m = std::get_if<wire::SignedIn>(&*reply)) {
    // Only the first answer during start-up counts; one that arrives after a shutdown began must
    // not bring the peer back to Running.
    if (signedIn_ || state_ != State::Starting) {
      ++stats_.unexpected;
      return;
    }
    signedIn_ = true;
    // Every later request to the lobby carries this secret.
    secret_ = m->secret;
    signInId_ = m->signInId;
    state_ = State::Running;
    Log::Info("[NET] Signed in to the lobby as " + LogSafe(userId_));
    if (mode_ == NetMode::Client) SendLobby(wire::Subscribe{secret_});
    StartDone.Invoke();
  } else if (auto* m = std::get_if<wire::SignInRefused>(&*reply)) {
    Log::Error(std::string("[NET] The lobby refused the sign-in: ") + SignInRefusalText(m->reason));
    BeginShutdown(NetDisconnectReason::SignInRefused);
  } else if (auto* m = std::get_if<wire::SessionCreated>(&*reply)) {
    ownSession_.id = m->sessionId;
    sessionPending_ = false;
    // Publishing again updates the same session; the event is raised for the first confirmation
    // only.
    if (!sessionAnnounced_) {
      sessionAnnounced_ = true;
      NetSession s = ownSession_;
      SessionCreated.Invoke(s);
    }
  } else if (std::get_if<wire::SessionCreationFailed>(&*reply)) {
    sessionPending_ = false;
    // A failed update of a session already announced clears the pending flag and raises nothing.
    if (!sessionAnnounced_) {
      NetSession s = ownSession_;
      SessionCreationFailed.Invoke(s);
    }
  } else if (auto* m = std::get_if<wire::SessionList>(&*reply)) {
    if (mode_ != NetMode::Client || state_ != State::Running) {
      ++stats_.unexpected;
      return;
    }
    std::vector<NetSession> list;
    for (const wire::SessionEntry& e : m->sessions) {
      NetSession s;
      s.id = e.sessionId;
      s.kind = e.kind == 0 ? SessionKind::Lan : SessionKind::Lobby;
      s.source = e.source == 0 ? SessionSource::Local : SessionSource::LobbyService;
      s.hostName = e.name;
      s.connectionCount = e.connectionCount;
      s.address = AddressText(e.address);
      s.port = e.port;
      if (!e.token.empty()) {
        std::string error;
        s.token = tokens_.Deserialize(e.token, &error);
        // A session whose token cannot be read stays in the list, marked as such.
        s.tokenUnreadable = !s.token;
      }
      list.push_back(std::move(s));
    }
    // The whole list is replaced; the lobby's message is not a set of changes.
    sessions_ = std::move(list);
    std::vector<NetSession> copy = sessions_;
    SessionListUpdated.Invoke(copy);
  } else if (auto* m = std::get_if<wire::Ticket>(&*reply)) {
    if (Link* link = FindPending(LinkState::Ticketing, m->requestId)) {
      link->ticket = m->ticket;
      ConnectLinkTransport(*link);
    }
  } else if (auto* m = std::get_if<wire::TicketRefused>(&*reply)) {
    if (Link* link = FindPending(LinkState::Ticketing, m->requestId)) ConnectFailedNow(*link);
  } else if (auto* m = std::get_if<wire::TicketVerdict>(&*reply)) {
    Link* link = FindPending(LinkState::Verifying, m->requestId);
    if (!link) return;
    if (!m->ok) {
      Log::Warning("[NET] Refused a client at " + Where(link->endPoint) + ": the lobby did not confirm its user id");
      // The refusal is queued before the close, which lets queued messages leave first.
      SendLink(*link, wire::ConnectRefuse{}, kControlChannel, true);
      CloseLink(*link, false, NetDisconnectReason::Disconnected, {});
      return;
    }
    // Set before the event: Accept and Refuse require this state, and a listener may call either
    // from inside its handler. The token is decoded only now, after the lobby has confirmed the
    // user.
    link->state = LinkState::AwaitAnswer;
    link->requestToken = ReadToken(link->token, "connect");
    NetEndPoint ep = link->endPoint;
    ConnectRequest.Invoke(ep, link->requestToken.get());
  } else if (auto* m = std::get_if<wire::RelayOpened>(&*reply)) {
    // Request id 0 marks a relay this peer did not ask for: the lobby brings a client to a host.
    if (m->requestId == 0) {
      // A relay id already in use is turned away, since FindLinkByRelay could not tell two links
      // apart.
      if (mode_ != NetMode::Host || state_ != State::Running || m->relayId == 0 || FindLinkByRelay(m->relayId)) {
        ++stats_.unexpected;
        return;
      }
      if (impl_->links.size() >= settings_.maxConnections) {  // as full as the host port allows
        SendLobby(wire::RelayClose{secret_, m->relayId});
        return;
      }
      Link l;
      l.id = nextLink_++;
      l.state = LinkState::AwaitRequest;
      l.viaRelay = true;
      l.relayId = m->relayId;
      l.endPoint = NetEndPoint{l.id, AddressText(m->address), m->port, {}, true};
      l.deadline = Now() + settings_.connectTimeoutMs / 1000.0;
      impl_->links[l.id] = std::move(l);
      return;
    }
    if (Link* link = FindPending(LinkState::RelayOpening, m->requestId)) {
      // Relay id 0 in an answer means the lobby opened none.
      if (m->relayId == 0) {
        ConnectFailedNow(*link);
      } else {
        // Stored before OnLinkUp, whose request SendLink would otherwise drop.
        link->relayId = m->relayId;
        OnLinkUp(*link);
      }
    }
  } else if (auto* m = std::get_if<wire::RelayDelivered>(&*reply)) {
    Link* link = FindLinkByRelay(m->relayId);
    if (!link) {
      ++stats_.unexpected;
      return;
    }
    OnPeerMessage(*link, m->payload);
  } else if (auto* m = std::get_if<wire::ConnectExpected>(&*reply)) {
    if (mode_ != NetMode::Host || state_ != State::Running) {
      ++stats_.unexpected;
      return;
    }
    // The client's transport gives up after its own connect time-out; so does the cookie.
    impl_->filter.Expect(m->cookie, Now() + settings_.connectTimeoutMs / 1000.0);
  } else if (auto* m = std::get_if<wire::RelayClosed>(&*reply)) {
    if (Link* link = FindLinkByRelay(m->relayId)) {
      // The relay is gone already; clearing the id keeps anything more from being sent to it. No
      // reference to the link may be used after OnLinkDown.
      link->relayId = 0;
      OnLinkDown(link->id);
    }
  }
}

// Second step of a client's attempt, once it has its ticket. A relayed link asks the lobby for a
// relay under a new request id, so answers to the ticket request no longer match; a direct one
// resolves the address and connects.
void NetPeer::ConnectLinkTransport(Link& link) {
  if (link.viaRelay) {
    link.state = LinkState::RelayOpening;
    link.requestId = nextRequest_++;
    SendLobby(wire::RelayOpen{secret_, link.requestId, link.sessionId});
    return;
  }
  ENetAddress a{};
  if (!enet::Resolve(link.endPoint.address, a.host)) {
    ConnectFailedNow(link);
    return;
  }
  a.port = link.endPoint.port;
  // The ticket's cookie in the request lets it through the host's door however it is flooded.
  ENetPeer* p = enet_host_connect(impl_->host, &a, 3, wire::ConnectCookie(link.ticket));
  if (!p) {
    ConnectFailedNow(link);
    return;
  }
  // The connect event finds the link through this id and the peer pointer stored below.
  SetLinkId(p, link.id);
  auto t = static_cast<enet_uint32>(settings_.peerTimeoutMs);
  enet_peer_timeout(p, 0, t, t);
  link.peer = p;
  link.state = LinkState::Connecting;
}

// ---- NetPeer: peer messages ---------------------------------------------------------------

void NetPeer::OnPeerMessage(Link& link, std::span<const uint8_t> bytes) {
  std::optional<wire::PeerMessage> msg = wire::DecodePeerMessage(bytes);
  if (!msg) {
    ++stats_.malformed;
    return;
  }
  // A closing link takes nothing more, even if messages were already on their way.
  if (state_ != State::Running || link.state == LinkState::Closing) return;
  if (auto* m = std::get_if<wire::ConnectRequest>(&*msg)) {
    if (mode_ != NetMode::Host || link.state != LinkState::AwaitRequest) {
      ++stats_.unexpected;
      return;
    }
    if (m->version != wire::kProtocolVersion || m->claimedUserId.empty()) {
      SendLink(link, wire::ConnectRefuse{}, kControlChannel, true);
      CloseLink(link, false, NetDisconnectReason::Disconnected, {});
      return;
    }
    link.state = LinkState::Verifying;
    link.requestId = nextRequest_++;
    // Only a claim until the lobby's verdict arrives; Accept copies it to the connection, and only
    // a confirmed link can get that far.
    link.endPoint.userId = m->claimedUserId;
    link.token = m->token;
    wire::VerifyTicket v;
    v.secret = secret_;
    v.requestId = link.requestId;
    v.ticket = m->ticket;
    v.claimedUserId = m->claimedUserId;
    SendLobby(v);
  } else if (auto* m = std::get_if<wire::ConnectAccept>(&*msg)) {
    if (mode_ != NetMode::Client || link.state != LinkState::Requested) {
      ++stats_.unexpected;
      return;
    }
    std::shared_ptr<NetConnection> c = OpenConnection(link, ReadToken(m->token, "accept"));
    server_ = c;
    Log::Info("[NET] Connected to host at " + Where(link.endPoint));
    Connected.Invoke(c);
  } else if (auto* m = std::get_if<wire::ConnectRefuse>(&*msg)) {
    if (mode_ != NetMode::Client || link.state != LinkState::Requested) {
      ++stats_.unexpected;
      return;
    }
    std::shared_ptr<const ProtocolToken> token = ReadToken(m->token, "refusal");
    NetEndPoint ep = link.endPoint;
    CloseLink(link, false, NetDisconnectReason::Disconnected, {});
    Log::Info("[NET] The host at " + Where(ep) + " refused the connection");
    ConnectRefused.Invoke(ep, token.get());
  } else if (auto* m = std::get_if<wire::Disconnect>(&*msg)) {
    if (!link.conn) {
      ++stats_.unexpected;
      return;
    }
    // Records why the other side is leaving. The connection itself ends in OnLinkDown, when the
    // transport or relay closes, so Disconnected listeners can already read token and reason.
    link.conn->disconnectToken_ = ReadToken(m->token, "disconnect");
    link.conn->disconnectReason_ = static_cast<NetDisconnectReason>(m->reason);
  } else if (auto* m = std::get_if<wire::StreamChunk>(&*msg)) {
    if (link.state != LinkState::Connected) {
      ++stats_.unexpected;
      return;
    }
    OnStreamChunk(link, *m);
  } else if (auto* m = std::get_if<wire::Datagram>(&*msg)) {
    if (link.state != LinkState::Connected) {
      ++stats_.unexpected;
      return;
    }
    NetTraffic& t = link.conn->traffic_;
    ++t.datagramsReceived;
    t.datagramBytesReceived += m->data.size();
    t.largestDatagramReceived = std::max<uint64_t>(t.largestDatagramReceived, m->data.size());
    auto& q = link.conn->datagrams_;
    q.push_back(std::move(m->data));
    // With 1024 waiting, the next datagram pushes out the oldest, so a slow reader keeps the
    // newest data.
    if (q.size() > kMaxQueuedDatagrams) {
      q.pop_front();
      ++stats_.datagramsDropped;
    }
  }
}

// Makes the connection object for both sides and moves the link to Connected. Link and handle
// share it, so a handle the application keeps survives the link.
std::shared_ptr<NetConnection> NetPeer::OpenConnection(Link& link, std::shared_ptr<const ProtocolToken> token) {
  auto c = std::shared_ptr<NetConnection>(new NetConnection());
  c->owner_ = this;
  c->id_ = nextConnection_++;
  c->linkId_ = link.id;
  c->connected_ = true;
  c->relayed_ = link.viaRelay;
  c->address_ = link.endPoint.address;
  c->port_ = link.endPoint.port;
  c->connectToken_ = std::move(token);
  c->bandwidth_ = settings_.streamBandwidth;
  c->allowance_ = static_cast<double>(wire::kStreamChunk);  // a first small message goes at once
  link.conn = c;
  link.state = LinkState::Connected;
  // Switches off the set-up deadline; from now on the transport's own time-out applies.
  link.deadline = 0;
  return c;
}

// Puts a stream message back together from its chunks. There is one message in progress per
// channel, which works because the sender finishes a message before it starts the next. Channels
// must have been created on this side too; chunks for others are counted as malformed.
void NetPeer::OnStreamChunk(Link& link, const wire::StreamChunk& chunk) {
  auto channel = channels_.find(chunk.channelId);
  if (channel == channels_.end()) {
    ++stats_.malformed;
    return;
  }
  NetConnection::InMessage& in = link.conn->inStreams_[chunk.channelId];
  if (chunk.first) {
    if (in.active) ++stats_.malformed;  // the previous message never ended; it is lost
    in.data.clear();
    in.expected = chunk.totalLength;
    in.active = true;
  } else if (!in.active) {
    ++stats_.malformed;
    return;
  }
  // More data than the first chunk announced: the message is thrown away, and its remaining chunks
  // are refused until a new first one comes.
  if (in.data.size() + chunk.data.size() > in.expected) {
    ++stats_.malformed;
    in = {};
    return;
  }
  in.data.insert(in.data.end(), chunk.data.begin(), chunk.data.end());
  if (!chunk.last) return;
  if (in.data.size() != in.expected) {
    ++stats_.malformed;
    in = {};
    return;
  }
  // The buffer is emptied before the event, so the channel is ready for its next message whatever
  // the listener does.
  std::vector<uint8_t> data = std::move(in.data);
  in = {};
  // Keeps the connection alive through the event even if a listener lets go of its handles.
  std::shared_ptr<NetConnection> conn = link.conn;
  StreamChannel ch = channel->second;
  conn->traffic_.streamBytesReceived += data.size();
  StreamDataReceived.Invoke(conn, ch, std::span<const uint8_t>(data));
}

// Gives each connection the credit it earned since the last round and sends what that pays for.
void NetPeer::PumpStreams(double dt) {
  for (auto& [id, link] : impl_->links) {
    if (link.state != LinkState::Connected || !link.conn) continue;
    NetConnection& c = *link.conn;
    const double chunk = static_cast<double>(wire::kStreamChunk);
    bool limited = c.bandwidth_ > 0;
    // If a chunk were 1000 bytes, a rate of 10000 bytes per second and 0.05 s would add 500. After
    // a pause of 1 s the cap leaves 2000 instead of 10000, so a stall is not followed by a burst.
    if (limited) c.allowance_ = std::min(c.allowance_ + c.bandwidth_ * dt, 2 * chunk);
    SendStreamChunks(link, limited);
    // Time spent idle does not bank more than one chunk of credit.
    if (limited && c.outStreams_.empty()) c.allowance_ = std::min(c.allowance_, chunk);
  }
}

// Sends queued messages in order, cut into chunks. If a chunk were 1000 bytes, a message of 2500
// would go as 1000, 1000 and 500, with first set on the first, last on the third and a total of
// 2500 in each. An empty message still sends one chunk that is both first and last. Without a
// limit the whole queue goes at once.
void NetPeer::SendStreamChunks(Link& link, bool limited) {
  NetConnection& c = *link.conn;
  while (!c.outStreams_.empty()) {
    NetConnection::OutMessage& m = c.outStreams_.front();
    size_t size = std::min(wire::kStreamChunk, m.data.size() - m.offset);
    // A chunk is never split to fit the credit; it waits until the credit covers it.
    if (limited && c.allowance_ < static_cast<double>(size)) break;
    wire::StreamChunk sc;
    sc.channelId = m.channelId;
    sc.first = !m.started;
    sc.last = m.offset + size == m.data.size();
    sc.totalLength = static_cast<uint32_t>(m.data.size());
    sc.data.assign(m.data.begin() + static_cast<ptrdiff_t>(m.offset), m.data.begin() + static_cast<ptrdiff_t>(m.offset + size));
    SendLink(link, sc, kStreamChannel, true);
    if (limited) c.allowance_ -= static_cast<double>(size);
    m.offset += size;
    m.started = true;
    if (sc.last) c.outStreams_.pop_front();
  }
}

// Ends set-up steps that took too long. CloseLink only marks a link, so the loop can go on over
// the same map.
void NetPeer::CheckDeadlines() {
  double now = Now();
  for (auto& [id, link] : impl_->links) {
    if (link.deadline <= 0 || now < link.deadline) continue;
    switch (link.state) {
      case LinkState::AwaitRequest:
      case LinkState::Verifying:
        // No event: the application has not heard of this client yet.
        CloseLink(link, false, NetDisconnectReason::Timeout, {});
        break;
      case LinkState::Ticketing:
      case LinkState::RelayOpening:
      case LinkState::Connecting:
      case LinkState::Requested:
        ConnectFailedNow(link);
        break;
      // AwaitAnswer ends up here, so the application may take its time to accept or refuse.
      default:
        break;
    }
  }
}

void NetPeer::SendConnectionCount() {
  // The count travels in 16 bits; without the limit 70000 would arrive as 4464.
  if (sessionAnnounced_ || sessionPending_)
    SendLobby(wire::ConnectionCount{secret_, static_cast<uint16_t>(std::min<size_t>(clients_.size(), 0xFFFF))});
}

void NetPeer::QueueStream(NetConnection& c, const StreamChannel& channel, std::span<const uint8_t> bytes) {
  Link* link = FindLink(c.linkId_);
  if (!link || link->state != LinkState::Connected) return;
  if (bytes.size() > wire::kMaxStreamMessage) {
    Log::Error("[NET] Stream message of " + std::to_string(bytes.size()) + " bytes is too long; dropped");
    return;
  }
  // At 50000 bytes per second and 2 seconds the bound is 100000 bytes. Without a bandwidth limit
  // it is 0 or less and the check below is off. A message put into an empty queue is taken
  // whatever its size, up to the maximum message length.
  const double bound = settings_.streamQueueSeconds * c.bandwidth_;
  if (!c.outStreams_.empty() && bound > 0 && static_cast<double>(c.StreamBacklog() + bytes.size()) > bound) {
    // The other side takes less than it is given: what waits for it would only grow.
    ++stats_.streamQueueOverflows;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", settings_.streamQueueSeconds);
    Log::Warning("[NET] Closing the connection to " + Where(link->endPoint) + ": its stream queue would hold " +
                 std::to_string(c.StreamBacklog() + bytes.size()) + " bytes behind the message being sent, more than the " +
                 std::to_string(static_cast<size_t>(bound)) + " its rate sends in " + seconds + " s");
    // Emptied first, because CloseLink would otherwise send the whole backlog at full speed before
    // its goodbye.
    c.outStreams_.clear();
    CloseLink(*link, true, NetDisconnectReason::Disconnected, {});
    return;
  }
  // Counted when queued, not when sent, and without chunk headers.
  c.traffic_.streamBytesSent += bytes.size();
  c.outStreams_.push_back(NetConnection::OutMessage{channel.id, std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

// Sends at once, outside the stream queue and its bandwidth limit.
void NetPeer::SendDatagram(NetConnection& c, std::span<const uint8_t> bytes) {
  Link* link = FindLink(c.linkId_);
  if (!link || link->state != LinkState::Connected) return;
  if (bytes.size() > wire::kMaxDatagram) {
    Log::Error("[NET] Datagram of " + std::to_string(bytes.size()) + " bytes is too long; dropped");
    return;
  }
  NetTraffic& t = c.traffic_;
  // Counted before the simulated loss below: a datagram lost there counts as sent, and a
  // duplicated one counts once.
  ++t.datagramsSent;
  t.datagramBytesSent += bytes.size();
  t.largestDatagramSent = std::max<uint64_t>(t.largestDatagramSent, bytes.size());
  wire::Datagram d;
  d.data.assign(bytes.begin(), bytes.end());
  if (settings_.datagramLoss > 0 || settings_.datagramDuplication > 0) {
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    // Loss is decided first, so a lost datagram is never duplicated. The generator is seeded from
    // the settings, which makes its sequence of draws repeatable.
    if (draw(lossRandom_) < settings_.datagramLoss) return;
    if (draw(lossRandom_) < settings_.datagramDuplication) SendLink(*link, d, kDatagramChannel, false);
  }
  SendLink(*link, d, kDatagramChannel, false);
}

void NetPeer::DisconnectConnection(NetConnection& c, const ProtocolToken* token, NetDisconnectReason reason) {
  Link* link = FindLink(c.linkId_);
  if (!link || link->state != LinkState::Connected) return;
  CloseLink(*link, true, reason, tokens_.Serialize(token));
}

// ---- NetPeer: host and client operations --------------------------------------------------

StreamChannel NetPeer::CreateStreamChannel(const std::string& name, bool reliable, int priority) {
  uint32_t id = ChannelIdOf(name);
  auto it = channels_.find(id);
  if (it != channels_.end()) {
    if (it->second.name != name) throw std::logic_error("Stream channel names collide");
    return it->second;
  }
  StreamChannel ch{id, name, reliable, priority};
  channels_[id] = ch;
  return ch;
}

// Lists this host's session at the lobby, or updates it when called again. The result comes later
// as SessionCreated or SessionCreationFailed.
void NetPeer::PublishSession(const std::string& name, const ProtocolToken* token) {
  if (!IsHost() || !signedIn_) throw std::logic_error("Not running as a host");
  if (name.size() > wire::kMaxSessionName) throw std::logic_error("Session name too long");
  wire::PublishSession m;
  m.secret = secret_;
  m.name = name;
  m.port = boundPort_;
  m.token = tokens_.Serialize(token);
  ownSession_.hostName = name;
  ownSession_.port = boundPort_;
  // Decoded from the bytes just made, so the session keeps its own copy and does not depend on the
  // caller's token.
  ownSession_.token = ReadToken(m.token, "session");
  ownSession_.connectionCount = static_cast<int>(clients_.size());
  // Lets connection counts and a withdrawal go out before the lobby has confirmed the session.
  if (!sessionAnnounced_) sessionPending_ = true;
  SendLobby(m);
}

// Answers a ConnectRequest event. An end point whose link has gone, timed out or been answered
// already is ignored.
void NetPeer::Accept(const NetEndPoint& endPoint, const ProtocolToken* acceptToken) {
  Link* link = FindLink(endPoint.id);
  if (!link || link->state != LinkState::AwaitAnswer) return;
  wire::ConnectAccept a;
  a.token = tokens_.Serialize(acceptToken);
  SendLink(*link, a, kControlChannel, true);
  // The host's connection carries the token the client came with, not the one sent in the
  // acceptance.
  std::shared_ptr<NetConnection> c = OpenConnection(*link, link->requestToken);
  c->userId_ = link->endPoint.userId;
  clients_.push_back(c);
  SendConnectionCount();
  Log::Info("[NET] Connected to client " + LogSafe(c->userId_) + " at " + Where(link->endPoint));
  // Deferred so that Connected is not raised inside this call, often itself made from a
  // ConnectRequest handler. The connection may end before the job runs, hence the check.
  Defer([this, c] {
    if (c->connected_) Connected.Invoke(c);
  });
}

void NetPeer::Refuse(const NetEndPoint& endPoint, const ProtocolToken* refuseToken) {
  Link* link = FindLink(endPoint.id);
  if (!link || link->state != LinkState::AwaitAnswer) return;
  wire::ConnectRefuse r;
  r.token = tokens_.Serialize(refuseToken);
  SendLink(*link, r, kControlChannel, true);
  // No Disconnect message is asked for, as the link was never connected; the refusal queued above
  // is the goodbye.
  CloseLink(*link, false, NetDisconnectReason::Disconnected, {});
  Log::Info("[NET] Refused the client at " + Where(endPoint));
}

void NetPeer::ReplaceSessionList(std::vector<NetSession> sessions) {
  // Takes effect from Poll rather than inside the caller; the next list from the lobby replaces it
  // again.
  Defer([this, list = std::move(sessions)] {
    sessions_ = list;
    std::vector<NetSession> copy = sessions_;
    SessionListUpdated.Invoke(copy);
  });
}

// First step of a client's attempt: asks the lobby for a ticket and leaves the rest to its reply.
// A client has one host at a time, so any link not yet closing makes this throw.
void NetPeer::Connect(const NetSession& session, const ProtocolToken* connectToken, bool viaRelay) {
  if (!IsClient() || !signedIn_) throw std::logic_error("Not running as a client");
  for (auto& [id, l] : impl_->links)
    if (l.state != LinkState::Closing) throw std::logic_error("Already connected to a host");
  Link l;
  l.id = nextLink_++;
  l.state = LinkState::Ticketing;
  l.viaRelay = viaRelay;
  l.sessionId = session.id;
  l.requestId = nextRequest_++;
  l.endPoint = NetEndPoint{l.id, session.address, session.port, {}, viaRelay};
  l.token = tokens_.Serialize(connectToken);
  l.deadline = Now() + settings_.connectTimeoutMs / 1000.0;
  // Read out before the link is moved into the map.
  uint32_t requestId = l.requestId;
  NetEndPoint ep = l.endPoint;
  impl_->links[l.id] = std::move(l);
  Log::Info("[NET] Connecting to session " + std::to_string(session.id) + " at " + Where(ep));
  SendLobby(wire::TicketRequest{secret_, requestId, session.id});
  // Decoded from the serialized bytes, so listeners are shown the token as it will travel.
  std::shared_ptr<const ProtocolToken> shown = ReadToken(impl_->links[ep.id].token, "connect");
  Defer([this, ep, shown] { ConnectAttempt.Invoke(ep, shown.get()); });
}

}  // namespace engine
