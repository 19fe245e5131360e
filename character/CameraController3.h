#pragma once
// The player camera rig, on the player object: it follows that player's figure. Each rendered
// frame it takes the control angles, picks a look-at point near the smoothed head, holds the
// camera back from it at a distance set by the mode, the look angle and the hands, keeps the
// near plane out of walls and ceilings, springs the arm in (hard) and out (gently), widens or
// narrows the view by the FOV setting and blends in from another pose on request. The rendering
// camera is a child of the rig (gameCam); the rig moves and turns its own object.
//
// Axes: y up; a view rotation turns by pitch about the right axis, then by yaw about the
// vertical; positive pitch looks down. Distances in world units, angles in degrees. Main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class WaterSensor;
namespace engine {
class Camera;
}
class Floppet;
class Ragdoll;
class GameCamera;

enum class CameraMode { Far = 0, Close = 1, FirstPerson = 2 };

class CameraController3 : public engine::Component {
 public:
  /// One mode rule's result.
  struct ModeView {
    engine::Vector3 targetOffset;
    float yaw = 0, pitch = 0, camDist = 0, minDist = 0, fov = 70, nearClip = 0.05f;
  };

  // --- tuning (the player template)
  CameraMode mode = CameraMode::Far;
  /// Layers that count as walls and ceilings.
  int wallLayers = 1;
  engine::Vector3 farTargetOffset{0, 0.2f, 0};
  float farRange = 6;
  float farRangeAction = 4;
  engine::Vector3 closeTargetOffset{0, 0.2f, 0};
  float closeRange = 2.5f;
  float closeRangeLookUp = 1.5f;
  float zoomInForce = 500;
  float zoomOutForce = 6;
  engine::Vector3 fpsTargetOffset{0, 0.1f, 0.1f};
  float nearClip = 0.05f;
  bool ignoreWalls = false;
  engine::Ref<Floppet> floppet;
  engine::Ref<engine::Camera> gameCam;

  // --- run time
  engine::Ref<WaterSensor> waterSensor;
  engine::Ref<Ragdoll> ragdoll;
  /// Current arm length: from the look-at point back to the camera.
  float offset = 4;
  engine::Vector3 oldTarget;
  engine::Vector3 smoothTarget;
  long long oldFrame = 0;
  engine::Vector3 fixedupdateSmooth;
  float offsetSpeed = 0;
  float cameraPitchAngle = 0;
  float standPhase = 0;
  float holdPhase = 0;
  std::array<engine::Vector3, 4> rayStarts{};
  engine::RaycastHit raycastHit;
  float cameraTransitionSpeed = 1;
  /// At or above 1 no transition runs. A new rig starts idle, so its first frame is its first
  /// computed pose (not a blend from a zero field of view at the origin).
  float cameraTransitionPhase = 1;
  float startFov = 0;
  engine::Quaternion startRotation = engine::Quaternion::identity();
  engine::Vector3 startFloppetCameraPos;

  /// Degrees added to every rig's field of view; SetFov maps the 0..20 setting to -10..30.
  static float fovAdjust;
  /// How far the look-at point may lag behind the head (0 none, 0.5 default).
  static float smoothingAmount;
  /// The frame counter of the state shown on a client or in a replay; empty: none advanced.
  static std::function<long long()> shownFrame;

  static void SetSmoothing(float v) { smoothingAmount = v; }
  /// fovAdjust = (v x 20 - 5) x 2.
  static void SetFov(float v) { fovAdjust = (v * 20.0f - 5.0f) * 2.0f; }
  /// The console handlers ("smooth", "fov", "hdr"); each prints the value it leaves.
  static void OnSmooth(const std::optional<std::string>& arg);
  static void OnFov(const std::optional<std::string>& arg);
  static void OnHdr(const std::optional<std::string>& arg);
  /// Registers the three console commands.
  static void RegisterCommands();
  /// Puts the statics back (tests; a restart within one process).
  static void ResetStatics();

  /// Takes the ragdoll, adds the water sensor, registers the console commands.
  void OnFirstFrame() override;
  /// Computes and applies this frame's pose.
  void AfterFrameTick() override;
  /// After every physics step (host and offline, not during a replay): advances the head
  /// smoothing by one fixed step.
  void PostSimulate();
  /// The figure moved by `offset` without motion: every smoothing point and the rig move too.
  void Scroll(const engine::Vector3& offset);

  /// The look-at point following `target` with a lag of at most offset x 0.1 x smoothingAmount,
  /// in ten sub-steps per fixed step; snaps on a jump over 10, no time, no smoothing or a stall.
  engine::Vector3 SmoothCamera(const engine::Vector3& target, float deltaTime);
  /// The new arm length after deltaTime toward `target`, never past `limit` (walls): snaps when
  /// no time passed or the sub-steps would exceed 1000.
  float SpringArm(float current, float target, float limit, float deltaTime);
  /// The largest arm length that keeps the near plane's corners out of walls (probes the rig).
  float CompensateForWallsNearPlane(const engine::Vector3& targetPos, const engine::Quaternion& lookRot,
                                    float desiredDist, float minDist);
  ModeView CalculateFarCam();
  ModeView CalculateCloseCam();
  ModeView CalculateFirstPersonCam();
  /// Places the rig (blending while a transition runs) and sets the camera's field of view.
  void ApplyCamera(const engine::Vector3& target, const engine::Vector3& position, const engine::Quaternion& rotation,
                   float fov);
  /// pos toward target by at most (|target - pos| x spring + minSpeed) x stepTime per step.
  static void IntegrateDirect(float target, float& pos, float stepTime, int steps, float minSpeed, float spring);
  /// A damped spring with a force limit that never overshoots the target.
  static void IntegrateSpring(float target, float& pos, float& speed, float stepTime, int steps, float spring,
                              float damper, float maxForce);

  /// Blends from the rig's current pose over `duration` seconds of game time; throws
  /// std::invalid_argument("duration can't be 0") for 0, changing nothing.
  void TransitionFromCurrent(float duration);
  /// Blends from another camera's pose; `focusDist` is not used.
  void TransitionFrom(GameCamera& gameCamera, float focusDist, float duration);

  /// The view rotation of pitch and yaw (degrees).
  static engine::Quaternion ViewRotation(float pitch, float yaw);

 private:
  bool sampled_ = false;  // the head smoothing has had its first sample
  static int SubSteps(float deltaTime);
  void StartTransition(float duration, const engine::Quaternion& rotation, const engine::Camera* seenBy);
};
