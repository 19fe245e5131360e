// The traffic counters: bit rates over the last 15 steps scaled to the real step, and the
// per-step latency mean.
#include <gtest/gtest.h>

#include "multiplayer/NetCounters.h"

namespace Multiplayer {
namespace {

TEST(BitRateCounter, SteadyRateAndKilobits) {
  struct Case {
    float stepSeconds;
    int bps;
    float kbps;
  };
  // 1200 bits a step: 72000 bps at 60 Hz (70.3 kbps: 720000 / 1024 = 703, times 0.1); at the
  // engine's 50 Hz step the same traffic is 60000 bps, not the 60 Hz figure.
  for (Case c : {Case{1.0f / 60.0f, 72000, 70.3f}, Case{0.02f, 60000, 58.5f}}) {
    BitRateCounter counter;
    for (int i = 0; i < 15; ++i) {
      counter.ReportBits(1000);
      counter.ReportBits(200);
      counter.FrameComplete(c.stepSeconds);
    }
    EXPECT_EQ(counter.bps, c.bps) << c.stepSeconds;
    EXPECT_FLOAT_EQ(counter.kbps(), c.kbps);
    EXPECT_EQ(counter.bitsLastFrame, 1200);
    counter.ReportBits(1200);
    counter.FrameComplete(c.stepSeconds);
    EXPECT_EQ(counter.bps, c.bps) << "the window holds 15 steps";
  }
}

TEST(BitRateCounter, OneStepLeavesTheWindowAfterFifteen) {
  BitRateCounter counter;
  counter.ReportBits(1000);
  counter.FrameComplete();
  EXPECT_EQ(counter.bps, 4000);
  for (int i = 0; i < 14; ++i) counter.FrameComplete();
  EXPECT_EQ(counter.bps, 4000);
  counter.FrameComplete();
  EXPECT_EQ(counter.bps, 0);
  EXPECT_EQ(counter.bitsLastFrame, 0);
}

TEST(LatencyCounter, MeanOfTheStepsLargestValues) {
  LatencyCounter counter;
  counter.ReportLatency(1.0f);
  counter.ReportLatency(3.0f);
  counter.ReportLatency(2.0f);
  counter.FrameComplete();
  EXPECT_FLOAT_EQ(counter.latency, 0.2f) << "3 / 15, also before 15 steps were seen";
  for (int i = 0; i < 14; ++i) counter.FrameComplete();
  EXPECT_FLOAT_EQ(counter.latency, 0.2f);
  counter.FrameComplete();
  EXPECT_FLOAT_EQ(counter.latency, 0.0f);
}

}  // namespace
}  // namespace Multiplayer
