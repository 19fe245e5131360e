/*
 * Holds a plug with two spring joints, given world-space points that are converted to the local
 * space of the bodies they act on. Attach creates the pair, Hold retunes it, PulledOut measures
 * the separation and Drop destroys it. Drop must run before a second Attach, which overwrites both
 * references.
 */
#include "power/PlugSprings.h"

#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace {

engine::SpringJoint& AddSpring(engine::Object& plug, const engine::Object& socket, const engine::Vector3& anchor,
                               const engine::Vector3& connectedAnchor, const PlugSprings::Settings& s) {
  auto& joint = plug.AddComponent<engine::SpringJoint>();
  joint.SetAutoConfigureConnectedAnchor(false);
  joint.SetAnchor(plug.GetTransform().InverseTransformPoint(anchor));
  if (auto* body = socket.GetComponentInParent<engine::RigidBody>()) {
    joint.SetConnectedBody(body);
    joint.SetConnectedAnchor(body->GetObject().GetTransform().InverseTransformPoint(connectedAnchor));
    joint.SetEnableCollision(true);
  } else {
    // With no body to tie to, the connected anchor stays in world space.
    joint.SetConnectedAnchor(connectedAnchor);
  }
  joint.SetSpring(s.spring);
  joint.SetDamper(s.damper);
  return joint;
}

}  // namespace

void PlugSprings::Attach(engine::Object& plug, const engine::Object& socket, const engine::Vector3& at,
                         const engine::Vector3& forward, const Settings& s) {
  const engine::Vector3 socketAt = socket.GetTransform().Position();
  const engine::Vector3 socketForward = socket.GetTransform().Forward();
  // With torque 0.2 and tensionDistance 0.1, the front anchor is drawn from 0.2 to 0.3 ahead and
  // the rear one from 0.2 to 0.25 behind, so a seated plug is stretched along the axis with the
  // stronger pull inward.
  in_ = &AddSpring(plug, socket, at + forward * s.torque, socketAt + socketForward * (s.torque + s.tensionDistance), s);
  out_ = &AddSpring(plug, socket, at - forward * s.torque, socketAt - socketForward * (s.torque + s.tensionDistance * 0.5f), s);
}

void PlugSprings::Drop() {
  engine::Engine& e = engine::Engine::Instance();
  if (engine::SpringJoint* j = in_.Get()) e.DestroyImmediate(*j);
  if (engine::SpringJoint* j = out_.Get()) e.DestroyImmediate(*j);
  in_ = nullptr;
  out_ = nullptr;
}

void PlugSprings::Hold(bool grabbed, float spring) {
  const float k = grabbed ? spring * 0.5f : spring;
  if (engine::SpringJoint* in = in_.Get()) in->SetSpring(k);
  if (engine::SpringJoint* out = out_.Get()) out->SetSpring(k);
}

bool PlugSprings::PulledOut(const engine::Vector3& at, const engine::Vector3& forward, const engine::Vector3& socketAt,
                            float tolerance, float threshold) const {
  if (!in_ || !out_) return false;
  const engine::Vector3 p = at - forward * tolerance;
  // With tolerance 0.05, a seated plug gives 0.05 - 0.05 = 0, and one slid 0.1 straight back gives
  // 0.1.
  return (p - socketAt).Magnitude() - tolerance > threshold;
}
