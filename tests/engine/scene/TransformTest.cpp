/*
 * Checks how local poses combine into world poses down a chain of parents, and how reparenting
 * keeps one or the other. Each test builds a few objects in an Engine of its own, writes poses
 * through their transforms and compares what it reads back within a small tolerance. Later
 * expectations build on earlier writes, so the steps of a test depend on their order.
 */
#include <gtest/gtest.h>

#include "tests/support/ExpectNear.h"

#include "engine/scene/Engine.h"

using namespace engine;

namespace {
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
  floppet_test::ExpectNear(a, b, tol);
}

}  // namespace

TEST(Transform, WorldPoseThroughParents) {
  Engine engine;
  Object& p = engine.CreateObject("p");
  p.GetTransform().SetLocalPosition({1, 0, 0});
  p.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  p.GetTransform().SetLocalScale({2, 2, 2});
  Object& c = engine.CreateObject("c", &p);
  c.GetTransform().SetLocalPosition({0, 0, 1});
  // Scale, then turn, then move: (0, 0, 1) doubles to (0, 0, 2), the yaw carries it to (2, 0, 0),
  // and the parent's position makes it (3, 0, 0).
  ExpectNear(c.GetTransform().Position(), {3, 0, 0});
  ExpectNear(c.GetTransform().Forward(), {1, 0, 0});
  Vector3 w{5, -2, 7};
  ExpectNear(c.GetTransform().TransformPoint(c.GetTransform().InverseTransformPoint(w)), w);
  ExpectNear(c.GetTransform().LocalToWorldMatrix().MultiplyPoint3x4({0, 1, 0}), c.GetTransform().TransformPoint({0, 1, 0}));
  // The world position must be taken back into the parent's space: (-1, 0, 0) from the parent,
  // unturned and halved, is a local (0, 0, -0.5).
  c.GetTransform().SetPosition({0, 0, 0});
  ExpectNear(c.GetTransform().Position(), {0, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalPose) {
  Engine engine;
  Object& p = engine.CreateObject("p");
  p.GetTransform().SetPosition({10, 0, 0});
  p.GetTransform().SetRotation(Quaternion::Euler(0, 45, 0));
  Object& a = engine.CreateObject("a");
  a.GetTransform().SetPosition({1, 2, 3});
  a.SetParent(&p, true);
  ExpectNear(a.GetTransform().Position(), {1, 2, 3});
  Object& b = engine.CreateObject("b");
  b.GetTransform().SetPosition({1, 2, 3});
  b.SetParent(&p, false);
  ExpectNear(b.GetTransform().LocalPosition(), {1, 2, 3});
  // Read after the reparenting, so only the parent's move below can change it.
  uint64_t v = b.GetTransform().Version();
  p.GetTransform().SetPosition({0, 0, 0});
  EXPECT_NE(b.GetTransform().Version(), v) << "a moved parent moves its children";
  // Parenting under a descendant is refused.
  p.SetParent(&b);
  EXPECT_EQ(p.Parent(), nullptr);
}

// The world pose is kept between reads; every change above a transform must show in it at once.
TEST(Transform, WorldPoseFollowsEveryChangeAbove) {
  engine::Engine e;
  engine::Object& a = e.CreateObject("a");
  engine::Object& b = e.CreateObject("b", &a);
  engine::Object& c = e.CreateObject("c", &b);
  engine::Object& other = e.CreateObject("other");
  other.GetTransform().SetPosition({0, 10, 0});
  b.GetTransform().SetLocalPosition({1, 0, 0});
  c.GetTransform().SetLocalPosition({0, 0, 1});
  engine::Transform& t = c.GetTransform();
  ExpectNear(t.Position(), {1, 0, 1});
  a.GetTransform().SetPosition({5, 0, 0});  // the grandparent moves
  ExpectNear(t.Position(), {6, 0, 1});
  b.GetTransform().SetLocalRotation(engine::Quaternion::Euler({0, 90, 0}));  // the parent turns
  // The local (0, 0, 1) now points along x: 5 + 1 + 1 = 7. Doubling b's scale stretches only the
  // last part: 5 + 1 + 2 = 8.
  ExpectNear(t.Position(), {7, 0, 0});
  floppet_test::ExpectNear(t.Rotation(), engine::Quaternion::Euler({0, 90, 0}));
  b.GetTransform().SetLocalScale({2, 2, 2});
  ExpectNear(t.Position(), {8, 0, 0});
  c.SetParent(&other, false);  // the local pose is kept under the new parent
  ExpectNear(t.Position(), {0, 10, 1});
  floppet_test::ExpectNear(t.Rotation(), engine::Quaternion::identity());
  c.SetParent(nullptr, true);
  ExpectNear(t.Position(), {0, 10, 1});
  t.SetPosition({3, 3, 3});
  ExpectNear(t.Position(), {3, 3, 3});
}
