// The figure's statistics monitor: walks booked in pieces of more than 10 m and by their last
// stretch, climbs credited only when they end on the feet and measured from where the jump or
// climb began, and one jump per take-off.
#include "character/StatMonitorFloppet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace {

using St = FloppetState;

/// One frame of the figure: its state and where it is.
struct Frame {
  St state;
  engine::Vector3 pos;
};

class StatMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::Object& o = engine.CreateObject("Floppet");
    figure = &o.AddComponent<Floppet>();
    monitor = &o.AddComponent<StatMonitorFloppet>();
    FloppetHooks::addTravel = [this](Floppet& f, float m) {
      EXPECT_EQ(&f, figure);
      travel.push_back(m);
    };
    FloppetHooks::addClimb = [this](Floppet&, float m) { climb.push_back(m); };
    FloppetHooks::increaseJumpCount = [this](Floppet&) { ++jumps; };
  }
  void TearDown() override { FloppetHooks::Clear(); }
  void Play(const std::vector<Frame>& frames) {
    for (const Frame& f : frames) {
      figure->state = f.state;
      figure->GetTransform().SetPosition(f.pos);
      monitor->FrameTick();
    }
  }
  /// A straight walk along x from `from` to `to` in steps of `step`, standing before and after.
  static std::vector<Frame> Walk(float from, float to, float step, float y = 0) {
    std::vector<Frame> out = {{St::Idle, {from, y, 0}}};
    for (float x = from; x <= to + 1e-4f; x += step) out.push_back({St::Walk, {x, y, 0}});
    out.push_back({St::Idle, {to, y, 0}});
    return out;
  }

  engine::Engine engine;
  Floppet* figure = nullptr;
  StatMonitorFloppet* monitor = nullptr;
  std::vector<float> travel, climb;
  int jumps = 0;
};

TEST_F(StatMonitor, FindsItsFigureWhenBuilt) { EXPECT_EQ(monitor->floppet.Get(), figure); }

TEST_F(StatMonitor, WalksAreBookedInPiecesAndByTheirLastStretch) {
  const struct {
    const char* what;
    float length;
    std::vector<float> pieces;
  } kCases[] = {
      {"0.4 m: too short to count", 0.4f, {}},
      {"0.6 m: the last stretch alone", 0.6f, {0.6f}},
      {"10 m: not more than a piece, booked when it ends", 10.0f, {10.0f}},
      {"25 m: two pieces just over 10 m and the rest", 25.0f, {10.5f, 10.5f, 4.0f}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    travel.clear();
    Play(Walk(0, c.length, c.length < 1 ? c.length / 2 : 0.5f));
    ASSERT_EQ(travel.size(), c.pieces.size());
    for (size_t i = 0; i < travel.size(); ++i) EXPECT_NEAR(travel[i], c.pieces[i], 1e-3f) << i;
  }
}

TEST_F(StatMonitor, AWalkIsMeasuredOnTheGround) {
  // Up a slope from (1, 0, 2): 3 m across and 4 m along while 6 m up, booked as 5 when it ends.
  Play({{St::Idle, {1, 0, 2}}, {St::Walk, {1, 0, 2}}, {St::Walk, {2.5f, 3, 4}}, {St::Walk, {4, 6, 6}}, {St::Idle, {4, 6, 6}}});
  ASSERT_EQ(travel.size(), 1u);
  EXPECT_NEAR(travel[0], 5.0f, 1e-4f);
}

TEST_F(StatMonitor, AClimbCountsOnlyWhenItEndsOnTheFeet) {
  const struct {
    St end;
    bool credited;
  } kCases[] = {{St::Idle, true},  {St::Walk, true}, {St::Jump, true},         {St::Fall, false},
                {St::Slide, false}, {St::FreeFall, false}, {St::Unconscious, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    climb.clear();
    Play({{St::Idle, {0, 1, 0}}, {St::Climb, {0, 2, 0}}, {St::Climb, {0, 4, 0}}, {c.end, {0, 4, 0}}});
    if (c.credited) {
      ASSERT_EQ(climb.size(), 1u);
      EXPECT_NEAR(climb[0], 3.0f, 1e-4f) << "from where the climb began";
    } else {
      EXPECT_TRUE(climb.empty());
    }
  }
}

TEST_F(StatMonitor, AJumpIsCountedOnceAndAClimbFromItIsMeasuredFromTheTakeOff) {
  Play({{St::Idle, {0, 0, 0}}, {St::Jump, {0, 0.5f, 0}}, {St::Jump, {0, 1, 0}}, {St::Climb, {0, 1.5f, 0}},
        {St::Climb, {0, 2.5f, 0}}, {St::Idle, {0, 2.5f, 0}}});
  EXPECT_EQ(jumps, 1);
  ASSERT_EQ(climb.size(), 1u);
  EXPECT_NEAR(climb[0], 2.5f, 1e-4f);
}

TEST_F(StatMonitor, TheClimbsBaseFollowsTheFigureDown) {
  // Begun at 2, slipped to 1 (the base moves to where it was a frame before), then up to 4.
  Play({{St::Idle, {0, 2, 0}}, {St::Climb, {0, 2, 0}}, {St::Climb, {0, 1.5f, 0}}, {St::Climb, {0, 1, 0}},
        {St::Climb, {0, 4, 0}}, {St::Idle, {0, 4, 0}}});
  ASSERT_EQ(climb.size(), 1u);
  EXPECT_NEAR(climb[0], 2.5f, 1e-4f) << "from 1.5, where the figure was when it sank below the base";
  // Half a metre up is credited too.
  climb.clear();
  Play({{St::Idle, {0, 0, 0}}, {St::Climb, {0, 0.2f, 0}}, {St::Climb, {0, 0.5f, 0}}, {St::Walk, {0, 0.5f, 0}}});
  ASSERT_EQ(climb.size(), 1u);
  EXPECT_NEAR(climb[0], 0.5f, 1e-4f);
  // A climb that ends below where it began credits nothing.
  climb.clear();
  Play({{St::Idle, {0, 3, 0}}, {St::Climb, {0, 3, 0}}, {St::Idle, {0, 3, 0}}});
  EXPECT_TRUE(climb.empty());
}

TEST_F(StatMonitor, WithoutAFigureNothingIsBooked) {
  engine::Object& lone = engine.CreateObject("Lone");
  auto& m = lone.AddComponent<StatMonitorFloppet>();
  m.FrameTick();
  EXPECT_TRUE(travel.empty() && climb.empty() && jumps == 0);
}

}  // namespace
