/*
 * Checks the small stateless helpers that other code builds on: colours as text and packed
 * numbers, vector swizzles and turns, collision summaries, reversed maps and binary streams.
 * Inputs use different values in each component, so a swapped axis or channel changes the result.
 * The collision tests build reports by hand and show which contact supplies which part of the
 * answer. The stream test writes and reads through the same stream, then repeats the read on data
 * that ends too early.
 */
#include <gtest/gtest.h>

#include "tests/support/ExpectNear.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

#include "core/CollisionExtensions.h"
#include "core/DictionaryExtensions.h"
#include "core/HexConverter.h"
#include "core/StreamExtensions.h"
#include "core/VectorExtensions.h"

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

namespace {

// Gives the tests a short call with a default tolerance, for results that pass through
// trigonometry or a square root.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-5f) {
  floppet_test::ExpectNear(a, b, tol);
}

}  // namespace

TEST(HexConverter, ColourToTextAndBack) {
  struct Case { Color32 color; const char* hex; uint32_t packed; };
  // The text puts alpha first and leaves it out when it is 255, so opaque red is six digits and
  // half-clear red is eight. An alpha of 0 is still written, as "00". The packed number holds
  // alpha in its top byte in every case.
  const Case cases[] = {
      {{255, 0, 0, 255}, "FF0000", 0xFFFF0000u},
      {{255, 0, 0, 128}, "80FF0000", 0x80FF0000u},
      {{0x12, 0xAB, 0x0C, 0}, "0012AB0C", 0x0012AB0Cu},
      {{1, 2, 3, 254}, "FE010203", 0xFE010203u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexConverter::ColorToHex(c.color), c.hex);
    EXPECT_EQ(HexConverter::HexToColor(c.hex), c.color) << c.hex;
    EXPECT_EQ(HexConverter::ColorToInt(c.color), c.packed) << c.hex;
    EXPECT_EQ(HexConverter::IntToColor(c.packed), c.color) << c.hex;
  }
  // Checked channel by channel as well, since the pair that comes first in the text is alpha: "80"
  // is 128, and the "FF" after it is red.
  Color32 half = HexConverter::HexToColor("80FF0000");
  EXPECT_EQ(half.a, 128);
  EXPECT_EQ(half.r, 255);
  EXPECT_EQ(HexConverter::HexToColor("ff8000"), Color32(255, 128, 0, 255));  // lower case reads too
}

// Six or eight characters are read as a colour. The other lengths tried here give the fallback,
// which is fully clear black unless the caller passes one.
TEST(HexConverter, OtherLengthsAndDefaults) {
  const Color32 clear{0, 0, 0, 0};
  for (const char* bad : {"ABC", "", "1234567", "123456789"}) {
    EXPECT_EQ(HexConverter::HexToColor(bad), clear) << bad;
    EXPECT_EQ(HexConverter::HexToColor(bad, engine::Color::white()), Color32(255, 255, 255, 255)) << bad;
  }
  // A readable text ignores the fallback, including its alpha: six digits mean 255.
  EXPECT_EQ(HexConverter::HexToColor("00FF00", engine::Color::white()), Color32(0, 255, 0, 255));
  // Digits are not checked: 'G' counts as 23, and the byte wraps.
  EXPECT_EQ(HexConverter::ParseChar('G'), 23);
  EXPECT_EQ(HexConverter::ParseChar('7'), 7);
  EXPECT_EQ(HexConverter::ParseChar('f'), 15);
  // The character's code less that of '0': 32 - 48 = -16. In the same way 'G' is 71 - 48 = 23.
  EXPECT_EQ(HexConverter::ParseChar(' '), -16);
  // 23 * 16 is 368, which leaves 112 in a byte.
  EXPECT_EQ(HexConverter::HexToColor("G00000").r, static_cast<uint8_t>(23 * 16));
}

