/*
 * Makes the renderer's components known to the TypeRegistry under their "engine::" names, giving
 * each named property a getter and a setter. Plain values go straight to the component's
 * accessors, while meshes, shaders, profiles and object references pass through small lambdas that
 * turn them into a value or name and back. The mesh renderer's shader and colour both end up in
 * one material, which is made when the first of them is set. An unknown mesh or shader name is
 * logged with the object's name and leaves the component as it was.
 */
#include "engine/render/RenderTypes.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Reflection.h"

namespace engine {
namespace {

// Matches the exact, case-sensitive name: "Cube" gives a mesh, "cube" gives null. The caller's
// error text lists the same four names, so a new shape has to be added in both places.
std::shared_ptr<Mesh> BuiltInMesh(const std::string& name) {
  if (name == "Cube") return Mesh::CreateCube();
  if (name == "Sphere") return Mesh::CreateSphere();
  if (name == "Quad") return Mesh::CreateQuad();
  if (name == "Plane") return Mesh::CreatePlane();
  return nullptr;
}

/// The renderer's first material, made (with the standard shader) when it has none yet.
std::shared_ptr<Material> OwnMaterial(Renderer& r) {
  // A material already on the renderer is handed back as it is, not copied, so a change made
  // through the result also shows on other renderers that hold the same one.
  std::shared_ptr<Material> m = r.SharedMaterial();
  if (!m) {
    m = Material::Make("Standard");
    // Storing the new material on the renderer lets "shader" and "color" arrive in either order:
    // the second setter finds the material the first one made and edits it.
    r.SetSharedMaterial(m);
  }
  return m;
}

}  // namespace

void RegisterRenderTypes() {
  auto& reg = TypeRegistry::Instance();
  // In the clearFlags list the empty string takes position 0, which puts "Skybox" at 1 and
  // "Nothing" at 4. Light's lists below have no such entry and begin with their first real name at
  // 0.
  reg.Register<Camera>("engine::Camera")
      .Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
      .Property("nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
      .Property("farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane)
      .Property("orthographic", &Camera::Orthographic, &Camera::SetOrthographic)
      .Property("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
      .Property("depth", &Camera::Depth, &Camera::SetDepth)
      .Property("clearFlags", &Camera::ClearFlags, &Camera::SetClearFlags, {"", "Skybox", "SolidColor", "Depth", "Nothing"})
      .Property("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor);
  // The profile travels by value. Reading a volume without one gives a default-constructed profile
  // instead of failing, and setting wraps a fresh copy in its own shared pointer, so two volumes
  // given equal profiles don't end up sharing one.
  reg.Register<PostProcessVolume>("engine::PostProcessVolume")
      .Property("isGlobal", &PostProcessVolume::IsGlobal, &PostProcessVolume::SetIsGlobal)
      .Property("weight", &PostProcessVolume::Weight, &PostProcessVolume::SetWeight)
      .Property("priority", &PostProcessVolume::Priority, &PostProcessVolume::SetPriority)
      .Property<PostProcessProfile>(
          "profile", [](const PostProcessVolume& v) { return v.Profile() ? *v.Profile() : PostProcessProfile{}; },
          [](PostProcessVolume& v, const PostProcessProfile& p) { v.SetProfile(std::make_shared<PostProcessProfile>(p)); });
  // The layer mask is unsigned but registered as int, hence the casts both ways. A mask with all
  // 32 bits set reads as -1, and writing -1 sets all 32 bits again.
  reg.Register<PostProcessLayer>("engine::PostProcessLayer")
      .Property<Ref<Object>>(
          "volumeTrigger", [](const PostProcessLayer& l) { return Ref<Object>(l.VolumeTrigger()); },
          [](PostProcessLayer& l, const Ref<Object>& o) { l.SetVolumeTrigger(o.Get()); })
      .Property<int>(
          "volumeLayer", [](const PostProcessLayer& l) { return static_cast<int>(l.VolumeLayer()); },
          [](PostProcessLayer& l, const int& mask) { l.SetVolumeLayer(static_cast<uint32_t>(mask)); })
      .Property("projectionOffset", &PostProcessLayer::ProjectionOffset, &PostProcessLayer::SetProjectionOffset);
  reg.Register<Light>("engine::Light")
      .Property("type", &Light::Type, &Light::SetType, {"Directional", "Point", "Spot"})
      .Property("color", &Light::GetColor, &Light::SetColor)
      .Property("intensity", &Light::Intensity, &Light::SetIntensity)
      .Property("range", &Light::Range, &Light::SetRange)
      .Property("spotAngle", &Light::SpotAngle, &Light::SetSpotAngle)
      .Property("shadows", &Light::Shadows, &Light::SetShadows, {"None", "Hard", "Soft"})
      .Property("shadowStrength", &Light::ShadowStrength, &Light::SetShadowStrength);
  // The mesh is represented by its name alone: the getter reports the name of whatever mesh is
  // set, and the setter can only bring back the built-in shapes.
  reg.Register<MeshFilter>("engine::MeshFilter")
      .Property<std::string>(
          "mesh", [](const MeshFilter& f) { return f.SharedMesh() ? f.SharedMesh()->Name() : std::string(); },
          [](MeshFilter& f, const std::string& name) {
            // An empty name is the valid way to say "no mesh", matching what the getter gives for
            // a filter without one, so it is handled before the lookup that would log an error.
            if (name.empty()) return f.SetSharedMesh(nullptr);
            auto mesh = BuiltInMesh(name);
            if (!mesh) Log::Error("no built-in mesh '" + name + "' (Cube, Sphere, Quad, Plane)", f.GetObject().Name());
            else f.SetSharedMesh(std::move(mesh));
          });
  reg.Register<MeshRenderer>("engine::MeshRenderer")
      .Property("castShadows", &MeshRenderer::CastShadows, &MeshRenderer::SetCastShadows)
      .Property("receiveShadows", &MeshRenderer::ReceiveShadows, &MeshRenderer::SetReceiveShadows)
      .Property<std::string>(
          "shader",
          [](const MeshRenderer& r) {
            auto m = r.SharedMaterial();
            // "Standard" is also the shader OwnMaterial starts with, so a renderer without a
            // material reads the same as one whose material was just made. Reading creates no
            // material; the colour getter likewise answers white.
            return m && m->GetShader() ? m->GetShader()->Name() : std::string("Standard");
          },
          [](MeshRenderer& r, const std::string& name) {
            auto shader = Shader::Find(name);
            // Leaving before OwnMaterial means a misspelt shader neither creates a material nor
            // changes the shader of an existing one.
            if (!shader) {
              Log::Error("no shader '" + name + "'", r.GetObject().Name());
              return;
            }
            OwnMaterial(r)->SetShader(std::move(shader));
          })
      .Property<Color>(
          "color", [](const MeshRenderer& r) { return r.SharedMaterial() ? r.SharedMaterial()->GetMainColor() : Color::white(); },
          [](MeshRenderer& r, const Color& c) { OwnMaterial(r)->SetMainColor(c); });
  // Lines laid out at run time (a water jet): the level sets their look, the code their points.
  reg.Register<LineRenderer>("engine::LineRenderer")
      .Property("startWidth", &LineRenderer::StartWidth, &LineRenderer::SetStartWidth)
      .Property("endWidth", &LineRenderer::EndWidth, &LineRenderer::SetEndWidth)
      .Property("startColor", &LineRenderer::StartColor, &LineRenderer::SetStartColor)
      .Property("endColor", &LineRenderer::EndColor, &LineRenderer::SetEndColor);
}

}  // namespace engine
