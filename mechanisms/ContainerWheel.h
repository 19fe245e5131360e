#pragma once
// ContainerWheel: a swivelling caster under a rolling container. It brakes the carried body with
// a friction force at the wheel (static below `treshold`, rolling above) that never overshoots
// stopping that point within one step, and turns the visible wheel to trail the motion.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}

class ContainerWheel : public engine::Component {
 public:
  float staticFriction = 0.2f;
  float rollingFriction = 0.2f;
  float connectedMass = 0;
  float treshold = 1;
  engine::Ref<engine::Object> mesh;
  engine::Vector3 upAxis;
  engine::Vector3 forwardAxis;
  engine::Ref<engine::RigidBody> body;

  float StaticFriction() const { return staticFriction; }
  void SetStaticFriction(float v) { staticFriction = v; }
  float RollingFriction() const { return rollingFriction; }
  void SetRollingFriction(float v) { rollingFriction = v; }
  float ConnectedMass() const { return connectedMass; }
  void SetConnectedMass(float v) { connectedMass = v < 0 ? 0 : v; }
  float Treshold() const { return treshold; }
  void SetTreshold(float v) { treshold = v; }
  engine::Ref<engine::Object> Mesh() const { return mesh; }
  void SetMesh(engine::Ref<engine::Object> o) { mesh = o; }
  engine::Vector3 UpAxis() const { return upAxis; }
  void SetUpAxis(engine::Vector3 v) { upAxis = v; }
  engine::Vector3 ForwardAxis() const { return forwardAxis; }
  void SetForwardAxis(engine::Vector3 v) { forwardAxis = v; }

  void OnActivated() override;
  void PhysicsTick() override;
  void AfterFrameTick() override;

  /// The friction force for point velocity v over one step dt.
  engine::Vector3 Friction(const engine::Vector3& v, float dt) const;
};
