// Rig and clip volumes on cubes: the inside and outside distances (with the opposite, parallel
// face that must not turn the distance into NaN), the bone weight's fall-off between the inner and
// outer surface, the mirrored paint, the layering of the template's volumes, override volumes and
// a clip volume's flags.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "customization/RigClipVolume.h"
#include "customization/RigVolume.h"
#include "customization/RigVolumeMesh.h"
#include "customization/SkinOverrideVolume.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"

using engine::Vector3;

namespace {

class RigGeometry : public testing::Test {
 protected:
  /// A cube of side `size` at `at`, its normals facing out (or in).
  template <typename T = RigVolumeMesh>
  T& Cube(float size, Vector3 at = {}, bool inward = false) {
    engine::Object& o = engine.CreateObject("Cube");
    o.GetTransform().SetLocalPosition(at);
    auto mesh = engine::Mesh::CreateCube(size);
    if (inward) {
      std::vector<Vector3> n = mesh->Normals();
      for (Vector3& v : n) v = v * -1.0f;
      mesh->SetNormals(n);
    }
    o.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    return o.AddComponent<T>();
  }
  engine::Engine engine;
};

TEST_F(RigGeometry, DistancesInsideAndOutsideAUnitCube) {
  RigVolumeMesh& cube = Cube(1.0f);
  cube.Build(1.0f);
  EXPECT_EQ(cube.faces.size(), 6u);  // two triangles a face, one plane
  struct Case {
    Vector3 p;
    float inside, outside;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0.5f, 0.0f},
      {{0.4f, 0, 0}, 0.1f, 0.0f},
      {{0.8f, 0, 0}, 0.0f, 0.3f},
      {{0.8f, 0.9f, 0}, 0.0f, std::sqrt(0.3f * 0.3f + 0.4f * 0.4f)},  // off an edge
      {{-0.5f, 0, 0}, 0.0f, 0.0f},                                    // on a face
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_NEAR(cube.GetDistInside(c.p), c.inside, 1e-5f);
    EXPECT_NEAR(cube.GetDistOutside(c.p), c.outside, 1e-5f);
  }
  // Turned inside out, every point is outside some face, including the opposite, parallel one.
  cube.Build(-1.0f);
  const float d = cube.GetDistOutside({0, 0, 0});
  EXPECT_FALSE(std::isnan(d));
  EXPECT_NEAR(d, 0.5f, 1e-5f);
  EXPECT_EQ(cube.GetDistInside({0, 0, 0}), 0.0f);
  RigVolumeMesh& empty = engine.CreateObject("NoMesh").AddComponent<RigVolumeMesh>();
  empty.Build(1.0f);
  EXPECT_TRUE(empty.faces.empty());
  EXPECT_EQ(empty.GetDistInside({5, 5, 5}), std::numeric_limits<float>::max());
  EXPECT_EQ(empty.GetDistOutside({5, 5, 5}), 0.0f);
}

