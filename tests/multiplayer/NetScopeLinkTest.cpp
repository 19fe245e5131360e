// A host scope and a client scope in one process, joined by fake links: the client's receiving
// side on its own, and a whole session over a link that loses, reorders and delays messages.
// Each side runs with its own role flags set while it works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "multiplayer/NetFrameId.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetNotificationQueue.h"
#include "multiplayer/NetScope.h"
#include "tests/multiplayer/FakePeerLink.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::Over;
using TestUtil::RecordingLink;
using TestUtil::ScopeRig;
using TestUtil::SentMessage;
using TestUtil::StreamPtr;

void AsServer() {
  NetGame::isServer = true;
  NetGame::isClient = false;
}
void AsClient() {
  NetGame::isServer = false;
  NetGame::isClient = true;
}

/// Hands one recorded message to the receiving scope.
void Dispatch(const SentMessage& m, NetScope& scope, NetPeerLink* from) {
  StreamPtr s = Over(m.bytes);
  const NetMsgId id = s->ReadMsgId();
  ASSERT_EQ(s->ReadNetId(), scope.netId);
  if (from) {
    if (id == NetMsgId::DeltaAck) scope.OnReceiveAck(*from, *s, m.container);
    else if (id == NetMsgId::EventAck) scope.OnReceiveEventAck(*from, *s, m.container);
  } else {
    if (id == NetMsgId::Delta) scope.OnReceiveDelta(*s, m.container);
    else if (id == NetMsgId::Event) scope.OnReceiveEvents(*s, m.container);
  }
}

class HostAndClient : public ::testing::Test {
 protected:
  engine::Engine engine;
  ScopeRig host{engine, "host", 4, 3, 2};
  ScopeRig client{engine, "client", 4, 3, 2};
  NetNotificationQueue queue;

  void SetUp() override {
    NetGame::ResetStatics();
    NetGame::currentLevelInstanceID = 1;
    NetNotificationQueue::queues = {&queue};
    AsServer();
    host.scope->StartNetwork(true);
    AsClient();
    client.scope->StartNetwork(true);
  }
  void TearDown() override {
    NetNotificationQueue::queues.clear();
    NetScope::serverLink = nullptr;
    NetGame::ResetStatics();
  }
};

TEST_F(HostAndClient, ADuplicateDeltaIsAcknowledgedAgainNotAppliedTwice) {
  RecordingLink toClient{1}, toServer{0};
  queue.clients.push_back(&toClient);
  NetScope::serverLink = &toServer;
  std::vector<std::string> calls;
  client.floats[0]->calls = &calls;
  AsServer();
  host.scope->CollectFrame(1, 1);
  ASSERT_EQ(toClient.sent.size(), 1u);
  AsClient();
  Dispatch(toClient.sent[0], *client.scope, nullptr);
  Dispatch(toClient.sent[0], *client.scope, nullptr);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "F.AddDelta"), 1);
  ASSERT_EQ(toServer.sent.size(), 2u) << "acknowledged both times";
  EXPECT_EQ(toServer.sent[0].bytes, toServer.sent[1].bytes);
}

TEST_F(HostAndClient, ADeltaOnAMissingBaseIsDroppedWithoutAnAcknowledgement) {
  RecordingLink toClient{1}, toServer{0};
  queue.clients.push_back(&toClient);
  NetScope::serverLink = &toServer;
  AsServer();
  host.scope->CollectFrame(1, 1);
  StreamPtr ack = Fresh();
  ack->WriteFrameId(1, 1);
  ack->Seek(0);
  host.scope->OnReceiveAck(toClient, *ack, 1);  // as if the client had stored frame 1
  host.scope->CollectFrame(2, 2);
  ASSERT_EQ(toClient.sent.size(), 2u);
  AsClient();
  Dispatch(toClient.sent[1], *client.scope, nullptr);  // based on frame 1, which the client lost
  EXPECT_TRUE(toServer.sent.empty());
  EXPECT_EQ(client.scope->frames.frameQueue.size(), 0u);
  Dispatch(toClient.sent[0], *client.scope, nullptr);
  Dispatch(toClient.sent[1], *client.scope, nullptr);
  EXPECT_EQ(toServer.sent.size(), 2u);
  EXPECT_EQ(client.scope->frames.NewestStateId(), 2);
}

TEST_F(HostAndClient, ReceivedDeltasReportLatencyAndBufferDepth) {
  NetGame& game = engine.CreateObject("game").AddComponent<NetGame>();
  NetGame::instance = &game;
  RecordingLink toClient{1}, toServer{0};
  queue.clients.push_back(&toClient);
  NetScope::serverLink = &toServer;
  AsServer();
  host.scope->CollectFrame(1, 1);
  AsClient();
  Dispatch(toClient.sent[0], *client.scope, nullptr);
  AsServer();
  Dispatch(toServer.sent[0], *host.scope, &toClient);
  host.scope->CollectFrame(2, 2);
  host.scope->CollectFrame(3, 3);
  ASSERT_EQ(toClient.sent.size(), 3u);
  AsClient();
  client.scope->lagReceiveToRender = 5;
  client.scope->maxLagFrames = 4;
  game.clientLatency.FrameComplete();
  game.clientBuffer.FrameComplete();
  Dispatch(toClient.sent[2], *client.scope, nullptr);  // frame 3 on base 1
  game.clientLatency.FrameComplete();
  game.clientBuffer.FrameComplete();
  // First window step: the host's send of frame 3 against acknowledged 1 (3 - 1 - 1 = 1) and the
  // client's buffer of 2 when frame 1 arrived. Second: 3 - 1 - 1 frames in flight plus 5 waiting
  // to be shown, and the buffer of 4.
  EXPECT_FLOAT_EQ(game.clientLatency.latency, (1.0f + 6.0f) / 15.0f);
  EXPECT_FLOAT_EQ(game.clientBuffer.latency, (2.0f + 4.0f) / 15.0f);
  NetGame::instance = nullptr;
}

