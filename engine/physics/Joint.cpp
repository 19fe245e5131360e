/*
 * Carries joints from their settings to Bullet constraints and back. An activated joint gets a
 * record in the world and its frames are taken from the current pose; BuildJoint makes the
 * constraint once the bodies are ready, and Apply loads what the joint's Describe wrote. In each
 * solve, getInfo1 builds extra rows for drives, springs and soft limits, and getInfo2 writes them
 * behind Bullet's own rows. The record also holds the load feedback, which BreakJoints compares
 * with the break limits. Angles come in three senses: Bullet's is the negative of the engine's,
 * and the hinge's is again the negative of the engine's.
 */
#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace engine {

using detail::FromBt;
using detail::JointRec;
using detail::JointSetup;
using detail::PhysObject;
using detail::ToBt;

// ---------------------------------------------------------------- the constraint

namespace detail {

// Bullet reads equal bounds as a locked axis and a low bound above the high one as a free axis, so
// setLimit(i, 1, -1) frees it. The setup is kept because BuildRows reads it in each solve.
void JointConstraint::Apply(const JointSetup& s, float) {
  setup_ = s;
  targetBasis_.setRotation(s.targetRotation);
  // Three limited axes mean a ball, not a box: separate stops at limit 1 would let the anchors get
  // 1.73 apart at a corner. The axes are freed here and BuildRows adds one row along the line
  // between the anchors.
  bool sphere = s.linear[0] == JointSetup::kLimited && s.linear[1] == JointSetup::kLimited &&
                s.linear[2] == JointSetup::kLimited;
  for (int i = 0; i < 3; ++i) {
    int mode = s.linear[i];
    if (sphere || s.distanceSpring) mode = JointSetup::kFree;
    // A limit with a spring is soft: our own rows pull back past it (BuildRows); Bullet's stop
    // would hold it hard under a steady load.
    bool springy = mode == JointSetup::kLimited && s.linearSpring > 0;
    if (mode == JointSetup::kLocked) setLimit(i, 0, 0);
    else if (mode == JointSetup::kLimited && !springy) setLimit(i, -s.linearLimit, s.linearLimit);
    else setLimit(i, 1, -1);
    setBounce(i, s.linearBounce);
  }
  for (int i = 0; i < 3; ++i) {
    // Engine limits of -30 and 45 degrees become -45 and 30 here. Taking min and max first also
    // accepts bounds given in the wrong order, which Bullet would read as a free axis.
    int mode = s.angular[i];
    if (mode == JointSetup::kLocked) setLimit(3 + i, 0, 0);
    else if (mode == JointSetup::kLimited && s.angSpring[i] > 0) setLimit(3 + i, 1, -1);  // soft, as above
    else if (mode == JointSetup::kLimited)
      // Bullet's 6-dof angles count the other way round from ours.
      setLimit(3 + i, -std::max(s.angLow[i], s.angHigh[i]), -std::min(s.angLow[i], s.angHigh[i]));
    else setLimit(3 + i, 1, -1);
    setBounce(3 + i, s.angBounce[i]);
  }
}

// The turn of B's joint frame as seen from A's. It uses the transforms of the last
// calculateTransforms, so it is only as fresh as that call.
btQuaternion JointConstraint::RelativeRotation() const {
  return getCalculatedTransformA().getRotation().inverse() * getCalculatedTransformB().getRotation();
}

namespace {
// Brings an angle into -pi..pi by whole turns, so that a drive takes the short way round.
float WrapPi(float a) {
  while (a > SIMD_PI) a -= SIMD_2_PI;
  while (a < -SIMD_PI) a += SIMD_2_PI;
  return a;
}
}  // namespace

// Rebuilds the extra rows from the current poses and velocities. The calculated transforms must be
// up to date, which is why getInfo1 lets the base class run first. A row's error is a wanted
// velocity of B relative to A along the axis; lo and hi bound its impulse for the step.
void JointConstraint::BuildRows(float dt) {
  rows_.clear();
  const btTransform& ta = getCalculatedTransformA();
  const btTransform& tb = getCalculatedTransformB();
  btVector3 pA = ta.getOrigin(), pB = tb.getOrigin();
  btVector3 rA = pA - m_rbA.getCenterOfMassPosition(), rB = pB - m_rbB.getCenterOfMassPosition();
  auto current = [&](const btVector3& n, bool angular) {
    if (angular) return (m_rbB.getAngularVelocity() - m_rbA.getAngularVelocity()).dot(n);
    return (m_rbB.getVelocityInLocalPoint(rB) - m_rbA.getVelocityInLocalPoint(rA)).dot(n);
  };
  // How easily the row moves the two bodies: the inverse of the mass it feels. The linear and
  // angular factors are included, so a frozen axis counts as immovable. A body of mass 2 pushed
  // through its centre adds 0.5.
  auto invMass = [&](const btVector3& n, bool angular) {
    auto part = [&](const btRigidBody& b, const btVector3& r) {
      if (angular) return n.dot(b.getInvInertiaTensorWorld() * (n * b.getAngularFactor()));
      btVector3 rn = r.cross(n);
      return b.getInvMass() * (n * b.getLinearFactor()).dot(n) + rn.dot(b.getInvInertiaTensorWorld() * (rn * b.getAngularFactor()));
    };
    return part(m_rbA, rA) + part(m_rbB, rB);
  };
  // A spring and damper on one row. Stiff against the row's mass: a soft constraint, solved
  // implicitly, with the compliance 1 / (dt (k dt + c)) given to the solver as its mixing term
  // (which Bullet scales by the row's mass and which must stay below 1). Soft against it: an
  // explicit impulse, which is stable there.
  auto springRow = [&](const btVector3& axis, bool angular, float k, float c, float posError, float targetVel,
                       float lo, float hi) {
    float im = invMass(axis, angular);
    float kc = k * dt + c;
    // Two bodies that cannot move along the row, or a spring with neither stiffness nor damping,
    // would divide by zero below. The negated tests also turn NaN away.
    if (!(im > 0) || !(kc > 0)) return;
    float gamma = 1.0f / (dt * kc * im);
    // With dt 0.02 and im 1, k 10000 and c 100 give kc 300 and gamma 0.167, so the row is
    // implicit; an error of 0.1 then asks for 1000 / 300 = 3.3 units per second. With k 1000 and c
    // 10, gamma is 1.67 and the explicit branch is taken.
    if (gamma < 1.0f) {
      rows_.push_back(Row{axis, angular, (k * posError + c * targetVel) / kc, gamma, lo, hi});
    } else {
      // Equal lower and upper bounds make the solver apply exactly this impulse. With k 1000,
      // error 0.1, no speed and dt 0.02 it is 2.
      float f = std::clamp((k * posError + c * (targetVel - current(axis, angular))) * dt, lo, hi);
      rows_.push_back(Row{axis, angular, 0.0f, 0.0f, f, f});
    }
  };
  auto drive = [&](const btVector3& axis, bool angular, const DriveRow& d, float posError) {
    if (!d.on || !(d.maxForce > 0)) return;
    // Row bounds are impulses, so the force is multiplied by the step time; an infinite force
    // skips the product.
    float bound = std::isfinite(d.maxForce) ? d.maxForce * dt : SIMD_INFINITY;
    if (d.motor) {
      Row r{axis, angular, d.targetVelocity, 0.0f, -bound, bound};
      // A free-spinning motor may push only towards its target speed. With target 5 and lo at 0, a
      // joint already turning at 8 is not braked.
      if (d.freeSpin) {
        if (d.targetVelocity >= 0) r.lo = 0;
        else r.hi = 0;
      }
      rows_.push_back(r);
      return;
    }
    float k = std::max(0.0f, d.spring), c = std::max(0.0f, d.damper);
    if (k > 0 || c > 0) springRow(axis, angular, k, c, posError, d.targetVelocity, -bound, bound);
  };
  const btMatrix3x3& basis = ta.getBasis();
  for (int i = 0; i < 3; ++i) {
    const DriveRow& d = setup_.linearDrive[i];
    if (!d.on) continue;
    btVector3 axis = basis.getColumn(i);
    // Offset of B's anchor from A's along A's joint axis. The drive moves this offset to the
    // target, so A's body goes the opposite way.
    float x = (pB - pA).dot(axis);
    drive(axis, false, d, d.target - x);
  }
  // Spherical limit and distance spring act along the line between the anchors.
  btVector3 delta = pB - pA;
  float dist = delta.length();
  bool sphere = setup_.linear[0] == JointSetup::kLimited && setup_.linear[1] == JointSetup::kLimited &&
                setup_.linear[2] == JointSetup::kLimited;
  // Soft limits: a spring and damper that pull back only past the limit (engine sense).
  auto softLimit = [&](const btVector3& axis, bool angular, float x, float lo, float hi, float k, float c) {
    // The bounds are one-sided so that the limit can only pull back. Without them the damper could
    // hold the joint beyond the limit while it is already returning.
    if (x > hi) springRow(axis, angular, k, c, hi - x, 0.0f, -SIMD_INFINITY, 0.0f);
    else if (x < lo) springRow(axis, angular, k, c, lo - x, 0.0f, 0.0f, SIMD_INFINITY);
  };
  for (int i = 0; i < 3; ++i) {
    // Same conditions as in Apply: an axis gets a soft row here exactly when its Bullet stop was
    // left free for it.
    if (!sphere && !setup_.distanceSpring && setup_.linear[i] == JointSetup::kLimited && setup_.linearSpring > 0) {
      btVector3 axis = basis.getColumn(i);
      softLimit(axis, false, delta.dot(axis), -setup_.linearLimit, setup_.linearLimit, setup_.linearSpring,
                setup_.linearDamper);
    }
    if (setup_.angular[i] == JointSetup::kLimited && setup_.angSpring[i] > 0)
      softLimit(getAxis(i), true, -getAngle(i), std::min(setup_.angLow[i], setup_.angHigh[i]),
                std::max(setup_.angLow[i], setup_.angHigh[i]), setup_.angSpring[i], setup_.angDamper[i]);
  }
  // Anchors that coincide give no direction to act along, and dividing by dist would fail.
  if (sphere && dist > 1e-6f) {
    btVector3 n = delta / dist;
    float over = dist - setup_.linearLimit;
    // More than 0.05 inside the limit no row is needed. With dt 0.02, 0.02 inside allows 1 unit
    // per second outwards, just enough to reach the limit in this step; 0.1 outside asks for 1
    // unit per second inwards.
    if (over > -0.05f) {
      if (setup_.linearSpring > 0 && over > 0) {
        springRow(n, false, setup_.linearSpring, setup_.linearDamper, -over, 0.0f, -SIMD_INFINITY, 0.0f);
      } else {
        // Hard: close the gap exactly, pull back what is over the limit at 0.2 per step.
        rows_.push_back(Row{n, false, over > 0 ? -0.2f * over / dt : -over / dt, 0.0f, -SIMD_INFINITY, 0.0f});
      }
    }
  }
  if (setup_.distanceSpring && dist > 1e-6f) {
    btVector3 n = delta / dist;
    // Between the two distances the target equals dist and the spring is slack. With a band of 1
    // to 2 and dist 2.5 the target is 2 and the error -0.5. The inner max keeps the clamp's bounds
    // in order even if springMax is below springMin.
    float target = std::clamp(dist, setup_.springMin, std::max(setup_.springMin, setup_.springMax));
    if (target != dist)
      springRow(n, false, setup_.springK, setup_.springC, target - dist, 0.0f, dist > target ? -SIMD_INFINITY : 0.0f,
                dist > target ? 0.0f : SIMD_INFINITY);
  }
  bool anyAngular = setup_.angularDrive[0].on || setup_.angularDrive[1].on || setup_.angularDrive[2].on;
  if (anyAngular) {
    btVector3 err(0, 0, 0);
    if (setup_.angularTargetFromRotation) {
      // Turn still needed, in the joint frame: target * current^-1 as an axis-angle vector,
      // read from the rotation matrix (cheaper than going through quaternions every step).
      btMatrix3x3 rel = ta.getBasis().transposeTimes(tb.getBasis());
      btMatrix3x3 e = targetBasis_.timesTranspose(rel);
      btVector3 v(0.5f * (e[2][1] - e[1][2]), 0.5f * (e[0][2] - e[2][0]), 0.5f * (e[1][0] - e[0][1]));
      // v is the turn's axis scaled by the sine of its angle. A quarter turn about Z gives v = (0,
      // 0, 1), a sine of 1 and a cosine of 0, so atan2 yields pi / 2; it also stays accurate near
      // 0 and pi, where asin or acos would not.
      float sinA = v.length();
      float cosA = 0.5f * (e[0][0] + e[1][1] + e[2][2] - 1.0f);
      float angle = std::atan2(sinA, cosA);
      if (sinA > 1e-7f) err = v * (angle / sinA);
      else if (cosA < 0) err = btVector3(SIMD_PI, 0, 0);  // half a turn about an unknown axis
    } else {
      // A plus sign, because getAngle is the negative of the engine angle. Target 170 degrees at
      // engine angle -170 gives 170 + 170 = 340, wrapped to -20.
      for (int i = 0; i < 3; ++i) err[i] = WrapPi(setup_.angularDrive[i].target + getAngle(i));
    }
    for (int i = 0; i < 3; ++i)
      if (setup_.angularDrive[i].on) drive(basis.getColumn(i), true, setup_.angularDrive[i], err[i]);
  }
}

// Order matters: the base call refreshes the transforms BuildRows reads and counts Bullet's own
// rows. That count is kept as the place where getInfo2 starts writing.
void JointConstraint::getInfo1(btConstraintInfo1* info) {
  btGeneric6DofSpring2Constraint::getInfo1(info);
  baseRows_ = info->m_numConstraintRows;
  float dt = 0.02f;
  // The spring and motor terms must use the length of the step being solved; 0.02 stands in when
  // no engine exists.
  if (Engine::HasInstance()) dt = Engine::Instance().fixedDeltaTime;
  BuildRows(dt);
  info->m_numConstraintRows += int(rows_.size());
  // Degrees of freedom left, held at 0 because the extra rows can take the total above six.
  info->nub = std::max(0, 6 - info->m_numConstraintRows);
}

// Writes the rows that BuildRows made in getInfo1 for the same solve; the number of rows must not
// change between the two calls.
void JointConstraint::getInfo2(btConstraintInfo2* info) {
  btGeneric6DofSpring2Constraint::getInfo2(info);
  const btTransform& ta = getCalculatedTransformA();
  const btTransform& tb = getCalculatedTransformB();
  btVector3 rA = ta.getOrigin() - m_rbA.getCenterOfMassPosition();
  btVector3 rB = tb.getOrigin() - m_rbB.getCenterOfMassPosition();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    // Arrays are laid out rowskip floats per row. With 5 base rows, the first extra row starts at
    // 5 * rowskip.
    int s = (baseRows_ + int(i)) * info->rowskip;
    btVector3 j1l(0, 0, 0), j1a, j2l(0, 0, 0), j2a;
    if (r.angular) {
      j1a = -r.axis;
      j2a = r.axis;
    } else {
      // The signs make the row measure B's anchor velocity minus A's along the axis, matching the
      // sense of error. The cross products carry the lever arms, so a pull off the centre also
      // turns the bodies.
      j1l = -r.axis;
      j2l = r.axis;
      j1a = -rA.cross(r.axis);
      j2a = rB.cross(r.axis);
    }
    for (int k = 0; k < 3; ++k) {
      info->m_J1linearAxis[s + k] = j1l[k];
      info->m_J1angularAxis[s + k] = j1a[k];
      if (info->m_J2linearAxis) info->m_J2linearAxis[s + k] = j2l[k];
      if (info->m_J2angularAxis) info->m_J2angularAxis[s + k] = j2a[k];
    }
    info->m_constraintError[s] = r.error;
    info->cfm[s] = r.cfm;
    info->m_lowerLimit[s] = r.lo;
    info->m_upperLimit[s] = r.hi;
  }
}

