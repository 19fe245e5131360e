// Encoders that pack several fields into one stream write, and quantise three components at
// once, must put exactly the bits on the wire that writing and quantising them one by one does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "multiplayer/NetFloat.h"
#include "engine/math/Random.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetStreamWriter.h"
#include "multiplayer/NetVector3.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Bits;
using TestUtil::Fresh;
using TestUtil::StreamPtr;

TEST(PackedFields, VectorsWriteAndReadTheirFieldsAsOneByOneWould) {
  // Widths packed into one step (3 x 19 = 57 bits at most) and one that is not; each written
  // after 0..7 bits so the cursor starts anywhere in a byte.
  for (uint16_t bits : {uint16_t{11}, uint16_t{18}, uint16_t{19}, uint16_t{20}}) {
    const int32_t top = (1 << (bits - 1)) - 1, bottom = -(1 << (bits - 1));
    const NetVector3 values[] = {{-1, 2, -3, bits}, {top, bottom, -1, bits}, {bottom, top, 0, bits}, {5, -6, top, bits}};
    for (const NetVector3& v : values) {
      for (int lead = 0; lead < 8; ++lead) {
        SCOPED_TRACE(testing::Message() << bits << " bits, lead " << lead << ": " << v.x << " " << v.y << " " << v.z);
        StreamPtr packed = Fresh(), single = Fresh();
        packed->Write(0x5Au, static_cast<uint16_t>(lead));
        single->Write(0x5Au, static_cast<uint16_t>(lead));
        v.Write(*packed);
        single->Write(v.x, bits);
        single->Write(v.y, bits);
        single->Write(v.z, bits);
        EXPECT_EQ(Bits(*packed), Bits(*single));
        packed->Seek(lead);
        NetVector3 back = NetVector3::Read(*packed, bits);
        EXPECT_EQ(back.x, v.x);
        EXPECT_EQ(back.y, v.y);
        EXPECT_EQ(back.z, v.z);
      }
    }
  }
}

TEST(PackedFields, RotationsWriteAndReadTheirFieldsAsOneByOneWould) {
  for (uint16_t bits : {uint16_t{9}, uint16_t{18}, uint16_t{19}}) {
    const int32_t top = (1 << (bits - 1)) - 1, bottom = -(1 << (bits - 1));
    const NetQuaternion values[] = {{3, -1, 2, -3, bits}, {0, top, bottom, -1, bits}, {2, bottom, top, 0, bits}};
    for (const NetQuaternion& q : values) {
      for (int lead = 0; lead < 8; ++lead) {
        SCOPED_TRACE(testing::Message() << bits << " bits, lead " << lead << ", selector " << int(q.sel));
        StreamPtr packed = Fresh(), single = Fresh();
        packed->Write(0x5Au, static_cast<uint16_t>(lead));
        single->Write(0x5Au, static_cast<uint16_t>(lead));
        q.Write(*packed);
        single->Write(static_cast<uint32_t>(q.sel), 2);
        single->Write(q.x, bits);
        single->Write(q.y, bits);
        single->Write(q.z, bits);
        EXPECT_EQ(Bits(*packed), Bits(*single));
        packed->Seek(lead);
        NetQuaternion back = NetQuaternion::Read(*packed, bits);
        EXPECT_EQ(back.sel, q.sel);
        EXPECT_EQ(back.x, q.x);
        EXPECT_EQ(back.y, q.y);
        EXPECT_EQ(back.z, q.z);
      }
    }
  }
}

TEST(PackedFields, ATruncatedPackedFieldIsAnOverrun) {
  StreamPtr s = Fresh();
  NetVector3(1, 2, 3, 18).Write(*s);
  auto data = s->ToArray();
  data.pop_back();
  StreamPtr cut = TestUtil::Over(data);
  EXPECT_THROW(NetVector3::Read(*cut, 18), NetStreamOverrun);
}

