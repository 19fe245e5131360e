// The frame writer must leave a stream exactly as writing the same fields to the stream directly
// would: the same bits, cursor and data end, from any cursor, in any kind of buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "multiplayer/NetStream.h"
#include "multiplayer/NetStreamWriter.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::BitsOf;
using TestUtil::Fresh;
using TestUtil::StreamPtr;

enum class Kind { Bool, Unsigned, Signed, Wide, High };
struct Field {
  Kind kind;
  uint64_t value;
  int bits;
};

/// The field through the stream's or the writer's own method of that kind.
template <typename Out>
void WriteTo(Out& s, const Field& f) {
  switch (f.kind) {
    case Kind::Bool: s.Write(f.value != 0); break;
    case Kind::Unsigned: s.Write(static_cast<uint32_t>(f.value), static_cast<uint16_t>(f.bits)); break;
    case Kind::Signed: s.Write(static_cast<int32_t>(f.value), static_cast<uint16_t>(f.bits)); break;
    case Kind::Wide: s.WriteWide(f.value, f.bits); break;
    case Kind::High:
      // The stream has no top-aligned write; its equivalent is the wide write of the top bits.
      if constexpr (std::is_same_v<Out, NetStream>) s.WriteWide(f.bits > 0 && f.bits <= 64 ? f.value >> (64 - f.bits) : 0, f.bits);
      else s.WriteHigh(f.value, f.bits);
      break;
  }
}

/// Every width the writer takes, with values that have bits set above the field (which must
/// not reach the wire), in an order that moves the cursor through every bit of a byte.
const std::vector<Field>& MixedFields() {
  static const std::vector<Field> fields = {
      {Kind::Bool, 1, 1},
      {Kind::Unsigned, 0xFFFFFFFFu, 3},
      {Kind::Signed, static_cast<uint32_t>(-5), 7},
      {Kind::Wide, 0x0123456789ABCDEFull, 56},
      {Kind::Unsigned, 0xA5A5A5A5u, 32},
      {Kind::Bool, 0, 1},
      {Kind::Wide, 0xFFFFFFFFFFFFFFFFull, 57},  // wider than the register path takes
      {Kind::Unsigned, 0x12345u, 0},
      {Kind::High, 0xB000000000000000ull, 4},
      {Kind::Signed, static_cast<uint32_t>(-1), 32},
      {Kind::Wide, 0x2AAAAAAAAAAAAull, 50},
      {Kind::High, 0xFEDCBA9876543000ull, 52},
      {Kind::Wide, 0x7Full, 5},
      {Kind::Unsigned, 0x3FFu, 10},
  };
  return fields;
}

/// A fresh stream with `lead` bits already written, so the cursor starts inside a byte.
StreamPtr AfterLead(int lead) {
  StreamPtr s = Fresh();
  s->Write(0x5Au, static_cast<uint16_t>(lead));
  return s;
}

TEST(NetStreamWriter, FieldsLandAsTheStreamWritesThem) {
  for (int lead = 0; lead < 8; ++lead) {
    SCOPED_TRACE(lead);
    StreamPtr direct = AfterLead(lead), framed = AfterLead(lead);
    {
      NetStreamWriter w(*framed);
      for (const Field& f : MixedFields()) {
        WriteTo(*direct, f);
        WriteTo(w, f);
        ASSERT_EQ(w.Position(), direct->Position());
      }
    }
    EXPECT_EQ(framed->Position(), direct->Position());
    EXPECT_EQ(framed->LengthBits(), direct->LengthBits());
    EXPECT_EQ(Bits(*framed), Bits(*direct));
    EXPECT_EQ(framed->ToArray(), direct->ToArray());
  }
}

TEST(NetStreamWriter, GrowsTheBufferLikeTheStream) {
  // Far more than the 1200 bytes of the first tier, in fields that end anywhere in a byte.
  StreamPtr direct = Fresh(), framed = Fresh();
  {
    NetStreamWriter w(*framed);
    for (int i = 0; i < 3000; ++i) {
      const Field f{Kind::Wide, 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1), 1 + i % 56};
      WriteTo(*direct, f);
      WriteTo(w, f);
    }
  }
  EXPECT_GT(framed->UseBuffedSize(), NetStream::CalculateSizeForTier(0));
  EXPECT_EQ(framed->GetOriginalBuffer()->size(), direct->GetOriginalBuffer()->size());
  EXPECT_EQ(framed->Position(), direct->Position());
  EXPECT_EQ(framed->ToArray(), direct->ToArray());
}