// ---------------------------------------------------------------- joints in the world

namespace {
// Builds an orthonormal, right-handed frame from any two vectors. A near-zero axis becomes X, and
// the secondary axis only supplies the direction left after removing its part along x.
btMatrix3x3 JointBasis(const Vector3& axis, const Vector3& secondary) {
  btVector3 x = ToBt(axis);
  if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = ToBt(secondary);
  y -= x * x.dot(y);
  if (y.length2() < 1e-10f) {
    // The secondary axis was zero or parallel to x, so take one that is not. For axis (0, 1, 0)
    // this picks (0, 0, 1), and z becomes (1, 0, 0).
    y = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
    y -= x * x.dot(y);
  }
  y.normalize();
  btVector3 z = x.cross(y);
  // The constructor takes its values row by row, so this order puts x, y and z into the columns.
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// Finds the simulation object of a body by a linear search. Gives nullptr while the body is
// inactive, not yet built or marked dirty, so no constraint is tied to a Bullet body about to be
// replaced.
PhysObject* ReadyBody(RigidBody* b) {
  if (!b || !b->IsActiveAndEnabled()) return nullptr;
  PhysicsWorld* w = PhysicsWorld::Find();
  if (!w) return nullptr;
  for (auto& o : w->Impl().objects)
    if (o->kind == PhysObject::Kind::Body && o->body == b && o->co && !o->dirty) return o.get();
  return nullptr;
}
}  // namespace

// Only registers the joint; BuildJoint makes the constraint later. The record is owned through a
// pointer, so j.rec_ stays valid when the vector grows.
void WorldImpl::JointOn(Joint& j) {
  auto r = std::make_unique<JointRec>();
  r->joint = &j;
  j.rec_ = r.get();
  // The pose the joint is made (or set up) in is its zero, as the caller sees it now.
  TakeFrames(*r);
  joints.push_back(std::move(r));
}

void WorldImpl::JointOff(Joint& j) {
  auto it = std::find_if(joints.begin(), joints.end(), [&](auto& r) { return r->joint == &j; });
  if (it == joints.end()) return;
  // The constraint must leave the world before its record is erased, since the world and the
  // feedback hold plain pointers into it.
  DropConstraint(**it);
  j.rec_ = nullptr;
  joints.erase(it);
}

void WorldImpl::DropConstraint(JointRec& r) {
  if (r.constraint) {
    // What the joint held may have gone to sleep on it: once free it must move (and fall).
    r.constraint->getRigidBodyA().activate(true);
    r.constraint->getRigidBodyB().activate(true);
    // Bullet keeps a plain pointer to the constraint, so it is removed before being destroyed.
    world.removeConstraint(r.constraint.get());
    r.constraint.reset();
  }
  r.a = r.b = nullptr;
  r.needsRebuild = true;
}

// Recomputes the constraint's frames after a body's mass frame has moved within its object. The
// recorded frames are relative to the object, so the joint's zero does not change.
void WorldImpl::UpdateJointFrames(JointRec& r) {
  if (!r.constraint) return;
  // Bullet wants frames relative to the centre of mass. With the centre at (0, 1, 0) and an anchor
  // at (0, 3, 0), unrotated, the anchor becomes (0, 2, 0). A joint to the world has its B frame in
  // world space already.
  btTransform fa = r.a->offset.inverse() * r.frameA;
  btTransform fb = r.b ? r.b->offset.inverse() * r.frameB : r.frameB;
  r.constraint->setFrames(fa, fb);
}

// Records the joint frame as seen from both sides in the current pose, which makes this pose the
// zero of all angles. An inactive connected body counts as none, and the joint is then taken
// against the world.
void TakeFrames(JointRec& r) {
  Joint& j = *r.joint;
  RigidBody* cb = j.ConnectedBody();
  if (cb && !cb->IsActiveAndEnabled()) cb = nullptr;
  Transform& at = j.GetTransform();
  Quaternion rotA = at.Rotation();
  Vector3 posA = at.Position();
  Vector3 anchorWorld = at.TransformPoint(j.anchor_);
  btMatrix3x3 basis = JointBasis(j.axis_, j.SecondaryAxis());
  Quaternion invA = Quaternion::Inverse(rotA);
  // Going through world space puts the object's scale into the offset: anchor (1, 0, 0) at scale 2
  // gives (2, 0, 0). The frame itself holds no scale.
  r.frameA = btTransform(basis, ToBt(invA * (anchorWorld - posA)));
  btMatrix3x3 worldBasis = btMatrix3x3(ToBt(rotA)) * basis;
  if (cb) {
    Transform& bt = cb->GetTransform();
    // Auto-configuring overwrites the stored connected anchor with the point where this body's
    // anchor is now, so the anchors start together. Otherwise the stored anchor is used, and the
    // joint pulls any gap closed.
    if (j.autoConfigure_) j.connectedAnchor_ = bt.InverseTransformPoint(anchorWorld);
    Vector3 connectedWorld = bt.TransformPoint(j.connectedAnchor_);
    Quaternion invB = Quaternion::Inverse(bt.Rotation());
    r.frameB = btTransform(btMatrix3x3(ToBt(invB)) * worldBasis, ToBt(invB * (connectedWorld - bt.Position())));
  } else {
    if (j.autoConfigure_) j.connectedAnchor_ = anchorWorld;
    r.frameB = btTransform(worldBasis, ToBt(j.connectedAnchor_));
  }
  r.framesTaken = true;
  // Tells BuildJoint whether frameB is relative to a body or to the world.
  r.framesOnBody = cb != nullptr;
}

// Makes the Bullet constraint if both sides are ready. Each early return leaves needsRebuild as it
// is, so a later call can try again.
void WorldImpl::BuildJoint(JointRec& r) {
  Joint& j = *r.joint;
  PhysObject* a = ReadyBody(j.GetObject().GetComponent<RigidBody>());
  if (!a) return;
  RigidBody* cb = j.ConnectedBody();
  PhysObject* b = nullptr;
  if (cb) {
    b = ReadyBody(cb);
    if (!b) return;  // wait until the connected body is in the simulation
  }
  // A body cannot be joined to itself.
  if (b == a) return;
  // The connected body went away since the frames were taken: hold to the world from here.
  if (!r.framesTaken || (r.framesOnBody && !b)) TakeFrames(r);
  r.a = a;
  r.b = b;
  btTransform fa = a->offset.inverse() * r.frameA;
  btTransform fb = b ? b->offset.inverse() * r.frameB : r.frameB;
  // Without a connected body, Bullet's shared fixed body stands for the world.
  btRigidBody& rbB = b ? *b->Rigid() : btTypedConstraint::getFixedBody();
  r.constraint = std::make_unique<JointConstraint>(*a->Rigid(), rbB, fa, fb);
  // Bullet writes the applied loads into the record in each solve; break checks and CurrentForce
  // read them there.
  r.constraint->setJointFeedback(&r.feedback);
  r.constraint->enableFeedback(true);
  // Bullet's flag says whether to disable collision between the two bodies, hence the negation. It
  // is read only when the constraint is added.
  world.addConstraint(r.constraint.get(), !j.enableCollision_);
  r.needsRebuild = false;
  // The new constraint does not have the joint's limits and drives yet.
  r.needsApply = true;
}

// The joint's torque on its body about the anchor (Bullet reports it about the centre of mass).
btVector3 AnchorTorque(const JointRec& r) {
  const btRigidBody& a = *r.a->Rigid();
  btVector3 anchor = a.getCenterOfMassTransform() * r.constraint->getFrameOffsetA().getOrigin();
  btVector3 f = r.feedback.m_appliedForceBodyA;
  // A pure force at the anchor cancels out: with an arm of (1, 0, 0) and force (0, 10, 0), Bullet
  // reports (0, 0, 10), and subtracting the cross product leaves zero.
  return r.feedback.m_appliedTorqueBodyA - (anchor - a.getCenterOfMassPosition()).cross(f);
}

// Collects the overloaded joints first and breaks them afterwards, because the hooks can run code
// that destroys joints and so changes the list being walked.
void WorldImpl::BreakJoints() {
  struct Broken {
    Ref<Joint> joint;
    float force;
  };
  std::vector<Broken> broken;
  for (auto& rp : joints) {
    JointRec& r = *rp;
    if (!r.constraint) continue;
    Joint& j = *r.joint;
    if (!std::isfinite(j.breakForce_) && !std::isfinite(j.breakTorque_)) continue;
    btVector3 f = r.feedback.m_appliedForceBodyA;
    btVector3 t = AnchorTorque(r);
    // The hook gets the load that was too much: the force, or else the torque.
    if (f.length() > j.breakForce_) broken.push_back({&j, f.length()});
    else if (t.length() > j.breakTorque_) broken.push_back({&j, t.length()});
  }
  for (Broken& b : broken) {
    Joint* j = b.joint.Get();
    // A hook of an earlier joint may have destroyed or switched off this one.
    if (!j || !j->rec_) continue;
    // Dropped before the hooks run, so that they already find the joint unbuilt and its bodies
    // awake.
    DropConstraint(*j->rec_);
    j->rec_->broken = true;
    Object& o = j->GetObject();
    // Walks a copy, since a hook may add or remove components on the object.
    std::vector<Component*> comps;
    for (auto& c : o.Components()) comps.push_back(c.get());
    for (Component* c : comps) {
      Ref<Component> alive(c);
      if (alive) c->OnJointBroken(b.force);
    }
    if (b.joint) Engine::Instance().Destroy(*b.joint);
  }
}

// Corrects the drift the solver leaves by moving this joint's own body directly. Only the position
// is corrected, and the connected body stays where it is.
void WorldImpl::ProjectJoints() {
  for (auto& rp : joints) {
    JointRec& r = *rp;
    if (!r.constraint || !r.project || !r.a->dynamic) continue;
    // The bodies have moved since the constraint last computed its anchors.
    r.constraint->calculateTransforms();
    btVector3 d = r.constraint->getCalculatedTransformB().getOrigin() - r.constraint->getCalculatedTransformA().getOrigin();
    float len = d.length();
    if (len <= r.projectionDistance || len <= 0) continue;
    // Pull the body back so the anchors are no farther apart than the projection distance.
    btRigidBody* ra = r.a->Rigid();
    btTransform t = ra->getWorldTransform();
    // d points from A's anchor to B's. With a gap of 0.3 and a projection distance of 0.1, the
    // body moves by 0.2 and 0.1 remains.
    t.setOrigin(t.getOrigin() + d * ((len - r.projectionDistance) / len));
    ra->setWorldTransform(t);
    if (!ra->isActive()) world.updateSingleAabb(ra);
    // The Bullet transform is that of the mass centre; the inverse offset leads back to the
    // object's own pose.
    btTransform p = t * r.a->offset.inverse();
    r.a->object->GetTransform().SetPositionAndRotation(FromBt(p.getOrigin()), FromBt(p.getRotation()));
    // Read after the write, so that the version on record already includes this move.
    r.a->seenVersion = r.a->object->GetTransform().Version();
  }
}

}  // namespace detail

