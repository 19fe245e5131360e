/*
 * Initialize replaces the figure's materials with private copies and stores each copy's alpha at
 * the same index, so materials and alphas_ must stay parallel. The pre-render hook of the owning
 * camera moves the see-through amount and writes it into the copies; the post-render hook puts
 * queue and alpha back. The replaced flag tells the second hook whether the first one changed
 * anything.
 */
#include "character/RagdollTransparency.h"

#include <algorithm>
#include <map>

#include "character/CameraController3.h"
#include "character/FloppetControls.h"
#include "character/Ragdoll.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Time.h"

void RagdollTransparency::Initialize(CameraController3& rig, Ragdoll& ragdoll) {
  cameraController = &rig;
  ClearMaterials();
  // Keyed by source material, so renderers that shared one source also share one copy, and its
  // alpha is recorded once.
  std::map<const engine::Material*, std::shared_ptr<engine::Material>> copies;
  for (engine::Renderer* r : ragdoll.GetObject().GetComponentsInChildren<engine::Renderer>(false)) {
    std::vector<std::shared_ptr<engine::Material>> list = r->SharedMaterials();
    bool changed = false;
    for (auto& m : list) {
      if (!m || !m->GetShader() || m->GetShader()->Name() != "Standard") continue;
      if (m->HasProperty("_Mode") && m->GetFloat("_Mode") == 3) continue;  // already transparent
      auto& copy = copies[m.get()];
      if (!copy) {
        copy = std::make_shared<engine::Material>(*m);
        materials.push_back(copy);
        alphas_.push_back(copy->GetMainColor().a);
      }
      m = copy;
      changed = true;
    }
    if (changed) r->SetSharedMaterials(std::move(list));
  }
}

void RagdollTransparency::ClearMaterials() {
  materials.clear();
  alphas_.clear();
}

void RagdollTransparency::OnDestroyed() { ClearMaterials(); }

bool RagdollTransparency::OwnCamera(const engine::Camera& camera) const {
  return &camera.GetObject() == &GetObject();
}

void RagdollTransparency::OnCameraPreRender(engine::Camera& camera) {
  if (!OwnCamera(camera)) return;
  const CameraController3* rig = cameraController.Get();
  const bool arms = FloppetControls::touchSchemes && FloppetControls::touchSchemes->ShowTransparentFloppet();
  const bool close = rig && rig->offset < cameraFadeDistance;
  // A fade-out still in progress fails this test and keeps running; only at zero does the camera
  // leave the materials alone.
  if (!arms && !close && transparency <= 0) {
    replaced = false;
    return;
  }
  replaced = true;
  const float dt = engine::Time::DeltaTime();
  // The amount moves by 1 per second: half a second close to the figure raises it from 0 to 0.5.
  transparency = engine::Mathf::Clamp01(arms || close ? transparency + dt : transparency - dt);
  // The cap works at once: moving away from a fully faded 1 with the touch scheme on drops
  // straight to 0.72.
  if (!close && arms) transparency = std::min(transparency, armsActiveTransparency);
  if (rig && rig->mode == CameraMode::FirstPerson) transparency = 1;
  for (size_t i = 0; i < materials.size(); ++i) {
    engine::Material& m = *materials[i];
    m.SetRenderQueue(engine::Queue::Transparent);
    engine::Color c = m.GetMainColor();
    // Scales the stored alpha, not the current one, so frames do not compound: 0.8 at transparency
    // 0.5 gives 0.4 every time.
    c.a = alphas_[i] * (1 - transparency);
    m.SetMainColor(c);
    m.SetFloat("_Transparency", transparency);
  }
}

void RagdollTransparency::OnCameraPostRender(engine::Camera& camera) {
  if (!OwnCamera(camera) || !replaced) return;
  for (size_t i = 0; i < materials.size(); ++i) {
    engine::Material& m = *materials[i];
    m.SetRenderQueue(-1);
    engine::Color c = m.GetMainColor();
    c.a = alphas_[i];
    m.SetMainColor(c);
  }
}

void RagdollTransparency::SetTransparentBlendMode(engine::Material& m) {
  m.SetOverrideTag("RenderType", "Transparent");
  m.SetInt("_SrcBlend", 1);
  m.SetInt("_DstBlend", 10);
  m.SetInt("_ZWrite", 0);
  m.DisableKeyword("_ALPHATEST_ON");
  m.DisableKeyword("_ALPHABLEND_ON");
  m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
  m.SetRenderQueue(engine::Queue::Transparent);
}
