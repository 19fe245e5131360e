/*
 * Finds the body part under a tap and pushes it over the following physics steps.
 * CheckForInputAndApplyForce either continues a push or looks for a new one, and the statics carry
 * the target between calls. The step that finds a hit applies no force itself.
 */
#include "menus/MenuCharacterInteraction.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"

double MenuCharacterInteraction::hitEndTime = 0;
engine::Ref<engine::RigidBody> MenuCharacterInteraction::playerBody;
engine::Vector3 MenuCharacterInteraction::hitPosition;

void MenuCharacterInteraction::ResetStatics() {
  hitEndTime = 0;
  playerBody = nullptr;
  hitPosition = {};
}

void MenuCharacterInteraction::CheckForInputAndApplyForce() {
  const double now = engine::Time::TimeSinceStart();
  if (now < hitEndTime) {
    engine::RigidBody* body = playerBody.Get();
    if (body) {
      const engine::Vector3 w = body->AngularVelocity();
      // Compares squares, which avoids a root: a spin of (6, 8, 0) gives 100, which is not below
      // 100, so no push is added.
      if (w.x * w.x + w.y * w.y + w.z * w.z < angularVelocityLimit * angularVelocityLimit)
        body->AddForceAtPosition({0, 0, forceMagnitude}, hitPosition, engine::ForceMode::Force);
    }
    // Input is ignored while a push runs. A finger kept on the figure starts another push
    // afterwards, whereas a click counts only when the button goes down.
    return;
  }
  engine::Input& input = engine::Input::Instance();
  const bool touched = input.TouchCount() > 0;
  const bool clicked = input.GetMouse().GetButtonDown(engine::MouseButton::Left);
  if (!touched && !clicked) return;
  // Without a touch the click is the tap: aim where the pointer is, not at the window's corner.
  const engine::Vector2 point = touched ? input.GetTouch(0).position : input.GetMouse().Position();
  engine::Camera* camera = engine::Camera::Main();
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  if (!camera || !world) return;
  const engine::Ray ray = camera->ScreenPointToRay({point.x, point.y, 0});
  engine::RaycastHit hit;
  if (!world->Raycast(ray.origin, ray.direction, hit, maxRaycastDistance, 1u << kPlayerLayer)) return;
  engine::RigidBody* body = hit.collider ? hit.collider->GetObject().GetComponent<engine::RigidBody>() : nullptr;
  if (!body) return;
  playerBody = body;
  // The force acts at the part's own position at the time of the tap, not at the point the ray
  // struck.
  hitPosition = hit.collider->GetObject().GetTransform().Position();
  hitEndTime = now + hitDuration;
}