// ---------------------------------------------------------------- Joint

Joint::Joint() = default;
Joint::~Joint() = default;

// Rebuild also takes the current pose as the new zero, as it does for the anchor and axis setters
// below.
void Joint::SetConnectedBody(RigidBody* body) {
  connectedBody_.Reset(body);
  Rebuild();
}
Vector3 Joint::ConnectedAnchor() const { return connectedAnchor_; }
// While the joint is active with auto-configure on, Rebuild replaces p at once with the computed
// anchor. Turn auto-configure off first to keep p.
void Joint::SetConnectedAnchor(const Vector3& p) {
  connectedAnchor_ = p;
  Rebuild();
}
void Joint::SetAnchor(const Vector3& local) {
  anchor_ = local;
  Rebuild();
}
void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  Rebuild();
}
void Joint::SetAxis(const Vector3& local) {
  axis_ = local;
  Rebuild();
}
// Bullet takes the collision flag only when a constraint is added, so the constraint is dropped to
// be made again. The frames are left alone and the zero pose stays.
void Joint::SetEnableCollision(bool on) {
  enableCollision_ = on;
  if (rec_ && rec_->constraint) {
    PhysicsWorld::Get().Impl().DropConstraint(*rec_);
  }
}

void Joint::SetMassScale(float s) {
  // Written as a negated test so that NaN is refused too; the old value stays.
  if (!(s > 0)) {
    Log::Error("Joint mass scale must be above 0");
    return;
  }
  massScale_ = s;
}

