#pragma once
// Private to the .cpp files of engine/physics: the Bullet-side records behind bodies, colliders
// and joints, the conversions between our types and Bullet's, and the world's private state. No
// header includes it (the public headers name these records only as incomplete types), so code
// that includes engine/physics sees no Bullet header.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Ref.h"

namespace engine {
class PhysicsWorld;
class Joint;
class Object;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

/// Bullet's damping factor per second that scales velocity by 1 / (1 + drag * dt) per step.
float DampingFromDrag(float drag, float dt);

/// A collider's Bullet shape, with the vertex and index copies a triangle mesh shape points into.
struct ColliderShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::vector<int> indices;
  std::vector<float> vertices;
};

/// Keeps a kinematic body's target pose; Bullet reads it at the start of each step and derives
/// the body's velocity from the move, so what rests on the body is carried along.
struct KinematicState : btMotionState {
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = target; }
  void setWorldTransform(const btTransform&) override {}
};

/// One Bullet collision object: a rigid body with the compound of its colliders, or a static or
/// trigger collider on its own.
struct PhysObject {
  enum class Kind { Body, Static, Trigger };
  Kind kind = Kind::Static;
  RigidBody* body = nullptr;        // Body: its owner; Trigger: the body it follows, if any
  Object* object = nullptr;         // whose transform places it
  std::vector<Collider*> colliders;  // by compound child index (one for static and trigger)
  std::unique_ptr<btCollisionObject> co;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<KinematicState> kinematic;
  std::unique_ptr<btEmptyShape> empty;
  btTransform offset = btTransform::getIdentity();  // object frame -> collision frame (centre of mass)
  Vector3 scale = Vector3::one();
  uint64_t seenVersion = ~0ull;
  uint32_t layerBits = 0;      // layers of its colliders
  uint32_t collidesWith = 0;   // layers those layers collide with
  int depth = 0;
  bool inWorld = false;
  bool dirty = true;
  bool dynamic = false;        // Body and not kinematic
  // A component on it (or its body's object) hears contacts or zones, or its contacts limit
  // its depenetration speed: its pairs are tracked.
  bool listens = false;
  uint64_t listenersSeen = 0;  // the component lists `listens` was worked out from
  struct WorldImpl* world = nullptr;
  bool awakeBefore = false;               // active before the last step
  btVector3 preVelocity{0, 0, 0};         // before the last step: what contacts report
  btVector3 preAngularVelocity{0, 0, 0};

  btRigidBody* Rigid() const { return kind == Kind::Body ? static_cast<btRigidBody*>(co.get()) : nullptr; }
  Collider* ColliderAt(int childIndex) const {
    if (colliders.size() == 1) return colliders[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(colliders.size())) return nullptr;
    return colliders[childIndex];
  }
};

/// Motion modes, limits and drives of a joint, described by the joint component and written
/// into the constraint. Angles in radians, engine sense (see Joint.h).
struct DriveRow {
  bool on = false;
  float spring = 0, damper = 0, maxForce = kInfinity;
  float target = 0, targetVelocity = 0;
  bool motor = false;     // velocity only, exact within maxForce
  bool freeSpin = false;  // the motor never brakes
};

struct JointSetup {
  enum Mode { kLocked = 0, kLimited = 1, kFree = 2 };
  int linear[3] = {kLocked, kLocked, kLocked};
  int angular[3] = {kLocked, kLocked, kLocked};
  float linearLimit = 0, linearBounce = 0, linearSpring = 0, linearDamper = 0;
  float angLow[3] = {0, 0, 0}, angHigh[3] = {0, 0, 0}, angBounce[3] = {0, 0, 0};
  float angSpring[3] = {0, 0, 0}, angDamper[3] = {0, 0, 0};
  DriveRow linearDrive[3];
  DriveRow angularDrive[3];
  bool angularTargetFromRotation = false;  // drives aim at targetRotation (engine frame)
  btQuaternion targetRotation = btQuaternion::getIdentity();
  // Distance spring of a spring joint: slack between min and max.
  bool distanceSpring = false;
  float springMin = 0, springMax = 0, springK = 0, springC = 0;
  bool projectPosition = false;
  float projectionDistance = 0;
};

