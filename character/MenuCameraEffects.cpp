/*
 * Eases the menu and fade channels and writes the results into the effects of the rendering
 * cameras, whose records it also keeps. A preset sets the channel targets through Transition; Step
 * then advances them and calls the Apply methods for values that moved. gameCameras holds the
 * player cameras in viewport order, while activeCameras holds those that receive effects: normally
 * the same ones, during an override the temporary camera or none. Quality switches are stored on
 * the instance and pushed by ApplyEffects, which has to run whenever the active set changes,
 * because the channels push only on change.
 */
#include "character/MenuCameraEffects.h"

#include <algorithm>
#include <cstdio>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/GameCamera.h"
#include "character/RagdollTransparency.h"
#include "core/Dependencies.h"
#include "core/Ease.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneFile.h"

MenuCameraEffects* MenuCameraEffects::instance = nullptr;
engine::Rect MenuCameraEffects::safeScreenClip{0, 0, 1, 1};
std::function<bool()> MenuCameraEffects::dialogOverlayOn;
bool MenuCameraEffects::occlusionForcedOff = false;
std::vector<std::string> MenuCameraEffects::calls;

namespace {
std::string Seconds(float s) {
  char buf[32];
  // The %g format drops trailing zeros, so 1.0f is logged as "1" and 0.5f as "0.5".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
  return buf;
}

// The view centre moves this far (normalised device units) per unit of offset channel.
constexpr float kCenterShift = 0.23f;

engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

template <class F>
void ForEachCamera(std::vector<MenuCameraEffects::GameCamera>& records, F&& f) {
  for (auto& rec : records) {
    // A record can outlive its camera; such a record is skipped here, not erased.
    if (engine::Camera* cam = rec.camera.Get()) f(rec, *cam);
  }
}
}  // namespace

// --- channels ---------------------------------------------------------------------------------

void MenuCameraEffects::FloatTransition::Transition(float target, float seconds) {
  // Starting from the current value avoids a jump when an ease is interrupted: a channel halfway
  // from 0 to 1 that is sent back to 0 starts at 0.5. The new ease still takes the full duration.
  from = current;
  to = target;
  duration = seconds;
  time = 0;
}

bool MenuCameraEffects::FloatTransition::Step(float dt) {
  const float before = current;
  time += dt;
  // Testing for a zero duration first avoids dividing by it. Once time reaches the duration the
  // value is exactly the target, so an idle channel reports no change and costs no camera update.
  current = (duration == 0 || time >= duration) ? to : Ease::easeInOutQuad(from, to, time / duration);
  return current != before;
}

// --- viewports ---------------------------------------------------------------------------------