void Joint::SetConnectedMassScale(float s) {
  if (!(s > 0)) {
    Log::Error("Joint connected mass scale must be above 0");
    return;
  }
  connectedMassScale_ = s;
}

// A default at right angles to the axis: up with its part along the axis removed, or forward when
// the axis is within about 26 degrees of up, where little of up would remain.
Vector3 Joint::SecondaryAxis() const {
  Vector3 a = axis_.Normalized();
  Vector3 up = std::fabs(Vector3::Dot(a, Vector3::up())) < 0.9f ? Vector3::up() : Vector3::forward();
  return (up - a * Vector3::Dot(a, up)).Normalized();
}

bool Joint::IsBuilt() const { return rec_ && rec_->constraint; }

Vector3 Joint::CurrentForce() const { return IsBuilt() ? FromBt(rec_->feedback.m_appliedForceBodyA) : Vector3::zero(); }
Vector3 Joint::CurrentTorque() const { return IsBuilt() ? FromBt(detail::AnchorTorque(*rec_)) : Vector3::zero(); }

// For changes that alter the joint frames: takes the present pose as zero, clears the broken mark
// and has the constraint made anew. Without a record there is nothing to do, as activation takes
// the frames itself.
void Joint::Rebuild() {
  if (!rec_) return;
  detail::TakeFrames(*rec_);
  rec_->broken = false;
  if (rec_->constraint) PhysicsWorld::Get().Impl().DropConstraint(*rec_);
  rec_->needsRebuild = true;
}