TEST(NetStreamWriter, FillsAPoolBufferToItsLastBitWithoutGrowing) {
  // The last windows of the buffer cannot be stored whole; the fields that land there go
  // through the stream. The address sanitizer sees the exact allocation of the pool buffer.
  const int size = NetStream::CalculateSizeForTier(0);
  for (int last : {1, 7, 8, 9, 31, 56}) {
    SCOPED_TRACE(last);
    StreamPtr direct = Fresh(), framed = Fresh();
    std::vector<Field> fields;
    int bits = 8 * size - last;
    for (int i = 0; bits > 0; ++i) {
      const int n = std::min(bits, 13 + i % 40);
      fields.push_back({Kind::Wide, 0xC3A5F00F0FF05A3Cull + static_cast<uint64_t>(i), n});
      bits -= n;
    }
    fields.push_back({Kind::Wide, 0x5555555555555555ull, last});
    {
      NetStreamWriter w(*framed);
      for (const Field& f : fields) {
        WriteTo(*direct, f);
        WriteTo(w, f);
      }
    }
    ASSERT_EQ(framed->Position(), 8 * size);
    EXPECT_EQ(framed->GetOriginalBuffer()->size(), static_cast<size_t>(size));
    EXPECT_EQ(framed->ToArray(), direct->ToArray());
  }
}

TEST(NetStreamWriter, BuffersItDoesNotOwnAloneKeepTheirOtherBits) {
  // Writing over existing data, into a wrapped buffer and into a view of another stream: the
  // bits after each field stay as they were, exactly as when the stream writes them.
  struct Case {
    const char* name;
    int seekTo;  // cursor before writing, in bits from the stream's start
  };
  auto overData = [](int seekTo) {
    StreamPtr s = Fresh();
    for (int i = 0; i < 6; ++i) s->WriteWide(0x1FFFFFFFFFFFFFFull, 57);
    s->Seek(seekTo);
    return s;
  };
  auto wrapped = [](int seekTo) {
    StreamPtr s = TestUtil::Over(std::vector<uint8_t>(40, 0xFF));
    s->Seek(seekTo);
    return s;
  };
  for (const Case& c : {Case{"over data", 0}, Case{"over data", 13}, Case{"wrapped", 0}, Case{"wrapped", 5}}) {
    SCOPED_TRACE(testing::Message() << c.name << " from " << c.seekTo);
    const bool over = std::string(c.name) == "over data";
    StreamPtr direct = over ? overData(c.seekTo) : wrapped(c.seekTo);
    StreamPtr framed = over ? overData(c.seekTo) : wrapped(c.seekTo);
    {
      NetStreamWriter w(*framed);
      for (const Field& f : {Field{Kind::Wide, 0, 40}, Field{Kind::Unsigned, 0, 9}, Field{Kind::High, 0, 56}}) {
        WriteTo(*direct, f);
        WriteTo(w, f);
      }
    }
    EXPECT_EQ(framed->Position(), direct->Position());
    EXPECT_EQ(framed->LengthBits(), direct->LengthBits());
    // The stream's data, not the whole buffer: past the data a pooled buffer holds whatever
    // its last user left there, which differs from buffer to buffer.
    const int all = direct->LengthBits();
    EXPECT_EQ(BitsOf(*framed, 0, all), BitsOf(*direct, 0, all));
    EXPECT_EQ(BitsOf(*framed, c.seekTo + 105, 10), "1111111111");
  }

  // A view starting inside a byte of its master, written past its own data.
  StreamPtr master = Fresh(), twin = Fresh();
  for (NetStream* m : {master.get(), twin.get()}) {
    for (int i = 0; i < 4; ++i) m->WriteWide(0x1FFFFFFFFFFFFFFull, 57);
  }
  StreamPtr directView(NetStream::AllocStream(master.get(), 11));
  StreamPtr framedView(NetStream::AllocStream(twin.get(), 11));
  {
    NetStreamWriter w(*framedView);
    for (const Field& f : {Field{Kind::Wide, 0x2A, 7}, Field{Kind::Wide, 0, 50}}) {
      WriteTo(*directView, f);
      WriteTo(w, f);
    }
  }
  EXPECT_EQ(Bits(*framedView), Bits(*directView));
  EXPECT_EQ(Bits(*twin), Bits(*master));

  // A sub-stream's view appended to past its own end: its master's bits after the field stay.
  auto container = []() {
    StreamPtr inner = Fresh(), outer = Fresh();
    for (int i = 0; i < 20; ++i) inner->Write(static_cast<uint8_t>(i));
    outer->WriteStream(inner.get());
    outer->WriteWide(0x1FFFFFFFFFFFFFFull, 57);
    outer->WriteWide(0x1FFFFFFFFFFFFFFull, 57);
    outer->Seek(0);
    return outer;
  };
  StreamPtr directOuter = container(), framedOuter = container();
  StreamPtr directSub(directOuter->ReadStream(false)), framedSub(framedOuter->ReadStream(false));
  directSub->Seek(directSub->LengthBits());
  framedSub->Seek(framedSub->LengthBits());
  directSub->WriteWide(0x5, 3);
  {
    NetStreamWriter w(*framedSub);
    w.WriteWide(0x5, 3);
  }
  const int all = directOuter->LengthBits();
  EXPECT_EQ(BitsOf(*framedOuter, 0, all), BitsOf(*directOuter, 0, all));
}

