#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/Packet.h"
#include "engine/net/ProtocolToken.h"
#include "tests/engine/net/testpeer/TestTokens.h"

using namespace engine;

TEST(Packet, PrimitivesArePackedLeastSignificantBitFirst) {
  PacketWriter w;
  w.WriteBool(true);
  w.WriteByte(0xA5);
  w.WriteShort(-2);
  w.WriteString("hi");
  // bit 0: the bool; bits 1-8: 0xA5; bits 9-24: 0xFFFE; then a 16-bit count of 2 and "hi".
  std::vector<uint8_t> expected = {0x4B, 0xFD, 0xFF, 0x05, 0x00, 0xD0, 0xD2, 0x00};
  EXPECT_EQ(w.Bytes(), expected);
  EXPECT_EQ(w.BitCount(), 1u + 8 + 16 + 16 + 16);

  PacketReader r(w.Bytes());
  EXPECT_TRUE(r.ReadBool());
  EXPECT_EQ(r.ReadByte(), 0xA5);
  EXPECT_EQ(r.ReadShort(), -2);
  EXPECT_EQ(r.ReadString(), "hi");
  EXPECT_TRUE(r.AtEnd());
}

TEST(Packet, RoundTripsIntsAndEmptyStrings) {
  PacketWriter w;
  w.WriteInt(-123456789);
  w.WriteUInt(0xDEADBEEF);
  w.WriteString("");
  w.WriteBlob(std::vector<uint8_t>{1, 2, 3});
  PacketReader r(w.Bytes());
  EXPECT_EQ(r.ReadInt(), -123456789);
  EXPECT_EQ(r.ReadUInt(), 0xDEADBEEFu);
  EXPECT_EQ(r.ReadString(), "");
  EXPECT_EQ(r.ReadBlob(), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(Packet, HostileLengthsAndOverrunsThrowInsteadOfReading) {
  // A count of 60000 with three bytes behind it.
  std::vector<uint8_t> bytes = {0x60, 0xEA, 'a', 'b', 'c'};
  PacketReader r(bytes);
  EXPECT_THROW(r.ReadString(), PacketError);
  std::vector<uint8_t> five = {0x05, 0x00, 'a', 'b', 'c', 'd', 'e'};
  PacketReader capped(five);
  EXPECT_THROW(capped.ReadString(4), PacketError);  // longer than the field allows
  PacketReader empty(std::span<const uint8_t>{});
  EXPECT_THROW(empty.ReadBool(), PacketError);

  PacketWriter small(4);
  small.WriteInt(1);
  EXPECT_THROW(small.WriteBool(true), PacketError);
  PacketWriter w;
  EXPECT_THROW(w.WriteString(std::string(70000, 'x')), PacketError);
}

namespace {
struct Unregistered : ProtocolToken {
  void Write(PacketWriter&) const override {}
  void Read(PacketReader&) override {}
};
struct Huge : ProtocolToken {
  void Write(PacketWriter& w) const override { w.WriteString(std::string(600, 'x')); }
  void Read(PacketReader& r) override { r.ReadString(); }
};
}  // namespace

TEST(TokenRegistry, RoundTripsRegisteredTokensByType) {
  TokenRegistry reg;
  nettest::RegisterTokens(reg);
  nettest::SessionToken s;
  s.searchToken = "abc";
  s.hostName = "Hank";
  s.isPrivate = true;
  s.maxPlayers = 4;
  s.levelIndex = -7;
  auto bytes = reg.Serialize(&s);
  EXPECT_EQ(bytes[0], 2);  // registered second
  auto back = reg.Deserialize(bytes);
  auto* t = dynamic_cast<nettest::SessionToken*>(back.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->searchToken, "abc");
  EXPECT_EQ(t->hostName, "Hank");
  EXPECT_TRUE(t->isPrivate);
  EXPECT_EQ(t->levelIndex, -7);
  EXPECT_TRUE(reg.Serialize(nullptr).empty());
  EXPECT_EQ(reg.Deserialize({}), nullptr);
}

TEST(TokenRegistry, UnreadableTokensFailCleanly) {
  TokenRegistry reg;
  nettest::RegisterTokens(reg);
  nettest::ConnectToken c;
  c.userId = "alice";
  c.password = "pw";
  std::vector<uint8_t> good = reg.Serialize(&c);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0x55);
  std::vector<uint8_t> unknown = good;
  unknown[0] = 9;
  std::vector<uint8_t> zero = good;
  zero[0] = 0;
  for (const Case& k : {Case{"truncated", truncated}, Case{"trailing", trailing}, Case{"unknown type", unknown},
                        Case{"type zero", zero}, Case{"too long", std::vector<uint8_t>(kMaxTokenBytes + 1, 1)}}) {
    std::string error;
    EXPECT_EQ(reg.Deserialize(k.bytes, &error), nullptr) << k.name;
    EXPECT_FALSE(error.empty()) << k.name;
  }
}

TEST(TokenRegistry, RefusesUnregisteredAndOversizedTokens) {
  TokenRegistry reg;
  reg.Register<Huge>();
  Unregistered u;
  EXPECT_THROW(reg.Serialize(&u), std::logic_error);
  Huge h;
  EXPECT_THROW(reg.Serialize(&h), PacketError);
  reg.Register<Huge>();  // again: keeps its number
  EXPECT_EQ(reg.Count(), 1u);
}