// For changes that only affect limits, drives or springs: the constraint and its zero pose are
// kept, and the settings are applied again later.
void Joint::Changed() {
  if (rec_) rec_->needsApply = true;
}

// Radians, positive when the connected side turns positively about X relative to this body. It
// computes the transforms afresh, so it reflects the bodies' present poses.
float Joint::EngineAngleX() const {
  if (!IsBuilt()) return 0.0f;
  rec_->constraint->calculateTransforms();
  return -rec_->constraint->getAngle(0);
}

float Joint::EngineAngularVelocityX() const {
  if (!IsBuilt()) return 0.0f;
  auto& c = *rec_->constraint;
  c.calculateTransforms();
  btVector3 axis = c.getCalculatedTransformA().getBasis().getColumn(0);
  return (c.getRigidBodyB().getAngularVelocity() - c.getRigidBodyA().getAngularVelocity()).dot(axis);
}

void Joint::OnActivated() { PhysicsWorld::Get().Impl().JointOn(*this); }

// Find instead of Get: the world may already be gone, and then there is no record to remove.
void Joint::OnDeactivated() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->Impl().JointOff(*this);
}

// ---------------------------------------------------------------- fixed, hinge, spring

void FixedJoint::Describe(JointSetup&) const {}

void HingeJoint::SetUseLimits(bool on) {
  useLimits_ = on;
  Changed();
}
void HingeJoint::SetLimits(const JointLimits& l) {
  limits_ = l;
  Changed();
}
void HingeJoint::SetUseMotor(bool on) {
  useMotor_ = on;
  Changed();
}
void HingeJoint::SetMotor(const JointMotor& m) {
  motor_ = m;
  Changed();
}
void HingeJoint::SetUseSpring(bool on) {
  useSpring_ = on;
  Changed();
}
void HingeJoint::SetSpring(const JointSpring& s) {
  spring_ = s;
  Changed();
}
// The hinge counts this body's turn relative to the connected side, the reverse of the engine
// sense. An engine angle of -0.5 radians reads as about 28.6 degrees.
float HingeJoint::Angle() const { return -EngineAngleX() * Mathf::Rad2Deg; }
float HingeJoint::Velocity() const { return -EngineAngularVelocityX() * Mathf::Rad2Deg; }

