// A mesh collider's surface as face-based code reads it (merged vertices, whole triangles, the
// hull's outward triangles), the mesh in scene files, and rays against one mesh collider.
#include <cmath>
#include <memory>

#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace physics_test;

namespace {

struct Surface {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> triangles;
};

Surface Read(const MeshCollider& c) {
  Surface s;
  c.ReadSurface(s.vertices, s.triangles);
  return s;
}

// Sum of the triangles' areas, and of their outward area vectors (zero for a closed surface).
float Area(const Surface& s, Vector3* sum = nullptr) {
  float area = 0;
  Vector3 total = Vector3::zero();
  for (size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
    Vector3 a = s.vertices[s.triangles[i]], b = s.vertices[s.triangles[i + 1]], c = s.vertices[s.triangles[i + 2]];
    Vector3 n = Vector3::Cross(b - a, c - a) * 0.5f;
    area += n.Magnitude();
    total = total + n;
  }
  if (sum) *sum = total;
  return area;
}

}  // namespace

TEST_F(PhysicsTest, ConcaveSurfaceMergesEqualPositionsAndSkipsBrokenTriangles) {
  // Two triangles of a quad, each with its own copies of the shared corners (as exported meshes
  // with split normals come), one triangle naming a vertex that does not exist, and a point
  // no triangle uses.
  auto m = std::make_shared<PhysicsMesh>();
  m->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {5, 5, 5}};
  m->triangles = {0, 1, 2, 3, 4, 5, 0, 1, 99};
  MeshCollider& c = engine.CreateObject("floor").AddComponent<MeshCollider>();
  c.SetMesh(m);
  Surface s = Read(c);
  ASSERT_EQ(s.vertices.size(), 4u);
  EXPECT_EQ(s.triangles, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_FLOAT_EQ(Area(s), 1.0f);
  // Nearly equal is not equal: a corner off by one float step stays its own vertex.
  m->vertices[3].x = std::nextafter(0.0f, 1.0f);
  c.SetMesh(m);
  EXPECT_EQ(Read(c).vertices.size(), 5u);
}

TEST_F(PhysicsTest, ConvexSurfaceIsTheHullWoundOutward) {
  Object& o = engine.CreateObject("hull");
  MeshCollider& c = o.AddComponent<MeshCollider>();
  auto m = CubePoints(0.5f);
  m->vertices.push_back({0.1f, 0.2f, -0.1f});  // inside: not on the hull
  c.SetMesh(m);
  c.SetConvex(true);
  Surface s = Read(c);
  EXPECT_EQ(s.vertices.size(), 8u);
  EXPECT_EQ(s.triangles.size(), 36u);
  Vector3 sum;
  EXPECT_NEAR(Area(s, &sum), 6.0f, 1e-4f);
  EXPECT_LT(sum.Magnitude(), 1e-4f);
  for (size_t i = 0; i < s.triangles.size(); i += 3) {
    Vector3 a = s.vertices[s.triangles[i]], b = s.vertices[s.triangles[i + 1]], cc = s.vertices[s.triangles[i + 2]];
    EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, cc - a), (a + b + cc) / 3.0f), 0.0f) << "triangle " << i / 3;
    for (const Vector3& v : {a, b, cc}) EXPECT_FLOAT_EQ(std::fabs(v.x), 0.5f);  // the mesh's own corners
  }
}

TEST_F(PhysicsTest, SurfaceOfNothingIsEmpty) {
  MeshCollider& c = engine.CreateObject("empty").AddComponent<MeshCollider>();
  Surface s = Read(c);
  EXPECT_TRUE(s.vertices.empty());
  auto flat = std::make_shared<PhysicsMesh>();
  flat->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
  c.SetMesh(flat);
  c.SetConvex(true);
  s = Read(c);
  EXPECT_TRUE(s.vertices.empty());
  EXPECT_TRUE(s.triangles.empty());
}

TEST_F(PhysicsTest, MeshColliderMeshLoadsFromSceneFiles) {
  RegisterPhysicsTypes();
  const char* scene = R"({"objects": [{"name": "Pond", "position": [0, 1, 0], "components": [
    {"type": "engine::MeshCollider", "fields": {"isTrigger": true,
      "vertices": [[-2, 0, -2], [2, 0, -2], [2, 0, 2], [-2, 0, 2]], "triangles": [0, 2, 1, 0, 3, 2, 0, -1, 2]}}]}]})";
  auto roots = SceneFile::Load(scene, "pond.json");
  ASSERT_EQ(roots.size(), 1u);
  MeshCollider& c = *roots[0]->GetComponent<MeshCollider>();
  ASSERT_TRUE(c.Mesh());
  EXPECT_EQ(c.Mesh()->vertices.size(), 4u);
  // The negative index spoils only its own triangle.
  EXPECT_EQ(Read(c).triangles.size(), 6u);
  // A ray against that trigger alone: down onto the surface at y = 1, and nothing beside it.
  engine.Step();
  RaycastHit hit;
  ASSERT_TRUE(c.Raycast({1, 5, 1}, Vector3::down(), 10.0f, hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_EQ(hit.collider, &c);
  EXPECT_FALSE(c.Raycast({3, 5, 1}, Vector3::down(), 10.0f, hit));
  EXPECT_FALSE(c.Raycast({1, 5, 1}, Vector3::down(), 3.9f, hit));  // too short to reach it
}
