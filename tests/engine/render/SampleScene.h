#pragma once
// The scene both renderer test programs draw: a camera at z = -10 looking along +z, a lit box on
// the left, a textured sphere on the right, a far wall beyond the fog, a red line below and a
// yellow particle cloud above. Header-only so the on-screen and headless tests share it.
#include <memory>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace sample {

using namespace engine;

inline Object& AddBox(Engine& engine, const char* name, Vector3 pos, const char* shader, Color c, float size = 2.0f) {
  Object& o = engine.CreateObject(name);
  o.GetTransform().SetPosition(pos);
  o.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateCube(size));
  auto m = Material::Make(shader, name);
  m->SetMainColor(c);
  o.AddComponent<MeshRenderer>().SetSharedMaterial(m);
  return o;
}

struct Scene {
  Camera* camera = nullptr;
  Light* sun = nullptr;
  ParticleSystem* particles = nullptr;
  LineRenderer* line = nullptr;
};

inline Scene Build(Engine& engine, RenderSettings& settings) {
  Scene s;
  settings.skyColor = Color(0.1f, 0.2f, 0.3f);
  settings.ambientLight = Color(0.2f, 0.2f, 0.2f);
  settings.fog = true;
  settings.fogMode = FogMode::Linear;
  settings.fogColor = Color(0.5f, 0.5f, 0.5f);
  settings.fogStartDistance = 15;
  settings.fogEndDistance = 30;

  Object& co = engine.CreateObject("Main Camera");
  co.SetTag("MainCamera");
  co.GetTransform().SetPosition({0, 0, -10});
  s.camera = &co.AddComponent<Camera>();
  s.camera->SetFieldOfView(60);

  Object& sun = engine.CreateObject("Sun");
  s.sun = &sun.AddComponent<Light>();
  s.sun->SetType(LightType::Directional);  // shines along +z, straight at the faces we see
  AddBox(engine, "Box", {-3, 0, 0}, "Standard", Color(0.5f, 0.5f, 0.5f));

  // Two texels, red then blue, point-filtered.
  auto tex = Texture2D::Create(2, 1, TextureFormat::RGB24, false);
  tex->SetPixel(0, 0, Color::red());
  tex->SetPixel(1, 0, Color::blue());
  tex->SetFilterMode(FilterMode::Point);
  tex->SetWrapMode(TextureWrapMode::Clamp);
  tex->Apply(false);
  Object& sphere = engine.CreateObject("Sphere");
  sphere.GetTransform().SetPosition({3, 0, 0});
  sphere.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateSphere(1.5f, 32, 24));
  auto sm = Material::Make("Unlit/Texture", "Checker");
  sm->SetMainTexture(tex);
  sphere.AddComponent<MeshRenderer>().SetSharedMaterial(sm);

  Object& far = engine.CreateObject("FarWall");
  far.GetTransform().SetPosition({-20, 12, 40});
  far.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateQuad(20, 20));
  far.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Make("Unlit/Color", "White"));

  Object& lineObj = engine.CreateObject("Line");
  s.line = &lineObj.AddComponent<LineRenderer>();
  s.line->SetPositions(std::vector<Vector3>{{-4, -3, 0}, {4, -3, 0}});
  s.line->SetStartWidth(0.6f);
  s.line->SetEndWidth(0.6f);
  s.line->SetStartColor(Color::red());
  s.line->SetEndColor(Color::red());

  Object& sparks = engine.CreateObject("Sparks");
  sparks.GetTransform().SetPosition({0, 3, 0});
  s.particles = &sparks.AddComponent<ParticleSystem>();
  s.particles->SetPlayOnAwake(false);
  s.particles->SetStartSpeed(0);
  s.particles->SetStartSize(1.2f);
  s.particles->SetStartLifetime(100);
  s.particles->Emit(20, Color(1, 1, 0));
  return s;
}

}  // namespace sample