void HingeJoint::Describe(JointSetup& s) const {
  // The hinge counts in the sense of the body's turn; the constraint counts the other way.
  if (useLimits_) {
    s.angular[0] = JointSetup::kLimited;
    // Negating the angles swaps their roles: hinge limits of -30 and 90 degrees become a low of
    // -90 and a high of 30.
    s.angLow[0] = -limits_.max * Mathf::Deg2Rad;
    s.angHigh[0] = -limits_.min * Mathf::Deg2Rad;
    s.angBounce[0] = limits_.bounciness;
  } else {
    s.angular[0] = JointSetup::kFree;
  }
  detail::DriveRow& d = s.angularDrive[0];
  // The X axis has one drive row, so a motor with force takes precedence over the spring. A motor
  // with force 0 leaves the row to the spring.
  if (useMotor_ && motor_.force > 0) {
    d.on = true;
    d.motor = true;
    d.targetVelocity = -motor_.targetVelocity * Mathf::Deg2Rad;
    d.maxForce = motor_.force;
    d.freeSpin = motor_.freeSpin;
  } else if (useSpring_ && (spring_.spring > 0 || spring_.damper > 0)) {
    d.on = true;
    d.spring = spring_.spring;
    d.damper = spring_.damper;
    d.target = -spring_.targetPosition * Mathf::Deg2Rad;
  }
}