/// A 6-dof constraint for the locks and limits, with extra rows for the spherical linear limit,
/// the distance spring and the drives, which Bullet's own springs cannot clamp to a maximum force.
class JointConstraint : public btGeneric6DofSpring2Constraint {
 public:
  JointConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa, const btTransform& fb)
      : btGeneric6DofSpring2Constraint(a, b, fa, fb, RO_XYZ) {}
  void Apply(const JointSetup& s, float dt);
  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  /// Engine-sense relative rotation (connected frame in this body's joint frame).
  btQuaternion RelativeRotation() const;

 private:
  struct Row {
    btVector3 axis;  // world direction
    bool angular;
    float error;     // velocity target
    float cfm;
    float lo, hi;    // impulse bounds
  };
  void BuildRows(float dt);
  JointSetup setup_;
  btMatrix3x3 targetBasis_ = btMatrix3x3::getIdentity();
  int baseRows_ = 0;
  std::vector<Row> rows_;
};

/// A joint component's constraint in the world.
struct JointRec {
  Joint* joint = nullptr;
  std::unique_ptr<JointConstraint> constraint;
  btJointFeedback feedback;
  PhysObject* a = nullptr;  // own body
  PhysObject* b = nullptr;  // connected body, or nullptr for the world
  btTransform frameA, frameB;  // in the objects' frames (world for no connected body)
  bool framesTaken = false;
  bool framesOnBody = false;  // frameB is in the connected body's frame
  bool needsRebuild = true;
  bool needsApply = true;
  bool broken = false;
  bool project = false;  // pull the body back when the anchors drift apart
  float projectionDistance = 0;
};

struct PairKey {
  uint64_t a, b;  // collider ids, a < b
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
};

/// A touching pair as tracked from step to step, in a slot of the world's pair table. Its
/// colliders are live: a collider leaving the simulation takes its pairs with it (and is noted
/// while hooks run, see `removed`).
struct PairState {
  PairKey key;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool zone = false;
  bool live = false;      // the slot holds a pair
  uint64_t seenStep = 0;  // the last step whose contacts included it
};

enum class ContactKind { Silent, Enter, Stay, Exit };  // Silent: a sleeping pair, kept

/// One hook to send after a step.
struct ContactEvent {
  PairKey key;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool zone = false;
  ContactKind kind = ContactKind::Enter;
  Contact ca, cb;  // as seen from the pair's first and second collider
};

struct OverlapFilter : btOverlapFilterCallback {
  struct WorldImpl* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's world, with one more operation. A body on continuous collision gets predictive
// contacts in each step it sweeps; Bullet keeps them, pointing at their bodies, until the start
// of the next step, so a body removed in between would leave them dangling when they are let go
// (and the contact-ended hook reads them). The world lets go of them as soon as its step is done.
struct DynamicsWorld : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  /// One step of dt, then its predictive contacts are released.
  void StepOnce(btScalar dt) {
    stepSimulation(dt, 0, dt);
    releasePredictiveContacts();
  }
};

struct WorldImpl {
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  OverlapFilter filter;

