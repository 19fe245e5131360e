/*
 * Creates and configures the joint that links one rope bone to the bone before it.
 */
#include "mechanisms/RopeBoneJoint.h"

#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

engine::ConfigurableJoint& AddRopeBoneJoint(engine::Object& bone, engine::RigidBody* previous, float length) {
  using engine::Vector3;
  auto& j = bone.AddComponent<engine::ConfigurableJoint>();
  j.SetConnectedBody(previous);
  j.SetXMotion(engine::JointMotion::Locked);
  j.SetYMotion(engine::JointMotion::Locked);
  j.SetZMotion(engine::JointMotion::Locked);
  j.SetAngularXMotion(engine::JointMotion::Limited);
  j.SetAngularYMotion(engine::JointMotion::Limited);
  j.SetAngularZMotion(engine::JointMotion::Limited);
  // These springs act at the angular limits; a drive towards the rest pose is left to the caller,
  // as Rope adds one.
  j.SetAngularXLimitSpring({100.0f, 10.0f});
  j.SetAngularYZLimitSpring({100.0f, 10.0f});
  j.SetLowAngularXLimit({-20.0f, 0.0f, 0.0f});
  j.SetHighAngularXLimit({20.0f, 0.0f, 0.0f});
  j.SetAngularYLimit({20.0f, 0.0f, 0.0f});
  j.SetAngularZLimit({20.0f, 0.0f, 0.0f});
  // The joint's X axis is the bone's Z, so angular X is twist about the rope while angular Y and Z
  // are bending.
  j.SetAxis(Vector3(0, 0, 1));
  j.SetSecondaryAxis(Vector3(1, 0, 0));
  j.SetAutoConfigureConnectedAnchor(false);
  j.SetAnchor(Vector3(0, 0, -length / 2.0f));
  j.SetConnectedAnchor(Vector3(0, 0, length / 2.0f));
  return j;
}