TEST(NetStreamWriter, StreamWritesBetweenItsFieldsLandInOrder) {
  // A frame whose components write partly through the writer and partly to the stream it hands
  // back, from every cursor in a byte and on past the first buffer.
  for (int lead = 0; lead < 8; ++lead) {
    SCOPED_TRACE(lead);
    StreamPtr direct = AfterLead(lead), framed = AfterLead(lead);
    {
      NetStreamWriter w(*framed);
      for (int i = 0; i < 400; ++i) {
        const Field viaWriter{Kind::Wide, 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1), 1 + i % 56};
        const Field viaStream = i % 3 ? Field{Kind::Unsigned, 0xDEADBEEFu + static_cast<uint64_t>(i), 1 + i % 32}
                                      : Field{Kind::Bool, static_cast<uint64_t>(i & 1), 1};
        WriteTo(*direct, viaWriter);
        WriteTo(w, viaWriter);
        WriteTo(*direct, viaStream);
        NetStream& handed = w.Stream();
        ASSERT_EQ(&handed, framed.get());
        ASSERT_EQ(handed.Position(), direct->Position() - viaStream.bits);
        WriteTo(handed, viaStream);
        ASSERT_EQ(w.Position(), direct->Position());
      }
    }
    EXPECT_GT(framed->UseBuffedSize(), NetStream::CalculateSizeForTier(0));
    EXPECT_EQ(framed->Position(), direct->Position());
    EXPECT_EQ(framed->LengthBits(), direct->LengthBits());
    EXPECT_EQ(framed->ToArray(), direct->ToArray());
  }
}

/// `bits` (0..64) of a pattern from the top of a value, the rest zero: a field for WriteHigh.
uint64_t TopBits(uint64_t pattern, int bits) { return bits <= 0 ? 0 : bits >= 64 ? pattern : pattern & ~(~0ull >> bits); }

TEST(NetStreamWriter, APairLandsAsItsTwoFieldsOneAfterTheOther) {
  // Pairs that fit one window, pairs of 57..63 bits (two windows), pairs that take the wide
  // window up to its widest, pairs with an empty field, and a field too wide for the register
  // path; from every bit of a byte, and past the end of the first buffer.
  struct Widths {
    int n0, n1;
  };
  const std::vector<Widths> widths = {{54, 29}, {1, 1},   {20, 36}, {56, 1},  {30, 30}, {6, 51},   {8, 56}, {56, 8},
                                      {56, 56}, {10, 55}, {0, 40},  {40, 0},  {0, 0},   {57, 20},    {20, 57}, {1, 56}};
  for (int lead = 0; lead < 8; ++lead) {
    SCOPED_TRACE(lead);
    StreamPtr direct = AfterLead(lead), framed = AfterLead(lead);
    {
      NetStreamWriter w(*framed);
      for (int round = 0; round < 60; ++round) {
        for (const Widths& p : widths) {
          const uint64_t first = TopBits(0xD3A5C96E1B2F4807ull * static_cast<uint64_t>(round + 1), p.n0);
          const uint64_t second = TopBits(0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(p.n0) << 40), p.n1);
          WriteTo(*direct, Field{Kind::High, first, p.n0});
          WriteTo(*direct, Field{Kind::High, second, p.n1});
          w.WriteHighPair(first, p.n0, second, p.n1);
          ASSERT_EQ(w.Position(), direct->Position()) << p.n0 << " + " << p.n1;
        }
      }
    }
    EXPECT_GT(framed->UseBuffedSize(), NetStream::CalculateSizeForTier(0));
    EXPECT_EQ(framed->Position(), direct->Position());
    EXPECT_EQ(framed->LengthBits(), direct->LengthBits());
    EXPECT_EQ(framed->ToArray(), direct->ToArray());
  }
}

