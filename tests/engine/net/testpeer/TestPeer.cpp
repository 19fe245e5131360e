// net_test_peer: one scripted process of the multi-process session tests. Options set who it is
// and what it does; lines on standard input are commands ("connect", "stream N", "datagrams N",
// "shutdown", "start-client", "quit"); what it sees goes to standard output as one event per
// line (the dump the tests read). The engine log goes to standard error (the log the tests grep).
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/LobbyRegistry.h"
#include "engine/net/NetPeer.h"
#include "engine/net/UdpHost.h"
#include "engine/net/WireMessages.h"
#include "tests/engine/net/testpeer/TestTokens.h"

using namespace engine;
using namespace nettest;

namespace {

struct Options {
  std::string role = "client";  // host, client, forger
  std::string userId, name;
  std::string lobbyAddress = "127.0.0.1";
  uint16_t lobbyPort = 60010;
  uint16_t hostPort = 60005;
  std::string password;     // host: required; client: presented
  std::string searchToken;  // host: published with the session
  std::string tokenUserId;  // client: user id written into the connect token (default: own)
  std::string claimUserId;  // forger: user id claimed to the host
  std::string appId;
  int lobbyTimeoutMs = 2000;
  bool relay = false;
  bool autoConnect = false;  // client: connect to the first listed session
};

long long WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Out(const std::string& line) {
  std::cout << line << std::endl;  // flushed: the test reads the file while we run
}

uint8_t Pattern(size_t i) { return static_cast<uint8_t>((i * 31 + 7) & 0xFF); }

std::string Printable(const std::string& s) {
  std::string out;
  for (char c : s) out += (c >= 33 && c < 127) ? c : '_';
  return out.empty() ? "-" : out;
}

bool ReadLine(std::string& line, bool& eof) {
  static std::string buffer;
  pollfd p{0, POLLIN, 0};
  while (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
    char buf[512];
    ssize_t n = read(0, buf, sizeof buf);
    if (n <= 0) {
      eof = true;
      break;
    }
    buffer.append(buf, static_cast<size_t>(n));
  }
  size_t nl = buffer.find('\n');
  if (nl == std::string::npos) return false;
  line = buffer.substr(0, nl);
  buffer.erase(0, nl + 1);
  return true;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "missing value for %s\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--role") o.role = next();
    else if (a == "--user-id") o.userId = next();
    else if (a == "--name") o.name = next();
    else if (a == "--lobby-address") o.lobbyAddress = next();
    else if (a == "--lobby-port") o.lobbyPort = static_cast<uint16_t>(std::stoi(next()));
    else if (a == "--host-port") o.hostPort = static_cast<uint16_t>(std::stoi(next()));
    else if (a == "--password") o.password = next();
    else if (a == "--search-token") o.searchToken = next();
    else if (a == "--token-user-id") o.tokenUserId = next();
    else if (a == "--claim-user-id") o.claimUserId = next();
    else if (a == "--lobby-timeout-ms") o.lobbyTimeoutMs = std::stoi(next());
    else if (a == "--app-id") o.appId = next();
    else if (a == "--relay") o.relay = true;
    else if (a == "--auto-connect") o.autoConnect = true;
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      std::exit(2);
    }
  }
  return o;
}

