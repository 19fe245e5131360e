// Serial arithmetic on 22-bit frame ids, and their wire form across the wrap.
#include <gtest/gtest.h>

#include "multiplayer/NetFrameId.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using NetFrameId::kMax;

// Ids run from 1 to kMax and then return to 1, with 0 left out of the cycle. Going back 60 from 5,
// five steps reach kMax and the other 55 give kMax - 55.
TEST(NetFrameId, CountsSkipZeroAtTheWrap) {
  EXPECT_EQ(NetFrameId::FromCounter(0), 0);
  EXPECT_EQ(NetFrameId::FromCounter(1), 1);
  EXPECT_EQ(NetFrameId::FromCounter(kMax), kMax);
  EXPECT_EQ(NetFrameId::FromCounter(uint64_t{kMax} + 1), 1);
  EXPECT_EQ(NetFrameId::Add(kMax, 1), 1);
  EXPECT_EQ(NetFrameId::Add(1, -1), kMax);
  EXPECT_EQ(NetFrameId::Add(5, -60), kMax - 55);
}

// The sign follows the shorter way round: from kMax - 2 to 3 is five steps through kMax and 1, so
// 3 is newer.
TEST(NetFrameId, ComparesAcrossTheWrap) {
  struct Case {
    int32_t a, b, diff;
  };
  for (Case c : {Case{10, 5, 5}, Case{5, 10, -5}, Case{1, kMax, 1}, Case{kMax, 1, -1}, Case{3, kMax - 2, 5},
                 Case{kMax - 2, 3, -5}, Case{7, 7, 0}}) {
    EXPECT_EQ(NetFrameId::Diff(c.a, c.b), c.diff) << c.a << " - " << c.b;
    EXPECT_EQ(NetFrameId::Newer(c.a, c.b), c.diff > 0);
    EXPECT_EQ(NetFrameId::Older(c.a, c.b), c.diff < 0);
  }
  EXPECT_EQ(NetFrameId::Max(kMax, 2), 2);
  EXPECT_EQ(NetFrameId::Min(kMax, 2), kMax);
}

TEST(NetFrameId, WireFormRoundTripsAcrossTheWrap) {
  for (int32_t container : {kMax - 1, kMax, 1, 2}) {
    // Frames lie on both sides of their container, from 5 behind to 4 ahead. Reader and writer
    // must use the same container id.
    for (int32_t frame : {kMax - 3, kMax, 1, 3}) {
      TestUtil::StreamPtr s = TestUtil::Fresh();
      s->WriteFrameId(frame, container);
      s->Seek(0);
      EXPECT_EQ(s->ReadFrameId(container), frame) << frame << " in container " << container;
    }
  }
}

}  // namespace
}  // namespace Multiplayer
