// Camera maths: axes, viewport and screen round trips, off-centre projections, rays, culling
// volume. Needs no renderer.
#include <gtest/gtest.h>

#include "tests/support/ExpectNear.h"

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-3f) {
  floppet_test::ExpectNear(a, b, tol);
}

class CameraMath : public testing::Test {
 protected:
  void SetUp() override {
    Object& o = engine.CreateObject("Cam");
    cam = &o.AddComponent<Camera>();
    cam->SetAspect(16.0f / 9.0f);
  }
  Engine engine;
  Camera* cam = nullptr;
};

TEST_F(CameraMath, LeftHandedAxesOnTheViewport) {
  // Camera at the origin looking along +z: +x right, +y up, z the distance in front.
  ExpectNear(cam->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5});
  EXPECT_GT(cam->WorldToViewportPoint({1, 0, 5}).x, 0.5f);
  EXPECT_GT(cam->WorldToViewportPoint({0, 1, 5}).y, 0.5f);
  // Turned to look along +x (yaw 90), a point at +z is on its left.
  cam->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  ExpectNear(cam->WorldToViewportPoint({5, 0, 0}), {0.5f, 0.5f, 5});
  EXPECT_LT(cam->WorldToViewportPoint({5, 0, 1}).x, 0.5f);
  // Positive pitch looks down.
  cam->GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
  EXPECT_NEAR(cam->WorldToViewportPoint({0, -5, 0}).z, 5.0f, 1e-4f);
}

TEST_F(CameraMath, ViewportRoundTrips) {
  struct Case {
    bool ortho;
    Vector3 pos;
    Vector3 euler;
    bool offCentre;
  };
  const Case cases[] = {
      {false, {0, 0, 0}, {0, 0, 0}, false},
      {false, {3, -2, 7}, {20, 130, 10}, false},
      {true, {1, 2, 3}, {-30, 45, 0}, false},
      {false, {0, 1, -4}, {10, -20, 0}, true},
      {true, {0, 0, 0}, {0, 0, 0}, true},
  };
  const Vector3 points[] = {{0.5f, 0.5f, 2}, {0, 0, 0.5f}, {1, 1, 50}, {0.25f, 0.8f, 10}, {-0.3f, 1.4f, 3}};
  for (const Case& c : cases) {
    cam->GetTransform().SetPositionAndRotation(c.pos, Quaternion::Euler(c.euler));
    cam->SetOrthographic(c.ortho);
    cam->ResetProjectionMatrix();
    if (c.offCentre) {
      Matrix4x4 p = cam->ProjectionMatrix();
      p(0, 2) = 0.23f;
      p(1, 2) = -0.23f;
      cam->SetProjectionMatrix(p);
    }
    for (const Vector3& v : points) {
      Vector3 w = cam->ViewportToWorldPoint(v);
      ExpectNear(cam->WorldToViewportPoint(w), v, 2e-4f * std::max(1.0f, v.z));
      // The world point lies that far in front of the camera.
      EXPECT_NEAR(Vector3::Dot(w - c.pos, cam->GetTransform().Forward()), v.z, 1e-3f * std::max(1.0f, v.z));
    }
  }
}

TEST_F(CameraMath, OffCentreProjectionShiftsTheViewCentre) {
  // A shift of (-0.23, 0.23) in the projection puts a point straight ahead 0.23 right of and
  // 0.23 below the middle in device coordinates (0.115 of the viewport each way).
  Matrix4x4 p = cam->ProjectionMatrix();
  p(0, 2) = -0.23f;
  p(1, 2) = 0.23f;
  cam->SetProjectionMatrix(p);
  EXPECT_TRUE(cam->HasCustomProjection());
  Vector3 v = cam->WorldToViewportPoint({0, 0, 10});
  EXPECT_NEAR(v.x, 0.5f + 0.115f, 1e-5f);
  EXPECT_NEAR(v.y, 0.5f - 0.115f, 1e-5f);
  cam->ResetProjectionMatrix();
  EXPECT_FALSE(cam->HasCustomProjection());
  ExpectNear(cam->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-5f);
  // The standard projection follows the settings.
  cam->SetFieldOfView(90);
  cam->SetAspect(1);
  EXPECT_NEAR(cam->WorldToViewportPoint({10, 0, 10}).x, 1.0f, 1e-5f);
}

TEST_F(CameraMath, ScreenPointsAndRays) {
  cam->GetTransform().SetPosition({1, 2, 3});
  Rect px = cam->PixelRect();
  Ray centre = cam->ScreenPointToRay({px.width / 2, px.height / 2, 0});
  ExpectNear(centre.direction, {0, 0, 1});
  EXPECT_NEAR(centre.origin.z, 3 + cam->NearClipPlane(), 1e-4f);
  // A ray through any pixel passes through the world point seen at that pixel.
  Vector3 target{4, -1, 20};
  Vector3 s = cam->WorldToScreenPoint(target);
  Ray r = cam->ScreenPointToRay(s);
  Vector3 toTarget = (target - r.origin).Normalized();
  ExpectNear(r.direction, toTarget, 1e-4f);
  ExpectNear(cam->ScreenToWorldPoint(s), target, 2e-3f);
  // A camera on the right half of the screen maps its own lower-left to the screen's middle.
  cam->SetRect(Rect(0.5f, 0, 0.5f, 1));
  Vector3 sv = cam->ViewportToScreenPoint({0, 0, 1});
  EXPECT_NEAR(sv.x, px.width * 0.5f, 1e-3f);
}

TEST_F(CameraMath, ViewVolumeTest) {
  cam->SetFarClipPlane(100);
  EXPECT_TRUE(cam->IsInView(Bounds({0, 0, 10}, Vector3::one())));
  EXPECT_FALSE(cam->IsInView(Bounds({0, 0, -10}, Vector3::one())));   // behind
  EXPECT_FALSE(cam->IsInView(Bounds({0, 0, 150}, Vector3::one())));   // beyond the far plane
  EXPECT_FALSE(cam->IsInView(Bounds({100, 0, 10}, Vector3::one())));  // far to the right
  EXPECT_TRUE(cam->IsInView(Bounds({0, 0, -1}, Vector3::one() * 4)));  // straddles the near plane
}

}  // namespace
