// Rails: capture within one unit, the local walk across linked ends (and the turn when a rail is
// entered through its end), ties, the full search, and what a rail refuses or reports when built.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/mechanisms/RailFixture.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using engine::Vector3;
using floppet_test::ExpectNear;
using mechanisms_test::RailFixture;

namespace {

class RailTest : public RailFixture {};

TEST_F(RailTest, PointsTurnIntoWorldSpaceAndRailsListThemselves) {
  Rail& a = MakeRail("a", {{0, 0, 0}, {0, 0, 10}}, {5, 1, 0});
  ExpectNear(a.points[1], {5, 1, 10});
  EXPECT_EQ(a.SegmentCount(), 1);
  ASSERT_EQ(Rail::all.size(), 1u);
  a.GetObject().SetActive(false);
  EXPECT_TRUE(Rail::all.empty());
  a.GetObject().SetActive(true);
  EXPECT_EQ(Rail::all.size(), 1u);
  ExpectNear(a.points[1], {5, 1, 10});  // built once
}

TEST_F(RailTest, CaptureWithinOneUnit) {
  MakeRail("a", {{0, 0, 0}, {0, 0, 10}});
  const struct {
    Vector3 at;
    bool captured;
    Vector3 projected;
  } cases[] = {
      {{0.9f, 0, 5}, true, {0, 0, 5}},
      {{1.1f, 0, 5}, false, {0, 0, 0}},
      {{0, 1, 3}, true, {0, 0, 3}},
      {{0, 0, -0.5f}, true, {0, 0, 0}},  // beyond an end: the end point
      {{0, 0, 11.2f}, false, {0, 0, 0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.at.x + k.at.y * 10 + k.at.z * 100);
    Rail* rail = nullptr;
    int index = 7;
    Vector3 p{9, 9, 9};
    EXPECT_EQ(Rail::Project(k.at, p, rail, index), k.captured);
    ExpectNear(p, k.projected);
    EXPECT_EQ(rail != nullptr, k.captured);
    EXPECT_EQ(index, k.captured ? 0 : -1);
  }
  // A segment of no length (two equal points) projects onto its point.
  MakeRail("dot", {{10, 0, 0}, {10, 0, 0}});
  Rail* rail = nullptr;
  int index = -1;
  Vector3 p;
  ASSERT_TRUE(Rail::Project({10.5f, 0, 0}, p, rail, index));
  ExpectNear(p, {10, 0, 0});
}

// Walks off the last segment of one rail onto its continuation: forward from segment 0 when the
// link names the next rail's start, backward from its last segment when it names its end; an end
// without a link stops the walk.
TEST_F(RailTest, NextFollowsLinksAndTurnsAtEndToEnd) {
  Rail& a = MakeRail("a", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
  Rail& b = MakeRail("b", {{0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}});
  Rail& c = MakeRail("c", {{0, 0, 8}, {0, 0, 7}, {0, 0, 2}});
  const struct {
    const char* name;
    RailEnd* to;
    Rail* rail;
    int index;
    bool forward;
  } cases[] = {
      {"end to start", b.start.Get(), &b, 0, true},
      {"end to end", c.end.Get(), &c, 1, false},
      {"no link", nullptr, nullptr, -1, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Link(a.end.Get(), k.to);
    Rail* r = &a;
    int i = 0;
    bool fwd = true;
    EXPECT_TRUE(Rail::Next(r, i, fwd));
    EXPECT_EQ(r, &a);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(Rail::Next(r, i, fwd), k.rail != nullptr);
    EXPECT_EQ(r, k.rail);
    EXPECT_EQ(i, k.index);
    EXPECT_EQ(fwd, k.forward);
  }
  // Backward off segment 0 through the start's link.
  Link(a.start.Get(), b.end.Get());
  Rail* r = &a;
  int i = 0;
  bool fwd = false;
  EXPECT_TRUE(Rail::Next(r, i, fwd));
  EXPECT_EQ(r, &b);
  EXPECT_EQ(i, 2);
  EXPECT_FALSE(fwd);
}

// The local search reaches at most five segments each way; farther points are found by the full
// search when they are within a unit, and then the vehicle is on the far rail.
TEST_F(RailTest, LocalSearchReachesFiveSegmentsEachWay) {
  std::vector<Vector3> pts;
  for (int k = 0; k <= 20; ++k) pts.push_back({0, 0, static_cast<float>(k)});
  Rail& a = MakeRail("a", pts);
  // A second rail right beside segment 16: the local walk from 10 does not reach it.
  Rail& side = MakeRail("side", {{0.3f, 0, 16.2f}, {0.3f, 0, 16.8f}});
  const struct {
    Vector3 at;
    Rail* from;
    Rail* rail;
    int index;
  } cases[] = {
      {{0.1f, 0, 10.5f}, &a, &a, 10},
      {{0.1f, 0, 15.5f}, &a, &a, 15},
      {{0.1f, 0, 5.5f}, &a, &a, 5},
      // Nearest to the side rail, but segment 15's end is within a unit: the walk keeps it.
      {{0.3f, 0, 16.5f}, &a, &a, 15},
      {{0.3f, 0, 16.5f}, nullptr, &side, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.at.z);
    Rail* rail = k.from;
    int index = 10;
    Vector3 p;
    ASSERT_TRUE(Rail::Project(k.at, p, rail, index));
    EXPECT_EQ(rail, k.rail);
    EXPECT_EQ(index, k.index);
  }
  // From segment 10 the walk tests 5..15 only: a point at segment 17, 0.9 beside the rail, is
  // found by the full search (it then keeps the best, which is rail a's segment 17).
  Rail* rail = &a;
  int index = 10;
  Vector3 p;
  ASSERT_TRUE(Rail::Project({-0.9f, 0, 17.5f}, p, rail, index));
  EXPECT_EQ(rail, &a);
  EXPECT_EQ(index, 17);
}

// A point at equal distance from two segments stays on the one tested first: the current one,
// then forward, then backward; with no current rail, the registry's order.
TEST_F(RailTest, TiesKeepTheEarlierCandidate) {
  Rail& a = MakeRail("a", {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  const struct {
    int from;
    int expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.from);
    Rail* rail = &a;
    int index = k.from;
    Vector3 p;
    // (0, 0.5, 0) is 0.5 from segments 0 and 1 (their shared point).
    ASSERT_TRUE(Rail::Project({0, 0.5f, 0}, p, rail, index));
    EXPECT_EQ(index, k.expected);
  }
  Rail& twin = MakeRail("twin", {{-1, 0, 0}, {1, 0, 0}});
  Rail* rail = nullptr;
  int index = -1;
  Vector3 p;
  ASSERT_TRUE(Rail::Project({0.5f, 0.5f, 0}, p, rail, index));
  EXPECT_EQ(rail, &a) << "the first rail in the registry";
  (void)twin;
}

// A rail of fewer than two points is refused when built: an error, never on the network; a rail
// without its end markers says so on its first frame and projects all the same.
TEST_F(RailTest, BuildRefusesShortRailsAndReportsMissingEnds) {
  for (size_t count : {0u, 1u}) {
    SCOPED_TRACE(count);
    engine::LogCapture log;
    Rail& r = MakeRail("short", std::vector<Vector3>(count, Vector3{0, 0, 0}));
    EXPECT_FALSE(r.Usable());
    EXPECT_EQ(r.SegmentCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "at least two points"));
    EXPECT_TRUE(Rail::all.empty());
    Rail* rail = nullptr;
    int index = -1;
    Vector3 p;
    EXPECT_FALSE(Rail::Project({0, 0, 0}, p, rail, index));
  }
  engine::LogCapture log;
  Rail& bare = MakeRail("bare", {{0, 0, 0}, {0, 0, 1}}, {}, false);
  engine.Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Rail missing it's ends"));
  Rail* rail = &bare;
  int index = 0;
  Vector3 p;
  bool fwd = true;
  EXPECT_TRUE(Rail::Project({0, 0, 0.5f}, p, rail, index));
  EXPECT_FALSE(Rail::Next(rail, index, fwd)) << "no end: the track stops";
}

// A remembered position that went off the network (its rail switched off, or an index beyond the
// rail) is forgotten: the full search runs instead of reading past the rail.
TEST_F(RailTest, StalePositionsAreForgotten) {
  Rail& a = MakeRail("a", {{0, 0, 0}, {0, 0, 1}});
  Rail& b = MakeRail("b", {{5, 0, 0}, {5, 0, 1}});
  const struct {
    const char* name;
    bool switchOff;
    int index;
  } cases[] = {{"index beyond the rail", false, 9},
               {"index one past the last segment", false, 1},
               {"negative index", false, -1},
               {"rail switched off", true, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    if (k.switchOff) b.GetObject().SetActive(false);
    Rail* rail = &b;
    int index = k.index;
    Vector3 p;
    ASSERT_TRUE(Rail::Project({0.2f, 0, 0.5f}, p, rail, index));
    EXPECT_EQ(rail, &a);
    EXPECT_EQ(index, 0);
    if (k.switchOff) continue;
    // Near the remembered rail itself, the index it reports is one of its segments.
    rail = &b;
    index = k.index;
    ASSERT_TRUE(Rail::Project({5.2f, 0, 0.5f}, p, rail, index));
    EXPECT_EQ(rail, &b);
    EXPECT_EQ(index, 0);
  }
}

}  // namespace