// A client that forges its claim: signs in as itself, takes a ticket, then tells the host it is
// someone else. Built on the low-level UDP layer so the real peer stays honest.
int RunForger(const Options& o) {
  TokenRegistry tokens;
  RegisterTokens(tokens);
  UdpHost udp;
  UdpConfig cfg;
  cfg.channels = {UdpChannelType::Reliable, UdpChannelType::Reliable, UdpChannelType::Unreliable};
  if (udp.Open(cfg, 0) != UdpError::Ok) return 1;
  UdpError err;
  int lobby = udp.Connect(o.lobbyAddress, o.lobbyPort, err);
  int host = 0;
  wire::Secret secret{};
  std::optional<wire::Secret> ticket;
  bool hostUp = false, sent = false;
  // Presents a claim that is not ours once both the ticket and the transport are there.
  auto claim = [&] {
    if (sent || !ticket || !hostUp) return;
    sent = true;
    ConnectToken t;
    t.userId = o.claimUserId;
    t.password = o.password;
    wire::ConnectRequest r;
    r.claimedUserId = o.claimUserId;
    r.ticket = *ticket;
    r.token = tokens.Serialize(&t);
    udp.Send(host, 0, wire::Encode(wire::PeerMessage(r)));
    Out("FORGER-SENT");
  };
  auto sendLobby = [&](const wire::LobbyRequest& m) { udp.Send(lobby, 0, wire::Encode(m)); };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    UdpEvent ev = udp.Receive();
    if (ev.type == UdpEventType::Nothing) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    if (ev.type == UdpEventType::Connect && ev.connectionId == lobby) {
      wire::SignIn s;
      s.userId = o.userId;
      s.displayName = o.name;
      s.applicationId = o.appId;
      sendLobby(s);
    } else if (ev.type == UdpEventType::Connect && ev.connectionId == host) {
      hostUp = true;
      claim();
    } else if (ev.type == UdpEventType::Data && ev.connectionId == lobby) {
      auto reply = wire::DecodeLobbyReply(ev.data);
      if (!reply) continue;
      if (auto* m = std::get_if<wire::SignedIn>(&*reply)) {
        secret = m->secret;
        sendLobby(wire::Subscribe{secret});
      } else if (auto* m = std::get_if<wire::SessionList>(&*reply)) {
        if (m->sessions.empty() || host) continue;
        const wire::SessionEntry& s = m->sessions.front();
        sendLobby(wire::TicketRequest{secret, 1, s.sessionId});
        host = udp.Connect(engine::AddressText(s.address), s.port, err);
      } else if (auto* m = std::get_if<wire::Ticket>(&*reply)) {
        ticket = m->ticket;
        claim();
      }
    } else if (ev.type == UdpEventType::Data && ev.connectionId == host) {
      auto msg = wire::DecodePeerMessage(ev.data);
      if (!msg) continue;
      if (auto* m = std::get_if<wire::ConnectRefuse>(&*msg)) {
        Out(m->token.empty() ? "REFUSED none" : "REFUSED token");
        return 0;
      }
      if (std::get_if<wire::ConnectAccept>(&*msg)) {
        Out("ACCEPTED");
        return 0;
      }
    } else if (ev.type == UdpEventType::Disconnect && ev.connectionId == host) {
      Out("FORGER-DISCONNECTED");
      return 0;
    }
  }
  Out("FORGER-TIMEOUT");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  if (o.role == "forger") return RunForger(o);

  NetPeerSettings s;
  s.lobbyAddress = o.lobbyAddress;
  s.lobbyPort = o.lobbyPort;
  s.hostPort = o.hostPort;
  s.userId = o.userId;
  s.displayName = o.name;
  s.lobbyTimeoutMs = o.lobbyTimeoutMs;
  s.applicationId = o.appId;
  s.peerTimeoutMs = o.lobbyTimeoutMs;
  NetPeer peer(s);
  bool host = o.role == "host";
  StreamChannel channel;
  bool quit = false;
  size_t datagramsSeen = 0;
  bool connecting = false;

  peer.StartBegin.Subscribe([&] {
    RegisterTokens(peer.Tokens());
    channel = peer.CreateStreamChannel("DataReliable", true, 1);
    Out("START-BEGIN");
  });
  peer.StartDone.Subscribe([&] {
    Out("READY");
    if (host) {
      SessionToken t;
      t.searchToken = o.searchToken;
      t.hostName = peer.LocalUserName();
      t.isPrivate = !o.password.empty();
      peer.PublishSession("session-" + peer.LocalUserId(), &t);
    }
  });
  peer.ShutdownBegin.Subscribe([&](NetPeer::RegisterDone registerDone, NetDisconnectReason reason) {
    Out(std::string("SHUTDOWN-BEGIN reason=") + ToString(reason));
    registerDone([] { Out("SHUTDOWN-DONE"); });
  });
  peer.SessionCreated.Subscribe([&](const NetSession& ss) { Out("SESSION-CREATED id=" + std::to_string(ss.id)); });
  peer.SessionCreationFailed.Subscribe([&](const NetSession&) { Out("SESSION-FAILED"); });
  peer.SessionListUpdated.Subscribe([&](const std::vector<NetSession>& list) {
    Out("LIST n=" + std::to_string(list.size()));
    for (const NetSession& ss : list) {
      auto* t = dynamic_cast<const SessionToken*>(ss.token.get());
      Out("SESSION id=" + std::to_string(ss.id) + " name=" + Printable(ss.hostName) +
          " count=" + std::to_string(ss.connectionCount) + " search=" + Printable(t ? t->searchToken : "") +
          " private=" + std::to_string(t && t->isPrivate) + " unreadable=" + std::to_string(ss.tokenUnreadable));
    }
    if (o.autoConnect && !connecting && !list.empty() && !peer.ServerConnection()) {
      connecting = true;
      ConnectToken t;
      t.userId = o.tokenUserId.empty() ? peer.LocalUserId() : o.tokenUserId;
      t.password = o.password;
      peer.Connect(list.front(), &t, o.relay);
    }
  });
  peer.ConnectRequest.Subscribe([&](const NetEndPoint& ep, const ProtocolToken* token) {
    Out("CONNECT-REQUEST user=" + ep.userId + " relayed=" + std::to_string(ep.relayed));
    RefuseToken refuse;
    auto* t = dynamic_cast<const ConnectToken*>(token);
    if (!t || t->userId.empty() || t->userId != ep.userId) refuse.reason = kInvalidInfo;
    else if (!o.password.empty() && t->password != o.password) refuse.reason = kIncorrectPassword;
    else if (t->userId == peer.LocalUserId()) refuse.reason = kDuplicateId;
    else
      for (auto& c : peer.Clients())
        if (c->UserId() == t->userId) refuse.reason = kDuplicateId;
    if (refuse.reason != kNone) {
      peer.Refuse(ep, &refuse);
      Out("REFUSING reason=" + std::to_string(refuse.reason));
    } else {
      ConnectToken accept = *t;
      accept.password.clear();
      peer.Accept(ep, &accept);
    }
  });
  peer.Connected.Subscribe([&](std::shared_ptr<NetConnection> c) {
    c->SetStreamBandwidth(20480);
    if (host) {
      c->SetUserData(c->UserId());
      Out("CLIENT-CONNECTED user=" + c->UserId() + " relayed=" + std::to_string(c->IsRelayed()) +
          " clients=" + std::to_string(peer.Clients().size()));
    } else {
      Out("CONNECTED relayed=" + std::to_string(c->IsRelayed()));
    }
  });
  peer.Disconnected.Subscribe([&](std::shared_ptr<NetConnection> c) {
    auto* t = dynamic_cast<const RefuseToken*>(c->DisconnectToken());
    Out(std::string(host ? "CLIENT-DISCONNECTED user=" + c->UserId() : "DISCONNECTED") +
        " reason=" + ToString(c->DisconnectReason()) + " token=" + (t ? std::to_string(t->reason) : "none"));
  });
  peer.ConnectRefused.Subscribe([&](const NetEndPoint&, const ProtocolToken* token) {
    auto* t = dynamic_cast<const RefuseToken*>(token);
    Out(t ? "REFUSED reason=" + std::to_string(t->reason) : std::string("REFUSED none"));
    connecting = false;
  });
  peer.ConnectFailed.Subscribe([&](const NetEndPoint&, const ProtocolToken*) {
    Out("FAILED");
    connecting = false;
  });
  peer.StreamDataReceived.Subscribe([&](std::shared_ptr<NetConnection>, const StreamChannel& ch, std::span<const uint8_t> data) {
    bool ok = true;
    for (size_t i = 0; i < data.size() && ok; ++i) ok = data[i] == Pattern(i);
    Out("STREAM channel=" + ch.name + " bytes=" + std::to_string(data.size()) + " ok=" + std::to_string(ok) +
        " t=" + std::to_string(WallMs()));
  });

  if (host) peer.StartHost(o.hostPort);
  else peer.StartClient();

  std::vector<uint8_t> datagram;
  while (!quit) {
    std::string line;
    bool eof = false;
    while (ReadLine(line, eof)) {
      std::istringstream in(line);
      std::string cmd;
      in >> cmd;
      size_t n = 0;
      in >> n;
      std::vector<std::shared_ptr<NetConnection>> targets = peer.Clients();
      if (auto sc = peer.ServerConnection()) targets.push_back(sc);
      if (cmd == "connect") {
        ConnectToken t;
        t.userId = o.tokenUserId.empty() ? peer.LocalUserId() : o.tokenUserId;
        t.password = o.password;
        if (!peer.Sessions().empty()) peer.Connect(peer.Sessions().front(), &t, o.relay);
        else Out("NO-SESSION");
      } else if (cmd == "stream") {
        std::vector<uint8_t> data(n);
        for (size_t i = 0; i < n; ++i) data[i] = Pattern(i);
        std::vector<uint8_t> tail(16);
        for (size_t i = 0; i < tail.size(); ++i) tail[i] = Pattern(i);
        for (auto& c : targets) {
          c->StreamBytes(channel, data);
          c->StreamBytes(channel, tail);
        }
        Out("STREAM-QUEUED bytes=" + std::to_string(n) + " t=" + std::to_string(WallMs()));
      } else if (cmd == "datagrams") {
        for (size_t i = 0; i < n; ++i) {
          std::vector<uint8_t> d(200, static_cast<uint8_t>(i));
          for (auto& c : targets) c->SendUnreliable(d);
        }
        Out("DATAGRAMS-SENT n=" + std::to_string(n));
      } else if (cmd == "shutdown") {
        peer.Shutdown();
      } else if (cmd == "start-client") {
        try {
          peer.StartClient();
        } catch (const std::exception& e) {
          Out(std::string("START-ERROR ") + e.what());
        }
      } else if (cmd == "quit") {
        quit = true;
      }
    }
    if (eof) quit = true;
    peer.Poll();
    std::vector<std::shared_ptr<NetConnection>> conns = peer.Clients();
    if (auto sc = peer.ServerConnection()) conns.push_back(sc);
    for (auto& c : conns)
      while (c->PollDatagram(datagram)) Out("DATAGRAM n=" + std::to_string(++datagramsSeen) + " bytes=" + std::to_string(datagram.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  peer.Shutdown();
  for (int i = 0; i < 500 && peer.IsShuttingDown(); ++i) {
    peer.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}
