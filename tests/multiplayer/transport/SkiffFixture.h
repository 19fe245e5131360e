#pragma once
// A lobby service on loopback and middleware transports on it, pumped together: what every
// adapter test starts from. The clock each transport reads can be moved on to reach time-outs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/LobbyServer.h"
#include "engine/net/NetPeer.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/transport/NetTransportSkiff.h"
#include "multiplayer/transport/SkiffTokens.h"
#include "tests/engine/net/ProcessHarness.h"
#include "tests/multiplayer/transport/RecordingSink.h"

namespace Multiplayer::TestUtil {

inline double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct SkiffUnderTest {
  RecordingSink sink;
  std::unique_ptr<NetTransportSkiff> transport;
  std::vector<std::string> hostErrors, joinErrors;
  std::vector<std::vector<std::string>> lists;  // host names of every delivered list
  bool held = false;  ///< not updated by the fixture's frames while set
  NetTransportSkiff* operator->() { return transport.get(); }
};

class SkiffFixture {
 public:
  double clockOffset = 0;  ///< seconds added to every transport's clock
  bool lobbyHeld = false;  ///< the lobby is not polled while set (it answers nothing)

  SkiffFixture() : ports_(nettest::FreePorts(4)) {
    engine::LobbySettings ls;
    ls.bindAddress = "127.0.0.1";
    ls.port = 0;
    lobby_ = std::make_unique<engine::LobbyServer>(ls);
    if (!lobby_->Start()) ADD_FAILURE() << "lobby did not start";
  }

  engine::NetPeerSettings Settings(const std::string& user) {
    engine::NetPeerSettings s;
    s.lobbyAddress = "127.0.0.1";
    s.lobbyPort = lobby_->Port();
    s.hostPort = ports_[nextPort_++ % ports_.size()];
    s.userId = user;
    s.displayName = user + " name";
    s.lobbyTimeoutMs = 1000;
    s.connectTimeoutMs = 3000;
    return s;
  }

  SkiffUnderTest& Add(const std::string& user) { return Add(Settings(user)); }
  SkiffUnderTest& Add(engine::NetPeerSettings settings) {
    auto t = std::make_unique<SkiffUnderTest>();
    t->transport = std::make_unique<NetTransportSkiff>(std::move(settings), &t->sink,
                                                       [this] { return SteadySeconds() + clockOffset; });
    t->transport->Init();
    peers_.push_back(std::move(t));
    return *peers_.back();
  }
  /// A bare session peer beside the transports (a hand-made client or host).
  engine::NetPeer& AddRaw(const std::string& user) {
    raw_.push_back(std::make_unique<engine::NetPeer>(Settings(user)));
    return *raw_.back();
  }
  /// Something else to run in every frame (a transport the fixture does not own).
  void AlsoEachFrame(std::function<void()> step) { extra_.push_back(std::move(step)); }
  engine::LobbyServer& Lobby() { return *lobby_; }
  void StopLobby() { lobby_->Stop(); }

  /// One frame of everything: the lobby, every transport's OnUpdate and OnLateUpdate, every raw peer.
  void Frame() {
    if (lobby_->IsRunning() && !lobbyHeld) lobby_->Poll(0);
    for (auto& p : peers_) {
      if (p->held) continue;
      p->transport->OnUpdate();
      p->transport->OnLateUpdate();
    }
    for (auto& r : raw_) r->Poll();
    for (auto& step : extra_) step();
  }
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    return nettest::PollUntil(
        [&] {
          Frame();
          return done();
        },
        timeout);
  }
  void PumpFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
  }

  /// Hosts on `t` and waits for the result; true when the session is up.
  bool Host(SkiffUnderTest& t, bool isPrivate) {
    NetTransportSkiff::SkiffLobbyData d;
    d.isPrivate = isPrivate;
    d.maxPlayers = 4;
    d.levelIndex = 7;
    t->StartServer([&t](const std::string& e) { t.hostErrors.push_back(e); }, d);
    return PumpUntil([&] { return !t.hostErrors.empty(); }) && t.hostErrors.front().empty();
  }
  /// Lists on `t` (with its search token and password) until a list holds `count` entries.
  bool List(SkiffUnderTest& t, size_t count) {
    t->ListLobbies([&t](const std::vector<const NetTransport::ILobbyEntry*>& l) {
      std::vector<std::string> names;
      for (auto* e : l) names.push_back(e->name());
      t.lists.push_back(names);
    });
    return PumpUntil([&] { return t->Lobbies().size() == count && !t.lists.empty(); });
  }
  /// Lists and joins the first entry; waits until it connected or failed.
  bool Join(SkiffUnderTest& t) {
    if (!List(t, 1)) return false;
    t->JoinGame(t->Lobbies().front().lobbyId(), [&t](const ConnectionId&, const std::string& e) { t.joinErrors.push_back(e); });
    return PumpUntil([&] { return !t.joinErrors.empty(); });
  }
  /// A public host and one client that joined it; true when both ends saw the connection.
  bool HostAndJoin(SkiffUnderTest& host, SkiffUnderTest& client) {
    return Host(host, false) && Join(client) && client.joinErrors.front().empty() &&
           PumpUntil([&] { return host.sink.connects.size() == 1; });
  }

 private:
  std::vector<uint16_t> ports_;
  size_t nextPort_ = 0;
  std::unique_ptr<engine::LobbyServer> lobby_;
  std::vector<std::unique_ptr<SkiffUnderTest>> peers_;
  std::vector<std::unique_ptr<engine::NetPeer>> raw_;
  std::vector<std::function<void()>> extra_;
};

}  // namespace Multiplayer::TestUtil
