// The axis and angle conventions every subsystem relies on.
#include <gtest/gtest.h>

#include "tests/support/ExpectNear.h"

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Rect.h"

using namespace engine;

namespace {

// Supplies a default tolerance for comparing vectors built from single-precision sines and
// cosines.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-5f) {
  floppet_test::ExpectNear(a, b, tol);
}

float Rad(float d) { return d * Mathf::Deg2Rad; }

}  // namespace

TEST(Conventions, EulerPitchYawTurnsForward) {
  struct Case { float pitch, yaw; };
  const Case cases[] = {{0, 0}, {0, 90}, {0, -90}, {0, 180}, {30, 0}, {-30, 0}, {45, 45}, {-60, 135}, {89, -170}};
  for (const auto& c : cases) {
    Vector3 f = Quaternion::Euler(c.pitch, c.yaw, 0) * Vector3::forward();
    // Yaw turns forward towards +x and positive pitch tips it down, hence the minus on y. Pitch 30
    // with yaw 0 gives (0, -0.5, 0.866).
    Vector3 want{std::sin(Rad(c.yaw)) * std::cos(Rad(c.pitch)), -std::sin(Rad(c.pitch)),
                 std::cos(Rad(c.yaw)) * std::cos(Rad(c.pitch))};
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " yaw " << c.yaw);
    ExpectNear(f, want);
  }
}

TEST(Conventions, AxesOfNamedRotations) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());  // positive pitch looks down
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
}

TEST(Conventions, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{10, 20, 30}, {350, 5, 0}, {80, 270, 45}, {0, 0, 0}, {300, 120, 200}};
  for (const auto& e : cases) {
    Quaternion q = Quaternion::Euler(e);
    // Compares the rotations and not the angles, because different triples can describe the same
    // turn: 350 degrees and -10 are one pitch.
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Conventions, ZeroVectorsNormaliseToZero) {
  // A zero vector has no direction; it must come back as zero and not as a division by zero.
  EXPECT_EQ(Vector3::zero().Normalized(), Vector3::zero());
  EXPECT_EQ(Vector2::zero().Normalized(), Vector2::zero());
  // The length is 5, so 3 and 4 become 0.6 and 0.8.
  ExpectNear(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f});
}

TEST(Conventions, InterpolationsClampTheirFactor) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {1, 2, 3}, 2), Vector3(1, 2, 3));
  EXPECT_EQ(Vector2::Lerp({0, 0}, {1, 2}, -3), Vector2(0, 0));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 7), Color::white());
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  // A factor of 5 stops at the end rotation, and -5 below stops at the start.
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 5), b), 0.01f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Lerp(a, b, -5), a), 0.01f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), a), 45, 0.01f);
  Quaternion n = Quaternion::Lerp(a, b, 0.3f);
  // A straight blend of two unit quaternions is shorter than one, so Lerp has to normalise its
  // result for it to remain a rotation.
  EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-5f);
}

TEST(Conventions, LookRotation) {
  // No direction to look in gives identity.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
  Quaternion q = Quaternion::LookRotation({0, 0, -1});
  ExpectNear(q * Vector3::forward(), {0, 0, -1});
  // A half turn could also be made by tipping over; up has to stay up.
  ExpectNear(q * Vector3::up(), Vector3::up());
  // Forward parallel to up still gives a rotation that points where asked.
  ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Conventions, FromToRotation) {
  const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 1, 0}, {0, 1, 0}}};
  // The second pair is exactly opposite, where the cross product is zero and gives no axis, and
  // the last is identical. The third is not of unit length, so only directions are compared.
  for (const auto& p : pairs) ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized());
}

TEST(Conventions, DeltaAngleAndRepeat) {
  struct Case { float a, b, want; };
  // The shortest signed turn from a to b, above -180 and up to 180 inclusive: 0 to 190 is 190 -
  // 360 = -170, and 170 to -170 is -340 + 360 = 20. A half turn comes out as +180.
  const Case cases[] = {{0, 190, -170}, {10, -10, -20}, {170, -170, 20}, {0, 180, 180}, {-180, 180, 0}, {720, 0, 0}};
  for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.want, 1e-4f) << c.a << "->" << c.b;
  // A negative input wraps up into the range, where a plain remainder would stay at -1.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
}