void SpringJoint::SetSpring(float s) {
  spring_ = s;
  Changed();
}
void SpringJoint::SetDamper(float d) {
  damper_ = d;
  Changed();
}
void SpringJoint::SetMinDistance(float d) {
  minDistance_ = d;
  Changed();
}
void SpringJoint::SetMaxDistance(float d) {
  maxDistance_ = d;
  Changed();
}

// Frees all six axes and leaves one spring along the line between the anchors, which BuildRows
// handles.
void SpringJoint::Describe(JointSetup& s) const {
  for (int i = 0; i < 3; ++i) {
    s.linear[i] = JointSetup::kFree;
    s.angular[i] = JointSetup::kFree;
  }
  s.distanceSpring = true;
  // Swapped distances are accepted: min 3 and max 1 give a band from 1 to 3. Negative distances
  // cannot lower springMin below 0.
  s.springMin = std::max(0.0f, std::min(minDistance_, maxDistance_));
  s.springMax = std::max(minDistance_, maxDistance_);
  s.springK = std::max(0.0f, spring_);
  s.springC = std::max(0.0f, damper_);
}

// ---------------------------------------------------------------- configurable

ConfigurableJoint::ConfigurableJoint() = default;

// The secondary axis decides where Y and Z of the joint frame point, so applying the settings
// again would not be enough.
void ConfigurableJoint::SetSecondaryAxis(const Vector3& local) {
  secondaryAxis_ = local;
  Rebuild();
}
void ConfigurableJoint::SetMode(JointMotion& slot, JointMotion m) {
  slot = m;
  Changed();
}
void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& l) {
  linearLimit_ = l;
  Changed();
}
void ConfigurableJoint::SetLinearLimitSpring(const SoftJointLimitSpring& s) {
  linearLimitSpring_ = s;
  Changed();
}
void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& l) {
  lowAngularX_ = l;
  Changed();
}
void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& l) {
  highAngularX_ = l;
  Changed();
}
void ConfigurableJoint::SetAngularXLimitSpring(const SoftJointLimitSpring& s) {
  angularXLimitSpring_ = s;
  Changed();
}
void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& l) {
  angularY_ = l;
  Changed();
}
void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& l) {
  angularZ_ = l;
  Changed();
}
void ConfigurableJoint::SetAngularYZLimitSpring(const SoftJointLimitSpring& s) {
  angularYZLimitSpring_ = s;
  Changed();
}
void ConfigurableJoint::SetXDrive(const JointDrive& d) {
  xDrive_ = d;
  Changed();
}
void ConfigurableJoint::SetYDrive(const JointDrive& d) {
  yDrive_ = d;
  Changed();
}
void ConfigurableJoint::SetZDrive(const JointDrive& d) {
  zDrive_ = d;
  Changed();
}
void ConfigurableJoint::SetAngularXDrive(const JointDrive& d) {
  angularXDrive_ = d;
  Changed();
}
void ConfigurableJoint::SetAngularYZDrive(const JointDrive& d) {
  angularYZDrive_ = d;
  Changed();
}
void ConfigurableJoint::SetTargetPosition(const Vector3& p) {
  targetPosition_ = p;
  Changed();
}
void ConfigurableJoint::SetTargetVelocity(const Vector3& v) {
  targetVelocity_ = v;
  Changed();
}
void ConfigurableJoint::SetTargetRotation(const Quaternion& r) {
  // The target becomes a rotation matrix in Apply, so it is kept at unit length.
  targetRotation_ = r.Normalized();
  Changed();
}
void ConfigurableJoint::SetTargetAngularVelocity(const Vector3& w) {
  targetAngularVelocity_ = w;
  Changed();
}

