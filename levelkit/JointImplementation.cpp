/*
 * Holds what the one-axis joints have in common: set-up, conversion to and from the anchor's
 * frame, drive strength, replication and reset. EnsureInitialized settles the body, the anchor and
 * the starting pose before it calls CreateMainJoint, and the conversions depend on the anchor
 * found there. Replication and reset go through GetValue and SetValue, so a joint travels as a
 * single fraction of its range.
 */
#include "levelkit/JointImplementation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "levelkit/NodeClock.h"

namespace FloppetAPI {

using engine::Quaternion;
using engine::Vector3;

engine::Object& JointImplementation::Body() const {
  engine::Object* b = body.Get();
  return b ? *b : GetObject();
}

void JointImplementation::EnsureInitialized() {
  if (initialized) return;
  // Set first, so a call that comes back here during set-up returns at once.
  initialized = true;
  if (!body) {
    engine::Log::Error("joint has no body; it moves its own object", GetObject().Name());
    body.Reset(&GetObject());
  }
  useTension = spring == 0 && damper == 0;
  // Keeps the tension distance at least as long as the way covered in one step at full speed. With
  // maxSpeed 10 and a step of 0.02 s, a tensionDist of 0.1 is raised to 0.2; a shorter one would
  // make the spring stiffer than a step can follow.
  tensionDist = std::max(tensionDist, maxSpeed * NodeClock::StepTime());

  engine::Object& b = Body();
  rigid.Reset(b.GetComponent<engine::RigidBody>());
  _isKinematic = !rigid || rigid->IsKinematic();

  // Starts as the world pose, and stays so without an anchor. With one it is converted below into
  // the anchor's frame, so that a reset finds the place again after the anchor has moved.
  relativeRotation = b.GetTransform().Rotation();
  relativePosition = b.GetTransform().Position();
  if (engine::Object* a = anchor.Get()) {
    if (useTransformAnchor) {
      anchorTransform.Reset(a);
    } else {
      anchorRigid.Reset(a->GetComponentInParent<engine::RigidBody>(true));
      // The frame must be that of the rigid body found, not of the anchor object below it, because
      // connected anchor points are given in the body's space. Without a body the anchor object
      // itself serves.
      anchorTransform.Reset(anchorRigid ? &anchorRigid->GetObject() : a);
    }
    const engine::Transform& at = anchorTransform->GetTransform();
    relativePosition = at.InverseTransformPoint(relativePosition);
    relativeRotation = Quaternion::Inverse(at.Rotation()) * relativeRotation;
  }
  CreateMainJoint();
}

void JointImplementation::DestroyMainJoint() {
  // Destroyed immediately, so the old engine joint is gone before another can be made.
  if (engine::ConfigurableJoint* j = joint.Get()) engine::Engine::Instance().DestroyImmediate(*j);
  joint.Reset();
}

Vector3 JointImplementation::ToAnchorPoint(const Vector3& world) const {
  engine::Object* a = anchorTransform.Get();
  // Without an anchor, world space is the anchor frame and the point passes unchanged; the other
  // conversions do the same.
  return a ? a->GetTransform().InverseTransformPoint(world) : world;
}

Vector3 JointImplementation::ToAnchorDirection(const Vector3& world) const {
  engine::Object* a = anchorTransform.Get();
  return a ? a->GetTransform().InverseTransformDirection(world) : world;
}

Vector3 JointImplementation::FromAnchorPoint(const Vector3& local) const {
  engine::Object* a = anchorTransform.Get();
  return a ? a->GetTransform().TransformPoint(local) : local;
}

Quaternion JointImplementation::FromAnchorRotation(const Quaternion& local) const {
  engine::Object* a = anchorTransform.Get();
  return a ? a->GetTransform().Rotation() * local : local;
}

Vector3 JointImplementation::EngineConnectedAnchor(const Vector3& anchorFramePoint) const {
  // anchorTransform is anchorRigid's object whenever there is a connected body; with a plain
  // transform anchor (or none) the engine wants world coordinates.
  if (anchorRigid) return anchorFramePoint;
  return FromAnchorPoint(anchorFramePoint);
}

engine::ConfigurableJoint& JointImplementation::AddEngineJoint() {
  auto& j = Body().AddComponent<engine::ConfigurableJoint>();
  // Switched off so that the engine does not overwrite the connected anchor set for this joint.
  j.SetAutoConfigureConnectedAnchor(false);
  j.SetConnectedBody(anchorRigid.Get());
  j.SetEnableCollision(enableCollision);
  joint.Reset(&j);
  return j;
}

void JointImplementation::SetMotions(engine::ConfigurableJoint& j, engine::JointMotion x, engine::JointMotion y,
                                     engine::JointMotion z, engine::JointMotion angularX, engine::JointMotion angularY,
                                     engine::JointMotion angularZ) {
  j.SetXMotion(x);
  j.SetYMotion(y);
  j.SetZMotion(z);
  j.SetAngularXMotion(angularX);
  j.SetAngularYMotion(angularY);
  j.SetAngularZMotion(angularZ);
}

engine::JointDrive JointImplementation::ComputeDrive(float scale) const {
  engine::JointDrive d;
  if (useTension) {
    // The spring reaches maxForce exactly at a lag of tensionDist * scale. With maxForce 100,
    // tensionDist 0.1 and scale 1 it is 1000; scale 2 makes it 500. The scale must not be 0, and
    // it has no effect on an explicit spring and damper.
    d.positionSpring = maxForce / (tensionDist * scale);
    d.positionDamper = maxForce / (maxSpeed * scale);
  } else {
    d.positionSpring = spring;
    d.positionDamper = damper;
  }
  d.maximumForce = maxForce;
  return d;
}

bool JointImplementation::SameDrive(const engine::JointDrive& a, const engine::JointDrive& b) {
  // Exact comparison of the three fields that ComputeDrive fills in.
  return a.positionSpring == b.positionSpring && a.positionDamper == b.positionDamper && a.maximumForce == b.maximumForce;
}

void JointImplementation::Wake() {
  if (engine::RigidBody* r = rigid.Get()) r->WakeUp();
}

// --- replication ---

const Multiplayer::NetFloat& JointImplementation::Encoder() {
  if (!encoder) {
    // Clamped before the cast, so a negative precision cannot wrap to a huge unsigned number. A
    // precision of 4 gives 16, 7 and 12.
    const auto p = static_cast<uint16_t>(std::clamp(precision, 0, 16));
    encoder.emplace(1.0f, static_cast<uint16_t>(12 + p), static_cast<uint16_t>(3 + p), static_cast<uint16_t>(8 + p));
  }
  return *encoder;
}

void JointImplementation::StartNetwork(Multiplayer::NetIdentity& /*identity*/) {
  // Encoder() keeps what it built once, so the old one is dropped here to let the present
  // precision count.
  encoder.reset();
  Encoder();
}

void JointImplementation::CollectState(Multiplayer::NetStream& stream) {
  // The same test guards each replication method, so a joint that is not replicated neither writes
  // nor reads bits. Peers must agree on it, or the data that follows in the stream would be
  // misread.
  if (!Replicated()) return;
  // Sends the place within the range: with limits -1 and 1, a value of 0.5 travels as 0.75.
  // ApplyState turns it back with its own limits, so both sides need the same range.
  Encoder().CollectState(stream, engine::Mathf::InverseLerp(minValue, maxValue, GetValue()));
}

void JointImplementation::ApplyState(Multiplayer::NetStream& state) {
  if (!Replicated()) return;
  SetValue(engine::Mathf::Lerp(minValue, maxValue, Encoder().ApplyState(state)));
}

void JointImplementation::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) {
  if (!Replicated()) return;
  SetValue(engine::Mathf::Lerp(minValue, maxValue, Encoder().ApplyLerpedState(state0, state1, mix)));
}

void JointImplementation::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                                         Multiplayer::NetStream& delta) {
  if (!Replicated()) return;
  // Works on the encoded streams alone; the body is neither read nor moved.
  Encoder().CalculateDelta(state0, state1, delta);
}

void JointImplementation::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) {
  if (!Replicated()) return;
  Encoder().AddDelta(state0, &delta, result);
}

int JointImplementation::CalculateMaxDeltaSizeInBits() { return Replicated() ? Encoder().CalculateMaxDeltaSizeInBits() : 0; }

// --- reset ---

void JointImplementation::ResetState(int /*checkpoint*/) {
  // A reset may come before the first use, and the pose used below exists only after set-up.
  EnsureInitialized();
  if (jointCreated()) {
    // Value 0 is the pose at set-up, so an existing joint only has to be moved there.
    SetValue(0);
    return;
  }
  engine::Transform& t = Body().GetTransform();
  // The body goes back to its starting pose, relative to where the anchor is now, before the joint
  // is made, since a new joint takes its reference from the pose it is created in.
  t.SetPositionAndRotation(FromAnchorPoint(relativePosition), FromAnchorRotation(relativeRotation));
  CreateMainJoint();
}

}  // namespace FloppetAPI
