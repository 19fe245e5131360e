// The bytes a hosting game sends each client: the host's own figure and three clients' figures
// (thirteen replicated parts each) and a level scope of 50 bodies, stepped at 50 Hz by the real
// session game (moves, deltas, events, containers) over the tests' recording transport. The
// clients are played by this program: each sends a Move every step and acknowledges every Delta
// it receives two steps later, as a client on a 40 ms round trip would. Containers are flushed
// after every step.
//
// Three phases: 100 steps to settle (first full states, first acknowledgements), 500 steps with
// every figure walking and waving and every body moving, then everything held still (100 steps
// to settle, 500 measured). Prints three lines, each with its goal ratio (ours over the goal):
//   moving: N kbit/s per client ratio R      (goal 256 kbit/s)
//   at rest: N kbit/s per client ratio R     (goal 8 kbit/s)
//   largest datagram: N bytes ratio R        (over the transport's largest datagram)
// Bytes are datagram payloads (the session's containers and reliable messages), without the
// transport's own headers. The bench is deterministic: every run prints the same figures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "character/NetPlayerFigure.h"
#include "core/save/Options.h"
#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetPlayerMoves.h"
#include "multiplayer/NetScene.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetSessionHooks.h"
#include "tests/character/PlayerWorld.h"
#include "tests/multiplayer/RecordingTransport.h"
#include "tests/multiplayer/session/SessionMessages.h"

using namespace Multiplayer;
using namespace Multiplayer::TestUtil;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr int kClients = 3;
constexpr int kLevelBodies = 50;
constexpr float kStepSeconds = 0.02f;
constexpr int kSettleSteps = 100, kMeasureSteps = 500;
constexpr int kAckDelaySteps = 2;
constexpr uint64_t kLevel = 5;
constexpr double kMovingGoalKbit = 256.0, kRestGoalKbit = 8.0;

class Bench {
 public:
  Bench() {
    player_test::ResetPlayerWorld();
    NetSessionHooks::Clear();
    Options::SetLobbyMaxPlayers(4);
    NetPlayerHooks::dressPlayer = [](NetPlayer& p) { NetPlayerFigure::Dress(p); };
    NetPlayerHooks::figureBodies = [](NetPlayer& p) { return NetPlayerFigure::BodiesUnder(p.GetObject()); };
    NetPlayerMoves::Install();
    NetPlayerFigure::InstallMoveHooks();

    game = &engine.CreateObject("game").AddComponent<NetGame>();
    NetGame::instance = game;
    game->transport = &transport;
    game->StartLocalGame();
    game->HostGame({});
    transport.startCallback("");
    for (int c = 0; c < kClients; ++c) {
      const std::string name = "client" + std::to_string(c + 1);
      game->OnConnect(name);
      Deliver(name, ClientHeloBytes(name));
      Deliver(name, AddPlayerRequest(0, name));
      clients.push_back(name);
    }
    // A level is being played: the host announced it, every client loaded it and stamps its
    // containers with its instance, and the level scope's deltas go out.
    game->ServerLoadLevel(kLevel, true, 0);
    NetGame::currentLevelInstanceID = NetGame::nextLevelInstanceID;
    for (const std::string& c : clients)
      Deliver(c, Message(NetMsgId::LoadLevelAck, [](NetStream& s) { s.Write(static_cast<uint32_t>(kLevel), 4, 32); }));
    engine::Object& level = engine.CreateObject("Level");
    NetScene& scope = level.AddComponent<NetScene>();
    scope.SetNetId(1);
    engine::Random random(11);
    for (int i = 0; i < kLevelBodies; ++i) {
      engine::Object& o = engine.CreateObject("Body " + std::to_string(i), &level);
      o.GetTransform().SetPosition(Vector3(random.Range(-60.f, 60.f), random.Range(0.f, 10.f), random.Range(-60.f, 60.f)));
      o.GetTransform().SetRotation(random.Rotation());
      o.AddComponent<engine::RigidBody>().SetUseGravity(false);
      o.AddComponent<NetIdentity>().SetSceneId(i + 1);
      o.AddComponent<NetBody>();
      bodies.push_back(&o);
    }
    scope.StartNetwork(true);
    for (NetPlayer* p : game->players) {
      const std::vector<engine::Object*> parts = NetPlayerFigure::BodiesUnder(p->GetObject());
      if (parts.empty() || !parts.front()) continue;
      players.push_back(p);
      figures.push_back(parts.front());  // the ball: the figure's root
    }
    sentSeen = transport.sent.size();
  }

  ~Bench() {
    game->DestroyEverything();
    game->StopLocalGame();
    NetMoveHooks::Clear();
    NetPlayerMoves::Uninstall();
    NetPlayerHooks::dressPlayer = nullptr;
    NetPlayerHooks::figureBodies = nullptr;
    NetGame::ResetStatics();
    player_test::ResetPlayerWorld();
  }

  /// Steps `count` times; returns the payload bytes sent to each client on average.
  double Run(int count, bool moving) {
    uint64_t bytes = 0;
    for (int i = 0; i < count; ++i) bytes += Step(moving);
    return static_cast<double>(bytes) / kClients;
  }

  size_t largestDatagram = 0;

 private:
  struct PendingAck {
    int dueStep;
    std::string client;
    uint32_t scope;
    int32_t frame;
  };

  void Deliver(const ConnectionId& from, const std::vector<uint8_t>& bytes) {
    game->OnData(from, Received(bytes), -1, static_cast<int>(bytes.size()));
  }