TEST_F(RigGeometry, BoneWeightFallsOffBetweenInnerAndOuterSurface) {
  engine::Object& hips = engine.CreateObject("Hips");
  engine::Object& left = engine.CreateObject("LeftThigh");
  engine::Object& right = engine.CreateObject("RightThigh");
  std::vector<engine::Object*> bones{&hips, &left, &right};
  RigVolume& vol = engine.CreateObject("Volume").AddComponent<RigVolume>();
  vol.boneName = "LeftThigh";
  vol.mirrorBoneName = "RightThigh";
  // Inner cube with inward normals (outward once built with -1), centred at x = 1.
  vol.inner = &Cube(0.5f, {1, 0, 0}, true);
  vol.outer = &Cube(1.0f, {1, 0, 0});
  vol.Build(bones);
  EXPECT_EQ(vol.boneIndex, 1);
  EXPECT_EQ(vol.mirrorBoneIndex, 2);
  struct Case {
    Vector3 p;
    float weight;
  };
  const Case cases[] = {
      {{1, 0, 0}, 1.0f},       // inside the inner cube
      {{1.4f, 0, 0}, 0.4f},    // dOut 0.15, dIn 0.1
      {{1.5f, 0, 0}, 0.0f},    // on the outer surface
      {{2.5f, 0, 0}, 0.0f},    // beyond it, whatever the inner says
      {{-1, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.x);
    EXPECT_NEAR(vol.GetWeight(c.p), c.weight, 1e-5f);
  }
  // Painting: the bone's entry rises toward 1 by weight x opacity; mirrored, the volume is read
  // at (-x, y, z) and the mirror bone is written.
  std::vector<float> w(3, 0.5f);
  EXPECT_NEAR(vol.PaintWeights({1.4f, 0, 0}, 0.5f, w, false), 0.4f, 1e-5f);
  EXPECT_NEAR(w[1], 0.5f + 0.5f * 0.2f, 1e-5f);
  EXPECT_EQ(w[2], 0.5f);
  EXPECT_NEAR(vol.PaintWeights({-1.0f, 0, 0}, 1.0f, w, true), 1.0f, 1e-5f);
  EXPECT_NEAR(w[2], 1.0f, 1e-5f);
  EXPECT_EQ(w[0], 0.5f);
  // A volume missing a mesh weighs everything 1; a bone not found paints nothing.
  RigVolume& bare = engine.CreateObject("Bare").AddComponent<RigVolume>();
  bare.boneName = "Nobody";
  bare.outer = vol.outer;
  bare.Build(bones);
  EXPECT_EQ(bare.boneIndex, -1);
  EXPECT_EQ(bare.GetWeight({100, 0, 0}), 1.0f);
  std::vector<float> untouched(3, 0.0f);
  EXPECT_EQ(bare.PaintWeights({0, 0, 0}, 1.0f, untouched, false), 1.0f);
  EXPECT_EQ(untouched, std::vector<float>(3, 0.0f));
}

TEST_F(RigGeometry, OverrideVolumeSphereAndBox) {
  SkinOverrideVolume& sphere = engine.CreateObject("Sphere").AddComponent<SkinOverrideVolume>();
  EXPECT_EQ(sphere.innerRadius, 0.49f);
  EXPECT_EQ(sphere.outerRadius, 0.5f);
  sphere.GetTransform().SetLocalScale({2, 2, 2});  // radii are in the volume's own space
  sphere.weight = 0.3f;                             // not used by the sphere
  EXPECT_EQ(sphere.GetWeight({0.9f, 0, 0}), 1.0f);
  EXPECT_NEAR(sphere.GetWeight({0.99f, 0, 0}), 0.5f, 1e-3f);
  EXPECT_EQ(sphere.GetWeight({1.0f, 0, 0}), 0.0f);
  sphere.innerRadius = sphere.outerRadius = 0.5f;  // a hard edge, no division by zero
  EXPECT_EQ(sphere.GetWeight({0.99f, 0, 0}), 1.0f);
  EXPECT_EQ(sphere.GetWeight({1.01f, 0, 0}), 0.0f);

  SkinOverrideVolume& box = engine.CreateObject("Box").AddComponent<SkinOverrideVolume>();
  box.isBox = true;
  box.weight = 0.7f;
  box.GetTransform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(box.GetWeight({1.125f, 0, 0}), 0.7f);  // boundary included
  EXPECT_EQ(box.GetWeight({1.2f, 0, 0}), 0.0f);
  // The box is fixed where it was first asked.
  box.GetTransform().SetLocalPosition({5, 0, 0});
  EXPECT_EQ(box.GetWeight({1.0f, 0, 0}), 0.7f);
  EXPECT_EQ(box.GetBindPose(), box.GetTransform().WorldToLocalMatrix());
}

TEST_F(RigGeometry, ClipVolumeFlagsVerticesInsideAndAMeshlessOneFlagsAllLoudly) {
  RigClipVolume& clip = Cube<RigClipVolume>(1.0f);
  const std::vector<Vector3> verts{{0, 0, 0}, {0.6f, 0, 0}, {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f}};
  std::vector<bool> flags{false, false, false, false};
  clip.Clip(flags, verts);
  EXPECT_EQ(flags, (std::vector<bool>{true, false, false, true}));
  // Rebuilt from its current placement at every clip.
  clip.GetTransform().SetLocalPosition({0.6f, 0, 0});
  clip.Clip(flags, verts);
  EXPECT_EQ(flags, (std::vector<bool>{true, true, true, true}));

  engine::LogCapture log;
  RigClipVolume& bare = engine.CreateObject("Bare").AddComponent<RigClipVolume>();
  std::vector<bool> all(4, false);
  bare.Clip(all, verts);
  EXPECT_EQ(all, std::vector<bool>(4, true));
  bool warned = false;
  for (const auto& e : log.Entries()) warned |= e.text.find("has no mesh") != std::string::npos;
  EXPECT_TRUE(warned);
}

}  // namespace
