/*
 * Binds the named objects of a figure to body segments and equips them for physics. OnBuilt runs
 * Build once, which finds the parts, adds sensors and anti-stretch joints, switches off collisions
 * between chosen pairs and measures the arm. The ball is not among the named parts: BindBall
 * attaches it separately and needs the hips from Build. The remaining methods act on the bound
 * segments during play, pushing limbs, changing arm mass or hand joints, or freezing the bodies.
 */
#include "character/Ragdoll.h"

#include <cctype>
#include <stdexcept>
#include <utility>
#include <vector>

#include "character/CollisionSensor.h"
#include "character/FloppetHooks.h"
#include "character/GrabParticles.h"
#include "character/SafeForces.h"
#include "character/SegmentOps.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using engine::Vector3;

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters because std::tolower has undefined behaviour for negative
  // values other than EOF, which a plain char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void MapNames(engine::Object& o, std::unordered_map<std::string, engine::Object*>& map) {
  map[Lower(o.Name())] = &o;  // a later duplicate replaces an earlier one
  for (engine::Object* c : o.Children()) MapNames(*c, map);
}


}  // namespace

void Ragdoll::OnBuilt() {
  if (initialized) return;
  // Set before the build, so a failed build is logged once and not tried again.
  initialized = true;
  try {
    Build();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[Ragdoll] ") + e.what(), GetObject().Name());
  }
}

FloppetSegment Ragdoll::FindSegment(const std::unordered_map<std::string, engine::Object*>& children,
                                    std::string_view name) {
  // Both sides are lowercased, so "leftArm" finds an object called "LeftArm" or "leftarm". A
  // missing part throws, which ends Build and is logged in OnBuilt.
  auto it = children.find(Lower(name));
  if (it == children.end()) throw std::runtime_error("ragdoll part not found: " + std::string(name));
  return BindSegmanet(*it->second);
}

FloppetSegment Ragdoll::BindSegmanet(engine::Object& object) {
  FloppetSegment s;
  s.transform = &object;
  s.collider = object.GetComponent<engine::Collider>();
  s.rigidbody = object.GetComponent<engine::RigidBody>();
  s.sensor = object.GetComponent<CollisionSensor>();
  // Maps a point from the ragdoll's local space into the segment's, as the two stand at this
  // moment. For an unrotated, unscaled segment one unit above the ragdoll, the ragdoll's origin
  // becomes (0, -1, 0). Binding after the figure has been posed would therefore record a different
  // matrix.
  s.bindPose = object.GetTransform().WorldToLocalMatrix() * GetTransform().LocalToWorldMatrix();
  return s;
}

