/*
 * Fills the shared type table with the physics components, giving each one a string name and a set
 * of named properties built from a getter and a setter. Shared fields are registered once on
 * Collider and Joint, and the concrete shapes and joints name those as their base and add only
 * what is their own. Most properties bind member functions directly. Lambdas step in where the
 * stored form differs from the component's: freeze flags as an int, a material as its name, a mesh
 * as two lists, a connected body as a Ref. The strings are the keys scene data is matched by, so
 * renaming one cuts off data saved under the old name.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Reflection.h"

namespace engine {

// Every field goes through the component's setter, so a scene file meets the same clamps and
// rebuilds as code does (a mass of 0 becomes the smallest mass, not a body that never falls).
void RegisterPhysicsTypes() {
  // Bound by reference, because the registrations have to land in the one shared table and not in
  // a local copy.
  auto& r = TypeRegistry::Instance();
  // The freeze flags are an unsigned bit set but travel as a plain int. They occupy bits 1 to 6,
  // so the largest combination, kFreezeAll, is 126 and the casts lose nothing. Freezing X position
  // and Z rotation, for example, is stored as 2 + 64 = 66.
  r.Register<RigidBody>("engine::RigidBody")
      .Property("mass", &RigidBody::Mass, &RigidBody::SetMass)
      .Property("drag", &RigidBody::Drag, &RigidBody::SetDrag)
      .Property("angularDrag", &RigidBody::AngularDrag, &RigidBody::SetAngularDrag)
      .Property("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity)
      .Property("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetIsKinematic)
      .Property("sleepThreshold", &RigidBody::SleepThreshold, &RigidBody::SetSleepThreshold)
      .Property("maxAngularVelocity", &RigidBody::MaxAngularVelocity, &RigidBody::SetMaxAngularVelocity)
      .Property("maxDepenetrationVelocity", &RigidBody::MaxDepenetrationVelocity,
                &RigidBody::SetMaxDepenetrationVelocity)
      .Property("ccdMotionThreshold", &RigidBody::CcdMotionThreshold, &RigidBody::SetCcdMotionThreshold)
      .Property("ccdSweptSphereRadius", &RigidBody::CcdSweptSphereRadius, &RigidBody::SetCcdSweptSphereRadius)
      .Property<int>(
          "constraints", [](const RigidBody& b) { return int(b.Constraints()); },
          [](RigidBody& b, const int& flags) { b.SetConstraints(uint32_t(flags)); });

  r.Register<Collider>("engine::Collider")
      .Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
      .Property("center", &Collider::Center, &Collider::SetCenter)
      // A level names the material (its surface for collision sounds); colliders naming the same
      // one share it. Empty: the physics default.
      .Property<std::string>(
          "material", [](const Collider& c) { return c.EffectiveMaterial().name; },
          [](Collider& c, const std::string& name) {
            // Only the name is carried, not friction or bounce. A name not used before yields a
            // material with the default values (friction 0.6, bounce 0), so code that wants other
            // values for "Wood" has to set them on the shared material, which changes every
            // collider using it. An empty name passes null instead of creating a material with no
            // name.
            c.SetSharedMaterial(name.empty() ? nullptr : PhysicsMaterial::Named(name));
          });
  r.Register<BoxCollider>("engine::BoxCollider").Base<Collider>().Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
  r.Register<SphereCollider>("engine::SphereCollider")
      .Base<Collider>()
      .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
  r.Register<CapsuleCollider>("engine::CapsuleCollider")
      .Base<Collider>()
      .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
      .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
  // The mesh is stored with the scene as its vertex positions and three indices per triangle;
  // each list is swapped in through SetMesh, keeping the other.
  r.Register<MeshCollider>("engine::MeshCollider")
      .Base<Collider>()
      .Property("convex", &MeshCollider::Convex, &MeshCollider::SetConvex)
      .Property<std::vector<Vector3>>(
          "vertices", [](const MeshCollider& c) { return c.Mesh() ? c.Mesh()->vertices : std::vector<Vector3>(); },
          [](MeshCollider& c, const std::vector<Vector3>& v) {
            // Works on a copy, so the mesh the collider holds now, and anything else sharing it,
            // is not edited in place. The copy also carries the current triangles over; a collider
            // with no mesh yet starts from an empty one.
            auto m = std::make_shared<PhysicsMesh>(c.Mesh() ? *c.Mesh() : PhysicsMesh());
            m->vertices = v;
            // Vertices and triangles arrive through separate setters, so between the two calls the
            // collider holds a half-replaced mesh, for instance indices 0, 1, 2 with no vertices
            // yet. Either order ends with the same two lists.
            c.SetMesh(std::move(m));
          })
      .Property<std::vector<int>>(
          "triangles",
          [](const MeshCollider& c) {
            // Indices are unsigned in the mesh but signed in the property. The UINT32_MAX marker
            // reads out as -1, and the setter below turns that back into UINT32_MAX, so a bad
            // index stays bad through save and load.
            std::vector<int> t;
            if (c.Mesh())
              for (uint32_t i : c.Mesh()->triangles) t.push_back(static_cast<int>(i));
            return t;
          },
          [](MeshCollider& c, const std::vector<int>& t) {
            auto m = std::make_shared<PhysicsMesh>(c.Mesh() ? *c.Mesh() : PhysicsMesh());
            // The copy brought the old indices along; without clearing, the new list would be
            // appended to them.
            m->triangles.clear();
            // A negative index is bad data; it becomes one no triangle can use.
            for (int i : t) m->triangles.push_back(i < 0 ? UINT32_MAX : static_cast<uint32_t>(i));
            c.SetMesh(std::move(m));
          });

  // The connected body is exposed as a Ref and handed to the joint as a raw pointer; an empty
  // reference arrives there as null, meaning no connected body.
  r.Register<Joint>("engine::Joint")
      .Property<Ref<RigidBody>>(
          "connectedBody", [](const Joint& j) { return Ref<RigidBody>(j.ConnectedBody()); },
          [](Joint& j, const Ref<RigidBody>& body) { j.SetConnectedBody(body.Get()); })
      .Property("anchor", &Joint::Anchor, &Joint::SetAnchor)
      .Property("connectedAnchor", &Joint::ConnectedAnchor, &Joint::SetConnectedAnchor)
      .Property("autoConfigureConnectedAnchor", &Joint::AutoConfigureConnectedAnchor,
                &Joint::SetAutoConfigureConnectedAnchor)
      .Property("axis", &Joint::Axis, &Joint::SetAxis)
      .Property("breakForce", &Joint::BreakForce, &Joint::SetBreakForce)
      .Property("breakTorque", &Joint::BreakTorque, &Joint::SetBreakTorque)
      .Property("enableCollision", &Joint::EnableCollision, &Joint::SetEnableCollision)
      .Property("enablePreprocessing", &Joint::EnablePreprocessing, &Joint::SetEnablePreprocessing)
      .Property("massScale", &Joint::MassScale, &Joint::SetMassScale)
      .Property("connectedMassScale", &Joint::ConnectedMassScale, &Joint::SetConnectedMassScale);
  // Adds no fields of its own, but still needs an entry so that the type can be found by name.
  r.Register<FixedJoint>("engine::FixedJoint").Base<Joint>();
  // Each use flag is a property separate from the values it governs, so limits, motor and spring
  // settings are kept even while their flag is off.
  r.Register<HingeJoint>("engine::HingeJoint")
      .Base<Joint>()
      .Property("useLimits", &HingeJoint::UseLimits, &HingeJoint::SetUseLimits)
      .Property("limits", &HingeJoint::Limits, &HingeJoint::SetLimits)
      .Property("useMotor", &HingeJoint::UseMotor, &HingeJoint::SetUseMotor)
      .Property("motor", &HingeJoint::Motor, &HingeJoint::SetMotor)
      .Property("useSpring", &HingeJoint::UseSpring, &HingeJoint::SetUseSpring)
      .Property("spring", &HingeJoint::Spring, &HingeJoint::SetSpring);
  r.Register<SpringJoint>("engine::SpringJoint")
      .Base<Joint>()
      .Property("spring", &SpringJoint::Spring, &SpringJoint::SetSpring)
      .Property("damper", &SpringJoint::Damper, &SpringJoint::SetDamper)
      .Property("minDistance", &SpringJoint::MinDistance, &SpringJoint::SetMinDistance)
      .Property("maxDistance", &SpringJoint::MaxDistance, &SpringJoint::SetMaxDistance);
  // One label list serves all six motion properties, linear and angular, so a change to its order
  // or wording affects every one of them.
  const std::vector<std::string> motion = {"Locked", "Limited", "Free"};
  using CJ = ConfigurableJoint;
  // The angular axes are not symmetric: X has separate low and high limits, while Y and Z have one
  // limit each and share a single limit spring and a single drive.
  r.Register<CJ>("engine::ConfigurableJoint")
      .Base<Joint>()
      .Property("secondaryAxis", &CJ::SecondaryAxis, &CJ::SetSecondaryAxis)
      .Property("xMotion", &CJ::XMotion, &CJ::SetXMotion, motion)
      .Property("yMotion", &CJ::YMotion, &CJ::SetYMotion, motion)
      .Property("zMotion", &CJ::ZMotion, &CJ::SetZMotion, motion)
      .Property("angularXMotion", &CJ::AngularXMotion, &CJ::SetAngularXMotion, motion)
      .Property("angularYMotion", &CJ::AngularYMotion, &CJ::SetAngularYMotion, motion)
      .Property("angularZMotion", &CJ::AngularZMotion, &CJ::SetAngularZMotion, motion)
      .Property("linearLimit", &CJ::LinearLimit, &CJ::SetLinearLimit)
      .Property("linearLimitSpring", &CJ::LinearLimitSpring, &CJ::SetLinearLimitSpring)
      .Property("lowAngularXLimit", &CJ::LowAngularXLimit, &CJ::SetLowAngularXLimit)
      .Property("highAngularXLimit", &CJ::HighAngularXLimit, &CJ::SetHighAngularXLimit)
      .Property("angularXLimitSpring", &CJ::AngularXLimitSpring, &CJ::SetAngularXLimitSpring)
      .Property("angularYLimit", &CJ::AngularYLimit, &CJ::SetAngularYLimit)
      .Property("angularZLimit", &CJ::AngularZLimit, &CJ::SetAngularZLimit)
      .Property("angularYZLimitSpring", &CJ::AngularYZLimitSpring, &CJ::SetAngularYZLimitSpring)
      .Property("xDrive", &CJ::XDrive, &CJ::SetXDrive)
      .Property("yDrive", &CJ::YDrive, &CJ::SetYDrive)
      .Property("zDrive", &CJ::ZDrive, &CJ::SetZDrive)
      .Property("angularXDrive", &CJ::AngularXDrive, &CJ::SetAngularXDrive)
      .Property("angularYZDrive", &CJ::AngularYZDrive, &CJ::SetAngularYZDrive)
      .Property("targetPosition", &CJ::TargetPosition, &CJ::SetTargetPosition)
      .Property("targetVelocity", &CJ::TargetVelocity, &CJ::SetTargetVelocity)
      .Property("targetRotation", &CJ::TargetRotation, &CJ::SetTargetRotation)
      .Property("targetAngularVelocity", &CJ::TargetAngularVelocity, &CJ::SetTargetAngularVelocity)
      .Property("projectionMode", &CJ::ProjectionMode, &CJ::SetProjectionMode, {"None", "PositionAndRotation"})
      .Property("projectionDistance", &CJ::ProjectionDistance, &CJ::SetProjectionDistance)
      .Property("projectionAngle", &CJ::ProjectionAngle, &CJ::SetProjectionAngle);
}

}  // namespace engine