TEST(NetStreamWriter, PairsFillAPoolBufferToItsLastBitWithoutGrowing) {
  // The wide window needs sixteen bytes: the pairs near the end go as two fields, and the last
  // ones through the stream.
  const int size = NetStream::CalculateSizeForTier(0);
  for (int last : {0, 1, 9, 40, 100, 112}) {
    SCOPED_TRACE(last);
    StreamPtr direct = Fresh(), framed = Fresh();
    {
      NetStreamWriter w(*framed);
      int bits = 8 * size - last;
      for (uint64_t i = 1; bits > 0; ++i) {
        const int n0 = std::min(bits, 54), n1 = std::min(bits - n0, 29);
        const uint64_t first = TopBits(0xF0E1D2C3B4A59687ull * i, n0), second = TopBits(0x0123456789ABCDEFull * i, n1);
        WriteTo(*direct, Field{Kind::High, first, n0});
        WriteTo(*direct, Field{Kind::High, second, n1});
        w.WriteHighPair(first, n0, second, n1);
        bits -= n0 + n1;
      }
      const uint64_t tail = TopBits(0xAAAAAAAAAAAAAAAAull, std::min(last, 56));
      WriteTo(*direct, Field{Kind::High, tail, std::min(last, 56)});
      w.WriteHighPair(tail, std::min(last, 56), TopBits(~0ull, last - std::min(last, 56)), last - std::min(last, 56));
      WriteTo(*direct, Field{Kind::High, TopBits(~0ull, last - std::min(last, 56)), last - std::min(last, 56)});
    }
    ASSERT_EQ(framed->Position(), 8 * size);
    EXPECT_EQ(framed->GetOriginalBuffer()->size(), static_cast<size_t>(size));
    EXPECT_EQ(framed->ToArray(), direct->ToArray());
  }
}

TEST(NetStreamWriter, PairsWrittenTogetherLandAsPairsWrittenOneByOne) {
  // Eight pairs in one call, with the cursor at every distance from the end of the first buffer
  // around the one from which they no longer all fit the wide window there (the widest pairs
  // from the last bit of a byte move the cursor 14 bytes each): the same bits and the same
  // buffer as the pairs one by one; widths that do not take the wide window too.
  struct Widths {
    int n0, n1;
  };
  const int size = NetStream::CalculateSizeForTier(0);
  for (const Widths& p : {Widths{56, 56}, Widths{54, 29}, Widths{20, 36}, Widths{57, 20}}) {
    for (int lead : {0, 7}) {
      for (int room = 100; room <= 130; ++room) {
        SCOPED_TRACE(testing::Message() << p.n0 << " + " << p.n1 << ", " << room << " bytes left, " << lead << " bits into a byte");
        StreamPtr direct = Fresh(), framed = Fresh();
        for (NetStream* s : {direct.get(), framed.get()}) {
          for (int bits = 8 * (size - room) + lead; bits > 0; bits -= 50) s->WriteWide(0x2D4B3A1F5E6C7ull, std::min(bits, 50));
        }
        uint64_t first[8], second[8];
        for (uint64_t i = 0; i < 8; ++i) {
          first[i] = TopBits(0xC6A4A7935BD1E995ull * (i + 1), p.n0);
          second[i] = TopBits(0x9E3779B97F4A7C15ull ^ (i << 50), p.n1);
          WriteTo(*direct, Field{Kind::High, first[i], p.n0});
          WriteTo(*direct, Field{Kind::High, second[i], p.n1});
        }
        {
          NetStreamWriter w(*framed);
          w.WriteHighPairs(first, p.n0, second, p.n1, 8);
        }
        EXPECT_EQ(framed->Position(), direct->Position());
        EXPECT_EQ(framed->GetOriginalBuffer()->size(), direct->GetOriginalBuffer()->size());
        EXPECT_EQ(framed->ToArray(), direct->ToArray());
      }
    }
  }
}

TEST(NetStreamWriter, FinishHandsTheCursorBack) {
  StreamPtr s = Fresh();
  NetStreamWriter w(*s);
  w.WriteWide(0x3, 2);
  w.Write(0x1FFu, 9);
  EXPECT_EQ(w.Position(), 11);
  w.Finish();
  EXPECT_EQ(s->Position(), 11);
  EXPECT_EQ(s->LengthBits(), 11);
  // After Finish the writer writes through the stream, whose cursor moves at once.
  w.Write(true);
  EXPECT_EQ(s->Position(), 12);
  s->Write(0u, 4);
  w.Finish();
  EXPECT_EQ(s->Position(), 16);
  EXPECT_EQ(Bits(*s), "1111111111110000");
}

TEST(NetStreamWriter, RefusesWidthsTheStreamRefuses) {
  struct Case {
    Kind kind;
    int bits;
  };
  for (const Case& c : {Case{Kind::Unsigned, 33}, Case{Kind::Signed, 40}, Case{Kind::Wide, 58}, Case{Kind::Wide, -1},
                        Case{Kind::High, 58}, Case{Kind::High, 64}}) {
    SCOPED_TRACE(c.bits);
    StreamPtr s = Fresh();
    {
      NetStreamWriter w(*s);
      w.WriteWide(0x15, 5);
      EXPECT_THROW(WriteTo(w, Field{c.kind, 1, c.bits}), std::logic_error);
      // Nothing of the refused field was written; the writer goes on after it.
      w.WriteWide(0x2, 2);
    }
    EXPECT_EQ(Bits(*s), "1010110");
    EXPECT_EQ(s->LengthBits(), 7);
  }
}

}  // namespace
}  // namespace Multiplayer
