// Reads stop at the end of a stream's data: received bytes, sub-stream views and written streams
// over reused buffers all refuse to read further, with one exception type.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "multiplayer/NetStream.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Fresh;
using TestUtil::Over;
using TestUtil::StreamPtr;

void ExpectOverrun(const std::function<void()>& read) {
  engine::LogCapture log;
  try {
    read();
    ADD_FAILURE() << "read past the end succeeded";
  } catch (const NetStreamOverrun& e) {
    EXPECT_STREQ(e.what(), "Buffer overrun");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Buffer overrun"));
}

TEST(NetStreamBounds, EveryReaderRefusesAnEmptyStream) {
  const std::vector<std::pair<const char*, std::function<void(NetStream&)>>> readers = {
      {"bool", [](NetStream& s) { s.ReadBool(); }},
      {"uint", [](NetStream& s) { s.ReadUInt32(1); }},
      {"int", [](NetStream& s) { s.ReadInt32(7); }},
      {"byte", [](NetStream& s) { s.ReadByte(); }},
      {"msg id", [](NetStream& s) { s.ReadMsgId(); }},
      {"two-tier", [](NetStream& s) { s.ReadInt32(3, 8); }},
      {"three-tier", [](NetStream& s) { s.ReadUInt32(4, 14, 22); }},
      {"net id", [](NetStream& s) { s.ReadNetId(); }},
      {"frame id", [](NetStream& s) { s.ReadFrameId(10); }},
      {"stream", [](NetStream& s) { s.ReadStream(false); }},
      {"array", [](NetStream& s) { s.ReadArray(8); }},
      {"array2", [](NetStream& s) { s.ReadArray2(32); }},
      {"fixed", [](NetStream& s) { s.ReadFixedArray(1); }},
      {"string", [](NetStream& s) { s.ReadString(); }},
  };
  for (const auto& [name, read] : readers) {
    SCOPED_TRACE(name);
    StreamPtr s = Over({});
    ExpectOverrun([&] { read(*s); });
  }
}

TEST(NetStreamBounds, ReceivedBytesEndWhereTheDataEnds) {
  // A pooled buffer of 1200 bytes holding a 3-byte datagram; the rest is someone's old data.
  NetBuffer buffer = NetStream::AllocateBuffer(0, true);
  std::fill(buffer->begin(), buffer->end(), uint8_t{0xEE});
  (*buffer)[0] = 1, (*buffer)[1] = 2, (*buffer)[2] = 3;
  StreamPtr s(NetStream::AllocStream(buffer, 3, 0, 0, true, false));
  NetStream::ReleaseBuffer(0, std::move(buffer), true);
  EXPECT_EQ(s->LengthBits(), 24);
  EXPECT_EQ(s->ReadUInt32(23), (1u << 15 | 2u << 7 | 3u >> 1));
  EXPECT_EQ(s->RemainingBits(), 1);
  EXPECT_TRUE(s->ReadBool());
  ExpectOverrun([&] { s->ReadBool(); });
  // A read that does not fit leaves the cursor where it was.
  s->Seek(20);
  ExpectOverrun([&] { s->ReadUInt32(5); });
  EXPECT_EQ(s->Position(), 20);
}

TEST(NetStreamBounds, AReusedBufferShowsNoStaleBytes) {
  NetStream::DiscardPools();
  {
    StreamPtr old = Fresh();
    for (int i = 0; i < 100; ++i) old->Write(uint8_t{0xFF});
  }
  StreamPtr s = Fresh();  // gets the same buffer back, still full of 0xFF
  s->Write(5u, 3);
  EXPECT_EQ(s->ToArray(), std::vector<uint8_t>{0xA0});
  s->Seek(0);
  EXPECT_EQ(s->ReadUInt32(3), 5u);
  ExpectOverrun([&] { s->ReadBool(); });
  // Growing into a bigger buffer keeps the same end.
  s->Expand(5000);
  s->Seek(0);
  EXPECT_EQ(s->LengthBits(), 3);
}

TEST(NetStreamBounds, AViewOfAReusedBufferStopsAtItsMastersDataEnd) {
  NetStream::DiscardPools();
  {
    StreamPtr old = Fresh();
    for (int i = 0; i < 100; ++i) old->Write(uint8_t{0xFF});
  }
  StreamPtr master = Fresh();  // the same buffer again, still full of 0xFF after its data
  master->Write(0x2A5u, 10);
  StreamPtr view(NetStream::AllocStream(master.get(), 3));
  EXPECT_EQ(view->LengthBits(), 7);
  EXPECT_EQ(view->ReadUInt32(7), 0x25u);
  ExpectOverrun([&] { view->ReadBool(); });
  // What the master writes later is past the end the view was made with.
  master->Write(0x7u, 3);
  ExpectOverrun([&] { view->ReadBool(); });
  EXPECT_EQ(view->ToArray(), std::vector<uint8_t>{0x4A}) << "the copy stops at the end too: 7 bits and a zero";
  // A view starting past the data has nothing to read.
  StreamPtr beyond(NetStream::AllocStream(master.get(), 40));
  EXPECT_EQ(beyond->LengthBits(), 0);
  ExpectOverrun([&] { beyond->ReadBool(); });
}

TEST(NetStreamBounds, ViewsEndWithTheirSubStream) {
  StreamPtr inner = Fresh();
  inner->Write(0xABCDu, 16);
  StreamPtr outer = Fresh();
  outer->WriteStream(inner.get());
  outer->Write(0xFFFFFFFFu, 32);  // more data of the container after the sub-stream
  StreamPtr received = Over(outer->ToArray());
  for (bool independent : {false, true}) {
    SCOPED_TRACE(independent);
    received->Seek(0);
    StreamPtr view(received->ReadStream(independent));
    EXPECT_EQ(view->ReadUInt32(16), 0xABCDu);
    ExpectOverrun([&] { view->ReadBool(); });
    EXPECT_EQ(received->ReadUInt32(32), 0xFFFFFFFFu);
    // 53 bits were sent as 7 bytes: three bits of padding are left, not four.
    EXPECT_EQ(received->RemainingBits(), 3);
    ExpectOverrun([&] { received->ReadUInt32(4); });
  }
}

TEST(NetStreamBounds, LengthFieldsLargerThanWhatIsLeftAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::function<void(NetStream&)> read;
  };
  const std::vector<Case> cases = {
      // Length 10, three bytes follow.
      {"array", {10, 1, 2, 3}, [](NetStream& s) { s.ReadArray(8); }},
      // Length 200 reads as -56 through the signed field.
      {"negative array", {200, 1, 2, 3}, [](NetStream& s) { s.ReadArray(8); }},
      {"array2", {4, 1, 2, 3}, [](NetStream& s) { s.ReadArray2(8); }},
      // A 2 GB string announced in a 7-byte datagram.
      {"string", {0x7F, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}, [](NetStream& s) { s.ReadString(); }},
      {"fixed", {1, 2, 3}, [](NetStream& s) { s.ReadFixedArray(4); }},
      // Sub-stream of 3 bytes (1 + 0011) with 19 bits after the header.
      {"short sub-stream", {0b10011000, 0, 0}, [](NetStream& s) { s.ReadStream(false); }},
      // Sub-stream of 16 bytes announced (01 + 14 bits), two bytes follow.
      {"long sub-stream", {0b01000000, 0b00010000, 0, 0}, [](NetStream& s) { s.ReadStream(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreamPtr s = Over(c.bytes);
    ExpectOverrun([&] { c.read(*s); });
  }
}

TEST(NetStreamBounds, ReadsAfterSeekingPastTheBufferAreRefused) {
  StreamPtr s = Fresh();
  s->Seek(8 * 5000);
  ExpectOverrun([&] { s->ReadByte(); });
  // Nothing was written there: the used bytes go out as zeros, not as the buffer's old contents.
  EXPECT_EQ(s->ToArray(), std::vector<uint8_t>(5000, 0));
  // Writing there grows the buffer instead.
  s->Write(uint8_t{7});
  s->Seek(8 * 5000);
  EXPECT_EQ(s->ReadByte(), 7);
}

}  // namespace
}  // namespace Multiplayer
