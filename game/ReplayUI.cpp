/*
 * Draws the replay position as a filled bar with camera markers, and fades itself by the time
 * since the last activity. Show, HideCameras, SyncCameras and a moving bar each renew that time,
 * and FrameTick turns its age into the group's opacity. Positions are fractions of totalFrames, so
 * Show has to supply the length before markers can be placed.
 */
#include "game/ReplayUI.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ReplayRecorder.h"

ReplayUI* ReplayUI::instance = nullptr;

double ReplayUI::Now() { return engine::Engine::HasInstance() ? engine::Engine::Instance().Time() : 0.0; }

ReplayUI* ReplayUI::Create(engine::Object& parent) {
  engine::Object* root = engine::SceneFile::Instantiate(kTemplate, &parent);
  ReplayUI* ui = root ? root->GetComponent<ReplayUI>() : nullptr;
  if (!ui) {
    engine::Log::Error(std::string("The replay overlay template \"") + kTemplate + "\" is missing or holds no ReplayUI");
    // A template without the component would otherwise leave its objects under the parent.
    if (root) engine::Engine::Instance().Destroy(*root);
    return nullptr;
  }
  return ui;
}

std::string ReplayUI::MarkerLabel(int index, const ReplayCameraMarker& key) {
  std::string label = std::to_string(index + 1);
  // The second flag counts only together with targetFocus; without it the label is the bare
  // number.
  if (key.targetFocus) label += key.floppetRelative ? "h" : "t";
  return label;
}

void ReplayUI::OnBuilt() {
  instance = this;
  GetObject().SetActive(false);
  HideCameras();
  // A group already assigned is kept; the lookup only fills an empty reference.
  if (!group) group.Reset(GetObject().GetComponent<engine::CanvasGroup>());
}

ReplayUI::~ReplayUI() {
  if (instance == this) instance = nullptr;
}

void ReplayUI::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void ReplayUI::HideCameras() {
  lastActivity = Now();
  for (const engine::Ref<engine::RectTransform>& m : cameraIndicators)
    if (m) m->GetObject().SetActive(false);
}

void ReplayUI::Show(int frames) {
  // The recorder calls this every rendered frame while paused, so only a changed length counts as
  // activity. Renewing the time at each call would keep the overlay from ever fading.
  if (frames != totalFrames) lastActivity = Now();
  totalFrames = frames;
  GetObject().SetActive(true);
}

void ReplayUI::Hide() { GetObject().SetActive(false); }

float ReplayUI::OpacityAfter(double secondsSinceActivity) {
  // The inverse interpolation from 1 s down to 0.5 s, clamped.
  return static_cast<float>(std::clamp((1.0 - secondsSinceActivity) / 0.5, 0.0, 1.0));
}

void ReplayUI::FrameTick() {
  const int frame = ReplayRecorder::instance ? ReplayRecorder::instance->currentFrame : 0;
  // A replay of one step has no length to divide by: its one frame is the whole bar.
  const float fill = totalFrames > 0 ? std::min(1.0f, static_cast<float>(frame) / static_cast<float>(totalFrames)) : 1.0f;
  if (progress) {
    // Compared before the new value is set, so scrubbing keeps the overlay visible and a resting
    // frame lets it fade.
    if (progress->FillAmount() != fill) lastActivity = Now();
    progress->SetFillAmount(fill);
  }
  if (group) group->alpha = OpacityAfter(Now() - lastActivity);
}

void ReplayUI::SyncCameras(const std::array<ReplayCameraMarker, kMarkers>& keyframes) {
  lastActivity = Now();
  // The lists come from the template and may be shorter than the key frames; the surplus is
  // ignored.
  const size_t markers = std::min(cameraIndicators.size(), keyframes.size());
  for (size_t i = 0; i < markers; ++i) {
    engine::RectTransform* m = cameraIndicators[i].Get();
    if (!m) continue;
    const ReplayCameraMarker& key = keyframes[i];
    // Written as a negated comparison so that NaN counts as unset too. The length test also guards
    // the division below.
    if (!(key.frame >= 0.0f) || totalFrames <= 0) {
      m->GetObject().SetActive(false);
      continue;
    }
    m->GetObject().SetActive(true);
    // Frame 150 of 600 gives 0.25. Both anchors get the same x, which pins the marker to that
    // point of the parent's width.
    const float x = key.frame / static_cast<float>(totalFrames);
    m->SetAnchors({x, 1.0f}, {x, 1.0f});
    if (engine::Text* label = i < cameraLabels.size() ? cameraLabels[i].Get() : nullptr)
      label->SetText(MarkerLabel(static_cast<int>(i), key));
  }
}
