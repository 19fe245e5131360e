/*
 * Moves an arm and holder pair either along an eased flight or by the player's input, never both
 * in one frame. A Focus call records the start and end poses and resets the phase; FrameTick then
 * runs Fly until the phase reaches 1, and after that gathers input and hands it to Manual. Manual
 * reads the pose back from the transforms each frame, so it carries on from wherever a flight
 * ended.
 */
#include "customization/CustomizationCameraController.h"

#include <algorithm>
#include <cmath>

#include "core/Ease.h"
#include "core/MathUtils.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

engine::Camera* CustomizationCameraController::MainCamera() const {
  engine::Object* holder = cameraHolder.Get();
  return holder ? holder->GetComponentInChildren<engine::Camera>(true) : nullptr;
}

void CustomizationCameraController::FocusTransform(engine::Object* target) {
  engine::Object* arm = cameraArm.Get();
  engine::Object* holder = cameraHolder.Get();
  if (!target || !arm || !holder) return;
  offsetFrom = holder->GetTransform().LocalPosition();
  // A target without children keeps the present camera offset, so only the pivot moves and turns.
  offsetTo = target->ChildCount() > 0 ? target->GetChild(0)->GetTransform().LocalPosition() : offsetFrom;
  targetFrom = arm->GetTransform().Position();
  targetTo = target->GetTransform().Position();
  rotateFrom = arm->GetTransform().Rotation();
  rotateTo = target->GetTransform().Rotation();
  transitionPhase = 0;
}

void CustomizationCameraController::FocusPart(WorkshopItemType part) {
  switch (part) {
    case WorkshopItemType::ModelFull: FocusCharacterModel(); break;
    case WorkshopItemType::ModelHead: FocusHead(); break;
    case WorkshopItemType::ModelUpperBody: FocusUpperBody(); break;
    case WorkshopItemType::ModelLowerBody: FocusLowerBody(); break;
    default: break;
  }
}

