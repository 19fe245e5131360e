#include "game/ReplayUI.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ReplayRecorder.h"

ReplayUI* ReplayUI::instance = nullptr;

double ReplayUI::Now() { return engine::Engine::HasInstance() ? engine::Engine::Instance().Time() : 0.0; }

ReplayUI& ReplayUI::Create(engine::Object& parent) {
  auto& eng = engine::Engine::Instance();
  engine::Object& root = eng.CreateObject("ReplayUI", &parent);
  root.AddComponent<engine::RectTransform>();
  root.AddComponent<engine::Canvas>();
  auto* group = &root.AddComponent<engine::CanvasGroup>();

  engine::Object& bar = eng.CreateObject("Progress", &root);
  auto& barRect = bar.AddComponent<engine::RectTransform>();
  barRect.SetAnchors({0.05f, 0.04f}, {0.95f, 0.06f});
  auto& image = bar.AddComponent<engine::Image>();
  image.SetType(engine::ImageType::Filled);
  image.SetFillMethod(engine::FillMethod::Horizontal);
  image.SetFillAmount(0.0f);

  std::array<engine::RectTransform*, kMarkers> markers{};
  std::array<engine::Text*, kMarkers> labels{};
  for (int i = 0; i < kMarkers; ++i) {
    engine::Object& m = eng.CreateObject("Camera" + std::to_string(i + 1), &bar);
    markers[static_cast<size_t>(i)] = &m.AddComponent<engine::RectTransform>();
    m.AddComponent<engine::Image>();
    engine::Object& label = eng.CreateObject("Label", &m);
    label.AddComponent<engine::RectTransform>();
    labels[static_cast<size_t>(i)] = &label.AddComponent<engine::Text>();
  }
  auto& ui = root.AddComponent<ReplayUI>();
  ui.progress = &image;
  ui.cameraIndicators = markers;
  ui.cameraLabels = labels;
  ui.group = group;
  ui.HideCameras();
  return ui;
}

std::string ReplayUI::MarkerLabel(int index, const ReplayCameraMarker& key) {
  std::string label = std::to_string(index + 1);
  if (key.targetFocus) label += key.floppetRelative ? "h" : "t";
  return label;
}

void ReplayUI::OnBuilt() {
  instance = this;
  GetObject().SetActive(false);
  HideCameras();
  if (!group) group = GetObject().GetComponent<engine::CanvasGroup>();
}

ReplayUI::~ReplayUI() {
  if (instance == this) instance = nullptr;
}

void ReplayUI::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void ReplayUI::HideCameras() {
  lastActivity = Now();
  for (engine::RectTransform* m : cameraIndicators)
    if (m) m->GetObject().SetActive(false);
}

void ReplayUI::Show(int frames) {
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
    if (progress->FillAmount() != fill) lastActivity = Now();
    progress->SetFillAmount(fill);
  }
  if (group) group->alpha = OpacityAfter(Now() - lastActivity);
}

void ReplayUI::SyncCameras(const std::array<ReplayCameraMarker, kMarkers>& keyframes) {
  lastActivity = Now();
  for (int i = 0; i < kMarkers; ++i) {
    engine::RectTransform* m = cameraIndicators[static_cast<size_t>(i)];
    if (!m) continue;
    const ReplayCameraMarker& key = keyframes[static_cast<size_t>(i)];
    if (!(key.frame >= 0.0f) || totalFrames <= 0) {
      m->GetObject().SetActive(false);
      continue;
    }
    m->GetObject().SetActive(true);
    const float x = key.frame / static_cast<float>(totalFrames);
    m->SetAnchors({x, 1.0f}, {x, 1.0f});
    if (engine::Text* label = cameraLabels[static_cast<size_t>(i)]) label->SetText(MarkerLabel(i, key));
  }
}
