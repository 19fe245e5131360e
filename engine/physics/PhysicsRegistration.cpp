#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Reflection.h"

namespace engine {

void RegisterPhysicsTypes() {
  auto& r = TypeRegistry::Instance();
  r.Register<RigidBody>("engine::RigidBody")
      .Field("mass", &RigidBody::mass_)
      .Field("drag", &RigidBody::drag_)
      .Field("angularDrag", &RigidBody::angularDrag_)
      .Field("useGravity", &RigidBody::useGravity_)
      .Field("isKinematic", &RigidBody::isKinematic_)
      .Field("sleepThreshold", &RigidBody::sleepThreshold_)
      .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity_)
      .Field("maxDepenetrationVelocity", &RigidBody::maxDepenetrationVelocity_)
      .Field("constraints", &RigidBody::constraints_);

  r.Register<Collider>("engine::Collider").Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
  r.Register<BoxCollider>("engine::BoxCollider").Base<Collider>().Field("size", &BoxCollider::size_);
  r.Register<SphereCollider>("engine::SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius_);
  r.Register<CapsuleCollider>("engine::CapsuleCollider")
      .Base<Collider>()
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
  r.Register<MeshCollider>("engine::MeshCollider").Base<Collider>().Field("convex", &MeshCollider::convex_);

  r.Register<Joint>("engine::Joint")
      .Field("connectedBody", &Joint::connectedBody_)
      .Field("anchor", &Joint::anchor_)
      .Field("connectedAnchor", &Joint::connectedAnchor_)
      .Field("autoConfigureConnectedAnchor", &Joint::autoConfigure_)
      .Field("axis", &Joint::axis_)
      .Field("breakForce", &Joint::breakForce_)
      .Field("breakTorque", &Joint::breakTorque_)
      .Field("enableCollision", &Joint::enableCollision_)
      .Field("enablePreprocessing", &Joint::enablePreprocessing_);
  r.Register<FixedJoint>("engine::FixedJoint").Base<Joint>();
  r.Register<HingeJoint>("engine::HingeJoint")
      .Base<Joint>()
      .Field("useLimits", &HingeJoint::useLimits_)
      .Field("limits", &HingeJoint::limits_)
      .Field("useMotor", &HingeJoint::useMotor_)
      .Field("motor", &HingeJoint::motor_)
      .Field("useSpring", &HingeJoint::useSpring_)
      .Field("spring", &HingeJoint::spring_);
  r.Register<SpringJoint>("engine::SpringJoint")
      .Base<Joint>()
      .Field("spring", &SpringJoint::spring_)
      .Field("damper", &SpringJoint::damper_)
      .Field("minDistance", &SpringJoint::minDistance_)
      .Field("maxDistance", &SpringJoint::maxDistance_);
  const std::vector<std::string> motion = {"Locked", "Limited", "Free"};
  r.Register<ConfigurableJoint>("engine::ConfigurableJoint")
      .Base<Joint>()
      .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis_)
      .Field("xMotion", &ConfigurableJoint::xMotion_, motion)
      .Field("yMotion", &ConfigurableJoint::yMotion_, motion)
      .Field("zMotion", &ConfigurableJoint::zMotion_, motion)
      .Field("angularXMotion", &ConfigurableJoint::angularXMotion_, motion)
      .Field("angularYMotion", &ConfigurableJoint::angularYMotion_, motion)
      .Field("angularZMotion", &ConfigurableJoint::angularZMotion_, motion)
      .Field("linearLimit", &ConfigurableJoint::linearLimit_)
      .Field("linearLimitSpring", &ConfigurableJoint::linearLimitSpring_)
      .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularX_)
      .Field("highAngularXLimit", &ConfigurableJoint::highAngularX_)
      .Field("angularXLimitSpring", &ConfigurableJoint::angularXLimitSpring_)
      .Field("angularYLimit", &ConfigurableJoint::angularY_)
      .Field("angularZLimit", &ConfigurableJoint::angularZ_)
      .Field("angularYZLimitSpring", &ConfigurableJoint::angularYZLimitSpring_)
      .Field("xDrive", &ConfigurableJoint::xDrive_)
      .Field("yDrive", &ConfigurableJoint::yDrive_)
      .Field("zDrive", &ConfigurableJoint::zDrive_)
      .Field("angularXDrive", &ConfigurableJoint::angularXDrive_)
      .Field("angularYZDrive", &ConfigurableJoint::angularYZDrive_)
      .Field("targetPosition", &ConfigurableJoint::targetPosition_)
      .Field("targetVelocity", &ConfigurableJoint::targetVelocity_)
      .Field("targetRotation", &ConfigurableJoint::targetRotation_)
      .Field("targetAngularVelocity", &ConfigurableJoint::targetAngularVelocity_)
      .Field("projectionMode", &ConfigurableJoint::projectionMode_, {"None", "PositionAndRotation"})
      .Field("projectionDistance", &ConfigurableJoint::projectionDistance_)
      .Field("projectionAngle", &ConfigurableJoint::projectionAngle_);
}

}  // namespace engine
