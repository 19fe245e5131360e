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

  void OnActivated() override;
  void OnDeactivated() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;
  /// The camera crossing (clients only).
  void FrameTick() override;

  /// Follows the camera from oldCameraPosition to its position now: for each collider whose
  /// bounds hold the camera and whose surface the path crosses (either way), the camera's
  /// sensor enters when it is not inside, or leaves when it is; a collider whose bounds no
  /// longer hold an inside camera makes it leave. "Inside" is read again after every toggle, so
  /// several colliders agree instead of undoing each other. Moves under 0.0001 do nothing.
  void TrackCamera();

 private:
  void Enter(WaterSensor& sensor);
  void Leave(WaterSensor& sensor);
  bool collected_ = false;
};