engine::Rect CustomizationCameraController::ScreenRectOf(const engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  const engine::Canvas* canvas = rect.GetObject().GetComponentInParent<engine::Canvas>(true);
  // No camera is used for an overlay canvas, whose world corners are already in screen pixels.
  const engine::Camera* camera =
      canvas && canvas->EffectiveRenderMode() != engine::RenderMode::ScreenSpaceOverlay ? canvas->WorldCamera() : nullptr;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vector3 p = camera ? camera->WorldToScreenPoint(corners[i]) : corners[i];
    // The first corner seeds all four bounds; starting from 0 would stretch the rectangle to the
    // screen origin.
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

void CustomizationCameraController::AddIgnoreRectTransform(const engine::RectTransform& rect) {
  // The rectangle is measured now and stored, so a widget that moves later has to be added again.
  ignoredRects.push_back(ScreenRectOf(rect));
}

void CustomizationCameraController::FrameTick() {
  const float dt = engine::Engine::Instance().UnscaledDeltaTime();
  if (InFlight()) {
    Fly(dt);
    return;
  }
  Step(Gather(), dt);
}

CustomizationCameraController::CameraInput CustomizationCameraController::Gather() {
  CameraInput in;
  in.screen = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
  if (!engine::Input::HasInstance()) return in;
  engine::Input& input = engine::Input::Instance();
  const engine::Mouse& mouse = input.GetMouse(engine::InputClock::Frame);
  if (engine::EventSystem* events = engine::EventSystem::Current()) {
    const bool over = events->IsPointerOverGameObject();
    // The order of these three tests matters. A press over the menus locks and stays locked when
    // dragged off them; with no button held the lock follows the hover; the release comes last, so
    // it clears the lock even over a menu.
    if (mouse.GetButtonDown(0) && over) uiLock = true;
    if (!mouse.GetButton(0) && !mouse.GetButton(1) && !mouse.GetButton(2)) uiLock = over;
    if (uiLock && mouse.GetButtonUp(0)) uiLock = false;
  }
  in.uiLock = uiLock;
  for (const engine::Touch& t : input.AllTouches()) in.touches.push_back({t.position, t.deltaPosition});
  const engine::InputDevice& device = input.ActiveDevice();
  in.rightStick = device.RightStick();
  in.leftTrigger = device.GetControl(engine::InputControlType::LeftTrigger).Value();
  in.rightTrigger = device.GetControl(engine::InputControlType::RightTrigger).Value();
  return in;
}

void CustomizationCameraController::Step(const CameraInput& in, float dt) {
  if (InFlight()) {
    Fly(dt);
    return;
  }
  uiLock = in.uiLock;
  Manual(in, dt);
}

void CustomizationCameraController::Fly(float dt) {
  engine::Object* arm = cameraArm.Get();
  engine::Object* holder = cameraHolder.Get();
  // The phase advances before the null check, so a flight also ends when the arm or holder is
  // gone. A frame of 0.1 s with a duration of 0.5 adds 0.2, and a duration of 0 lands at once.
  transitionPhase = transitionDuration > 0 ? std::min(transitionPhase + dt / transitionDuration, 1.0f) : 1.0f;
  if (!arm || !holder) return;
  const float e = Ease::easeInOutQuad(0, 1, transitionPhase);
  arm->GetTransform().SetRotation(Quaternion::Lerp(rotateFrom, rotateTo, e));
  arm->GetTransform().SetPosition(Vector3::Lerp(targetFrom, targetTo, e));
  holder->GetTransform().SetLocalPosition(Vector3::Lerp(offsetFrom, offsetTo, e));
}

namespace {

Vector2 Normalised(Vector2 v) {
  const float m = v.Magnitude();
  // A resting finger yields a zero vector, so the dot product is 0 and, with the default
  // threshold, the gesture is neither a pan nor a pinch.
  return m > 1e-6f ? v / m : Vector2{0, 0};
}

}  // namespace

void CustomizationCameraController::Manual(const CameraInput& in, float dt) {
  engine::Object* arm = cameraArm.Get();
  engine::Object* holder = cameraHolder.Get();
  if (!arm || !holder) return;

  const Vector3 euler = arm->GetTransform().Rotation().EulerAngles();
  // The pitch is clamped to -89..89 further down, so it has to be a signed angle here.
  float pitch = MathUtils::WrapAngle(euler.x);
  float yaw = euler.y;
  const Vector3 offset = holder->GetTransform().LocalPosition();
  float x = offset.x, y = offset.y, distance = -offset.z;

  bool rotate = false, pan = false;
  float zoom = 0;
  if (!in.uiLock) {
    mouseDown_ = in.touches.size() == 1;
    rotate = mouseDown_ && rotationEnabled_;
    if (in.touches.size() == 2) {
      const Vector2 a = Normalised(in.touches[0].delta), b = Normalised(in.touches[1].delta);
      const float dot = Vector2::Dot(a, b);
      // Two fingers moving the same way pan; nearly opposite directions pinch.
      if (dot >= parallelTouchThreshold) {
        pan = panningEnabled_;
      } else if (dot < -0.8f && zoomingEnabled_) {
        const Pointer& p0 = in.touches[0];
        const Pointer& p1 = in.touches[1];
        const float before = ((p0.position - p0.delta) - (p1.position - p1.delta)).Magnitude();
        const float after = (p0.position - p1.position).Magnitude();
        float g = (p0.delta - p1.delta).Magnitude();
        // Spreading the fingers must bring the camera closer. A spread of a tenth of the screen
        // diagonal makes g / diagonal -0.1 and zoom 3.5, which multiplies the distance by
        // 1.1^-3.5, about 0.72.
        if (after > before) g = -g;
        const float diagonal = in.screen.Magnitude();
        if (diagonal > 0) zoom = g / diagonal * -35.0f;
      }
    }
  }

  float dx = 0, dy = 0;
  if (!in.touches.empty()) {
    if (!touchAssigned) {
      touchBegin = in.touches[0].position;
      touchAssigned = true;
    }
    for (const engine::Rect& r : ignoredRects)
      if (r.Contains(touchBegin)) return;
    // Drags are scaled to a 1920 x 1080 screen and halved, so they feel alike at any resolution: a
    // drag across the full width gives 960, or 192 degrees of yaw at the default rotateSpeed.
    if (in.screen.x > 0) dx = in.touches[0].delta.x / in.screen.x * 1920.0f * 0.5f;
    if (in.screen.y > 0) dy = in.touches[0].delta.y / in.screen.y * 1080.0f * 0.5f;
  } else {
    touchAssigned = false;
  }

  float yawIn = 0, pitchIn = 0;
  if (dx != 0 || dy != 0) {
    if (rotate) {
      yawIn = dx * rotateSpeed;
      pitchIn = dy * rotateSpeed;
    }
    if (pan) {
      // Scaling by distance makes a drag shift the view less when the camera is close.
      x -= dx * panSpeed * distance;
      y -= dy * panSpeed * distance;
    }
    distance = std::clamp(distance, kMinDistance, kMaxDistance);
    // The pan limits widen with distance: at 2, x may reach 3 either way and y runs from -2.4 to
    // 2.2.
    x = std::clamp(x, -(distance + 1), distance + 1);
    y = std::clamp(y, -(0.6f * distance + 1.2f), 0.6f * distance + 1);
    onCameraChanged.Invoke();
  }

  // With the default inertia the factor is 0.3 for a frame of 1/60 s and 0.6 for 1/30 s; at 1/10 s
  // it would be 1.8 and is capped at 0.9.
  const float decay = std::clamp(dt / TARGET_DT * cameraInertia, 0.0f, kMaxInertiaFactor);
  // Input takes over only when it is faster than the stored spin; otherwise the spin decays. With
  // a stored speed of 4, an input of 3 and a factor of 0.6, the pitch moves by 2.4. The yaw below
  // works the same way.
  if (std::fabs(pitchIn) <= std::fabs(currentPitchSpeed)) pitchIn = decay * currentPitchSpeed;
  currentPitchSpeed = pitchIn;
  pitch = std::clamp(pitch - pitchIn, -kMaxPitch, kMaxPitch);
  if (std::fabs(yawIn) <= std::fabs(currentYawSpeed)) yawIn = decay * currentYawSpeed;
  currentYawSpeed = yawIn;
  yaw = MathUtils::WrapAngle(yaw + yawIn);

  if (in.rightStick.x != 0 || in.rightStick.y != 0) {
    if (rotationEnabled_) {
      // The stick acts after the inertia step and is not stored as speed, so the view stops
      // turning when it is let go.
      pitch = std::clamp(pitch - 2 * in.rightStick.y, -kMaxPitch, kMaxPitch);
      yaw = MathUtils::WrapAngle(yaw + 2 * in.rightStick.x);
    }
  }
  // The triggers replace a pinch from the same frame. A difference of 1 gives zoom -0.2 and moves
  // the camera about 2% further away.
  if (in.leftTrigger - in.rightTrigger != 0 && zoomingEnabled_) zoom = (in.leftTrigger - in.rightTrigger) * -0.2f;
  if (zoom != 0) distance = std::clamp(distance * std::pow(1.1f, -zoom), kMinDistance, kMaxDistance);

  // Roll is written as 0, so any tilt a flight ended with is dropped in the first manual frame.
  arm->GetTransform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
  holder->GetTransform().SetLocalPosition({x, y, -distance});
}
