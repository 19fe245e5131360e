#pragma once
// The customisation camera: eased flights to fixed viewpoints around the display figure, and
// free orbit, pan and zoom by touch (the mouse counts as one touch), controller stick and
// triggers while no flight runs. The arm is the pivot (its rotation the view direction), the
// holder under it carries the camera at (x, y, -distance).
//
// One frame of manual control is Step() on a gathered CameraInput, so that the arithmetic can be
// driven without a window. Main thread only.
#include <vector>

#include "content/WorkshopItemType.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}

class CustomizationCameraController : public engine::Component {
 public:
  struct Pointer {
    engine::Vector2 position, delta;
  };
  /// What one frame of manual control reads.
  struct CameraInput {
    std::vector<Pointer> touches;
    /// Screen size in pixels.
    engine::Vector2 screen{1920, 1080};
    /// A press that began over the menus is in progress: no gestures.
    bool uiLock = false;
    engine::Vector2 rightStick{};
    float leftTrigger = 0, rightTrigger = 0;
  };

  static constexpr float TARGET_DT = 1.0f / 30.0f;
  /// A drag's left-over spin always shrinks: however long a frame is, the speed it carries into
  /// the next one is at most this share of the last one.
  static constexpr float kMaxInertiaFactor = 0.9f;
  static constexpr float kMinDistance = 0.2f, kMaxDistance = 5.0f, kMaxPitch = 89.0f;

  engine::Ref<engine::Object> cameraArm, cameraHolder;
  engine::Ref<engine::Object> bothCharactersCamera, fullCamera, fullCameraFrontal, fullModelCamera, headCamera, upperCamera,
      lowerCamera, characterRightSide, characterCenter;
  std::vector<engine::Rect> ignoredRects;

  float transitionDuration = 0.5f, transitionPhase = 1;
  engine::Vector3 targetFrom{}, targetTo{}, offsetFrom{}, offsetTo{};
  engine::Quaternion rotateFrom = engine::Quaternion::identity(), rotateTo = engine::Quaternion::identity();

  bool uiLock = false;
  float rotateSpeed = 0.2f, panSpeed = 0.001f, parallelTouchThreshold = 0.5f, cameraInertia = 0.6f;
  engine::Event<> onCameraChanged;
  engine::Vector2 touchBegin{};
  bool touchAssigned = false;
  float currentPitchSpeed = 0, currentYawSpeed = 0;

  bool MouseDown() const { return mouseDown_; }
  bool RotationEnabled() const { return rotationEnabled_; }
  void SetRotationEnabled(bool on) { rotationEnabled_ = on; }
  bool PanningEnabled() const { return panningEnabled_; }
  void SetPanningEnabled(bool on) { panningEnabled_ = on; }
  bool ZoomingEnabled() const { return zoomingEnabled_; }
  void SetZoomingEnabled(bool on) { zoomingEnabled_ = on; }

  /// The camera under the holder; null without one.
  engine::Camera* MainCamera() const;

  /// Starts a flight from where the camera is to `target` (its position and rotation for the
  /// pivot, its first child's local position for the camera offset). Null does nothing.
  void FocusTransform(engine::Object* target);
  void FocusBoth() { FocusTransform(bothCharactersCamera.Get()); }
  void FocusCharacter() { FocusTransform(fullCamera.Get()); }
  void FocusCharacterFrontal() { FocusTransform(fullCameraFrontal.Get()); }
  void FocusCharacterModel() { FocusTransform(fullModelCamera.Get()); }
  void FocusHead() { FocusTransform(headCamera.Get()); }
  void FocusUpperBody() { FocusTransform(upperCamera.Get()); }
  void FocusLowerBody() { FocusTransform(lowerCamera.Get()); }
  void FocusCharacterRight() { FocusTransform(characterRightSide.Get()); }
  void FocusCharacterCenter() { FocusTransform(characterCenter.Get()); }
  /// The viewpoint of a model part type; other types do nothing.
  void FocusPart(WorkshopItemType part);
  bool InFlight() const { return transitionPhase < 1; }

  void AddIgnoreRect(const engine::Rect& r) { ignoredRects.push_back(r); }
  /// The widget's rectangle as it lies on the screen (pixels, lower-left origin): the bounds of
  /// its corners, through the canvas camera unless the canvas overlays the screen.
  void AddIgnoreRectTransform(const engine::RectTransform& rect);
  void ClearIgnoreRects() { ignoredRects.clear(); }
  static engine::Rect ScreenRectOf(const engine::RectTransform& rect);

  void FrameTick() override;
  /// One frame: the flight while one runs (input unread), else manual control from `in`.
  void Step(const CameraInput& in, float dt);

 private:
  CameraInput Gather();
  void Fly(float dt);
  void Manual(const CameraInput& in, float dt);

  bool mouseDown_ = false;
  bool rotationEnabled_ = true, panningEnabled_ = false, zoomingEnabled_ = false;
};