/// Drops a quarter of the messages and delays the rest by 20 .. 120 ms, so they overtake each
/// other. Deterministic: one seeded generator.
class LossyLink : public NetPeerLink {
 public:
  struct InFlight {
    double at;
    int seq;
    SentMessage message;
  };
  engine::Random& rng;
  double now = 0.0;
  std::vector<InFlight> flying;
  int seq = 0, sent = 0, lost = 0, reordered = 0;
  double lastDeliveredAt = -1.0;
  int lastDeliveredSeq = -1;

  LossyLink(uint32_t id, engine::Random& r) : rng(r) { hostId = id; }
  bool IsReady() const override { return true; }
  int32_t WriteFrameId(int32_t frameId) override { return frameId; }
  void SendUnreliable(NetStream& message, int32_t container) override {
    ++sent;
    if (rng.Value() < 0.25f) {
      ++lost;
      return;
    }
    flying.push_back({now + 20.0 + 100.0 * rng.Value(), seq++, {message.ToArray(), message.Position(), container}});
  }
  /// The messages due by `now`, in arrival order.
  std::vector<SentMessage> Due() {
    std::sort(flying.begin(), flying.end(), [](const InFlight& a, const InFlight& b) { return a.at < b.at; });
    std::vector<SentMessage> out;
    while (!flying.empty() && flying.front().at <= now) {
      if (flying.front().seq < lastDeliveredSeq) ++reordered;
      lastDeliveredSeq = std::max(lastDeliveredSeq, flying.front().seq);
      out.push_back(std::move(flying.front().message));
      flying.erase(flying.begin());
    }
    return out;
  }
};

TEST_F(HostAndClient, ALossyJitteryLinkEndsBitEqualWithEveryEventOnce) {
  engine::Random rng(90210);
  LossyLink toClient{1, rng}, toServer{0, rng};
  queue.clients.push_back(&toClient);
  NetScope::serverLink = &toServer;
  std::vector<std::vector<std::pair<uint32_t, int>>> raised(host.floats.size());
  int payload = 0;
  const int changingSteps = 500, totalSteps = 700;
  for (int step = 1; step <= totalSteps; ++step) {
    const double now = step * 20.0;
    toClient.now = toServer.now = now;

    AsServer();
    if (step <= changingSteps) {
      for (auto* f : host.floats) f->value = std::sin(static_cast<float>(step) * 0.05f + f->value) * 9.0f;
      // Events once the client holds acknowledged state, so deltas and events go out every step
      // (before that a client only gets a full state every 30 steps and its events lapse).
      if (host.scope->GetRemoteState(toClient.hostId).acknowledgedFrame >= 1 && rng.Value() < 0.3f) {
        const size_t who = static_cast<size_t>(rng.Range(0, static_cast<int>(host.floats.size()) - 1));
        const uint32_t eventId = rng.Value() < 0.5f ? 1 : 2;
        host.floats[who]->Raise(eventId, payload & 0xFF);
        raised[who].emplace_back(eventId, payload & 0xFF);
        ++payload;
      }
    }
    host.scope->CollectFrame(NetFrameId::FromCounter(static_cast<uint64_t>(step)), step);
    for (const SentMessage& m : toServer.Due()) Dispatch(m, *host.scope, &toClient);

    AsClient();
    for (const SentMessage& m : toClient.Due()) Dispatch(m, *client.scope, nullptr);
    client.scope->PostSimulate();
    client.scope->Apply();
  }
  ASSERT_GT(payload, 50);
  EXPECT_GT(toClient.lost, toClient.sent / 6) << "the link really lost messages";
  EXPECT_GT(toClient.reordered, 10) << "and reordered them";

  const int32_t hostNewest = host.scope->frames.NewestStateId();
  const int32_t clientNewest = client.scope->frames.NewestStateId();
  ASSERT_GE(clientNewest, 1);
  EXPECT_LE(NetFrameId::Diff(hostNewest, clientNewest), 10);
  NetStream* hostState = host.scope->frames.GetState(clientNewest, false);
  NetStream* clientState = client.scope->frames.GetState(clientNewest, false);
  ASSERT_NE(hostState, nullptr);
  ASSERT_NE(clientState, nullptr);
  hostState->Seek(hostState->LengthBits());
  clientState->Seek(clientState->LengthBits());
  EXPECT_EQ(Bits(*clientState), Bits(*hostState));
  for (size_t i = 0; i < host.floats.size(); ++i) {
    EXPECT_NEAR(client.floats[i]->value, host.floats[i]->value, 10.0f / 32768.0f) << i;
    EXPECT_EQ(client.floats[i]->received, raised[i]) << "identity " << i + 1;
  }
}

}  // namespace
}  // namespace Multiplayer