// A camera's view and projection together are no affine matrix: its inverse, which takes screen
// points back into the world, undoes it whole.
TEST(Matrix, TheInverseOfAViewProjectionUndoesIt) {
  const Matrix4x4 m = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100) *
                      Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(20, 30, 40), {1, 1, 1});
  const Matrix4x4 product = m * m.Inverse();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(product(row, col), row == col ? 1.0f : 0.0f, 1e-4f) << row << "," << col;
}

TEST(Matrix, TRSInverseAndPoints) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 50, -20), {2, 1, 0.5f});
  Vector3 p{0.3f, -4, 7};
  // Uneven scale, rotation and offset together: the inverse must undo them in reverse order.
  ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
  ExpectNear(Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)).MultiplyVector(Vector3::forward()), Vector3::right());
  // A scale of 0 on one axis flattens space and cannot be undone; the inverse is then the zero
  // matrix.
  EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).Inverse(), Matrix4x4::zero());
}

TEST(Matrix, PerspectiveMapsNearAndFarPlanes) {
  Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
  // Camera space looks down -z, unlike the +z forward of the world. After the divide by w, depth
  // runs from -1 at the near plane to 1 at the far one.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -0.3f}).z, -1, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1, 1e-4f);
  // The 60 degrees are the full vertical angle, so the upper edge of the near plane is at 0.3 *
  // tan(30), about 0.173, and maps to y 1.
  float top = 0.3f * std::tan(Rad(30));
  EXPECT_NEAR(p.MultiplyPoint({0, top, -0.3f}).y, 1, 1e-4f);
}

TEST(Random, SameSeedSameSequenceAndStateRestores) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    // One difference in the 50 draws is enough, since two seeds may agree on a single number by
    // chance.
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);
  Random::State s = a.GetState();
  float v1 = a.Value(), v2 = a.Range(-3.0f, 3.0f);
  // Restoring the state replays the sequence from that point, so the draws must be repeated in the
  // same order: Value first, then Range.
  a.SetState(s);
  EXPECT_EQ(a.Value(), v1);
  EXPECT_EQ(a.Range(-3.0f, 3.0f), v2);
}

TEST(Random, RangesStayInside) {
  Random r(7);
  for (int i = 0; i < 2000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    // The float value may reach 1, but the integer range leaves out its upper end: Range(-2, 3)
    // yields -2 to 2.
    ASSERT_LE(v, 1.0f);
    int n = r.Range(-2, 3);
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 3);
    ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f);
  }
  // An empty integer range returns its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Geometry, RectAndBounds) {
  Rect r(0, 0, 2, 1);
  EXPECT_TRUE(r.Contains({0, 0}));
  // The lower edges belong to the rectangle and the upper ones do not, so x = 2 is outside.
  EXPECT_FALSE(r.Contains({2, 0.5f}));
  EXPECT_TRUE(r.Overlaps(Rect(1.5f, 0.5f, 1, 1)));
  // Sharing an edge is not an overlap.
  EXPECT_FALSE(r.Overlaps(Rect(2, 0, 1, 1)));
  // Built from centre and size, so this box spans -1 to 1 on each axis. Taking in x = 3 moves only
  // that side of it.
  Bounds b({0, 0, 0}, {2, 2, 2});
  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_EQ(b.max(), Vector3(3, 1, 1));
  float d = 0;
  ASSERT_TRUE(b.IntersectRay({-5, 0, 0}, {1, 0, 0}, d));
  // The ray starts at x -5 and enters at x -1, a distance of 4. The one below passes at y 3, above
  // the top at 1.
  EXPECT_FLOAT_EQ(d, 4);
  EXPECT_FALSE(b.IntersectRay({-5, 3, 0}, {1, 0, 0}, d));
}

TEST(Geometry, ColorHsvRoundTrip) {
  // The grey has no hue of its own, yet it must still come back unchanged.
  const Color cases[] = {{1, 0, 0}, {0.2f, 0.6f, 0.4f}, {0.5f, 0.5f, 0.5f}, {0.1f, 0.2f, 0.9f}};
  for (const auto& c : cases) {
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.r, 1e-5f);
    EXPECT_NEAR(back.g, c.g, 1e-5f);
    EXPECT_NEAR(back.b, c.b, 1e-5f);
  }
}
