// Bit-exact vectors of every NetStream encoding, and their readers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "multiplayer/NetStream.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::StreamPtr;

TEST(NetStreamBits, MostSignificantBitFirst) {
  StreamPtr s = Fresh();
  s->Write(3u, 2);
  s->Write(5u, 3);
  EXPECT_EQ(Bits(*s), "11101");
  EXPECT_EQ((*s->GetOriginalBuffer())[0] >> 3, 0b11101);
  EXPECT_EQ(s->Position(), 5);
  EXPECT_EQ(s->UseBuffedSize(), 1);
  s->Seek(0);
  EXPECT_EQ(s->ReadUInt32(2), 3u);
  EXPECT_EQ(s->ReadUInt32(3), 5u);
}

TEST(NetStreamBits, ValuesSpanBytesAndKeepLaterBits) {
  StreamPtr s = Fresh();
  s->Write(1u, 3);
  s->Write(0xDEADBEEFu, 32);
  s->Write(0x1FFu, 9);
  EXPECT_EQ(s->Position(), 44);
  EXPECT_EQ(Bits(*s), "001" "11011110101011011011111011101111" "111111111");
  // Overwriting a field in the middle leaves the bits after it alone.
  s->Seek(3);
  s->Write(0u, 4);
  s->Seek(0);
  EXPECT_EQ(s->ReadUInt32(3), 1u);
  EXPECT_EQ(s->ReadUInt32(32), 0x0EADBEEFu);
  EXPECT_EQ(s->ReadUInt32(9), 0x1FFu);
}

struct EncodingCase {
  const char* name;
  std::function<void(NetStream&)> write;
  std::string bits;
  std::function<void(NetStream&)> read;  // asserts what comes back
};

// Each case: the exact bits written to a fresh stream, then the reader consumes exactly them.
void RunCases(const std::vector<EncodingCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreamPtr s = Fresh();
    s->Write(true);  // a leading bit, so nothing below depends on starting at a byte boundary
    c.write(*s);
    EXPECT_EQ(TestUtil::BitsOf(*s, 1, s->Position() - 1), c.bits);
    int written = s->Position();
    s->Seek(1);
    c.read(*s);
    EXPECT_EQ(s->Position(), written) << "bits consumed differ from bits written";
  }
}

TEST(NetStreamBits, PlainValues) {
  RunCases({
      {"bool true", [](NetStream& s) { s.Write(true); }, "1", [](NetStream& s) { EXPECT_TRUE(s.ReadBool()); }},
      {"bool false", [](NetStream& s) { s.Write(false); }, "0", [](NetStream& s) { EXPECT_FALSE(s.ReadBool()); }},
      {"zero bits", [](NetStream& s) { s.Write(7u, 0); }, "", [](NetStream& s) { EXPECT_EQ(s.ReadUInt32(0), 0u); }},
      {"byte", [](NetStream& s) { s.Write(uint8_t{0xA5}); }, "10100101",
       [](NetStream& s) { EXPECT_EQ(s.ReadByte(), 0xA5); }},
      {"signed -1 in 3", [](NetStream& s) { s.Write(-1, 3); }, "111",
       [](NetStream& s) { EXPECT_EQ(s.ReadInt32(3), -1); }},
      {"signed -4 in 3", [](NetStream& s) { s.Write(-4, 3); }, "100",
       [](NetStream& s) { EXPECT_EQ(s.ReadInt32(3), -4); }},
      {"signed 3 in 3", [](NetStream& s) { s.Write(3, 3); }, "011", [](NetStream& s) { EXPECT_EQ(s.ReadInt32(3), 3); }},
      {"signed 32", [](NetStream& s) { s.Write(INT32_MIN, 32); }, "1" + std::string(31, '0'),
       [](NetStream& s) { EXPECT_EQ(s.ReadInt32(32), INT32_MIN); }},
      {"message id", [](NetStream& s) { s.WriteMsgId(NetMsgId::Container); }, "1100",
       [](NetStream& s) { EXPECT_EQ(s.ReadMsgId(), NetMsgId::Container); }},
  });
}

