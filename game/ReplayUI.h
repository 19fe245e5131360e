#pragma once
// The replay overlay: a bar with the position of the paused replay and one marker per free-roam
// camera key frame. It fades out a second after the last change worth showing and comes back at
// the next one. The canvas is the template "ReplayUI" (templates/ReplayUI.json).
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class Text;
}  // namespace engine

/// What the overlay reads of a camera key frame.
struct ReplayCameraMarker {
  float frame = -1.0f;  ///< negative: unset
  bool targetFocus = false;
  bool floppetRelative = false;
};

class ReplayUI : public engine::Component {
 public:
  static constexpr int kMarkers = 9;
  static ReplayUI* instance;

  static constexpr const char* kTemplate = "ReplayUI";

  engine::Ref<engine::Image> progress;
  std::vector<engine::Ref<engine::RectTransform>> cameraIndicators;  ///< key frame i's marker
  std::vector<engine::Ref<engine::Text>> cameraLabels;               ///< its label
  engine::Ref<engine::CanvasGroup> group;
  int totalFrames = 0;
  double lastActivity = 0.0;

  /// Instantiates the overlay's template under `parent`; nullptr (and an error in the log) when the
  /// template is missing or holds no overlay.
  static ReplayUI* Create(engine::Object& parent);
  /// The label of key frame `index` (from 0): "3t", "3h" or "3".
  static std::string MarkerLabel(int index, const ReplayCameraMarker& key);

  ~ReplayUI() override;
  void OnBuilt() override;
  void OnDestroyed() override;
  void FrameTick() override;

  void Show(int frames);
  void Hide();
  void HideCameras();
  void SyncCameras(const std::array<ReplayCameraMarker, kMarkers>& keyframes);
  /// Fully opaque up to 0.5 s after the last activity, transparent from 1 s on.
  static float OpacityAfter(double secondsSinceActivity);

 private:
  static double Now();
};