  void Move(bool moving) {
    const float t = static_cast<float>(step) * kStepSeconds;
    for (size_t f = 0; f < figures.size(); ++f) {
      engine::Transform& ball = figures[f]->GetTransform();
      if (moving) {
        // Walking in a circle, the parts swinging as they go.
        const float a = t * 0.5f + static_cast<float>(f);
        ball.SetPosition(Vector3(std::cos(a) * 6.0f + 20.0f * static_cast<float>(f), 1.0f, std::sin(a) * 6.0f));
        ball.SetRotation(Quaternion::AngleAxis(a * 57.3f, Vector3::up()));
        int k = 0;
        for (engine::Object* part : NetPlayerFigure::BodiesUnder(players[f]->GetObject())) {
          if (!part || part == figures[f]) continue;
          const float swing = std::sin(t * 6.0f + static_cast<float>(k++)) * 25.0f;
          part->GetTransform().SetRotation(ball.Rotation() * Quaternion::AngleAxis(swing, Vector3::right()));
        }
      }
    }
    if (!moving) return;
    for (size_t i = 0; i < bodies.size(); ++i) {
      engine::Transform& b = bodies[i]->GetTransform();
      b.SetPosition(b.Position() + Vector3(std::sin(t + static_cast<float>(i)), 0.0f, std::cos(t + static_cast<float>(i))) * 0.05f);
      b.SetRotation(Quaternion::AngleAxis(2.0f, Vector3(0.3f, 1.0f, 0.1f).Normalized()) * b.Rotation());
    }
  }

  uint64_t Step(bool moving) {
    ++step;
    Move(moving);
    // The clients' input and acknowledgements of this step.
    for (const std::string& c : clients) {
      NetHost* h = game->FindReadyClient(c);
      if (!h || h->players.empty()) continue;
      const uint32_t id = h->players.front()->netId;
      std::vector<std::vector<uint8_t>> messages;
      messages.push_back(Message(NetMsgId::Move, [&](NetStream& s) {
        NetInputState in;
        in.walkForward = moving ? 1.0f : 0.0f;
        in.cameraYaw = static_cast<float>(step % 360);
        NetMove::Write(s, id, in);
      }));
      // Acknowledgements are written against the container's frame id: the newest they name.
      int32_t frame = 1;
      std::vector<PendingAck> due;
      for (auto it = acks.begin(); it != acks.end();) {
        if (it->client == c && it->dueStep <= step) {
          due.push_back(*it);
          frame = it->frame;
          it = acks.erase(it);
        } else {
          ++it;
        }
      }
      for (const PendingAck& a : due)
        messages.push_back(Message(NetMsgId::DeltaAck, [&](NetStream& s) {
          s.WriteNetId(a.scope);
          s.WriteFrameId(a.frame, frame);
        }));
      Deliver(c, Container(NetGame::currentLevelInstanceID, static_cast<uint32_t>(frame), messages));
    }
    game->PhysicsTick();
    game->PreFixedUpdate();
    game->PostFixedUpdate();
    game->PostSimulate();
    game->Flush();
    return Count();
  }

  /// Bytes to the clients since the last call; reads the Deltas to acknowledge them later.
  uint64_t Count() {
    uint64_t bytes = 0;
    for (; sentSeen < transport.sent.size(); ++sentSeen) {
      const SentPacket& p = transport.sent[sentSeen];
      largestDatagram = std::max(largestDatagram, p.bytes.size());
      if (std::find(clients.begin(), clients.end(), p.to) == clients.end()) continue;
      bytes += p.bytes.size();
      if (p.reliable || p.Id() != NetMsgId::Container) continue;
      StreamPtr s = Over(p.bytes);
      s->ReadMsgId();
      s->ReadUInt32(4);
      const auto containerFrame = static_cast<int32_t>(s->ReadUInt32(22));
      while (NetStream* inner = s->ReadStream(true)) {
        StreamPtr held(inner);
        const NetMsgId mid = held->ReadMsgId();
        if (mid != NetMsgId::Delta) continue;
        const uint32_t scope = held->ReadNetId();
        held->ReadFrameId(containerFrame);
        const int32_t frame = held->ReadFrameId(containerFrame);
        acks.push_back({step + kAckDelaySteps, p.to, scope, frame});
      }
    }
    return bytes;
  }

  engine::Engine engine;
  RecordingTransport transport;
  NetGame* game = nullptr;
  std::vector<std::string> clients;
  std::vector<engine::Object*> bodies, figures;
  std::vector<NetPlayer*> players;

  std::deque<PendingAck> acks;
  size_t sentSeen = 0;
  int step = 0;
};

double Kbit(double bytesPerClient, int steps) { return bytesPerClient * 8.0 / (steps * kStepSeconds) / 1000.0; }

}  // namespace

int main() {
  Bench bench;
  bench.Run(kSettleSteps, true);
  const double moving = Kbit(bench.Run(kMeasureSteps, true), kMeasureSteps);
  bench.Run(kSettleSteps, false);
  const double rest = Kbit(bench.Run(kMeasureSteps, false), kMeasureSteps);
  const int maxDatagram = RecordingTransport().MaxDatagramBytes();
  std::printf("moving: %.1f kbit/s per client ratio %.2f\n", moving, moving / kMovingGoalKbit);
  std::printf("at rest: %.1f kbit/s per client ratio %.2f\n", rest, rest / kRestGoalKbit);
  std::printf("largest datagram: %zu bytes ratio %.2f\n", bench.largestDatagram,
              static_cast<double>(bench.largestDatagram) / maxDatagram);
  return 0;
}