// Two- and three-tier integers at both ends of every tier.
TEST(NetStreamBits, TieredIntegersAtTheirBoundaries) {
  auto s2 = [](int v, const char* bits) {
    return EncodingCase{bits, [v](NetStream& s) { s.Write(v, 3, 8); }, bits,
                        [v](NetStream& s) { EXPECT_EQ(s.ReadInt32(3, 8), v); }};
  };
  auto s3 = [](int v, std::string bits) {
    return EncodingCase{"signed three-tier", [v](NetStream& s) { s.Write(v, 5, 9, 22); }, bits,
                        [v](NetStream& s) { EXPECT_EQ(s.ReadInt32(5, 9, 22), v); }};
  };
  auto u2 = [](uint32_t v, std::string bits) {
    return EncodingCase{"unsigned two-tier", [v](NetStream& s) { s.Write(v, 4, 14); }, bits,
                        [v](NetStream& s) { EXPECT_EQ(s.ReadUInt32(4, 14), v); }};
  };
  auto u3 = [](uint32_t v, std::string bits) {
    return EncodingCase{"unsigned three-tier", [v](NetStream& s) { s.Write(v, 4, 14, 22); }, bits,
                        [v](NetStream& s) { EXPECT_EQ(s.ReadUInt32(4, 14, 22), v); }};
  };
  RunCases({
      s2(-4, "1100"),
      s2(3, "1011"),
      s2(-5, "011111011"),
      s2(4, "000000100"),
      s3(-16, "110000"),
      s3(15, "101111"),
      s3(-17, "01" "111101111"),
      s3(16, "01" "000010000"),
      s3(-256, "01" "100000000"),
      s3(255, "01" "011111111"),
      s3(-257, "00" "1111111111111011111111"),
      s3(256, "00" "0000000000000100000000"),
      u2(15, "11111"),
      u2(16, "0" "00000000010000"),
      u3(0, "10000"),
      u3(15, "11111"),
      u3(16, "01" "00000000010000"),
      u3(16383, "01" "11111111111111"),
      u3(16384, "00" "0000000100000000000000"),
      u3(4194303, "00" "1111111111111111111111"),
  });
}

TEST(NetStreamBits, NetIds) {
  auto id = [](uint32_t v, std::string bits) {
    return EncodingCase{"net id", [v](NetStream& s) { s.WriteNetId(v); }, bits,
                        [v](NetStream& s) { EXPECT_EQ(s.ReadNetId(), v); }};
  };
  RunCases({
      id(0, "00000"),
      id(30, "11110"),
      id(31, "11111" "0000000000"),
      id(287, "11111" "0100000000"),
      id(1054, "11111" "1111111111"),
  });
  EXPECT_EQ(NetStream::PredictNetIdSize(30), 5);
  EXPECT_EQ(NetStream::PredictNetIdSize(31), 15);
  StreamPtr s = Fresh();
  EXPECT_THROW(s->WriteNetId(1055), std::logic_error);
  EXPECT_EQ(s->Position(), 0);
}

TEST(NetStreamBits, FrameIdsRelativeToTheStreamFrame) {
  auto frame = [](int32_t v, int32_t base, std::string bits, int32_t expect) {
    return EncodingCase{"frame id", [=](NetStream& s) { s.WriteFrameId(v, base); }, bits,
                        [=](NetStream& s) { EXPECT_EQ(s.ReadFrameId(base), expect); }};
  };
  RunCases({
      frame(0, 500, "1", 0),
      frame(100, 100, "0" "1" "00000", 100),
      frame(97, 100, "0" "1" "11101", 97),
      frame(120, 100, "0" "01" "000010100", 120),
      frame(1100, 100, "0" "00" "0000000000001111101000", 1100),
      // Frame ids are 22-bit: across the wrap the difference goes in the large tier and the
      // reader's sum wraps back into range.
      frame(5, 4194300, "0" "00" "0000000000000000001001", 5),
      frame(4194300, 5, "0" "00" "1111111111111111110111", 4194300),
  });
}