  std::vector<std::unique_ptr<PhysObject>> objects;  // creation order: deterministic
  std::vector<PhysObject*> bodiesByDepth;
  bool bodiesOrderDirty = true;
  bool anyDirty = false;
  std::vector<std::unique_ptr<JointRec>> joints;
  std::unordered_set<PairKey, PairKeyHash> ignoredPairs;
  // Contact bookkeeping covers only pairs with a listener on either side (PhysObject::listens):
  // the manifolds with points between such objects, kept up to date by Bullet's manifold
  // callbacks, in an order that depends only on the order of those callbacks.
  std::vector<btPersistentManifold*> watched;
  std::unordered_map<const btPersistentManifold*, size_t> watchedAt;
  bool rewatch = false;  // a listener came or went: gather the watched manifolds again
  bool recheckListeners = false;  // a component was torn down: check every record's listeners
  bool rebuiltSinceSync = true;   // records were rebuilt since the last SyncIn
  uint64_t structureSeen = ~0ull;  // Object::StructureVersion() at the last SyncIn
  bool triggersFollowBodies = false;  // some trigger record rides on a body
  std::vector<PhysObject*> written;   // bodies whose pose the last SyncOut wrote
  int lastVisits = 0;              // records the last SyncIn carried state in for
  // Touching pairs by slot (exits go out in slot order), found by key.
  std::vector<PairState> pairs;
  std::vector<uint32_t> freePairs;
  std::unordered_map<PairKey, uint32_t, PairKeyHash> pairIndex;
  uint64_t contactStep = 0;
  std::vector<ContactEvent> events;  // kept for the capacity of their point lists
  // Colliders that left while hooks were being sent: their later events are dropped.
  int delivering = 0;
  std::vector<uint64_t> removed;
  bool Removed(uint64_t id) const { return delivering && std::find(removed.begin(), removed.end(), id) != removed.end(); }

  // Records.
  PhysObject& NewObject(PhysObject::Kind kind);
  void DestroyObject(PhysObject& o);
  void RemoveFromWorld(PhysObject& o, bool wake = true);
  /// Wakes the bodies touching a static collider.
  void WakeTouching(PhysObject& o);
  void AddToWorld(PhysObject& o);
  void Refilter(PhysObject& o);
  void Rebuild(PhysObject& o);
  // Rebuild's jobs: a static or trigger collider on its own; a body's colliders, their shapes,
  // its mass properties, its collision shape and its Bullet body.
  void RebuildCollider(PhysObject& o, const btTransform& pose);
  void RebuildBody(PhysObject& o, const btTransform& pose);
  void GatherColliders(PhysObject& o);
  float BuildShapes(PhysObject& o, std::vector<btTransform>& local, std::vector<float>& volumes);
  btVector3 MassProperties(PhysObject& o, const std::vector<btTransform>& local, const std::vector<float>& volumes,
                           float totalVolume);
  btCollisionShape* AssembleShape(PhysObject& o, const std::vector<btTransform>& local);
  void ConfigureRigidBody(PhysObject& o, btCollisionShape* shape, btVector3 inertia, const btTransform& pose);
  void Prepare();
  void SyncIn();
  void SyncOut();
  bool PairAllowed(const PhysObject& a, const PhysObject& b) const;
  bool CollidersAllowed(const Collider& a, const Collider& b) const;

  // Colliders and bodies.
  void ColliderOn(Collider& c);
  void ColliderOff(Collider& c);
  void BodyOn(RigidBody& b);
  void BodyOff(RigidBody& b);
  void BodySettings(RigidBody& b);
  void ApplyBodySettings(PhysObject& o);

  // Joints.
  void JointOn(Joint& j);
  void JointOff(Joint& j);
  void BuildJoint(JointRec& r);
  void DropConstraint(JointRec& r);
  void UpdateJointFrames(JointRec& r);
  void BreakJoints();
  void ProjectJoints();

  // Contacts.
  void Watch(btPersistentManifold* m);
  void Unwatch(const btPersistentManifold* m);
  void RewatchManifolds();
  /// Whether the components that hear this object's reports changed; updates `listens`.
  void CheckListeners(PhysObject& o, bool force);
  void Contacts();
  /// Events of one manifold's touching points; `count` is the number of events so far.
  void CollectManifold(btPersistentManifold& pm, size_t& count);
  void CollectExits(size_t& count);
  void DeliverEvents(size_t count);
  ContactEvent& NextEvent(size_t& count);
  void FreePair(uint32_t slot);
  void AddPoint(ContactEvent& e, const btManifoldPoint& pt, bool swap, Collider* ca, Collider* cb, PhysObject* o0,
                PhysObject* o1);
  void SendExits(const Collider& c);
};

RigidBody* FindBody(const Collider& c);
btVector3 AnchorTorque(const JointRec& r);
/// Takes the joint's frames from the current poses: the pose now is the joint's zero.
void TakeFrames(JointRec& r);

}  // namespace engine::detail