TEST(PackedFields, WideWritesFillABufferToItsLastBit) {
  // A buffer of exactly 16 bytes, written to its last bit by wide fields whose windows reach
  // the end from every cursor offset: the bits are the fields', and no window store may go past
  // the buffer (the address sanitizer sees the exact allocation).
  struct Case { int lead, a, b, c; };
  const Case cases[] = {{0, 57, 57, 14}, {3, 54, 54, 17}, {7, 57, 57, 7}, {5, 29, 57, 37}, {7, 57, 9, 55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lead << " " << c.a << " " << c.b << " " << c.c);
    StreamPtr s = TestUtil::Over(std::vector<uint8_t>(16, 0xFF));
    std::string expected;
    auto field = [&](uint64_t x, int n) {
      s->WriteWide(x, n);
      for (int i = n - 1; i >= 0; --i) expected += (x >> i) & 1 ? '1' : '0';
    };
    field(0x2A, c.lead);
    field(0x0123456789ABCDEFull, c.a);
    field(0x00FEDCBA98765432ull, c.b);
    field(0x5555555555555555ull, c.c);
    ASSERT_EQ(s->Position(), 128);
    EXPECT_EQ(Bits(*s), expected);
    EXPECT_EQ(s->GetOriginalBuffer()->size(), 16u);
  }
}

TEST(PackedFields, ThreeAtOnceQuantiseAsOneAtATime) {
  // Values whose quotient by the range differs from their product with the range's reciprocal:
  // the wire holds the quotient's steps.
  struct Case { float value, range; uint16_t bits; int32_t steps; };
  const Case cases[] = {
      {0x1.f3fffep-9f, 500.0f, 18, 0}, {0x1.f3fffep-8f, 500.0f, 18, 1},
      {0x1.6a09eep-9f, 0.707107f, 9, 1}, {0x1.6a09eep-8f, 0.707107f, 9, 2}, {0x1.0f8772p-7f, 0.707107f, 9, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NetFloat::Quantize(c.value, c.range, c.bits), c.steps) << c.value;
    NetFloat::Quantized3 q = NetFloat::Quantize3(c.value, -c.value, 0.0f, c.range, c.bits);
    EXPECT_EQ(q.x, c.steps) << c.value;
    EXPECT_EQ(q.y, -c.steps) << c.value;
    EXPECT_EQ(q.z, 0);
  }
  // The bounds of every width, and what is not a number.
  const float inf = std::numeric_limits<float>::infinity();
  for (int bits = 1; bits <= 32; ++bits) {
    SCOPED_TRACE(bits);
    const uint16_t b = static_cast<uint16_t>(bits);
    const int32_t top = static_cast<int32_t>((int64_t{1} << (bits - 1)) - 1);
    const int32_t bottom = static_cast<int32_t>(-(int64_t{1} << (bits - 1)));
    NetFloat::Quantized3 q = NetFloat::Quantize3(1e30f, -inf, std::nanf(""), 1.0f, b);
    EXPECT_EQ(q.x, top);
    EXPECT_EQ(q.y, bottom);
    EXPECT_EQ(q.z, 0);
    EXPECT_EQ(NetFloat::Quantize(1.0f, 1.0f, b), top);
    EXPECT_EQ(NetFloat::Quantize(-1.0f, 1.0f, b), bottom);
  }
}

/// The full state of `value` written by the encoder to a stream and through a frame writer, each
/// after `lead` bits, must be the bits of writing `fields` one by one after the same lead.
template <typename Encoder, typename T, typename Fields>
void ExpectFullStateIsItsFields(const Encoder& e, const T& value, Fields fields) {
  for (int lead = 0; lead < 8; ++lead) {
    SCOPED_TRACE(testing::Message() << "lead " << lead);
    StreamPtr expected = Fresh(), direct = Fresh(), framed = Fresh();
    for (NetStream* s : {expected.get(), direct.get(), framed.get()}) s->Write(0x5Au, static_cast<uint16_t>(lead));
    fields(*expected);
    e.CollectState(*direct, value);
    {
      NetStreamWriter w(*framed);
      e.CollectState(w, value);
      // A second state right after the first shows where the writer left its cursor.
      e.CollectState(w, value);
    }
    fields(*expected);
    e.CollectState(*direct, value);
    EXPECT_EQ(Bits(*direct), Bits(*expected));
    EXPECT_EQ(Bits(*framed), Bits(*expected));
  }
}