TEST(NetStreamBits, ByteArraysWithEightAndThirtyTwoBitLengths) {
  const std::vector<uint8_t> five = {1, 2, 3, 4, 0xFF};
  const std::string fiveBits = "00000001" "00000010" "00000011" "00000100" "11111111";
  RunCases({
      // Pad after the leading bit (7 zeros), the length, then the bytes.
      {"array 8", [&](NetStream& s) { s.WriteArray(five, 8); }, "0000000" "00000101" + fiveBits,
       [&](NetStream& s) { EXPECT_EQ(s.ReadArray(8), five); }},
      {"array 32", [&](NetStream& s) { s.WriteArray(five, 32); },
       "0000000" "00000000000000000000000000000101" + fiveBits,
       [&](NetStream& s) { EXPECT_EQ(s.ReadArray(32), five); }},
      // The length at the cursor, then the pad.
      {"array2 8", [&](NetStream& s) { s.WriteArray2(five, 8); }, "00000101" "0000000" + fiveBits,
       [&](NetStream& s) { EXPECT_EQ(s.ReadArray2(8), five); }},
      {"fixed", [&](NetStream& s) { s.WriteFixedArray(five, 2, 3); }, "0000000" "00000100" "11111111",
       [](NetStream& s) { EXPECT_EQ(s.ReadFixedArray(2), (std::vector<uint8_t>{4, 0xFF})); }},
      {"empty array", [](NetStream& s) { s.WriteArray({}, 8); }, "0000000" "00000000",
       [](NetStream& s) { EXPECT_TRUE(s.ReadArray(8).empty()); }},
      {"string", [](NetStream& s) { s.Write("h\xC3\xA9"); },
       "0000000" "00000000000000000000000000000011" "01101000" "11000011" "10101001",
       [](NetStream& s) { EXPECT_EQ(s.ReadString(), "h\xC3\xA9"); }},
  });
}

TEST(NetStreamBits, ArrayLengthMustFitTheSignedLengthField) {
  StreamPtr s = Fresh();
  std::vector<uint8_t> ok(127, 7), tooLong(128, 7);
  s->WriteArray(ok, 8);
  EXPECT_THROW(s->WriteArray(tooLong, 8), std::logic_error);
  EXPECT_THROW(s->WriteArray2(tooLong, 8), std::logic_error);
  EXPECT_THROW(s->WriteArray(ok, 12), std::logic_error);
  EXPECT_THROW(s->WriteFixedArray(ok, 10, 120), std::logic_error);
  s->Seek(0);
  EXPECT_EQ(s->ReadArray(8), ok);
}

std::vector<uint8_t> Pattern(int n) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 37 + 11);
  return v;
}

StreamPtr StreamOf(const std::vector<uint8_t>& bytes) {
  StreamPtr s = Fresh();
  for (uint8_t b : bytes) s->Write(b);
  return s;
}

TEST(NetStreamSubStream, EmptyOrMissingIsFiveBits) {
  StreamPtr outer = Fresh();
  StreamPtr empty = Fresh();
  outer->WriteStream(nullptr);
  outer->WriteStream(empty.get());
  EXPECT_EQ(Bits(*outer), "10000" "10000");
  outer->Seek(0);
  EXPECT_EQ(outer->ReadStream(false), nullptr);
  EXPECT_EQ(outer->ReadStream(true), nullptr);
  EXPECT_EQ(outer->Position(), 2 * NetStream::SubStream_WorstCaseZeroLen);
}