engine::Rect MenuCameraEffects::ViewportRect(int number, int total) {
  engine::Rect r;
  // The rectangle starts at x 1.5, beyond the right edge at 1. This covers negative slots, slots
  // past the total and a fifth or later player.
  if (number < 0 || number >= 4 || number >= total) return {1.5f, 0, 0.1f, 0.1f};  // off screen
  if (total == 1) {
    r = {0, 0, 1, 1};
  } else if (total == 2) {
    // Two viewports stand side by side, each at full height.
    r = {number == 0 ? 0.0f : 0.5f, 0, 0.5f, 1};
  } else {
    // Three or four viewports use quarters: even slots at x 0, odd ones at x 0.5, and the first
    // two at y 0.5. With three, the quarter of slot 3 stays unused.
    r = {(number % 2) ? 0.5f : 0.0f, number < 2 ? 0.5f : 0.0f, 0.5f, 0.5f};
  }
  const engine::Rect& c = safeScreenClip;
  // The result is the overlap with the clip rectangle, not a scaled layout. With a clip from x 0.1
  // to 0.9, the first of two viewports spans 0.1 to 0.5 and the second 0.5 to 0.9.
  const float xMin = std::max(r.xMin(), c.xMin()), yMin = std::max(r.yMin(), c.yMin());
  const float xMax = std::min(r.xMax(), c.xMax()), yMax = std::min(r.yMax(), c.yMax());
  return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

void MenuCameraEffects::GameCamera::SetViewport(int number, int total) const {
  if (engine::Camera* cam = camera.Get()) cam->SetRect(ViewportRect(number, total));
}

// --- lifecycle ---------------------------------------------------------------------------------

void MenuCameraEffects::Initialize() {
  instance = this;
  if (engine::RenderSystem* rs = engine::RenderSystem::TryInstance(); rs && rs->Settings().skybox) {
    // The credits tint a copy, so the scene's own sky material is never changed.
    defaultSkyboxMaterial = rs->Settings().skybox;
    skyboxMaterial = std::make_shared<engine::Material>(*defaultSkyboxMaterial);
    rs->Settings().skybox = skyboxMaterial;
  }
  defaultSkyboxColor = {0.585f, 0.585f, 0.585f, 1};
  skyTint = defaultSkyboxColor;
  Dependencies::OnInitialized(this);
}

void MenuCameraEffects::OnDestroyed() {
  // The check keeps a director that is destroyed late from clearing the pointer to its successor.
  if (instance == this) instance = nullptr;
}

void MenuCameraEffects::AfterFrameTick() { Step(engine::Engine::Instance().UnscaledDeltaTime()); }

// --- stepping ----------------------------------------------------------------------------------

void MenuCameraEffects::Transition(float toZoom, engine::Vector2 cameraOffset, float toBlur, float toVignette,
                                   float toDim, float toCredits) {
  zoom.Transition(toZoom, transitionDuration);
  offsetX.Transition(cameraOffset.x, transitionDuration);
  offsetY.Transition(cameraOffset.y, transitionDuration);
  blur.Transition(toBlur, transitionDuration);
  vignette.Transition(toVignette, transitionDuration);
  dim.Transition(toDim, transitionDuration);
  credits.Transition(toCredits, transitionDuration);
}

void MenuCameraEffects::Step(float time) {
  const bool overlay = dialogOverlayOn && dialogOverlayOn();
  FloatTransition& master = superMasterFade;
  if (overlay && master.from != master.to) {
    // A dialog over the picture must stay readable: a fade going up finishes, one going down waits.
    master.time = master.to < master.from ? 0.0f : master.duration;
  }
  // While a dialog shows, the step is 0, so the time set above alone decides the value: the full
  // duration gives the target, time 0 gives the starting value of an ease that has a duration.
  const bool masterChanged = master.Step(overlay ? 0.0f : time);

  offsetX.Step(time);
  offsetY.Step(time);
  // The x offset is negated and y is not: an offset of (1, 1) gives a centre of (-0.23, 0.23).
  cameraCenter = {-kCenterShift * offsetX.current, kCenterShift * offsetY.current};

  zoom.Step(time);
  cameraZoom = zoom.current;

  // The channel step must stand first in this condition; behind masterChanged, short-circuiting
  // would skip it and stall the blur during a master fade. The master counts here because
  // ApplyBlur mixes it in.
  if (blur.Step(time) || masterChanged) ApplyBlur();
  // Both steps are taken into variables before the test, so that neither is skipped when the other
  // has changed.
  const bool vignetteChanged = vignette.Step(time);
  const bool dimChanged = dim.Step(time);
  if (vignetteChanged || dimChanged || masterChanged) ApplyVignette();

  engine::RenderSystem* rs = engine::RenderSystem::TryInstance();
  // Puts the tinted copy back when the render settings point at the original material again. Any
  // other sky material is left alone.
  if (rs && skyboxMaterial && rs->Settings().skybox == defaultSkyboxMaterial) rs->Settings().skybox = skyboxMaterial;

  if (credits.Step(time)) {
    creditsAdjust = credits.current;
    skyTint = Lerp(defaultSkyboxColor, creditsSkyboxColor, creditsAdjust);
    if (skyboxMaterial) skyboxMaterial->SetColor("_Tint", skyTint);
    if (engine::PostProcessVolume* v = creditsPostProcessVolume.Get()) {
      v->SetWeight(creditsAdjust);
      // The volume's object is switched off at weight 0, which the channel reaches exactly at the
      // end of its ease.
      v->GetObject().SetActive(creditsAdjust != 0);
    }
  }
}

// --- pushing values into the cameras -----------------------------------------------------------

void MenuCameraEffects::ApplyBlur() {
  ForEachCamera(activeCameras, [&](GameCamera&, engine::Camera& cam) {
    engine::ScreenEffects& fx = cam.Effects();
    // Blur at 0 turns the effect off even during a master fade; the master only strengthens a blur
    // that is already there. The return leaves the lambda, so the next camera is still handled.
    if (blur.current == 0) {
      fx.blur = false;
      return;
    }
    // Blur and master combine like two stacked covers, so the result stays within 0 to 1 when both
    // do. Blur 0.5 and master 0.5 give 0.75, hence a size of 10 * 0.5625 = 5.625 and a downsample
    // of 2.
    const float b = 1 - (1 - blur.current) * (1 - superMasterFade.current);
    fx.blur = true;
    fx.blurSize = 10 * b * b;
    fx.blurDownsample = b > 0.5f ? 2 : 1;
  });
}

void MenuCameraEffects::ApplyVignette() {
  const float m = 1 - superMasterFade.current;
  ForEachCamera(activeCameras, [&](GameCamera&, engine::Camera& cam) {
    engine::ScreenEffects& fx = cam.Effects();
    // Dim and master combine the same way: either one at 1 gives full opacity. The vignette's
    // intensity is scaled to at most a third, so a channel value of 0.7 without a master fade
    // gives about 0.23.
    fx.vignetteOpacity = 1 - (1 - dim.current) * m;
    fx.vignetteIntensity = (1 - (1 - vignette.current) * m) / 3;
  });
}

void MenuCameraEffects::ApplyOcclusion(AmbientOcclusionMode mode) {
  ForEachCamera(activeCameras, [&](GameCamera&, engine::Camera& cam) {
    engine::ScreenEffects& fx = cam.Effects();
    // The flag alone switches the effect; for None the method below is still written but has no
    // part in the choice.
    fx.ambientOcclusion = mode != AmbientOcclusionMode::None;
    fx.ambientOcclusionMethod = mode == AmbientOcclusionMode::MultiScaleVolumetricObscurance
                                    ? engine::AmbientOcclusionMethod::MultiScaleVolumetricObscurance
                                    : engine::AmbientOcclusionMethod::ScalableAmbientObscurance;
  });
}

// Writes the stored quality switches when on, and turns the same effects off otherwise. The stored
// switches are not changed, so a later call with true restores them. Blur, anti-aliasing and HDR
// are not touched here.
void MenuCameraEffects::SuspendOn(bool on) {
  ApplyOcclusion(on && !occlusionForcedOff ? occlusion : AmbientOcclusionMode::None);
  ForEachCamera(activeCameras, [&](GameCamera& rec, engine::Camera& cam) {
    engine::ScreenEffects& fx = cam.Effects();
    fx.autoExposure = allowExposure && on;
    // Only a player camera has a focus of its own; an override camera keeps its depth of field off.
    fx.depthOfField = rec.hasDepthOfField && allowDepthOfField && !blockBlur && on;
    fx.bloom = allowBloom && on;
    fx.chromaticAberration = allowChromaticAberration && on;
    fx.colorGrading = on;
    fx.vignette = on;
    fx.postExposure = on ? postExposure : 0.0f;
    fx.gamma = on ? gamma : 0.0f;
    cam.SetDepthTextureMode(static_cast<uint32_t>(engine::DepthTextureMode::None));
  });
}

// --- cameras -----------------------------------------------------------------------------------

MenuCameraEffects::GameCamera MenuCameraEffects::WrapCamera(engine::Camera& camera) {
  GameCamera rec;
  rec.camera = engine::Ref<engine::Camera>(&camera);
  // The direct parent becomes the key that RemoveCamera compares with.
  if (engine::Object* parent = camera.GetObject().Parent()) rec.holder = engine::Ref<engine::Object>(parent);
  // A camera under a player's rig focuses on that player's figure; lobby and free-roam cameras do not.
  rec.hasDepthOfField = camera.GetObject().GetComponentInParent<CameraController3>(true) != nullptr;
  return rec;
}

engine::Camera* MenuCameraEffects::MakeCamera(engine::Object& parent) {
  // An empty template name and a failed instantiation both end in the bare camera below, so
  // callers get a camera in either case.
  engine::Object* o = cameraPrefab.empty() ? nullptr : engine::SceneFile::Instantiate(cameraPrefab, &parent);
  if (!o) {
    // Without a template: a bare camera with its post-processing layer, which finds every volume.
    o = &engine::Engine::Instance().CreateObject("GameCamera", &parent);
    o->SetTag("MainCamera");
    engine::Camera& cam = o->AddComponent<engine::Camera>();
    o->AddComponent<engine::PostProcessLayer>();
    return &cam;
  }
  engine::Camera* cam = o->GetComponentInChildren<engine::Camera>(true);
  // A template without a camera component gets one on its root.
  return cam ? cam : &o->AddComponent<engine::Camera>();
}

engine::Camera* MenuCameraEffects::AddFloppet(CameraController3& rig, Ragdoll* ragdoll) {
  engine::Camera* cam = AddCamera(rig.GetObject());
  rig.gameCam = cam;
  engine::Object& o = cam->GetObject();
  // The leading colons are needed: inside this class the plain name means the nested record, not
  // the component. The component is added only if the template did not bring one.
  if (!o.GetComponent<::GameCamera>()) o.AddComponent<::GameCamera>();
  if (ragdoll && !o.GetComponent<RagdollTransparency>()) o.AddComponent<RagdollTransparency>().Initialize(rig, *ragdoll);
  // One more player changes the total, so the rectangles of the existing cameras change as well.
  SetupViewports();
  return cam;
}

void MenuCameraEffects::RemoveFloppet(CameraController3& rig) {
  RemoveCamera(rig.GetObject());
  SetupViewports();
}

engine::Camera* MenuCameraEffects::AddCamera(engine::Object& parent) {
  engine::Camera* cam = MakeCamera(parent);
  GameCamera rec = WrapCamera(*cam);
  gameCameras.push_back(rec);
  // During an override the new camera is only recorded and switched off; RemoveOverride later
  // activates it and gives it the effects.
  if (hasTempCamera) {
    cam->GetObject().SetActive(false);
  } else {
    // The effects are pushed at once, since a channel at rest would not write its value into the
    // new camera.
    activeCameras.push_back(rec);
    ApplyEffects();
  }
  return cam;
}

void MenuCameraEffects::RemoveCamera(engine::Object& parent) {
  auto drop = [&](std::vector<GameCamera>& list) {
    // Going backwards keeps the indices still to be visited valid after an erase. Both lists hold
    // their own copies of a record, so both are searched. The camera object itself is not
    // destroyed here.
    for (size_t i = list.size(); i-- > 0;) {
      if (list[i].holder.Get() == &parent) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  };
  drop(gameCameras);
  drop(activeCameras);
}

// The result points into activeCameras and becomes invalid as soon as that list changes, so use it
// at once and do not keep it.
MenuCameraEffects::GameCamera* MenuCameraEffects::FindCamera(const engine::Camera& camera) {
  for (auto& rec : activeCameras) {
    if (rec.camera.Get() == &camera) return &rec;
  }
  return nullptr;
}

void MenuCameraEffects::SetupViewports() {
  // The extra slot counts only toward the total: one player with a second one joining gets the
  // left half, and the right half stays free.
  const int total = static_cast<int>(gameCameras.size()) + bonusViewports;
  for (size_t i = 0; i < gameCameras.size(); ++i) gameCameras[i].SetViewport(static_cast<int>(i), total);
}

void MenuCameraEffects::SetNetJoinLocalSpinner(bool on) {
  bonusViewports = on ? 1 : 0;
  SetupViewports();
}

engine::Camera* MenuCameraEffects::OverrideCamera(engine::Object& parent, bool applyEffects) {
  engine::Camera* cam = parent.GetComponent<engine::Camera>();
  // Remembers whether the camera is made here, so that RemoveOverride destroys only such a camera
  // and leaves one that was already on the parent.
  destroyTempOnExit = cam == nullptr;
  if (!cam) cam = MakeCamera(parent);
  tempCamera = WrapCamera(*cam);
  tempCamera.hasDepthOfField = false;
  hasTempCamera = true;
  for (auto& rec : gameCameras) {
    if (engine::Camera* c = rec.camera.Get()) c->GetObject().SetActive(false);
  }
  // With the list empty, channel and quality updates reach no camera. Without applyEffects it
  // stays so until the override ends or another camera is activated.
  activeCameras.clear();
  if (applyEffects) {
    activeCameras = {tempCamera};
    ApplyEffects();
  }
  return cam;
}

void MenuCameraEffects::RemoveOverride() {
  if (hasTempCamera && destroyTempOnExit) {
    if (engine::Camera* c = tempCamera.camera.Get()) engine::Engine::Instance().Destroy(c->GetObject());
  }
  for (auto& rec : gameCameras) {
    if (engine::Camera* c = rec.camera.Get()) c->GetObject().SetActive(true);
  }
  // Copying the full list also takes in players who joined during the override. The ApplyEffects
  // call below then brings their cameras up to the present channel values.
  activeCameras = gameCameras;
  tempCamera = {};
  hasTempCamera = false;
  destroyTempOnExit = false;
  ApplyEffects();
}

void MenuCameraEffects::OverrideDepthOfField(const engine::Camera& camera, float value) {
  GameCamera* rec = FindCamera(camera);
  if (!rec || !rec->hasDepthOfField) return;
  if (engine::Camera* cam = rec->camera.Get()) cam->Effects().focusDistance = value;
}

// --- presets -----------------------------------------------------------------------------------

void MenuCameraEffects::FadeInMainMenu() {
  // The request is logged before the instance check, so the log fills even without a director.
  calls.push_back("FadeInMainMenu");
  if (!instance) return;
  // The duration must be set before Transition, which copies it into the channels. Presets that do
  // not set it use the last one: after FadeOut(2) the pause menu eases in over 2 seconds.
  instance->transitionDuration = 0.5f;
  instance->Transition(1, {1, 1}, 0, 0.7f, 0, 0);
}

void MenuCameraEffects::FadeInPauseMenu() {
  calls.push_back("FadeInPauseMenu");
  if (instance) instance->Transition(1.5f, {1, 1}, 1, 1, 0.5f, 0);
}

void MenuCameraEffects::FadeInLobby() {
  calls.push_back("FadeInLobby");
  if (instance) instance->Transition(1.5f, {1, 1}, 0, 1, 0.75f, 0);
}

void MenuCameraEffects::FadeInCoopMenu() {
  calls.push_back("FadeInCoopMenu");
  if (instance) instance->Transition(1.5f, {0, 0}, 1, 1, 0.5f, 0);
}

void MenuCameraEffects::FadeInWebcamMenu() {
  calls.push_back("FadeInWebcamMenu");
  if (!instance) return;
  instance->transitionDuration = 0.5f;
  instance->Transition(1.5f, {0, 1}, 0, 1, 0, 0);
}

void MenuCameraEffects::FadeInCredits() {
  calls.push_back("FadeInCredits");
  if (!instance) return;
  instance->transitionDuration = 1.5f;
  instance->Transition(1, {0, 0}, 0, 0, 0, 1);
}

void MenuCameraEffects::FadeOut(float duration) {
  calls.push_back("FadeOut(" + Seconds(duration) + ")");
  if (!instance) return;
  instance->transitionDuration = duration == 0 ? 0.5f : duration;
  instance->Transition(1, {0, 0}, 0, 0, 0, 0);
}

void MenuCameraEffects::FadeToBlack(float duration) {
  calls.push_back("FadeToBlack(" + Seconds(duration) + ")");
  if (!instance) return;
  MenuCameraEffects& d = *instance;
  d.transitionDuration = duration;
  // Passing the targets and not the current values lets an interrupted zoom or shift still arrive
  // where it was going, restarted over the new duration. A duration of 0 is kept here, so the next
  // Step jumps to the end.
  d.Transition(d.zoom.to, {d.offsetX.to, d.offsetY.to}, 1, 1, 1, 0);
}

void MenuCameraEffects::FadeFromBlack(float duration) {
  calls.push_back("FadeFromBlack(" + Seconds(duration) + ")");
  if (!instance) return;
  MenuCameraEffects& d = *instance;
  d.transitionDuration = duration;
  d.Transition(d.zoom.to, {d.offsetX.to, d.offsetY.to}, 0, 0.7f, 0, 0);
}

void MenuCameraEffects::BlackOut() {
  calls.push_back("BlackOut");
  if (!instance) return;
  instance->Transition(1, {0, 0}, 0, 1, 1, 0);
  // Twice the duration carries the channels past their end, and a duration of 0 completes in any
  // case. The dim of 1 then gives full opacity. This step advances a running master fade too.
  instance->Step(2 * instance->transitionDuration);
}

void MenuCameraEffects::FadeOutBlackOut() {
  calls.push_back("FadeOutBlackOut");
  if (!instance) return;
  instance->transitionDuration = 5;
  instance->Transition(1, {0, 0}, 0, 0.7f, 0, 0);
}

void MenuCameraEffects::SuperMasterFade(float target, float duration) {
  // The master has its own duration and is not part of Transition, so presets neither restart nor
  // cancel it.
  if (instance) instance->superMasterFade.Transition(target, duration);
}

void MenuCameraEffects::EnterCustomization() {
  if (!instance) return;
  instance->blockBlur = true;
  // The flag takes effect only when the depth-of-field switch is computed again, which this call
  // does.
  ApplyEffects();
}

void MenuCameraEffects::LeaveCustomization() {
  if (!instance) return;
  instance->blockBlur = false;
  ApplyEffects();
}

void MenuCameraEffects::EnableEffects(AntialiasType aa, AmbientOcclusionMode ao, bool enableHDR, bool enableExposure,
                                      bool enableBloom, bool enableDepthOfField, bool enableChromaticAberration) {
  if (!instance) return;
  MenuCameraEffects& d = *instance;
  d.antialiasing = aa;
  d.occlusion = ao;
  d.allowHDR = enableHDR;
  d.allowExposure = enableExposure;
  d.allowBloom = enableBloom;
  d.allowDepthOfField = enableDepthOfField;
  d.allowChromaticAberration = enableChromaticAberration;
  ApplyEffects();
}

void MenuCameraEffects::ApplyEffects() {
  if (!instance) return;
  MenuCameraEffects& d = *instance;
  // This also ends a suspension: whatever calls ApplyEffects, such as adding a camera, turns the
  // effects back on.
  d.SuspendOn(true);
  d.ApplyBlur();
  d.ApplyVignette();
  const bool msaa = d.antialiasing == AntialiasType::MSAA;
  ForEachCamera(d.activeCameras, [&](GameCamera&, engine::Camera& cam) {
    cam.SetAllowHDR(d.allowHDR);
    cam.SetAllowMSAA(msaa);
    // MSAA is value 4 and has no counterpart among the post-processing modes, so it is mapped to
    // None and done by the camera; values 0 to 3 are cast directly.
    cam.Effects().antialiasing =
        msaa ? engine::AntialiasingMode::None : static_cast<engine::AntialiasingMode>(static_cast<int>(d.antialiasing));
  });
}

void MenuCameraEffects::SuspendEffects(bool suspend) {
  if (instance) instance->SuspendOn(!suspend);
}

void MenuCameraEffects::SetGamma(float g) {
  if (!instance) return;
  MenuCameraEffects& d = *instance;
  // A brightness of 0.5 gives 0 for both values; 0.75 gives a post-exposure of 0.5 and a gamma of
  // 0.25.
  d.postExposure = -1 + 2 * g;
  d.gamma = -0.5f + g;
  ForEachCamera(d.activeCameras, [&](GameCamera&, engine::Camera& cam) {
    // While grading is off the camera keeps its zeros; the stored values are written when
    // SuspendOn turns the effects on again.
    if (!cam.Effects().colorGrading) return;
    cam.Effects().postExposure = d.postExposure;
    cam.Effects().gamma = d.gamma;
  });
}

void MenuCameraEffects::ForceDisableOcclusion(bool force) {
  // The flag is static and so outlasts the instance; SuspendOn checks it, which keeps later effect
  // updates from turning occlusion back on.
  occlusionForcedOff = force;
  if (instance) instance->ApplyOcclusion(force ? AmbientOcclusionMode::None : instance->occlusion);
}

void MenuCameraEffects::ResetStatics() {
  // Only the pointer is dropped; the director object is not destroyed.
  instance = nullptr;
  occlusionForcedOff = false;
  safeScreenClip = {0, 0, 1, 1};
  dialogOverlayOn = nullptr;
  calls.clear();
}

void MenuCameraEffects::RegisterType() {
  engine::TypeRegistry::Instance()
      .Register<MenuCameraEffects>("MenuCameraEffects")
      .Field("cameraPrefab", &MenuCameraEffects::cameraPrefab)
      .Field("transitionDuration", &MenuCameraEffects::transitionDuration)
      .Field("creditsPostProcessVolume", &MenuCameraEffects::creditsPostProcessVolume);
}
