// The network statistics overlay: its console command, graphs and labels.
#include <gtest/gtest.h>

#include "core/app/Shell.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetGraph.h"
#include "multiplayer/stats/NetStats.h"

namespace Multiplayer {
namespace {

class Overlay : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::Object& overlay = engine.CreateObject("NetStatsOverlay");
  engine::Object& statsObj = engine.CreateObject("stats", &overlay);
  NetStats& stats = statsObj.AddComponent<NetStats>();
  NetGame& game = engine.CreateObject("game").AddComponent<NetGame>();

  void SetUp() override {
    Shell::ResetStatics();
    NetGame::ResetStatics();
    NetGame::instance = &game;
  }
  void TearDown() override {
    NetGame::ResetStatics();
    Shell::ResetStatics();
  }
  static bool EndsWith(const std::string& s, const std::string& tail) {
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
    if (i == 14) {
      game.clientLatency.ReportLatency(3.0f);
      game.clientBuffer.ReportLatency(2.0f);
    }
    game.PhysicsTick();
  }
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
  EXPECT_EQ(recvLabel.GetText(), "recv \t29.2kbps \t29.2kbps");
  // 3 / 15 = 0.2 steps of 20 ms: 4 ms (the 60 Hz figure would be 3.3 ms).
  EXPECT_EQ(latencyLabel.GetText(), "buf \t 0.1frames \tlag \t4.0ms");
}

TEST(NetStatsText, LagUsesTheRealStep) {
  EXPECT_EQ(NetStats::LatencyText(2.0f, 0.2f, 1.0f / 60.0f), "buf \t 2.0frames \tlag \t3.3ms");
  EXPECT_EQ(NetStats::LatencyText(2.0f, 0.2f, 0.02f), "buf \t 2.0frames \tlag \t4.0ms");
}

}  // namespace
}  // namespace Multiplayer