TEST(NetStreamSubStream, BelowSixteenBytesIsNotAligned) {
  std::vector<uint8_t> payload = Pattern(15);
  StreamPtr inner = StreamOf(payload);
  StreamPtr outer = Fresh();
  outer->Write(true);
  outer->WriteStream(inner.get());
  EXPECT_EQ(outer->Position(), 1 + 5 + 120);
  EXPECT_EQ(TestUtil::BitsOf(*outer, 1, 5), "11111");
  EXPECT_EQ(TestUtil::BitsOf(*outer, 6, 8), "00001011");  // first payload byte right after the header
  outer->Write(0x2Au, 6);

  for (bool independent : {false, true}) {
    SCOPED_TRACE(independent);
    outer->Seek(1);
    StreamPtr read(outer->ReadStream(independent));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(outer->Position(), 126);
    EXPECT_EQ(read->Position(), 0);
    EXPECT_EQ(read->LengthBits(), 120);
    EXPECT_EQ(read->ReadFixedArray(15), payload);
    EXPECT_EQ(outer->ReadUInt32(6), 0x2Au);
  }
}

TEST(NetStreamSubStream, SixteenBytesAndMoreAreAligned) {
  for (int size : {16, 300, 16383, 16384}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> payload = Pattern(size);
    StreamPtr inner = StreamOf(payload);
    StreamPtr outer = Fresh();
    outer->Write(true);
    outer->WriteStream(inner.get());
    int header = size >= 16384 ? 24 : 16;
    int payloadStart = (1 + header + 7) / 8 * 8;
    EXPECT_EQ(outer->Position(), payloadStart + 8 * size);
    EXPECT_EQ(static_cast<int>(NetStream::PredictStreamAdvance(size, 1)), outer->Position());
    EXPECT_EQ(TestUtil::BitsOf(*outer, 1, 2), size >= 16384 ? "00" : "01");
    EXPECT_EQ((*outer->GetOriginalBuffer())[payloadStart / 8], payload[0]);

    for (bool independent : {false, true}) {
      outer->Seek(1);
      StreamPtr read(outer->ReadStream(independent));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(outer->Position(), payloadStart + 8 * size);
      EXPECT_EQ(read->LengthBits(), 8 * size);
      EXPECT_EQ(read->ReadFixedArray(size), payload);
    }
  }
}

