/*
 * Tells water sensors when they enter or leave a water body and lists those inside, so that
 * deactivation can send them out. Other objects' sensors arrive through the zone hooks, while on a
 * client the camera's movement is tested each frame against this object's colliders. Both paths
 * end in Enter and Leave, which keep the list and the sensors' notices in step.
 */
#include "character/WaterBodyCollider.h"

#include <algorithm>

#include "character/CameraController3.h"
#include "character/WaterBody.h"
#include "character/WaterSensor.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetGame.h"

void WaterBodyCollider::OnActivated() {
  if (!waterBody) waterBody = GetObject().GetComponentInParent<WaterBody>();
  if (!Multiplayer::NetGame::isClient) return;
  FindCamera();
  // cameraInside is indexed like colliders, so the two are cleared together.
  colliders.clear();
  cameraInside.clear();
  for (engine::Collider* c : GetObject().GetComponents<engine::Collider>()) colliders.emplace_back(c);
  collected_ = true;
}

void WaterBodyCollider::FindCamera() {
  CameraController3* rig = engine::Engine::Instance().FindObjectOfType<CameraController3>();
  cameraController = rig;
  cameraWaterSensor = rig ? rig->GetObject().GetComponent<WaterSensor>() : nullptr;
  if (rig) oldCameraPosition = rig->GetTransform().Position();
}

void WaterBodyCollider::OnDeactivated() {
  // A copy: the sensors may be destroyed or re-enter from their hooks.
  std::vector<engine::Ref<WaterSensor>> told;
  // The swap empties sensors first, so a Leave called from a hook finds no entry to erase and
  // cannot disturb the loop.
  told.swap(sensors);
  for (auto& s : told)
    if (WaterSensor* sensor = s.Get()) sensor->OnLeaveBody(waterBody.Get());
  if (collected_) {
    colliders.clear();
    cameraInside.clear();
    cameraController = nullptr;
    cameraWaterSensor = nullptr;
    collected_ = false;
  }
}

void WaterBodyCollider::Enter(WaterSensor& sensor) {
  sensor.OnEnterBody(waterBody.Get());
  sensors.emplace_back(&sensor);
}

void WaterBodyCollider::Leave(WaterSensor& sensor) {
  sensor.OnLeaveBody(waterBody.Get());
  // Removes one entry: a sensor entered through two colliders is listed twice and has to leave
  // twice.
  auto it = std::find_if(sensors.begin(), sensors.end(), [&](const auto& s) { return s.Get() == &sensor; });
  if (it != sensors.end()) sensors.erase(it);
}

void WaterBodyCollider::OnZoneEnter(engine::Collider& other) {
  if (!waterBody) engine::Log::Error("waterbody null", GetObject().Name());
  if (WaterSensor* sensor = other.GetObject().GetComponent<WaterSensor>()) Enter(*sensor);
}

void WaterBodyCollider::OnZoneExit(engine::Collider& other) {
  if (WaterSensor* sensor = other.GetObject().GetComponent<WaterSensor>()) Leave(*sensor);
}

void WaterBodyCollider::FrameTick() {
  if (Multiplayer::NetGame::isClient) TrackCamera();
}

void WaterBodyCollider::TrackCamera() {
  if (!collected_ || !waterBody) return;
  // The player's rig may come after the level, and it makes its sensor at its first frame.
  if (!cameraController) FindCamera();
  CameraController3* rig = cameraController.Get();
  if (rig && !cameraWaterSensor) cameraWaterSensor = rig->GetObject().GetComponent<WaterSensor>();
  WaterSensor* sensor = cameraWaterSensor.Get();
  if (!rig || !sensor) return;
  const engine::Vector3 p = rig->GetTransform().Position();
  const engine::Vector3 move = p - oldCameraPosition;
  const float dist = move.Magnitude();
  // oldCameraPosition is kept here, so tiny steps add up until they give a usable direction.
  if (dist <= 0.0001f) return;
  const engine::Vector3 dir = move / dist;
  cameraInside.resize(colliders.size(), false);
  for (size_t i = 0; i < colliders.size(); ++i) {
    engine::Collider* c = colliders[i].Get();
    if (!c) continue;
    // Each collider keeps its own reading, so one collider's toggle is never undone or repeated
    // by another that judged from a stale one.
    const bool in = cameraInside[i];
    const bool contained = c->WorldBounds().Contains(p);
    if (!contained && !in) continue;
    if (contained) {
      engine::RaycastHit hit;
      // Being within the bounds is not enough to toggle: the path since the last reading must also
      // hit the collider, cast from either end. A camera recorded as inside that is now out of the
      // bounds leaves without this test.
      if (!c->Raycast(oldCameraPosition, dir, dist, hit) && !c->Raycast(p, -dir, dist, hit)) continue;
    }
    if (in) Leave(*sensor);
    else Enter(*sensor);
    cameraInside[i] = !in;
  }
  oldCameraPosition = p;
}