// Engine sense, so for the same motion its sign is opposite to HingeJoint::Angle.
float ConfigurableJoint::CurrentAngleX() const { return EngineAngleX() * Mathf::Rad2Deg; }

// Translates the settings into the setup, with degrees turned into radians. Angles stay in the
// engine sense; Apply and BuildRows deal with Bullet's.
void ConfigurableJoint::Describe(JointSetup& s) const {
  auto mode = [](JointMotion m) {
    return m == JointMotion::Locked ? JointSetup::kLocked : (m == JointMotion::Limited ? JointSetup::kLimited : JointSetup::kFree);
  };
  const JointMotion linear[3] = {xMotion_, yMotion_, zMotion_};
  const JointMotion angular[3] = {angularXMotion_, angularYMotion_, angularZMotion_};
  for (int i = 0; i < 3; ++i) {
    s.linear[i] = mode(linear[i]);
    s.angular[i] = mode(angular[i]);
  }
  s.linearLimit = std::fabs(linearLimit_.limit);
  s.linearBounce = linearLimit_.bounciness;
  s.linearSpring = linearLimitSpring_.spring;
  s.linearDamper = linearLimitSpring_.damper;
  s.angLow[0] = lowAngularX_.limit * Mathf::Deg2Rad;
  s.angHigh[0] = highAngularX_.limit * Mathf::Deg2Rad;
  // The setup has one bounce per axis, so the larger of the two X values serves both ends.
  s.angBounce[0] = std::max(lowAngularX_.bounciness, highAngularX_.bounciness);
  // Y and Z are symmetric and the sign of the setting is ignored: 40 and -40 both allow -40 to 40
  // degrees.
  s.angLow[1] = -std::fabs(angularY_.limit) * Mathf::Deg2Rad;
  s.angHigh[1] = std::fabs(angularY_.limit) * Mathf::Deg2Rad;
  s.angBounce[1] = angularY_.bounciness;
  s.angLow[2] = -std::fabs(angularZ_.limit) * Mathf::Deg2Rad;
  s.angHigh[2] = std::fabs(angularZ_.limit) * Mathf::Deg2Rad;
  s.angBounce[2] = angularZ_.bounciness;
  s.angSpring[0] = angularXLimitSpring_.spring;
  s.angDamper[0] = angularXLimitSpring_.damper;
  s.angSpring[1] = s.angSpring[2] = angularYZLimitSpring_.spring;
  s.angDamper[1] = s.angDamper[2] = angularYZLimitSpring_.damper;
  auto fill = [](detail::DriveRow& row, const JointDrive& d, float target, float targetVelocity) {
    row.on = d.positionSpring > 0 || d.positionDamper > 0;
    row.spring = d.positionSpring;
    row.damper = d.positionDamper;
    row.maxForce = d.maximumForce;
    row.target = target;
    row.targetVelocity = targetVelocity;
  };
  const JointDrive* drives[3] = {&xDrive_, &yDrive_, &zDrive_};
  // A locked axis gets no drive, which would only work against its stop.
  for (int i = 0; i < 3; ++i)
    if (linear[i] != JointMotion::Locked) fill(s.linearDrive[i], *drives[i], targetPosition_[i], targetVelocity_[i]);
  // The three angular drives share one target rotation, so their errors come from the whole
  // remaining turn. The per-axis targets filled below are therefore 0.
  s.angularTargetFromRotation = true;
  s.targetRotation = ToBt(targetRotation_);
  const JointDrive* ad[3] = {&angularXDrive_, &angularYZDrive_, &angularYZDrive_};
  for (int i = 0; i < 3; ++i)
    if (angular[i] != JointMotion::Locked) fill(s.angularDrive[i], *ad[i], 0.0f, targetAngularVelocity_[i]);
  // Projection pulls back only what the locked linear axes should hold.
  s.projectPosition = projectionMode_ == JointProjection::PositionAndRotation && linear[0] == JointMotion::Locked &&
                      linear[1] == JointMotion::Locked && linear[2] == JointMotion::Locked;
  s.projectionDistance = projectionDistance_;
}

}  // namespace engine