TEST(NetStreamSubStream, NestedViewsReadTheirOwnPart) {
  StreamPtr innermost = StreamOf({9, 8, 7});
  StreamPtr middle = Fresh();
  middle->Write(5u, 3);
  middle->WriteStream(innermost.get());
  middle->Write(true);
  StreamPtr outer = Fresh();
  outer->Write(2u, 2);
  outer->WriteStream(middle.get());
  outer->Seek(0);
  EXPECT_EQ(outer->ReadUInt32(2), 2u);
  StreamPtr m(outer->ReadStream(false));
  EXPECT_EQ(m->ReadUInt32(3), 5u);
  StreamPtr i(m->ReadStream(false));
  EXPECT_EQ(i->ReadFixedArray(3), (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_TRUE(m->ReadBool());
  // The middle stream was 3 + 5 + 24 + 1 bits, sent as 5 whole bytes.
  EXPECT_EQ(m->LengthBits(), 40);
}

TEST(NetStreamSubStream, PaddingInsideAnUnalignedViewFollowsItsWriter) {
  // The inner writer pads relative to its own start; the view of it begins at bit 3 of the
  // container, and must pad the same way to find the array.
  StreamPtr inner = Fresh();
  inner->Write(true);
  inner->WriteArray(std::vector<uint8_t>{0x11, 0x22}, 8);
  inner->Write("ok");
  StreamPtr outer = Fresh();
  outer->Write(6u, 3);
  outer->WriteStream(inner.get());
  outer->Seek(3);
  StreamPtr view(outer->ReadStream(false));
  EXPECT_TRUE(view->ReadBool());
  EXPECT_EQ(view->ReadArray(8), (std::vector<uint8_t>{0x11, 0x22}));
  EXPECT_EQ(view->ReadString(), "ok");
  EXPECT_EQ(view->RemainingBits(), 0);
}

TEST(NetStreamSubStream, AViewWrittenAsSubStreamSendsItsOwnBytes) {
  StreamPtr outer = Fresh();
  outer->Write(1u, 2);  // the payload starts at bit 7, inside a byte
  outer->WriteStream(StreamOf({0xAB, 0xCD}).get());
  outer->Seek(0);
  outer->ReadUInt32(2);
  StreamPtr view(outer->ReadStream(false));
  view->Seek(16);
  StreamPtr copy = Fresh();
  copy->WriteStream(view.get());
  copy->Seek(0);
  StreamPtr back(copy->ReadStream(true));
  EXPECT_EQ(back->ReadFixedArray(2), (std::vector<uint8_t>{0xAB, 0xCD}));
  EXPECT_EQ(view->ToArray(), (std::vector<uint8_t>{0xAB, 0xCD}));
}

TEST(NetStreamSizes, PredictWriteLenMatchesTheThreeTierForm) {
  struct Case {
    uint32_t x;
    int bits;
  };
  for (Case c : {Case{0, 5}, Case{15, 5}, Case{16, 16}, Case{16383, 16}, Case{16384, 24}, Case{4194303, 24}}) {
    EXPECT_EQ(NetStream::PredictWriteLen(c.x, 4, 14, 22), c.bits) << c.x;
    StreamPtr s = Fresh();
    s->Write(c.x, 4, 14, 22);
    EXPECT_EQ(s->Position(), c.bits);
  }
}

TEST(NetStreamSizes, PredictStreamAdvanceMatchesWriting) {
  for (int size : {0, 1, 15, 16, 17, 1000, 16383, 16384}) {
    for (uint32_t start = 0; start < 8; ++start) {
      StreamPtr s = Fresh();
      s->Write(0u, static_cast<uint16_t>(start));
      StreamPtr inner = StreamOf(Pattern(size));
      s->WriteStream(inner.get());
      EXPECT_EQ(NetStream::PredictStreamAdvance(size, start), static_cast<uint32_t>(s->Position()))
          << "size " << size << " at bit " << start;
    }
  }
  EXPECT_EQ(NetStream::PredictStreamAdvance(0, 30), 35u);
  EXPECT_EQ(NetStream::PredictStreamAdvance(16, 30), 48u + 128u);
}

TEST(NetStreamDigest, GetCRCIsMd5OfTheUsedBytes) {
  struct Case {
    std::string text;
    const char* md5;
  };
  for (const Case& c : {Case{"", "D41D8CD98F00B204E9800998ECF8427E"}, Case{"abc", "900150983CD24FB0D6963F7D28E17F72"},
                        Case{"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                             "76658DE2AC7D406F93DFBE8BB6D9F549"},
                        Case{"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
                             "0",
                             "57EDF4A22BE3C955AC49DA2E2107B67A"}}) {
    StreamPtr s = StreamOf(std::vector<uint8_t>(c.text.begin(), c.text.end()));
    EXPECT_EQ(s->GetCRC(), c.md5) << c.text;
  }
}

TEST(NetStreamDigest, GetCRCClearsTheUnwrittenTail) {
  NetStream::DiscardPools();
  Fresh()->Write(0xFFu, 8);
  StreamPtr s = Fresh();  // the same buffer again, its first byte still 0xFF
  s->Write(5u, 3);        // 101, the five bits after it are stale ones
  StreamPtr expected = StreamOf({0xA0});
  EXPECT_EQ(s->GetCRC(), expected->GetCRC());
  EXPECT_EQ((*s->GetOriginalBuffer())[0], 0xA0);

  // Half-way through received data the bits after the cursor are data, not a tail.
  StreamPtr received = TestUtil::Over({0xFF, 0x0F});
  received->ReadUInt32(3);
  std::string crc = received->GetCRC();
  EXPECT_EQ(crc, StreamOf({0xFF})->GetCRC());
  received->Seek(0);
  EXPECT_EQ(received->ReadUInt32(16), 0xFF0Fu);
}

}  // namespace
}  // namespace Multiplayer