TEST(PackedFields, FullPositionsAreTheQuantisedComponentsOneByOne) {
  // Every width, packed or not, with values that clamp, are not numbers, change sign or sit on
  // a quantisation step.
  const float inf = std::numeric_limits<float>::infinity();
  const engine::Vector3 values[] = {{1.5f, -2.25f, 3.0f},        {499.99f, -500.0f, 1e30f}, {-inf, std::nanf(""), -0.0f},
                                    {0x1.f3fffep-8f, -7.0f, 0.0f}, {-123.456f, 0.001f, 250.0f}};
  for (int bits = 0; bits <= 32; ++bits) {
    for (const engine::Vector3& v : values) {
      SCOPED_TRACE(testing::Message() << bits << " bits: " << v.x << " " << v.y << " " << v.z);
      const NetVector3Encoder e(500.0f, static_cast<uint16_t>(bits), 4, 8);
      const NetVector3 q = NetVector3::Quantize(v, 500.0f, static_cast<uint16_t>(bits));
      ExpectFullStateIsItsFields(e, v, [&](NetStream& s) {
        s.Write(q.x, static_cast<uint16_t>(bits));
        s.Write(q.y, static_cast<uint16_t>(bits));
        s.Write(q.z, static_cast<uint16_t>(bits));
      });
    }
  }
}

TEST(PackedFields, FullRotationsAreTheSelectorAndComponentsOneByOne) {
  const float h = std::sqrt(0.5f);
  std::vector<engine::Quaternion> values = {{0.6f, 0, 0, -0.8f}, {h, h, 0, 0},        {0, 0, 0, -1},
                                            {-0.5f, 0.5f, -0.5f, 0.5f}, {0, -0.8f, 0.6f, 0}, {std::nanf(""), 0, 0, 1}};
  engine::Random rng(77);
  for (int i = 0; i < 8; ++i) values.push_back(rng.Rotation());
  for (int bits = 0; bits <= 32; ++bits) {
    for (const engine::Quaternion& r : values) {
      SCOPED_TRACE(testing::Message() << bits << " bits: " << r.x << " " << r.y << " " << r.z << " " << r.w);
      const NetQuaternionEncoder e(static_cast<uint16_t>(bits), 4, 6);
      const NetQuaternion q = NetQuaternion::Quantize(r, static_cast<uint16_t>(bits));
      ExpectFullStateIsItsFields(e, r, [&](NetStream& s) {
        s.Write(static_cast<uint32_t>(q.sel), 2);
        s.Write(q.x, static_cast<uint16_t>(bits));
        s.Write(q.y, static_cast<uint16_t>(bits));
        s.Write(q.z, static_cast<uint16_t>(bits));
      });
    }
  }
}

TEST(PackedFields, PackedQuantisingTakesOnlyWhatFitsOneWrite) {
  EXPECT_THROW(NetFloat::QuantizeHigh3(1, 2, 3, 10, 0), std::logic_error);
  EXPECT_THROW(NetFloat::QuantizeHigh3(1, 2, 3, 10, NetFloatDetail::kPackedFieldBits + 1), std::logic_error);
  // The fields from the top, the rest zero: -1, 1 and the lowest value of 4 bits over range 8.
  EXPECT_EQ(NetFloat::QuantizeHigh3(-1.0f, 1.0f, -9.0f, 8.0f, 4), 0xF18ull << 52);
}

}  // namespace
}  // namespace Multiplayer
