// The frame history (ordering, trimming, lookup, interpolation) and the client's rendering step
// with its adaptive lag.
#include <gtest/gtest.h>

#include "multiplayer/NetFrameId.h"
#include "multiplayer/NetFrames.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetScope.h"
#include "tests/multiplayer/FakePeerLink.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"

namespace Multiplayer {
namespace {

using TestUtil::Fresh;
using TestUtil::ScopeRig;
using TestUtil::StreamPtr;

/// A state stream of one FloatBehavior's encoder holding `value`.
NetStream* FloatState(float value) {
  NetStream* s = NetStream::AllocStream(0);
  // At 16 bits over a range of 10, one step is about 0.0003, below the 1e-3 tolerance of the
  // render tests.
  NetFloat(10.0f, 16, 6, 10).CollectState(*s, value);
  return s;
}

std::vector<int32_t> Ids(const NetFrames& f) {
  std::vector<int32_t> out;
  for (const auto& e : f.frameQueue) out.push_back(e.frameId);
  return out;
}

TEST(NetFrames, OrdersByIdAndTrimsFromTheOldestEnd) {
  NetFrames f;
  // Pushes arrive out of order and with 12 twice; both copies are kept, so a lookup of 12 can
  // match index 3 or 4.
  for (int32_t id : {10, 12, 11, 12, 5}) f.PushState(id, FloatState(static_cast<float>(id) * 0.1f));
  EXPECT_EQ(Ids(f), (std::vector<int32_t>{5, 10, 11, 12, 12}));
  EXPECT_EQ(f.TestForState(12), 4) << "the newest entry is tested first";
  EXPECT_EQ(f.TestForState(11), 2);
  EXPECT_EQ(f.TestForState(7), -1);
  // The given id itself survives the drop.
  f.DropOldStates(11);
  EXPECT_EQ(Ids(f), (std::vector<int32_t>{11, 12, 12}));
  EXPECT_EQ(f.GetState(4, false), nullptr);

  // These 1030 states join the three left over, making 1033. Trimming to 1024 removes the nine
  // oldest, so the history then starts at 106.
  for (int32_t id = 100; id < 1130; ++id) f.PushState(id, FloatState(0.0f));
  f.LimitHistory();
  ASSERT_EQ(f.frameQueue.size(), 1024u);
  EXPECT_EQ(f.OldestStateId(), 1129 - 1023);
}

TEST(NetFrames, BinarySearchFindsEveryStoredIdAcrossTheWrap) {
  NetFrames f;
  // Starting 300 ids before 1, the 600 entries pass the wrap. The uneven steps of 1 and 2 leave
  // holes, so an index cannot be computed from the id alone.
  int32_t id = NetFrameId::Add(1, -300);
  std::vector<int32_t> ids;
  for (int i = 0; i < 600; ++i, id = NetFrameId::Add(id, i % 3 == 0 ? 2 : 1)) {
    f.PushState(id, FloatState(0.0f));
    ids.push_back(id);
  }
  for (size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(f.TestForState(ids[i]), static_cast<int>(i)) << ids[i];
}

class Render : public ::testing::Test {
 protected:
  engine::Engine engine;
  ScopeRig rig{engine, "scope", 3, 1};
  std::vector<std::string> calls;

  void SetUp() override {
    rig.scope->StartNetwork(true);
    rig.floats[0]->calls = &calls;
  }
  void Store(int32_t id, float value) {
    // The frame history is changed under framesLock, here and wherever these tests push into a
    // scope.
    std::lock_guard lock(rig.scope->frames.framesLock);
    rig.scope->frames.PushState(id, FloatState(value));
  }
  float Show(int32_t frame, float fraction, int32_t expectedFrame0) {
    calls.clear();
    // RenderState returns the id of the stored frame it rendered from, while the behavior's value
    // shows what was applied.
    EXPECT_EQ(rig.scope->RenderState(rig.scope->frames, frame, fraction), expectedFrame0);
    return rig.floats[0]->value;
  }
};

TEST_F(Render, BlendsAcrossALostFrame) {
  Store(10, 1.0f);
  Store(11, 2.0f);
  Store(13, 4.0f);
  // Frame 12 is missing, so its position lies halfway between 11 and 13: 2 + 0.5 * (4 - 2) = 3.
  EXPECT_NEAR(Show(12, 0.0f, 11), 3.0f, 1e-3f);
  EXPECT_EQ(calls, (std::vector<std::string>{"F.Lerp"}));
  EXPECT_NEAR(Show(11, 0.0f, 11), 2.0f, 1e-3f);
  EXPECT_EQ(calls, (std::vector<std::string>{"F.Apply"})) << "mix 0 applies frame 11 alone";
  EXPECT_NEAR(Show(13, 0.0f, 13), 4.0f, 1e-3f);
  EXPECT_EQ(calls, (std::vector<std::string>{"F.Apply"}));
  EXPECT_NEAR(Show(20, 0.0f, 13), 4.0f, 1e-3f) << "past the newest shows the newest";
  calls.clear();
  // Frame 9 is older than the whole history, so nothing is applied and -1 is returned.
  EXPECT_EQ(rig.scope->RenderState(rig.scope->frames, 9, 0.0f), -1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Render, AHistoryWithGapsJumpsInsteadOfSliding) {
  // With suspended collection allowed, a gap of 100 frames may mean that nothing changed, so the
  // old value is held until just before frame 200: position 199.5 still shows 100, 199.75 shows
  // 200. With it disallowed, position 150 blends to 1.5.
  rig.scope->SetAllowSuspendCollect(true);
  Store(100, 1.0f);
  Store(200, 2.0f);
  EXPECT_NEAR(Show(150, 0.0f, 100), 1.0f, 1e-3f);
  EXPECT_NEAR(Show(199, 0.75f, 200), 2.0f, 1e-3f);
  EXPECT_NEAR(Show(199, 0.5f, 100), 1.0f, 1e-3f);
  rig.scope->SetAllowSuspendCollect(false);
  EXPECT_NEAR(Show(150, 0.0f, 100), 1.5f, 1e-3f);
}

TEST_F(Render, AGapOfSixtyFramesOrMoreIsALongOne) {
  // Where suspended collection is allowed, two stored frames 60 or more apart are a gap to jump
  // over; closer ones are still blended.
  rig.scope->SetAllowSuspendCollect(true);
  Store(100, 1.0f);
  Store(159, 2.0f);
  Store(1000, 1.0f);
  Store(1060, 2.0f);
  EXPECT_NEAR(Show(129, 0.0f, 100), 1.0f + 29.0f / 59.0f, 1e-3f) << "59 frames apart: blended";
  EXPECT_NEAR(Show(1030, 0.0f, 1000), 1.0f, 1e-3f) << "60 frames apart: held, then jumps";
  EXPECT_NEAR(Show(1059, 0.75f, 1060), 2.0f, 1e-3f);
}

/// A client scope whose history is filled directly; Apply renders it.
class ClientRender : public Render {
 protected:
  int32_t newest = 0;

  void SetUp() override {
    Render::SetUp();
    // The NetGame statics outlive a single test, so they are reset before isClient is set and
    // again in TearDown; otherwise the client role would carry over into later tests.
    NetGame::ResetStatics();
    NetGame::isClient = true;
  }
  void TearDown() override { NetGame::ResetStatics(); }
  /// One physics step: `arrive` new frames are stored, the render position moves on, one render.
  void Tick(int arrive) {
    for (int i = 0; i < arrive; ++i) {
      // 0 is not a valid frame id, so it marks that nothing has been stored yet. The first frame
      // becomes 500.
      newest = newest == 0 ? 500 : NetFrameId::Add(newest, 1);
      Store(newest, 0.0f);
    }
    rig.scope->PostSimulate();
    rig.scope->Apply();
  }
};

TEST_F(ClientRender, LagGrowsWhenStarvedAndShrinksAfterSpareFrames) {
  NetScope& s = *rig.scope;
  Tick(1);
  EXPECT_EQ(s.maxLagFrames, 2);
  EXPECT_EQ(s.renderedFrame, 498) << "the first render starts two frames behind";
  Tick(1);
  EXPECT_EQ(s.renderedFrame, 499);
  EXPECT_EQ(s.lagReceiveToRender, 2);

  // Starved: no frame arrives while the render position runs on past the newest.
  for (int i = 0; i < 3; ++i) Tick(0);
  EXPECT_EQ(s.renderedFrame, newest);
  EXPECT_EQ(s.maxLagFrames, 3);
  for (int i = 0; i < 20; ++i) Tick(0);
  EXPECT_EQ(s.maxLagFrames, 8) << "never above 8";

  // A burst puts the newest well ahead: pulled back to 8 behind, then spare frames every step.
  Tick(20);
  EXPECT_EQ(s.lagReceiveToRender, 8);
  for (int i = 0; i < 59; ++i) Tick(1);
  EXPECT_EQ(s.maxLagFrames, 8) << "60 frames in a row with spare frames";
  Tick(1);
  EXPECT_EQ(s.maxLagFrames, 7) << "the 61st frame with spare frames lowers the lag";
  // Smallest spare count seen was 7 (8 ahead, minus one): six more single steps down.
  for (int i = 0; i < 40; ++i) Tick(1);
  EXPECT_EQ(s.maxLagFrames, 2);
  for (int i = 0; i < 200; ++i) Tick(1);
  EXPECT_EQ(s.maxLagFrames, 2) << "never below 2";
}

TEST_F(ClientRender, StoredEventsAreDeliveredOnceWhenTheirFrameIsShown) {
  auto& f = *rig.floats[0];
  // Set before StartNetwork is called again, because SetUp has already started the scope without
  // it.
  f.eventsToRegister = 1;
  rig.scope->StartNetwork(false);
  {
    StreamPtr ev = Fresh();
    // The event stream holds two ids, an 8-bit payload of 42 and a closing id of 0.
    ev->WriteNetId(1);
    ev->WriteNetId(1);
    ev->Write(uint32_t{42}, 8);
    ev->WriteNetId(0);
    std::lock_guard lock(rig.scope->frames.framesLock);
    // release() gives up the StreamPtr's ownership, so the stream is not freed at the end of this
    // block while the queue still holds it. The events for frame 503 are queued before any state
    // with that id exists.
    rig.scope->frames.PushEvents(503, ev.release());
  }
  Tick(1);  // 500 newest, 498 shown
  // The limit of 10 ends the loop if 503 is never shown. One frame is shown per step, so five
  // steps lead from 498 to 503.
  for (int i = 0; i < 10 && rig.scope->renderedFrame != 503; ++i) {
    EXPECT_TRUE(f.received.empty()) << rig.scope->renderedFrame;
    Tick(1);
  }
  EXPECT_EQ(rig.scope->renderedFrame, 503);
  EXPECT_EQ(f.received, (std::vector<std::pair<uint32_t, int>>{{1, 42}}));
  EXPECT_TRUE(rig.scope->frames.eventQueue.empty()) << "dropped once delivered";
  Tick(1);
  EXPECT_EQ(f.received.size(), 1u);
}

}  // namespace
}  // namespace Multiplayer
