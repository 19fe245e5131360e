/*
 * Fills the engine's scene from code: fog and sky settings first, then a camera, three lights,
 * three solid meshes, a line and a particle emitter, each on an object of its own. Solid assembles
 * the mesh pieces, and Checker paints the textures that the ground and the ball wear. The builder
 * keeps no handles, so once it returns the objects live in the engine alone. The only per-frame
 * code here is Spin, which turns the box.
 */
#include "apps/render-demo/ShowcaseScene.h"

#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace demo {

using namespace engine;

namespace {

// Turns its object about the vertical axis.
struct Spin : Component {
  float degreesPerSecond = 30.0f;
  void FrameTick() override {
    // Scaling by the frame's time keeps the speed independent of the frame rate: at 30 degrees per
    // second, a 0.02 s frame turns 0.6 degrees.
    GetTransform().Rotate({0, degreesPerSecond * Engine::Instance().DeltaTime(), 0}, true);
  }
};

// Returns the new object so that the caller can add more components, as the box does with Spin.
Object& Solid(Engine& engine, const char* name, std::shared_ptr<Mesh> mesh, Vector3 pos, std::shared_ptr<Material> m) {
  Object& o = engine.CreateObject(name);
  o.GetTransform().SetPosition(pos);
  o.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
  o.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(m));
  return o;
}

std::shared_ptr<Texture2D> Checker(int size, Color a, Color b) {
  auto t = Texture2D::Create(size, size, TextureFormat::RGB24, true);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? a : b);
  t->SetFilterMode(FilterMode::Trilinear);
  t->Apply(true);
  return t;
}

}  // namespace

void BuildShowcaseScene(Engine& engine, RenderSettings& settings) {
  settings.skyColor = Color(0.45f, 0.62f, 0.85f);
  settings.ambientLight = Color(0.25f, 0.27f, 0.32f);
  settings.fog = true;
  settings.fogMode = FogMode::Linear;
  // The same colour as the sky, so distant surfaces fade into the background. The linear ramp runs
  // from 15 to 60: a point 37.5 away is half fogged.
  settings.fogColor = Color(0.45f, 0.62f, 0.85f);
  settings.fogStartDistance = 15;
  settings.fogEndDistance = 60;

  Object& cam = engine.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  // Looking 18 degrees down from a height of 4, the view's centre meets the ground about 12.3
  // ahead, near z = 2, where the box and the ball stand.
  cam.GetTransform().SetPositionAndRotation({0, 4, -10}, Quaternion::Euler(18, 0, 0));
  cam.AddComponent<Camera>().SetFieldOfView(60);

  Object& sun = engine.CreateObject("Sun");
  sun.GetTransform().SetRotation(Quaternion::Euler(50, -30, 0));
  Light& sunLight = sun.AddComponent<Light>();
  sunLight.SetType(LightType::Directional);
  sunLight.SetIntensity(0.9f);
  sunLight.SetShadows(LightShadows::Soft);
  sunLight.SetShadowStrength(0.8f);

  Object& bulb = engine.CreateObject("Bulb");
  bulb.GetTransform().SetPosition({-3, 1.5f, -1});
  Light& point = bulb.AddComponent<Light>();
  point.SetColor(Color(1.0f, 0.6f, 0.3f));
  point.SetRange(6);
  point.SetIntensity(1.5f);

  Object& lamp = engine.CreateObject("Lamp");
  lamp.GetTransform().SetPositionAndRotation({3, 5, -1}, Quaternion::Euler(80, 0, 0));
  Light& spot = lamp.AddComponent<Light>();
  spot.SetType(LightType::Spot);
  spot.SetColor(Color(0.4f, 0.7f, 1.0f));
  spot.SetRange(10);
  spot.SetSpotAngle(40);
  spot.SetIntensity(2);

  auto ground = Material::Make("Standard", "Ground");
  ground->SetMainTexture(Checker(64, Color(0.55f, 0.55f, 0.5f), Color(0.4f, 0.42f, 0.38f)));
  ground->SetTextureScale("_MainTex", {6, 6});
  Solid(engine, "Ground", Mesh::CreatePlane(40, 40), {0, 0, 8}, ground);

  auto boxMat = Material::Make("Standard", "Box");
  boxMat->SetMainColor(Color(0.9f, 0.35f, 0.25f));
  boxMat->SetFloat("_Glossiness", 0.4f);
  // The centre is at half the edge length, so the cube rests on the ground at y = 0; the ball's
  // height equals its radius for the same reason.
  Object& box = Solid(engine, "Box", Mesh::CreateCube(2), {-2.5f, 1, 2}, boxMat);
  box.AddComponent<Spin>();

  auto ballMat = Material::Make("Standard", "Ball");
  ballMat->SetMainTexture(Checker(64, Color(1, 1, 1), Color(0.2f, 0.5f, 0.9f)));
  Solid(engine, "Ball", Mesh::CreateSphere(1.2f, 32, 24), {2.5f, 1.2f, 2}, ballMat);

  Object& rail = engine.CreateObject("Rail");
  auto& line = rail.AddComponent<LineRenderer>();
  // Lifted 0.05 above the ground, because a line in the same plane would flicker against it.
  line.SetPositions(std::vector<Vector3>{{-6, 0.05f, -1}, {-2, 0.05f, -2}, {2, 0.05f, -2}, {6, 0.05f, -1}});
  line.SetStartWidth(0.15f);
  line.SetEndWidth(0.15f);
  line.SetStartColor(Color(1, 0.9f, 0.1f));
  line.SetEndColor(Color(1, 0.2f, 0.1f));

  Object& fountain = engine.CreateObject("Fountain");
  // The pitch of -90 degrees turns the forward axis straight up.
  fountain.GetTransform().SetPositionAndRotation({0, 0.2f, 4}, Quaternion::Euler(-90, 0, 0));
  auto& ps = fountain.AddComponent<ParticleSystem>();
  ps.SetStartSpeed(5);
  ps.SetStartSize(0.2f);
  ps.SetStartLifetime(1.6f);
  ps.SetGravityModifier(0.5f);
  // With a lifetime of 1.6 s, about 60 * 1.6 = 96 particles are alive once the flow is steady.
  ps.SetEmissionRate(60);
  ps.SetShapeAngle(12);
  ps.SetStartColor(Color(0.6f, 0.85f, 1.0f, 0.8f));
}

}  // namespace demo
