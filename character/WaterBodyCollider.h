#pragma once
// The trigger volume of a water body: it tells the WaterSensor of every object that enters or
// leaves one of its trigger colliders, and forgets them all when it deactivates. On a joined
// client the player camera's sensor is moved in and out by following the camera's path through
// this object's colliders once per rendered frame (the camera has no collider of its own that
// could enter). Main thread only.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}
class CameraController3;
class WaterBody;
class WaterSensor;

class WaterBodyCollider : public engine::Component {
 public:
  /// Sensors currently told that they are inside (once per volume they are in).
  std::vector<engine::Ref<WaterSensor>> sensors;
  /// The body this volume belongs to: set in the scene, else the nearest one on this object or
  /// its parents when the volume activates (a water body is its own).
  engine::Ref<WaterBody> waterBody;

  // Clients only, collected when the volume activates.
  engine::Ref<CameraController3> cameraController;
  engine::Ref<WaterSensor> cameraWaterSensor;
  engine::Vector3 oldCameraPosition;
  std::vector<engine::Ref<engine::Collider>> colliders;
  /// Per collider: it has told the camera's sensor that it entered (and not yet that it left).
  std::vector<bool> cameraInside;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;
  /// The camera crossing (clients only).
  void FrameTick() override;

  /// Follows the camera (the scene's first rig, looked up again while there is none, and its
  /// sensor, looked up again until the rig has made it) from oldCameraPosition to its position
  /// now, collider by collider: one whose bounds hold the camera and whose surface the path
  /// crosses (either way) flips its reading, telling the sensor it entered or left; one whose
  /// bounds no longer hold a camera it holds tells the sensor it left. Like the trigger volumes,
  /// the camera is listed once per collider it is in. Moves under 0.0001 do nothing.
  void TrackCamera();

 private:
  /// The scene's first camera rig, its sensor and its position now.
  void FindCamera();
  void Enter(WaterSensor& sensor);
  void Leave(WaterSensor& sensor);
  bool collected_ = false;
};