void Ragdoll::Build() {
  std::unordered_map<std::string, engine::Object*> names;
  MapNames(GetObject(), names);
  const std::pair<FloppetSegment*, const char*> parts[] = {
      {&partHead, "head"},           {&partChest, "chest"},
      {&partWaist, "waist"},         {&partHips, "hips"},
      {&partLeftArm, "leftArm"},     {&partLeftForearm, "leftForearm"},
      {&partLeftHand, "leftHand"},   {&partLeftThigh, "leftThigh"},
      {&partLeftLeg, "leftLeg"},     {&partLeftFoot, "leftFoot"},
      {&partRightArm, "rightArm"},   {&partRightForearm, "rightForearm"},
      {&partRightHand, "rightHand"}, {&partRightThigh, "rightThigh"},
      {&partRightLeg, "rightLeg"},   {&partRightFoot, "rightFoot"},
  };
  // All parts are looked up before anything is added, so a missing name leaves the objects without
  // new sensors or joints, though the segments found earlier stay bound.
  for (auto& [seg, name] : parts) *seg = FindSegment(names, name);

  // Sensors, in the order the sound code expects them to appear.
  auto equip = [](FloppetSegment& s) -> CollisionSensor& {
    // A new sensor is added even if BindSegmanet found one, and the segment refers to the new one
    // from here on.
    CollisionSensor& sensor = s.transform->AddComponent<CollisionSensor>();
    s.sensor = &sensor;
    return sensor;
  };
  auto sound = [](FloppetSegment& s, PartSoundSensor kind) {
    if (FloppetHooks::addSoundSensor) FloppetHooks::addSoundSensor(*s.transform, kind);
  };
  equip(partHead).knockdown = 2;
  sound(partHead, PartSoundSensor::Collision);
  for (FloppetSegment* s : {&partChest, &partWaist, &partHips}) {
    equip(*s).knockdown = 1;
    sound(*s, PartSoundSensor::Collision);
  }
  for (FloppetSegment* s : {&partLeftArm, &partLeftForearm, &partLeftThigh, &partLeftLeg, &partRightArm,
                            &partRightForearm, &partRightThigh, &partRightLeg})
    equip(*s);
  for (FloppetSegment* s : {&partLeftFoot, &partRightFoot}) {
    equip(*s).groundCheck = true;
    sound(*s, PartSoundSensor::FootCollision);
  }
  for (FloppetSegment* s : {&partLeftHand, &partRightHand}) {
    equip(*s);
    sound(*s, PartSoundSensor::Collision);
  }
  // Each hand refers to the other's sensor, so this has to wait until both hands have been
  // equipped.
  partLeftHand.sensor->otherSide = partRightHand.sensor;
  partRightHand.sensor->otherSide = partLeftHand.sensor;

  AddAntiStretch(partLeftHand, partChest);
  AddAntiStretch(partRightHand, partChest);
  AddAntiStretch(partLeftFoot, partHips);
  AddAntiStretch(partRightFoot, partHips);

  // The local player's grab feedback listens to the hands from here on.
  if (auto* particles = GetObject().GetComponentInParent<GrabParticles>(true)) particles->Initialize(*this);

  const std::pair<FloppetSegment*, FloppetSegment*> ignored[] = {
      {&partChest, &partHead},           {&partChest, &partLeftArm},         {&partChest, &partLeftForearm},
      {&partChest, &partRightArm},       {&partChest, &partRightForearm},    {&partChest, &partWaist},
      {&partHips, &partChest},           {&partHips, &partWaist},            {&partHips, &partLeftThigh},
      {&partHips, &partLeftLeg},         {&partHips, &partLeftFoot},         {&partHips, &partRightThigh},
      {&partHips, &partRightLeg},        {&partHips, &partRightFoot},        {&partLeftForearm, &partLeftArm},
      {&partLeftForearm, &partLeftHand}, {&partLeftArm, &partLeftHand},      {&partRightForearm, &partRightArm},
      {&partRightForearm, &partRightHand}, {&partRightArm, &partRightHand}, {&partLeftThigh, &partLeftLeg},
      {&partRightThigh, &partRightLeg},
  };
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  // Pairs are skipped when either part has no collider.
  for (auto& [a, b] : ignored)
    if (a->collider && b->collider) world.IgnoreCollision(*a->collider, *b->collider);

  // Adds upper arm to forearm and forearm to hand, so a bent elbow does not shorten the result:
  // distances of 0.3 and 0.25 give 0.55 in any pose. Only the left arm is measured.
  handLength = Vector3::Distance(segment::Position(partLeftArm), segment::Position(partLeftForearm)) +
               Vector3::Distance(segment::Position(partLeftForearm), segment::Position(partLeftHand));
}

void Ragdoll::AddAntiStretch(FloppetSegment& a, FloppetSegment& b) {
  auto& j = a.transform->AddComponent<engine::ConfigurableJoint>();
  j.SetAutoConfigureConnectedAnchor(false);
  // With both anchors at zero, the joint relates the origins of the two bodies, the same points
  // whose distance sets the limit below.
  j.SetAnchor(Vector3::zero());
  j.SetConnectedBody(b.rigidbody.Get());
  j.SetConnectedAnchor(Vector3::zero());
  j.SetXMotion(engine::JointMotion::Limited);
  j.SetYMotion(engine::JointMotion::Limited);
  j.SetZMotion(engine::JointMotion::Limited);
  j.SetAngularXMotion(engine::JointMotion::Free);
  j.SetAngularYMotion(engine::JointMotion::Free);
  j.SetAngularZMotion(engine::JointMotion::Free);
  // The limit is the distance at build time. If hand and chest start 0.8 apart, the hand may come
  // closer or turn freely, but the joint resists going beyond 0.8. The pose during Build thus
  // decides how far the limbs reach.
  j.SetLinearLimit({Vector3::Distance(segment::Position(a), segment::Position(b)), 0, 0});
}

