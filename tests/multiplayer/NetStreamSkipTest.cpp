// Reading past a field without decoding it.
#include <gtest/gtest.h>

#include "multiplayer/NetStream.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

// Writes fields of 3, 16 and 4 bits and checks that skipping the middle one lands on the last.
TEST(NetStreamSkip, MovesTheCursorOnByTheBitsGiven) {
  TestUtil::StreamPtr s = TestUtil::Fresh();
  s->Write(5u, 3);
  s->Write(0x1234u, 16);
  s->Write(9u, 4);
  s->Seek(0);
  EXPECT_EQ(s->ReadUInt32(3), 5u);
  s->Skip(16);
  EXPECT_EQ(s->Position(), 19);
  EXPECT_EQ(s->ReadUInt32(4), 9u);
  s->Seek(3);
  // A zero skip must leave the cursor at bit 3.
  s->Skip(0);
  EXPECT_EQ(s->ReadUInt32(16), 0x1234u);
}

}  // namespace
}  // namespace Multiplayer
