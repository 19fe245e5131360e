// The network statistics overlay: its console command, graphs and labels.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/debuggui/DebugGui.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/Shell.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetGraph.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/stats/NetStats.h"

namespace Multiplayer {
namespace {

// Shared scene for the overlay tests: a NetStats component on a child of the overlay object, plus
// a session game. The references are initialised from `engine`, so it must stay the first member;
// the engine owns what they refer to.
class Overlay : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::Object& overlay = engine.CreateObject("NetStatsOverlay");
  engine::Object& statsObj = engine.CreateObject("stats", &overlay);
  NetStats& stats = statsObj.AddComponent<NetStats>();
  NetGame& game = engine.CreateObject("game").AddComponent<NetGame>();

  void SetUp() override {
    // Runs after the member initialisers have created the components. Each test runs one frame
    // before it uses the console command.
    Shell::ResetStatics();
    NetGame::ResetStatics();
    NetGame::instance = &game;
  }
  void TearDown() override {
    NetGame::ResetStatics();
    Shell::ResetStatics();
  }
  static bool EndsWith(const std::string& s, const std::string& tail) {
    // The size check comes first because the subtraction is unsigned: a text shorter than `tail`
    // would otherwise wrap to a huge offset.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
};

TEST_F(Overlay, StartsHiddenAndTheCommandToggles) {
  engine.Frame();
  EXPECT_FALSE(overlay.ActiveSelf());
  const std::string* help = Shell::Commands().HelpOf("netstats");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(*help, "netstats\r\nToggle netwok statistics display");
  Shell::RawInvoke("netstats");
  EXPECT_TRUE(overlay.ActiveSelf());
  // Only the tail is compared, since the console keeps its earlier output: the "off" line below
  // comes after this one.
  EXPECT_TRUE(EndsWith(Shell::Contents(), "netstats on")) << Shell::Contents();
  Shell::RawInvoke("netstats");
  EXPECT_FALSE(overlay.ActiveSelf());
  EXPECT_TRUE(EndsWith(Shell::Contents(), "netstats off")) << Shell::Contents();
}

TEST_F(Overlay, EveryFourthFrameFeedsTheGraphsAndLabels) {
  auto& send = engine.CreateObject("send", &overlay).AddComponent<NetGraph>();
  auto& recv = engine.CreateObject("recv", &overlay).AddComponent<NetGraph>();
  auto& sendLabel = engine.CreateObject("sendLabel", &overlay).AddComponent<engine::Text>();
  auto& recvLabel = engine.CreateObject("recvLabel", &overlay).AddComponent<engine::Text>();
  auto& latencyLabel = engine.CreateObject("latencyLabel", &overlay).AddComponent<engine::Text>();
  // The test wires by hand the graphs and labels the component writes to.
  stats.sendGraph = &send;
  stats.recvGraph = &recv;
  stats.sendLabel = &sendLabel;
  stats.recvLabel = &recvLabel;
  stats.latencyLabel = &latencyLabel;
  engine.Frame();
  Shell::RawInvoke("netstats");

  // 1200 bits sent and 600 received per step; a lag of 3 steps and a buffer of 2 in one step.
  for (int i = 0; i < 15; ++i) {
    game.sendBps.ReportBits(1200);
    game.recvBps.ReportBits(600);
    // Reporting the lag and the buffer in just one of the 15 steps shows that they are averaged
    // over all of them: 2 / 15 = 0.13, hence "0.1frames" in the label.
    if (i == 14) {
      game.clientLatency.ReportLatency(3.0f);
      game.clientBuffer.ReportLatency(2.0f);
    }
    game.PhysicsTick();
  }
  // `samplePos` is the slot the next sample goes to, so the value pushed later is read from this
  // index, and the position wraps at `kSamples`.
  const int pushedBefore = send.samplePos;
  for (int i = 0; i < 3; ++i) engine.Frame(0.0f);  // frames without physics steps
  EXPECT_EQ(send.samplePos, pushedBefore) << "not before the 4th frame";
  engine.Frame(0.0f);
  ASSERT_EQ(send.samplePos, (pushedBefore + 1) % NetGraph::kSamples);
  // The engine's step is 0.02 s: 1200 bits a step are 60000 bps = 58.5 kbps.
  EXPECT_FLOAT_EQ(send.values[static_cast<size_t>(pushedBefore)], 58.5f);
  EXPECT_FLOAT_EQ(send.range, 58.5f) << "both graphs share the larger maximum";
  EXPECT_FLOAT_EQ(recv.range, 58.5f);
  EXPECT_EQ(sendLabel.GetText(), "send \t58.5kbps \t58.5kbps");
  // 600 bits a step are 30000 bps; divided by 1024 that is 29.29, and the label cuts it to 29.2.
  EXPECT_EQ(recvLabel.GetText(), "recv \t29.2kbps \t29.2kbps");
  // 3 / 15 = 0.2 steps of 20 ms: 4 ms (the 60 Hz figure would be 3.3 ms).
  EXPECT_EQ(latencyLabel.GetText(), "buf \t 0.1frames \tlag \t4.0ms");
}

TEST_F(Overlay, DrawsWhileShownInTheLowerHalfWhileTheConsoleIsOpen) {
  engine::DebugGui gui;
  stats.gui = &gui;
  engine.Frame(0.0f);
  gui.Frame(1280, 720, 0.0f, {});
  EXPECT_TRUE(gui.Vertices().empty()) << "hidden: nothing drawn";
  Shell::RawInvoke("netstats");
  struct Case {
    bool console;
    float minTop, maxTop;
  };
  // The window is 720 high, so its lower half begins at 360. The text starts at least 10 pixels
  // down when the console is closed.
  for (Case c : {Case{false, 10.0f, 20.0f}, Case{true, 360.0f, 370.0f}}) {
    Shell::visible = c.console;
    gui.Frame(1280, 720, 0.0f, {});
    ASSERT_FALSE(gui.Vertices().empty());
    float top = 1e9f, bottom = -1e9f;
    for (const auto& v : gui.Vertices()) {
      top = std::min(top, v.position.y);
      bottom = std::max(bottom, v.position.y);
    }
    EXPECT_GE(top, c.minTop) << c.console;
    EXPECT_LE(top, c.maxTop) << c.console;
    EXPECT_LE(bottom - top, 22.0f * 1.2f) << "one line at font size 22";
  }
  Shell::visible = false;
  // Comparing across a single frame works only if that frame repaints an odd number of times; two
  // flips would cancel out.
  const bool flicker = stats.flicker;
  gui.Frame(1280, 720, 0.0f, {});
  EXPECT_NE(stats.flicker, flicker) << "flips on every repaint";
  EXPECT_FLOAT_EQ(stats.label_style->fontSize, 22.0f);

  // Every scope adds its own line below.
  engine::Object& so = engine.CreateObject("LevelScope");
  so.AddComponent<NetScope>();
  gui.Frame(1280, 720, 0.0f, {});
  float bottom = -1e9f;
  for (const auto& v : gui.Vertices()) bottom = std::max(bottom, v.position.y);
  // A line that starts at 10 and is at most 26.4 high ends by 36.4, so passing 43 takes a second
  // line.
  EXPECT_GT(bottom, 10.0f + 22.0f * 1.5f);
  Shell::RawInvoke("netstats");
  gui.Frame(1280, 720, 0.0f, {});
  EXPECT_TRUE(gui.Vertices().empty());
  stats.gui = nullptr;  // the local overlay goes before the engine does
}

TEST(NetStatsText, LagUsesTheRealStep) {
  // The lag is steps times step length: 0.2 / 60 s is 3.3 ms, while 0.2 * 0.02 s is 4.0 ms. The
  // buffer stays in frames.
  EXPECT_EQ(NetStats::LatencyText(2.0f, 0.2f, 1.0f / 60.0f), "buf \t 2.0frames \tlag \t3.3ms");
  EXPECT_EQ(NetStats::LatencyText(2.0f, 0.2f, 0.02f), "buf \t 2.0frames \tlag \t4.0ms");
}

}  // namespace
}  // namespace Multiplayer