void Ragdoll::BindBall(engine::Object& ball) {
  partBall = BindSegmanet(ball);
  auto* spring = ball.GetComponent<engine::SpringJoint>();
  auto* sphere = ball.GetComponent<engine::SphereCollider>();
  // partBall is already bound at this point, so a failure here leaves the segment usable but the
  // spring unconnected.
  if (!spring || !sphere || !partHips.transform) {
    engine::Log::Error("[Ragdoll] the ball needs a sphere collider, a spring joint and the hips", ball.Name());
    return;
  }
  // The attachment point lies above the ragdoll's position by the ball's radius plus the spring's
  // longest length: 0.2 and 0.3 put it 0.5 higher. It is then converted to the hips' local space,
  // so it moves with them, and the hips must be in their starting pose when this runs.
  const Vector3 point = GetTransform().Position() + Vector3::up() * (sphere->Radius() + spring->MaxDistance());
  spring->SetAutoConfigureConnectedAnchor(false);
  spring->SetConnectedAnchor(partHips.transform->GetTransform().InverseTransformPoint(point));
  spring->SetConnectedBody(partHips.rigidbody.Get());
}

void Ragdoll::StretchHandsLegs(const Vector3& direction, const Vector3& right, int force) {
  // Dividing as float keeps odd forces exact: 5 gives 2.5, not 2.
  const float k = static_cast<float>(force) / 2.0f;
  // Arms go along direction, legs against it, and each side outwards. With force 10, direction (0,
  // 0, 1) and right (1, 0, 0), the left hand gets (-5, 0, 5) and the right foot (5, 0, -5). The
  // eight pushes add up to zero, so they spread the body without driving it anywhere as long as
  // every part has a rigid body.
  const std::pair<FloppetSegment*, Vector3> pushes[] = {
      {&partLeftHand, (direction - right) * k},   {&partRightHand, (direction + right) * k},
      {&partLeftFoot, (-direction - right) * k},  {&partRightFoot, (-direction + right) * k},
      {&partLeftForearm, (direction - right) * k}, {&partRightForearm, (direction + right) * k},
      {&partLeftLeg, (-direction - right) * k},   {&partRightLeg, (-direction + right) * k},
  };
  for (auto& [seg, f] : pushes)
    if (seg->rigidbody) SafeForces::SafeAddForce(*seg->rigidbody, f, engine::ForceMode::Force);
}

void Ragdoll::AllowHandBallRotation(bool allow) {
  const engine::JointMotion m = allow ? engine::JointMotion::Free : engine::JointMotion::Locked;
  for (FloppetSegment* s : {&partLeftHand, &partRightHand}) {
    // The hands have no transform until Build has bound them.
    if (!s->transform) continue;
    if (auto* j = s->transform->GetComponent<engine::ConfigurableJoint>()) {
      j->SetAngularXMotion(m);
      j->SetAngularYMotion(m);
      j->SetAngularZMotion(m);
    }
  }
}

void Ragdoll::Lock() {
  // Kinematic bodies no longer respond to forces or joints, so the figure holds its pose.
  for (engine::RigidBody* b : GetObject().GetComponentsInChildren<engine::RigidBody>(true)) b->SetIsKinematic(true);
}

void Ragdoll::ToggleHeavyArms(bool left, bool right) {
  auto heavy = [](std::initializer_list<FloppetSegment*> side) {
    for (FloppetSegment* s : side)
      if (s->rigidbody) s->rigidbody->SetMass(kHeavyArmMass);
  };
  // False leaves a side as it is and does not lighten it. Calling with (true, false) and then
  // (false, true) makes both arms heavy until ReleaseHeavyArms.
  if (left) heavy({&partLeftArm, &partLeftForearm, &partLeftHand});
  if (right) heavy({&partRightArm, &partRightForearm, &partRightHand});
}

void Ragdoll::ReleaseHeavyArms() {
  // Restores both sides to the fixed kArmMass, not to a remembered value, so any other mass given
  // to an arm part is lost.
  for (FloppetSegment* s :
       {&partLeftArm, &partLeftForearm, &partLeftHand, &partRightArm, &partRightForearm, &partRightHand})
    if (s->rigidbody) s->rigidbody->SetMass(kArmMass);
}