TEST(VectorExtensions, PlaneAndQuarterTurns) {
  // The plane is the ground: the second 2D component becomes z, and the height is 0 unless given.
  // To2D is the way back and drops the height.
  EXPECT_EQ(VectorExtensions::To3D(Vector2(1, 2)), Vector3(1, 0, 2));
  EXPECT_EQ(VectorExtensions::To3D(Vector2(1, 2), 5), Vector3(1, 5, 2));
  EXPECT_EQ(VectorExtensions::ZeroY(Vector3(1, 2, 3)), Vector3(1, 0, 3));
  EXPECT_EQ(VectorExtensions::InvertZ(Vector3(1, 2, 3)), Vector3(1, 2, -3));
  EXPECT_EQ(VectorExtensions::SetX(Vector3(1, 2, 3), 9), Vector3(9, 2, 3));
  EXPECT_EQ(VectorExtensions::SetY(Vector3(1, 2, 3), 9), Vector3(1, 9, 3));
  EXPECT_EQ(VectorExtensions::SetZ(Vector3(1, 2, 3), 9), Vector3(1, 2, 9));
  EXPECT_EQ(VectorExtensions::To2D(Vector3(1, 2, 3)), Vector2(1, 3));
  // Tips the ground plane upright: z becomes y and the old y goes to -z. XYtoXZ undoes it, so the
  // sign has to sit on the other component there, as the round trip two lines below proves.
  EXPECT_EQ(VectorExtensions::XZtoXY(Vector3(1, 2, 3)), Vector3(1, 3, -2));
  EXPECT_EQ(VectorExtensions::XYtoXZ(Vector3(1, 2, 3)), Vector3(1, -3, 2));
  EXPECT_EQ(VectorExtensions::XYtoXZ(VectorExtensions::XZtoXY(Vector3(1, 2, 3))), Vector3(1, 2, 3));
  // On the ground (x, z) becomes (z, -x), which takes forward to right, the same sense as a yaw of
  // +90 degrees.
  EXPECT_EQ(VectorExtensions::RotateYCW90(Vector3(1, 2, 3)), Vector3(3, 2, -1));
  EXPECT_EQ(VectorExtensions::RotateZCW90(Vector3(1, 2, 3)), Vector3(2, -1, 3));
  EXPECT_EQ(VectorExtensions::RotateCW90(Vector2(1, 2)), Vector2(2, -1));
}

TEST(VectorExtensions, Rotations) {
  const float halfPi = 1.5707964f;
  Vector2 r = VectorExtensions::Rotate(Vector2(1, 0), halfPi);  // radians, counter-clockwise
  EXPECT_NEAR(r.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.y, 1.0f, 1e-6f);
  // Takes +x to +z and keeps the height. This is the opposite sense to a positive angle about the
  // up axis in the check below, and the angle is in radians, so the two can't be exchanged.
  ExpectNear(VectorExtensions::RotateY(Vector3(1, 5, 0), halfPi), Vector3(0, 5, 1));
  // Degrees about an axis, as the engine's rotations turn: yaw 90 takes forward to right.
  ExpectNear(VectorExtensions::Rotate(Vector3(0, 0, 1), Vector3::up(), 90.0f), Vector3(1, 0, 0));
  ExpectNear(VectorExtensions::Rotate(Vector3(0, 0, 1), Vector3::up(), 0.0f), Vector3(0, 0, 1));
}

// The contact whose normal has the largest positive dot product with the relative velocity
// supplies the speeds. Point and impulse direction come from the first contact instead, whichever
// one wins.
TEST(CollisionExtensions, FastestApproachingContactWins) {
  CollisionReport c;
  c.relativeVelocity = Vector3(3, -4, 0);
  c.impulse = Vector3(0, -6, 0);
  ContactPointReport side;
  side.point = Vector3(1, 0, 0);
  side.normal = Vector3(1, 0, 0);  // normal speed 3, tangent 4
  ContactPointReport floor;
  floor.point = Vector3(0, -1, 0);
  floor.normal = Vector3(0, -1, 0);  // normal speed 4, tangent 3
  c.contacts = {side, floor};

  // The side contact is first in the list, so its point is returned although the floor contact is
  // faster.
  EXPECT_EQ(CollisionExtensions::GetPoint(c), Vector3(1, 0, 0));
  EXPECT_EQ(CollisionExtensions::GetImpulse(c), Vector3(0, -6, 0));  // dot with first normal is 0
  // Normal speed, tangent speed and impulse length. The speed is 5 and the floor's share of it is
  // 4, so sqrt(25 - 16) = 3 is left along the surface, and the impulse (0, -6, 0) has length 6.
  ExpectNear(CollisionExtensions::GetNormalTangentVelocitiesAndImpulse(c), Vector3(4, 3, 6));

  // The dot product of impulse and first normal is now -6, and a negative one flips the impulse.
  c.contacts[0].normal = Vector3(0, 1, 0);  // now against the impulse: turned round
  EXPECT_EQ(CollisionExtensions::GetImpulse(c), Vector3(0, 6, 0));
}

// The dot product is -2, so the surfaces are moving apart and no contact wins. Both speeds stay 0
// and only the impulse length is reported.
TEST(CollisionExtensions, SeparatingOrEmptyReports) {
  CollisionReport c;
  c.relativeVelocity = Vector3(0, 2, 0);
  c.impulse = Vector3(0, 0, 2);
  ContactPointReport p;
  p.point = Vector3(7, 0, 0);
  p.normal = Vector3(0, -1, 0);
  c.contacts = {p};
  ExpectNear(CollisionExtensions::GetNormalTangentVelocitiesAndImpulse(c), Vector3(0, 0, 2));
  // Returns values that differ from the defaults, so a lookup made by mistake would show in id2
  // and volume2.
  CollisionAnalysis a = CollisionExtensions::Analyze(c, [](const ContactPointReport&) {
    return std::optional<CollisionSoundSettings>(CollisionSoundSettings{5, 0.5f, 2.0f});
  });
  EXPECT_EQ(a.pos, Vector3(7, 0, 0));  // the first contact's, as nothing won
  EXPECT_EQ(a.id2, 2147483647);        // no winner: the sound lookup is not asked
  EXPECT_EQ(a.volume2, 1.0f);
  EXPECT_EQ(a.mat1, nullptr);

  // Without contacts there is no point to give and no normal to turn the impulse by: the point is
  // zero and the impulse comes back as it was.
  CollisionReport empty;
  empty.impulse = Vector3(1, 0, 0);
  EXPECT_EQ(CollisionExtensions::GetPoint(empty), Vector3::zero());
  EXPECT_EQ(CollisionExtensions::GetImpulse(empty), Vector3(1, 0, 0));
  EXPECT_EQ(CollisionExtensions::Analyze(empty).impulse, 1.0f);
}

