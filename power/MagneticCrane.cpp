/*
 * Joins a touched target to the crane by a fixed joint while the signal is on. Contacts lead
 * through the checks in OnContactEnter to Hold, and fixJoint doubles as the sign that the crane is
 * occupied; loss of the signal and a reset both end in Release, which clears it.
 */
#include "power/MagneticCrane.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace FloppetAPI {

void MagneticCrane::Process() {
  Node::Process();
  magnetActive = std::fabs(activateMagnet.value) >= 0.5f;
  if (!magnetActive) Release();
}

void MagneticCrane::Release() {
  if (engine::Joint* j = fixJoint.Get()) engine::Engine::Instance().DestroyImmediate(*j);
  fixJoint = nullptr;
}

bool MagneticCrane::Hold(engine::Object& target) {
  engine::RigidBody* body = target.GetComponent<engine::RigidBody>();
  if (!body) {
    // Resting contacts bring a target without a body here again and again, hence the flag.
    if (!saidNoBody_) engine::Log::Warning("MagneticCraneTarget without a rigid body cannot be held", target.Name());
    saidNoBody_ = true;
    return false;
  }
  // A kinematic body would ignore the joint and stay where it is. Release does not set this back,
  // so the target remains dynamic.
  body->SetIsKinematic(false);
  auto& joint = target.AddComponent<engine::FixedJoint>();
  joint.SetConnectedBody(GetObject().GetComponentInParent<engine::RigidBody>(true));
  fixJoint = &joint;
  return true;
}

void MagneticCrane::OnContactEnter(const engine::Contact& contact) {
  if (!magnetActive || fixJoint || !contact.object) return;
  if (!contact.object->GetComponent<MagneticCraneTarget>()) return;
  Hold(*contact.object);
}

void MagneticCrane::OnContactStay(const engine::Contact& contact) {
  // Switched on while already resting on a target: it takes hold as a player expects.
  OnContactEnter(contact);
}

void MagneticCrane::ResetState(int) { Release(); }

}  // namespace FloppetAPI