TEST(CollisionExtensions, AnalyzeFillsFromTheWinningContact) {
  int m1 = 0, m2 = 0, m3 = 0;  // stand-in material identities
  // These pointers serve only as distinct addresses to compare; there is no material behind them
  // to read.
  auto mat = [](int& m) { return reinterpret_cast<const engine::PhysicsMaterial*>(&m); };
  CollisionReport c;
  c.relativeVelocity = Vector3(0, -2, 0);
  c.impulse = Vector3(0, 3, 4);
  // This contact's normal is at a right angle to the velocity, so its normal speed is 0. The
  // second one scores 2 and wins although it is later in the list.
  ContactPointReport a{Vector3(1, 1, 1), Vector3(1, 0, 0), nullptr, nullptr, mat(m3), mat(m3)};
  ContactPointReport b{Vector3(2, 2, 2), Vector3(0, -1, 0), nullptr, nullptr, mat(m1), mat(m2)};
  c.contacts = {a, b};
  int asked = 0;
  CollisionAnalysis r = CollisionExtensions::Analyze(c, [&](const ContactPointReport& p) {
    ++asked;
    EXPECT_EQ(p.point, Vector3(2, 2, 2));
    return std::optional<CollisionSoundSettings>(CollisionSoundSettings{12, 0.25f, 1.5f});
  });
  // The lookup runs once, for the winner, and not once per contact.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(r.pos, Vector3(2, 2, 2));
  EXPECT_EQ(r.mat1, mat(m1));
  EXPECT_EQ(r.mat2, mat(m2));
  // The length of (0, 3, 4). The whole speed of 2 is along the winning normal, so nothing is left
  // for the tangent.
  EXPECT_FLOAT_EQ(r.impulse, 5.0f);
  EXPECT_FLOAT_EQ(r.normalVelocity, 2.0f);
  EXPECT_FLOAT_EQ(r.tangentVelocity, 0.0f);
  EXPECT_EQ(r.id2, 12);
  EXPECT_EQ(r.volume2, 0.25f);
  EXPECT_EQ(r.pitch2, 1.5f);

  // A lookup that finds nothing leaves the same defaults as a report without a winner.
  CollisionAnalysis none = CollisionExtensions::Analyze(c, [](const ContactPointReport&) {
    return std::optional<CollisionSoundSettings>();
  });
  EXPECT_EQ(none.id2, 2147483647);
  EXPECT_EQ(none.pitch2, 1.0f);
}

TEST(DictionaryExtensions, ReverseKeepsTheFirstKeyOfASharedValue) {
  // std::map walks its keys in order, so "a" is reached before "b" and keeps the value 1. An
  // unordered map would give no such guarantee.
  std::map<std::string, int> m{{"a", 1}, {"b", 1}, {"c", 2}};
  auto r = DictionaryExtensions::Reverse(m);
  EXPECT_EQ(r, (std::map<int, std::string>{{1, "a"}, {2, "c"}}));
}

TEST(StreamExtensions, LittleEndianFloatsRoundTrip) {
  std::stringstream s;
  StreamExtensions::Write(s, Vector3(1.0f, -2.5f, 3.25f));
  StreamExtensions::Write(s, engine::Quaternion(0.0f, 0.5f, -0.5f, 1.0f));
  // str() copies the bytes and leaves the read position at the start, so the reads below still see
  // everything. Three floats and four floats of 4 bytes make 28.
  std::string bytes = s.str();
  ASSERT_EQ(bytes.size(), 28u);
  // 1.0f is 0x3F800000, written low byte first.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x80\x3F", 4));
  EXPECT_EQ(StreamExtensions::ReadVector3(s), Vector3(1.0f, -2.5f, 3.25f));
  EXPECT_EQ(StreamExtensions::ReadQuaternion(s), engine::Quaternion(0.0f, 0.5f, -0.5f, 1.0f));

  // The length is given because the text holds zero bytes, which would end it early. Six bytes
  // fill the first float and half of the second: the unread components come back as 0 and the
  // stream's fail state tells the caller.
  std::stringstream shortStream(std::string("\x00\x00\x80\x3F\x00\x00", 6));
  EXPECT_EQ(StreamExtensions::ReadVector3(shortStream), Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_TRUE(shortStream.fail());
}
