#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/physics/BulletBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace engine {

using detail::FromBt;
using detail::PhysObject;
using detail::ToBt;

namespace {
Ref<PhysicsWorld> g_world;

// Points closer than this count as touching (the shapes' contact offset).
constexpr float kContactOffset = 0.01f;

bool CheckLayer(int layer) { return layer >= 0 && layer < 32; }

// Bullet asks for friction and bounce when it makes a contact point: combine the two
// colliders' materials by their modes.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  auto* o0 = static_cast<PhysObject*>(w0->getCollisionObject()->getUserPointer());
  auto* o1 = static_cast<PhysObject*>(w1->getCollisionObject()->getUserPointer());
  Collider* c0 = o0 ? o0->ColliderAt(index0) : nullptr;
  Collider* c1 = o1 ? o1->ColliderAt(index1) : nullptr;
  if (!c0 || !c1) return true;
  const PhysicsMaterial& m0 = c0->EffectiveMaterial();
  const PhysicsMaterial& m1 = c1->EffectiveMaterial();
  cp.m_combinedFriction = PhysicsMaterial::Combine(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine);
  cp.m_combinedRestitution = PhysicsMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
  return true;
}

bool IsLive(const Object& o) {
  if (!o.ActiveInHierarchy()) return false;
  for (const Object* p = &o; p; p = p->Parent())
    if (p->IsDestroyed()) return false;
  return true;
}

int DepthOf(const Object& o) {
  int d = 0;
  for (const Object* p = o.Parent(); p; p = p->Parent()) ++d;
  return d;
}

// Sends a hook to the components of a collider's object and of its body's object. A hook may
// add or destroy components: the list is read by index and the object checked after each call.
template <typename F>
void DeliverTo(Object& o, F& f) {
  if (!IsLive(o)) return;
  Ref<Object> alive(&o);
  for (size_t i = 0; i < o.Components().size(); ++i) {
    f(*o.Components()[i]);
    if (!alive) return;
  }
}
template <typename F>
void Deliver(Collider& c, RigidBody* body, F&& f) {
  Object* bodyObject = body && &body->GetObject() != &c.GetObject() ? &body->GetObject() : nullptr;
  Ref<Object> bo(bodyObject);
  DeliverTo(c.GetObject(), f);
  if (bodyObject && bo) DeliverTo(*bodyObject, f);
}
}  // namespace

namespace detail {

float DampingFromDrag(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0.0f;
  return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

RigidBody* FindBody(const Collider& c) {
  for (Object* o = &c.GetObject(); o; o = o->Parent()) {
    RigidBody* b = o->GetComponent<RigidBody>();
    if (b && b->IsActiveAndEnabled()) return b;
  }
  return nullptr;
}

// ---------------------------------------------------------------- world records

namespace {
void ManifoldStarted(btPersistentManifold* const& m);
void ManifoldEnded(btPersistentManifold* const& m);
}  // namespace

WorldImpl::WorldImpl(PhysicsWorld& w) : owner(w) {
  filter.world = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Only moving objects get their boxes updated each step; whatever moves a sleeping or static
  // object here updates its box itself (SyncIn, SyncOut, joint projection, Sleep).
  world.setForceUpdateAllAabbs(false);
  gContactAddedCallback = CombineMaterials;
  gContactStartedCallback = ManifoldStarted;
  gContactEndedCallback = ManifoldEnded;
  // Bodies fall asleep after half a second below their thresholds.
  gDeactivationTime = 0.5f;
}

WorldImpl::~WorldImpl() {
  for (auto& j : joints)
    if (j->constraint) world.removeConstraint(j->constraint.get());
  for (auto& o : objects) RemoveFromWorld(*o, false);
}

PhysObject& WorldImpl::NewObject(PhysObject::Kind kind) {
  auto o = std::make_unique<PhysObject>();
  o->kind = kind;
  o->world = this;
  PhysObject& ref = *o;
  objects.push_back(std::move(o));
  anyDirty = true;
  if (kind == PhysObject::Kind::Body) bodiesOrderDirty = true;
  return ref;
}

namespace {
// Wakes the bodies whose boxes meet a box (grown by Bullet's contact breaking distance).
struct WakeInBox : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* rb = btRigidBody::upcast(co); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    return true;
  }
};
}  // namespace

void WorldImpl::WakeTouching(PhysObject& o) {
  // Static colliders sleep in Bullet's sense (a sleeping body on one runs no narrow phase), so
  // Bullet never wakes what rests on one that moves, changes or goes away: we do.
  if (o.kind != PhysObject::Kind::Static || !o.inWorld || !o.co->getBroadphaseHandle()) return;
  const btBroadphaseProxy& p = *o.co->getBroadphaseHandle();
  btVector3 grow(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  WakeInBox cb;
  broadphase.aabbTest(p.m_aabbMin - grow, p.m_aabbMax + grow, cb);
}

void WorldImpl::RemoveFromWorld(PhysObject& o, bool wake) {
  if (!o.inWorld) return;
  if (wake) WakeTouching(o);
  if (btRigidBody* rb = o.Rigid()) world.removeRigidBody(rb);
  else world.removeCollisionObject(o.co.get());
  o.inWorld = false;
}

void WorldImpl::AddToWorld(PhysObject& o) {
  if (o.inWorld || !o.co) return;
  if (btRigidBody* rb = o.Rigid()) world.addRigidBody(rb, 1, -1);
  else world.addCollisionObject(o.co.get(), 1, -1);
  o.inWorld = true;
  // Bullet adds it with its bare box; the step's update would grow it by the contact distance,
  // but only moving objects are updated: grow it now.
  world.updateSingleAabb(o.co.get());
  WakeTouching(o);
}

void WorldImpl::Refilter(PhysObject& o) {
  // The broadphase only asks the filter when a pair appears: re-adding makes it ask again.
  if (!o.inWorld) return;
  RemoveFromWorld(o);
  AddToWorld(o);
}

void WorldImpl::DestroyObject(PhysObject& o) {
  for (auto& j : joints)
    if (j->a == &o || j->b == &o) DropConstraint(*j);
  RemoveFromWorld(o);
  for (Collider* c : o.colliders)
    if (c && c->physObject_ == &o) {
      c->physObject_ = nullptr;
      c->childIndex_ = -1;
    }
  if (o.kind == PhysObject::Kind::Body && o.body && o.body->physObject_ == &o) o.body->physObject_ = nullptr;
  auto it = std::find_if(objects.begin(), objects.end(), [&](auto& p) { return p.get() == &o; });
  if (it != objects.end()) objects.erase(it);
  bodiesOrderDirty = true;
}

namespace {
void LayerBitsOf(PhysObject& o, const std::array<uint32_t, 32>& masks) {
  o.layerBits = 0;
  o.collidesWith = 0;
  for (Collider* c : o.colliders) {
    if (!c) continue;
    int l = c->GetObject().Layer();
    o.layerBits |= 1u << l;
    o.collidesWith |= masks[l];
  }
}

// Inertia of one shape about its own centre, as a world-free tensor in the shape's frame.
btMatrix3x3 ShapeInertia(btCollisionShape& s, float mass) {
  btVector3 d(0, 0, 0);
  if (mass > 0) s.calculateLocalInertia(mass, d);
  return btMatrix3x3(d.x(), 0, 0, 0, d.y(), 0, 0, 0, d.z());
}
}  // namespace

void WorldImpl::Rebuild(PhysObject& o) {
  o.dirty = false;
  RemoveFromWorld(o);
  btTransform pose = MakeBt(o.object->GetTransform().Position(), o.object->GetTransform().Rotation());
  if (o.kind == PhysObject::Kind::Body) RebuildBody(o, pose);
  else RebuildCollider(o, pose);
}

void WorldImpl::RebuildCollider(PhysObject& o, const btTransform& pose) {
  Collider& c = *o.colliders[0];
  o.scale = c.GetObject().GetTransform().LossyScale();
  c.shape_.reset();
  c.shape_ = c.MakeShape(o.scale, false);
  c.childIndex_ = 0;
  o.offset = btTransform(ToBt(c.ShapeRotation()), ToBt(Vector3::Scale(c.Center(), o.scale)));
  if (!o.co) o.co = std::make_unique<btCollisionObject>();
  o.co->setCollisionShape(c.shape_->shape.get());
  o.co->setUserPointer(&o);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (o.kind == PhysObject::Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
  else flags |= btCollisionObject::CF_STATIC_OBJECT;
  o.co->setCollisionFlags(flags);
  o.co->setFriction(c.EffectiveMaterial().dynamicFriction);
  o.co->setRestitution(c.EffectiveMaterial().bounciness);
  o.co->setWorldTransform(pose * o.offset);
  o.co->forceActivationState(o.kind == PhysObject::Kind::Trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.seenVersion = o.object->GetTransform().Version();
  LayerBitsOf(o, owner.LayerMasks());
  AddToWorld(o);
}

void WorldImpl::RebuildBody(PhysObject& o, const btTransform& pose) {
  o.dynamic = !o.body->isKinematic_;
  GatherColliders(o);
  std::vector<btTransform> local;
  std::vector<float> volumes;
  float totalVolume = BuildShapes(o, local, volumes);
  btVector3 inertia = MassProperties(o, local, volumes, totalVolume);
  btCollisionShape* shape = AssembleShape(o, local);
  ConfigureRigidBody(o, shape, inertia, pose);
}

// The colliders that belong to this body (not to a body further down).
void WorldImpl::GatherColliders(PhysObject& o) {
  RigidBody& body = *o.body;
  for (Collider* c : o.colliders)
    if (c && c->physObject_ == &o) c->physObject_ = nullptr;
  o.colliders.clear();
  std::vector<Collider*> found;
  body.GetObject().GetComponentsInChildren(found);
  for (Collider* c : found)
    if (c->IsActiveAndEnabled() && !c->leaving_ && !c->IsTrigger() && FindBody(*c) == &body) o.colliders.push_back(c);
}

// Each collider's shape and its pose in the body's object frame; returns the total volume.
float WorldImpl::BuildShapes(PhysObject& o, std::vector<btTransform>& local, std::vector<float>& volumes) {
  RigidBody& body = *o.body;
  bool dynamic = o.dynamic;
  Transform& bt = body.GetTransform();
  Vector3 bodyScale = bt.LossyScale();
  o.scale = bodyScale;
  Quaternion invRot = Quaternion::Inverse(bt.Rotation());
  float totalVolume = 0;
  for (Collider* c : o.colliders) {
    Transform& ct = c->GetTransform();
    Vector3 s = ct.LossyScale();
    c->shape_.reset();
    c->shape_ = c->MakeShape(s, dynamic);
    Vector3 centerWorld = ct.TransformPoint(c->Center());
    Vector3 p = invRot * (centerWorld - bt.Position());
    Quaternion r = invRot * ct.Rotation() * c->ShapeRotation();
    local.emplace_back(ToBt(r), ToBt(p));
    float v = std::max(1e-9f, c->Volume(s));
    volumes.push_back(v);
    totalVolume += v;
  }
  return totalVolume;
}

// Centre of mass (into o.offset, with the principal axes) and principal inertia: from the
// shapes, unless set.
btVector3 WorldImpl::MassProperties(PhysObject& o, const std::vector<btTransform>& local,
                                    const std::vector<float>& volumes, float totalVolume) {
  RigidBody& body = *o.body;
  btVector3 com(0, 0, 0);
  if (body.customCenterOfMass_) com = ToBt(body.centerOfMass_);
  else if (totalVolume > 0)
    for (size_t i = 0; i < local.size(); ++i) com += local[i].getOrigin() * (volumes[i] / totalVolume);
  btQuaternion principalRot = btQuaternion::getIdentity();
  btVector3 inertia(1, 1, 1);
  if (!body.customInertia_ && !o.colliders.empty()) {
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (size_t i = 0; i < local.size(); ++i) {
      float m = body.mass_ * volumes[i] / totalVolume;
      btMatrix3x3 r = local[i].getBasis();
      btMatrix3x3 I = r * ShapeInertia(*o.colliders[i]->shape_->shape, m) * r.transpose();
      btVector3 d = local[i].getOrigin() - com;
      float d2 = d.length2();
      btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(),
                        -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
      for (int a = 0; a < 3; ++a) sum[a] += I[a] + shift[a] * m;
    }
    bool diagonal = std::fabs(sum[0][1]) < 1e-6f && std::fabs(sum[0][2]) < 1e-6f && std::fabs(sum[1][2]) < 1e-6f;
    if (diagonal) {
      inertia = btVector3(sum[0][0], sum[1][1], sum[2][2]);
    } else {
      btMatrix3x3 rot;
      rot.setIdentity();
      sum.diagonalize(rot, 1e-5f, 20);
      inertia = btVector3(sum[0][0], sum[1][1], sum[2][2]);
      rot.getRotation(principalRot);
    }
  } else if (body.customInertia_) {
    inertia = ToBt(body.inertia_);
  }
  if (body.customInertiaRotation_) principalRot = ToBt(body.inertiaRotation_);
  o.offset = btTransform(principalRot, com);
  return inertia;
}

// The collision shape: one shape sitting exactly at the centre of mass is used as it is, else a
// compound of them all (an empty shape for none).
btCollisionShape* WorldImpl::AssembleShape(PhysObject& o, const std::vector<btTransform>& local) {
  btCollisionShape* shape = nullptr;
  bool direct = o.colliders.size() == 1 && (o.offset.inverse() * local[0]).getOrigin().length2() < 1e-12f &&
                std::fabs(std::fabs((o.offset.inverse() * local[0]).getRotation().w()) - 1.0f) < 1e-7f;
  o.compound.reset();
  if (direct) {
    shape = o.colliders[0]->shape_->shape.get();
    o.colliders[0]->childIndex_ = 0;
  } else if (!o.colliders.empty()) {
    o.compound = std::make_unique<btCompoundShape>(false, int(o.colliders.size()));
    btTransform inv = o.offset.inverse();
    for (size_t i = 0; i < o.colliders.size(); ++i) {
      o.compound->addChildShape(inv * local[i], o.colliders[i]->shape_->shape.get());
      o.colliders[i]->childIndex_ = int(i);
    }
    shape = o.compound.get();
  } else {
    if (!o.empty) o.empty = std::make_unique<btEmptyShape>();
    shape = o.empty.get();
  }
  for (Collider* c : o.colliders) c->physObject_ = &o;
  return shape;
}

// The Bullet body: made or updated, its mass, flags, motion state, pose, velocities kept across
// the rebuild, materials and settings; then back into the world with its joints' frames updated.
void WorldImpl::ConfigureRigidBody(PhysObject& o, btCollisionShape* shape, btVector3 inertia, const btTransform& pose) {
  RigidBody& body = *o.body;
  bool dynamic = o.dynamic;
  float mass = dynamic ? body.mass_ : 0.0f;
  if (!dynamic) inertia = btVector3(0, 0, 0);
  btRigidBody* rb = o.Rigid();
  btVector3 keepV = rb ? rb->getLinearVelocity() : ToBt(body.velocity_);
  btVector3 keepW = rb ? rb->getAngularVelocity() : ToBt(body.angularVelocity_);
  if (!rb) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    o.co = std::make_unique<btRigidBody>(info);
    rb = o.Rigid();
    rb->setUserPointer(&o);
  } else {
    rb->setCollisionShape(shape);
    rb->setMassProps(mass, inertia);
  }
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb->setCollisionFlags(flags);
  if (!dynamic) {
    if (!o.kinematic) o.kinematic = std::make_unique<KinematicState>();
    rb->setMotionState(o.kinematic.get());
    rb->setActivationState(DISABLE_DEACTIVATION);
  } else {
    rb->setMotionState(nullptr);
    if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
  }
  btTransform t = pose * o.offset;
  rb->setWorldTransform(t);
  rb->setInterpolationWorldTransform(t);
  if (o.kinematic) o.kinematic->target = t;
  rb->updateInertiaTensor();
  if (dynamic) {
    rb->setLinearVelocity(keepV);
    rb->setAngularVelocity(keepW);
  } else {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  if (!o.colliders.empty()) {
    rb->setFriction(o.colliders[0]->EffectiveMaterial().dynamicFriction);
    rb->setRestitution(o.colliders[0]->EffectiveMaterial().bounciness);
  }
  ApplyBodySettings(o);
  o.seenVersion = o.object->GetTransform().Version();
  LayerBitsOf(o, owner.LayerMasks());
  AddToWorld(o);
  rb->activate(true);
  for (auto& j : joints)
    if (j->a == &o || j->b == &o) UpdateJointFrames(*j);
}

void WorldImpl::ApplyBodySettings(PhysObject& o) {
  btRigidBody* rb = o.Rigid();
  if (!rb) return;
  RigidBody& b = *o.body;
  float dt = Engine::HasInstance() ? Engine::Instance().fixedDeltaTime : 0.02f;
  rb->setDamping(DampingFromDrag(b.drag_, dt), DampingFromDrag(b.angularDrag_, dt));
  float v = std::sqrt(2.0f * b.sleepThreshold_);
  rb->setSleepingThresholds(v, v);
  rb->setCcdMotionThreshold(b.ccdMotionThreshold_);
  rb->setCcdSweptSphereRadius(b.ccdSweptSphereRadius_);
  uint32_t f = uint32_t(b.constraints_);
  rb->setLinearFactor(btVector3(f & kFreezePositionX ? 0 : 1, f & kFreezePositionY ? 0 : 1, f & kFreezePositionZ ? 0 : 1));
  rb->setAngularFactor(btVector3(f & kFreezeRotationX ? 0 : 1, f & kFreezeRotationY ? 0 : 1, f & kFreezeRotationZ ? 0 : 1));
  int flags = rb->getCollisionFlags();
  int gflags = rb->getFlags();
  if (b.useGravity_) {
    rb->setFlags(gflags & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(ToBt(owner.Gravity()));
  } else {
    rb->setFlags(gflags | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  rb->setCollisionFlags(flags);
}

void WorldImpl::BodySettings(RigidBody& b) {
  if (b.physObject_ && b.physObject_->co) {
    // Like any setting, this leaves a sleeping body asleep: bodies damped to rest by changing
    // their drag every step must be able to fall asleep.
    ApplyBodySettings(*b.physObject_);
  }
}

void WorldImpl::Prepare() {
  if (anyDirty) {
    anyDirty = false;
    // Bodies first, parents before children, then the colliders on their own.
    std::vector<PhysObject*> dirty;
    for (auto& o : objects)
      if (o->dirty) dirty.push_back(o.get());
    std::stable_sort(dirty.begin(), dirty.end(), [](PhysObject* a, PhysObject* b) {
      bool ab = a->kind == PhysObject::Kind::Body, bb = b->kind == PhysObject::Kind::Body;
      if (ab != bb) return ab;
      return DepthOf(*a->object) < DepthOf(*b->object);
    });
    for (PhysObject* o : dirty) Rebuild(*o);
    rebuiltSinceSync = true;
    triggersFollowBodies = false;
    for (auto& o : objects)
      triggersFollowBodies = triggersFollowBodies || (o->kind == PhysObject::Kind::Trigger && o->body);
  }
  for (auto& j : joints) {
    if (j->broken) continue;
    if (j->needsRebuild) BuildJoint(*j);
    if (j->constraint && j->needsApply) {
      JointSetup s;
      j->joint->Describe(s);
      float dt = Engine::HasInstance() ? Engine::Instance().fixedDeltaTime : 0.02f;
      j->constraint->Apply(s, dt);
      j->project = s.projectPosition;
      j->projectionDistance = std::max(0.0f, s.projectionDistance);
      j->needsApply = false;
      if (btRigidBody* a = j->a->Rigid()) a->activate(true);
      if (j->b && j->b->Rigid()) j->b->Rigid()->activate(true);
    }
  }
  if (bodiesOrderDirty) {
    bodiesOrderDirty = false;
    bodiesByDepth.clear();
    for (auto& o : objects)
      if (o->kind == PhysObject::Kind::Body) {
        o->depth = DepthOf(*o->object);
        bodiesByDepth.push_back(o.get());
      }
    std::stable_sort(bodiesByDepth.begin(), bodiesByDepth.end(), [](PhysObject* a, PhysObject* b) { return a->depth < b->depth; });
  }
}

void WorldImpl::SyncIn() {
  const auto& masks = owner.LayerMasks();
  bool recheck = std::exchange(recheckListeners, false);
  // Who hears contacts and which layers a record is on change only when components, layers or
  // parents do (or records were rebuilt): otherwise those sums are not worked out again.
  const uint64_t structure = Object::StructureVersion();
  const bool structural = recheck || rebuiltSinceSync || structure != structureSeen;
  structureSeen = structure;
  rebuiltSinceSync = false;
  lastVisits = 0;
  for (auto& up : objects) {
    PhysObject& o = *up;
    if (!o.co) continue;
    if (structural) {
      CheckListeners(o, recheck);
      // A layer changed since the last step: the broadphase must filter the pairs again.
      uint32_t bits = 0;
      for (Collider* c : o.colliders)
        if (c) bits |= 1u << c->GetObject().Layer();
      if (bits != o.layerBits) {
        LayerBitsOf(o, masks);
        Refilter(o);
      }
    }
    Transform& t = o.object->GetTransform();
    btRigidBody* rb = o.Rigid();
    if (rb) {
      RigidBody& b = *o.body;
      const bool set = t.Version() != o.seenVersion;
      const bool moves = b.hasMovePosition_ || b.hasMoveRotation_;
      if (!set && !moves && !o.kinematic && !rb->isActive()) {
        // Asleep and left alone: nothing to carry in. A velocity set from outside wakes it, so
        // what an asleep body holds is what the contacts would read.
        o.awakeBefore = false;
        o.preVelocity = rb->getLinearVelocity();
        o.preAngularVelocity = rb->getAngularVelocity();
        continue;
      }
      ++lastVisits;
      if (set) {
        btTransform p = MakeBt(t.Position(), t.Rotation()) * o.offset;
        rb->setWorldTransform(p);
        rb->setInterpolationWorldTransform(p);
        if (o.kinematic) o.kinematic->target = p;
        rb->activate(true);
        o.seenVersion = t.Version();
      }
      if (moves) {
        btTransform cur = rb->getWorldTransform() * o.offset.inverse();
        btTransform to(b.hasMoveRotation_ ? ToBt(b.moveRotation_) : cur.getRotation(),
                       b.hasMovePosition_ ? ToBt(b.movePosition_) : cur.getOrigin());
        b.hasMovePosition_ = b.hasMoveRotation_ = false;
        btTransform p = to * o.offset;
        if (o.kinematic) {
          o.kinematic->target = p;  // Bullet moves it and derives its velocity
        } else {
          rb->setWorldTransform(p);
          rb->setInterpolationWorldTransform(p);
          rb->activate(true);
        }
      } else if (o.kinematic) {
        o.kinematic->target = rb->getWorldTransform();
      }
      o.awakeBefore = rb->isActive();
      o.preVelocity = rb->getLinearVelocity();
      o.preAngularVelocity = rb->getAngularVelocity();
    } else if (t.Version() != o.seenVersion || (o.body && o.kind == PhysObject::Kind::Trigger)) {
      ++lastVisits;
      bool moved = o.kind == PhysObject::Kind::Static;
      if (moved) WakeTouching(o);  // what rested on it where it was
      o.co->setWorldTransform(MakeBt(t.Position(), t.Rotation()) * o.offset);
      o.seenVersion = t.Version();
      if (moved) {
        world.updateSingleAabb(o.co.get());
        WakeTouching(o);  // and what it now meets
      }
    }
  }
}

void WorldImpl::SyncOut() {
  written.clear();
  bool movedOthers = false;  // a write that moves more than its own record (children)
  for (PhysObject* o : bodiesByDepth) {
    btRigidBody* rb = o->Rigid();
    if (!rb || !o->inWorld) continue;
    if (o->dynamic && !rb->isActive()) {
      // Fell asleep in this step: its box still shows where the step started.
      if (o->awakeBefore) world.updateSingleAabb(rb);
      continue;
    }
    if (!o->dynamic && rb->getLinearVelocity().fuzzyZero() && rb->getAngularVelocity().fuzzyZero()) continue;
    btTransform p = rb->getWorldTransform() * o->offset.inverse();
    o->object->GetTransform().SetPositionAndRotation(FromBt(p.getOrigin()), FromBt(p.getRotation()));
    written.push_back(o);
    movedOthers = movedOthers || o->object->ChildCount() > 0;
    RigidBody& b = *o->body;
    if (o->dynamic && b.maxAngularVelocity_ < 1e30f) {
      btVector3 w = rb->getAngularVelocity();
      float len = w.length();
      if (len > b.maxAngularVelocity_) rb->setAngularVelocity(w * (b.maxAngularVelocity_ / len));
    }
  }
  // Seen versions after every write: a parent's write moves its children too. Nothing moved (a
  // scene at rest): nothing changed since SyncIn. Only bodies without children moved: only their
  // own records changed, unless triggers ride on bodies.
  if (written.empty()) return;
  if (!movedOthers && !triggersFollowBodies) {
    for (PhysObject* o : written) o->seenVersion = o->object->GetTransform().Version();
    return;
  }
  for (auto& o : objects)
    if (o->co && (o->kind == PhysObject::Kind::Body || !o->body)) o->seenVersion = o->object->GetTransform().Version();
  for (auto& o : objects)
    if (o->co && o->kind == PhysObject::Kind::Trigger && o->body) {
      Transform& t = o->object->GetTransform();
      o->co->setWorldTransform(MakeBt(t.Position(), t.Rotation()) * o->offset);
      o->seenVersion = t.Version();
    }
}

// ---------------------------------------------------------------- filtering

bool WorldImpl::CollidersAllowed(const Collider& a, const Collider& b) const {
  int la = a.GetObject().Layer(), lb = b.GetObject().Layer();
  if (!(owner.LayerCollisionMask(la) & (1u << lb))) return false;
  PairKey k{std::min(a.ColliderId(), b.ColliderId()), std::max(a.ColliderId(), b.ColliderId())};
  return !ignoredPairs.count(k);
}

bool WorldImpl::PairAllowed(const PhysObject& a, const PhysObject& b) const {
  if (&a == &b) return false;
  bool aTrig = a.kind == PhysObject::Kind::Trigger, bTrig = b.kind == PhysObject::Kind::Trigger;
  RigidBody* ab = a.body;
  RigidBody* bb = b.body;
  if (ab && ab == bb) return false;  // a body's own triggers
  if (!ab && !bb) return false;      // nothing moves
  if (!aTrig && !bTrig && !a.dynamic && !b.dynamic) return false;  // kinematic or static against each other
  if (!(a.layerBits & b.collidesWith)) return false;
  if (ignoredPairs.empty()) return true;
  for (Collider* ca : a.colliders)
    for (Collider* cb : b.colliders)
      if (ca && cb && CollidersAllowed(*ca, *cb)) return true;
  return false;
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* c0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* c1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  auto* o0 = static_cast<PhysObject*>(c0->getUserPointer());
  auto* o1 = static_cast<PhysObject*>(c1->getUserPointer());
  if (!o0 || !o1) return true;
  return world->PairAllowed(*o0, *o1);
}

// ---------------------------------------------------------------- colliders and bodies

void WorldImpl::ColliderOn(Collider& c) {
  c.leaving_ = false;
  if (c.physObject_) return;
  RigidBody* body = FindBody(c);
  if (!c.IsTrigger() && body && body->physObject_) {
    body->physObject_->dirty = true;
    anyDirty = true;
    return;
  }
  if (!c.IsTrigger() && body) return;  // the body gathers it when it joins
  PhysObject& o = NewObject(c.IsTrigger() ? PhysObject::Kind::Trigger : PhysObject::Kind::Static);
  o.object = &c.GetObject();
  o.body = c.IsTrigger() ? body : nullptr;
  o.colliders.push_back(&c);
  c.physObject_ = &o;
  c.childIndex_ = 0;
}

void WorldImpl::ColliderOff(Collider& c) {
  c.leaving_ = true;
  SendExits(c);
  if (delivering) removed.push_back(c.ColliderId());
  PhysObject* o = c.physObject_;
  if (!o) return;
  if (o->kind == PhysObject::Kind::Body) {
    // The compound still points at this collider's shape: rebuild it now.
    for (Collider*& x : o->colliders)
      if (x == &c) x = nullptr;
    c.physObject_ = nullptr;
    c.childIndex_ = -1;
    Rebuild(*o);
  } else {
    DestroyObject(*o);
  }
  c.shape_.reset();
}

void WorldImpl::BodyOn(RigidBody& b) {
  if (b.physObject_) return;
  PhysObject& o = NewObject(PhysObject::Kind::Body);
  o.object = &b.GetObject();
  o.body = &b;
  b.physObject_ = &o;
  // Colliders that stood alone (static) or belonged to a body above now belong to this one.
  std::vector<Collider*> found;
  b.GetObject().GetComponentsInChildren(found);
  for (Collider* c : found) {
    if (FindBody(*c) != &b || !c->physObject_) continue;
    PhysObject* old = c->physObject_;
    if (old->kind == PhysObject::Kind::Static) {
      SendExits(*c);
      DestroyObject(*old);
    } else if (old->kind == PhysObject::Kind::Body) {
      SendExits(*c);
      old->dirty = true;
      for (Collider*& x : old->colliders)
        if (x == c) x = nullptr;
      c->physObject_ = nullptr;
    } else {
      old->body = &b;
    }
  }
  for (auto& j : joints)
    if (!j->constraint) j->needsRebuild = true;
}

void WorldImpl::BodyOff(RigidBody& b) {
  PhysObject* o = b.physObject_;
  if (!o) return;
  for (Collider* c : o->colliders)
    if (c) SendExits(*c);
  btRigidBody* rb = o->Rigid();
  if (rb) {
    b.velocity_ = FromBt(rb->getLinearVelocity());
    b.angularVelocity_ = FromBt(rb->getAngularVelocity());
  }
  std::vector<Collider*> orphans = o->colliders;
  DestroyObject(*o);
  // Colliders left behind on live objects stand on their own or join a body above.
  for (Collider* c : orphans)
    if (c && c->IsActiveAndEnabled() && IsLive(c->GetObject())) ColliderOn(*c);
  for (auto& obj : objects)
    if (obj->kind == PhysObject::Kind::Trigger && obj->body == &b) obj->body = FindBody(*obj->colliders[0]);
}

// ---------------------------------------------------------------- contacts

// Which manifolds are watched: Bullet calls these when a manifold gets its first point and when
// it loses its last one (or goes away with its pair).
namespace {
PhysObject* OwnerOf(const btCollisionObject* co) { return static_cast<PhysObject*>(co->getUserPointer()); }

void ManifoldStarted(btPersistentManifold* const& m) {
  PhysObject* o0 = OwnerOf(m->getBody0());
  PhysObject* o1 = OwnerOf(m->getBody1());
  if (o0 && o1 && o0->world == o1->world && (o0->listens || o1->listens)) o0->world->Watch(m);
}

void ManifoldEnded(btPersistentManifold* const& m) {
  PhysObject* o0 = OwnerOf(m->getBody0());
  if (o0 && o0->world) o0->world->Unwatch(m);
}

bool HearsContacts(const Component& c) { return c.Class().HearsContacts(); }

// The objects whose components hear a record's reports: its own, its colliders' and, for a
// trigger on a body, the body's.
template <typename F>
void ForEachListeningObject(const PhysObject& o, F&& f) {
  f(*o.object);
  for (Collider* c : o.colliders)
    if (c && &c->GetObject() != o.object) f(c->GetObject());
  if (o.kind == PhysObject::Kind::Trigger && o.body && &o.body->GetObject() != o.object) f(o.body->GetObject());
}
}  // namespace

void WorldImpl::Watch(btPersistentManifold* m) {
  if (!watchedAt.try_emplace(m, watched.size()).second) return;
  watched.push_back(m);
}

void WorldImpl::Unwatch(const btPersistentManifold* m) {
  auto it = watchedAt.find(m);
  if (it == watchedAt.end()) return;
  size_t at = it->second;
  watchedAt.erase(it);
  if (at + 1 != watched.size()) {
    watched[at] = watched.back();
    watchedAt[watched[at]] = at;
  }
  watched.pop_back();
}

void WorldImpl::RewatchManifolds() {
  rewatch = false;
  watched.clear();
  watchedAt.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() > 0) ManifoldStarted(m);
  }
}

void WorldImpl::CheckListeners(PhysObject& o, bool force) {
  // The component lists, summed up cheaply: a component added changes its list's length (or its
  // storage), one removed has been torn down first, which forces the check. Who hears is worked
  // out again only then.
  uint64_t seen = 1469598103934665603ull;
  auto mix = [&seen](uint64_t v) { seen = (seen ^ v) * 1099511628211ull; };
  ForEachListeningObject(o, [&](const Object& obj) {
    mix(reinterpret_cast<uintptr_t>(obj.Components().data()));
    mix(obj.Components().size());
  });
  if (seen == o.listenersSeen && !force) return;
  o.listenersSeen = seen;
  // A limited depenetration speed is applied while the contacts are read: those count too.
  bool listens = o.kind == PhysObject::Kind::Body && o.body && std::isfinite(o.body->maxDepenetrationVelocity_);
  ForEachListeningObject(o, [&](const Object& obj) {
    for (const auto& c : obj.Components()) listens = listens || HearsContacts(*c);
  });
  if (listens != o.listens) {
    o.listens = listens;
    rewatch = true;
  }
}

void WorldImpl::FreePair(uint32_t slot) {
  PairState& p = pairs[slot];
  pairIndex.erase(p.key);
  p.live = false;
  freePairs.push_back(slot);
}

void WorldImpl::SendExits(const Collider& c) {
  if (pairIndex.empty()) return;
  std::vector<PairState> gone;
  for (uint32_t i = 0; i < pairs.size(); ++i) {
    PairState& p = pairs[i];
    if (p.live && (p.key.a == c.ColliderId() || p.key.b == c.ColliderId())) {
      gone.push_back(p);
      FreePair(i);
    }
  }
  if (gone.empty()) return;
  ++delivering;
  for (PairState& p : gone) {
    if (Removed(p.key.a) || Removed(p.key.b)) continue;
    Collider* a = p.a;
    Collider* b = p.b;
    RigidBody* ab = a->AttachedRigidBody();
    RigidBody* bb = b->AttachedRigidBody();
    if (p.zone) {
      Deliver(*a, ab, [&](Component& x) { x.OnZoneExit(*b); });
      if (!Removed(p.key.a) && !Removed(p.key.b)) Deliver(*b, bb, [&](Component& x) { x.OnZoneExit(*a); });
    } else {
      Contact ca{b, bb, &b->GetObject(), a, {}, {}, {}};
      Contact cb{a, ab, &a->GetObject(), b, {}, {}, {}};
      Deliver(*a, ab, [&](Component& x) { x.OnContactExit(ca); });
      if (!Removed(p.key.a) && !Removed(p.key.b)) Deliver(*b, bb, [&](Component& x) { x.OnContactExit(cb); });
    }
  }
  if (--delivering == 0) removed.clear();
}

void WorldImpl::AddPoint(ContactEvent& e, const btManifoldPoint& pt, bool swap, Collider* ca, Collider* cb,
                         PhysObject* o0, PhysObject* o1) {
  if (e.kind == ContactKind::Silent || e.zone) return;
  // Bullet's normal points from body 1 toward body 0.
  btVector3 n0 = pt.m_normalWorldOnB;
  btVector3 na = swap ? -n0 : n0;
  Vector3 p = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
  e.ca.contacts.push_back({p, FromBt(na), pt.getDistance(), ca, cb});
  e.cb.contacts.push_back({p, FromBt(-na), pt.getDistance(), cb, ca});
  e.ca.impulse += FromBt(na * pt.getAppliedImpulse());
  e.cb.impulse -= FromBt(na * pt.getAppliedImpulse());
  // Contacts push overlapping bodies apart no faster than their limit.
  if (pt.getDistance() < 0) {
    for (int side = 0; side < 2; ++side) {
      PhysObject* o = side == 0 ? o0 : o1;
      btRigidBody* r = o->Rigid();
      if (!r || !o->dynamic || !std::isfinite(o->body->maxDepenetrationVelocity_)) continue;
      btVector3 out = side == 0 ? n0 : -n0;
      float along = r->getLinearVelocity().dot(out);
      float lim = o->body->maxDepenetrationVelocity_;
      if (along > lim) r->setLinearVelocity(r->getLinearVelocity() - out * (along - lim));
    }
  }
}

ContactEvent& WorldImpl::NextEvent(size_t& count) {
  // The events keep their point lists' capacity from step to step.
  if (count == events.size()) events.emplace_back();
  ContactEvent& e = events[count++];
  e.ca.contacts.clear();
  e.cb.contacts.clear();
  e.ca.impulse = e.cb.impulse = Vector3::zero();
  return e;
}

void WorldImpl::CollectManifold(btPersistentManifold& pm, size_t& count) {
  int np = pm.getNumContacts();
  auto* o0 = OwnerOf(pm.getBody0());
  auto* o1 = OwnerOf(pm.getBody1());
  if (np == 0 || !o0 || !o1) return;
  btRigidBody* r0 = o0->Rigid();
  btRigidBody* r1 = o1->Rigid();
  bool awake = (r0 && o0->dynamic && r0->isActive()) || (r1 && o1->dynamic && r1->isActive()) ||
               o0->kind == PhysObject::Kind::Trigger || o1->kind == PhysObject::Kind::Trigger ||
               (o0->kinematic != nullptr) || (o1->kinematic != nullptr);
  // Points of one collider pair come together: look the pair up once for them.
  Collider* last0 = nullptr;
  Collider* last1 = nullptr;
  size_t lastEvent = 0;
  for (int i = 0; i < np; ++i) {
    btManifoldPoint& pt = pm.getContactPoint(i);
    if (pt.getDistance() > kContactOffset) continue;
    Collider* c0 = o0->ColliderAt(pt.m_index0);
    Collider* c1 = o1->ColliderAt(pt.m_index1);
    if (!c0 || !c1) continue;
    bool zone = c0->IsTrigger() || c1->IsTrigger();
    if (zone && pt.getDistance() > 0) continue;
    bool swap = c1->ColliderId() < c0->ColliderId();
    Collider* ca = swap ? c1 : c0;
    Collider* cb = swap ? c0 : c1;
    if (c0 == last0 && c1 == last1) {
      AddPoint(events[lastEvent], pt, swap, ca, cb, o0, o1);
      continue;
    }
    if (!ignoredPairs.empty() && !CollidersAllowed(*c0, *c1)) continue;
    PhysObject* oa = swap ? o1 : o0;
    PhysObject* ob = swap ? o0 : o1;
    PairKey key{ca->ColliderId(), cb->ColliderId()};
    last0 = c0;
    last1 = c1;
    auto [it, fresh] = pairIndex.try_emplace(key, 0u);
    if (fresh) {
      if (freePairs.empty()) {
        it->second = uint32_t(pairs.size());
        pairs.emplace_back();
      } else {
        it->second = freePairs.back();
        freePairs.pop_back();
      }
      pairs[it->second] = PairState{key, ca, cb, zone, true, 0};
    }
    PairState& ps = pairs[it->second];
    if (ps.seenStep == contactStep) {
      // The pair's points from an earlier manifold of this step (a compound touching twice).
      for (size_t k = 0; k < count; ++k)
        if (events[k].key == key) lastEvent = k;
      AddPoint(events[lastEvent], pt, swap, ca, cb, o0, o1);
      continue;
    }
    ps.seenStep = contactStep;
    lastEvent = count;
    ContactEvent& e = NextEvent(count);
    e.key = key;
    e.a = ca;
    e.b = cb;
    e.zone = zone;
    if (!fresh && !awake) {
      e.kind = ContactKind::Silent;
      continue;
    }
    e.kind = fresh ? ContactKind::Enter : ContactKind::Stay;
    e.ca.collider = cb;
    e.ca.rigidBody = ob->body;
    e.ca.object = &cb->GetObject();
    e.ca.thisCollider = ca;
    e.cb.collider = ca;
    e.cb.rigidBody = oa->body;
    e.cb.object = &ca->GetObject();
    e.cb.thisCollider = cb;
    btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
    // Velocities from before the step: an impact reports how fast the bodies met.
    auto pointVelocity = [&](PhysObject* o) {
      btRigidBody* r = o->Rigid();
      if (!r) return btVector3(0, 0, 0);
      btVector3 v = o->dynamic ? o->preVelocity : r->getLinearVelocity();
      btVector3 w = o->dynamic ? o->preAngularVelocity : r->getAngularVelocity();
      return v + w.cross(p - r->getCenterOfMassPosition());
    };
    btVector3 va = pointVelocity(oa), vb = pointVelocity(ob);
    e.ca.relativeVelocity = FromBt(vb - va);
    e.cb.relativeVelocity = FromBt(va - vb);
    AddPoint(e, pt, swap, ca, cb, o0, o1);
  }
}

void WorldImpl::CollectExits(size_t& count) {
  // Pairs no longer touching, in slot order.
  for (uint32_t i = 0; i < pairs.size(); ++i) {
    PairState& p = pairs[i];
    if (!p.live || p.seenStep == contactStep) continue;
    ContactEvent& e = NextEvent(count);
    e.key = p.key;
    e.a = p.a;
    e.b = p.b;
    e.zone = p.zone;
    e.kind = ContactKind::Exit;
    e.ca = Contact{p.b, p.b->AttachedRigidBody(), &p.b->GetObject(), p.a, {}, {}, {}};
    e.cb = Contact{p.a, p.a->AttachedRigidBody(), &p.a->GetObject(), p.b, {}, {}, {}};
    FreePair(i);
  }
}

void WorldImpl::DeliverEvents(size_t count) {
  ++delivering;
  for (size_t i = 0; i < count; ++i) {
    ContactEvent& e = events[i];
    if (e.kind == ContactKind::Silent) continue;
    auto live = [&] { return !Removed(e.key.a) && !Removed(e.key.b); };
    if (!live()) continue;
    Collider& a = *e.a;
    Collider& b = *e.b;
    if (e.zone) {
      auto call = [&](Collider& self, Collider& other) {
        Deliver(self, self.AttachedRigidBody(), [&](Component& x) {
          if (e.kind == ContactKind::Enter) x.OnZoneEnter(other);
          else if (e.kind == ContactKind::Stay) x.OnZoneStay(other);
          else x.OnZoneExit(other);
        });
      };
      call(a, b);
      if (live()) call(b, a);
    } else {
      auto call = [&](Collider& self, const Contact& c) {
        Deliver(self, self.AttachedRigidBody(), [&](Component& x) {
          if (e.kind == ContactKind::Enter) x.OnContactEnter(c);
          else if (e.kind == ContactKind::Stay) x.OnContactStay(c);
          else x.OnContactExit(c);
        });
      };
      call(a, e.ca);
      if (live()) call(b, e.cb);
    }
  }
  if (--delivering == 0) removed.clear();
}

void WorldImpl::Contacts() {
  if (rewatch) RewatchManifolds();
  ++contactStep;
  size_t count = 0;
  for (btPersistentManifold* m : watched) CollectManifold(*m, count);
  CollectExits(count);
  DeliverEvents(count);
}

}  // namespace detail

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>(*this)) {
  layerMasks_.fill(kAllLayers);
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // At engine teardown the other components may already be gone: touch none of them.
  if (Engine::HasInstance()) Engine::Instance().RemoveSystem(this);
}

PhysicsWorld& PhysicsWorld::Get() {
  if (PhysicsWorld* w = g_world.Get()) return *w;
  Engine& e = Engine::Instance();
  Object& o = e.CreateObject("PhysicsWorld");
  e.DontDestroyOnLoad(o);
  PhysicsWorld& w = o.AddComponent<PhysicsWorld>();
  g_world.Reset(&w);
  e.AddSystem(&w);
  return w;
}

PhysicsWorld* PhysicsWorld::Find() { return g_world.Get(); }

void PhysicsWorld::OnDestroyed() {
  if (Engine::HasInstance()) Engine::Instance().RemoveSystem(this);
  // Destroyed through the engine: the components are still alive and must forget their records.
  for (auto& o : impl_->objects) {
    for (Collider* c : o->colliders)
      if (c && c->physObject_ == o.get()) c->physObject_ = nullptr;
    if (o->kind == PhysObject::Kind::Body && o->body) o->body->physObject_ = nullptr;
  }
  for (auto& j : impl_->joints) j->joint->rec_ = nullptr;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& o : impl_->objects)
    if (btRigidBody* rb = o->Rigid()) {
      if (o->body->UseGravity()) rb->setGravity(ToBt(g));
      rb->activate(true);
    }
}

void PhysicsWorld::Integrate(float dt) {
  simulatedThisStep_ = false;
  if (!autoSimulation_) return;
  impl_->Prepare();
  impl_->SyncIn();
  impl_->world.StepOnce(dt);
  impl_->SyncOut();
  impl_->ProjectJoints();
  simulatedThisStep_ = true;
}

void PhysicsWorld::AfterIntegrate() {
  if (!simulatedThisStep_) return;
  simulatedThisStep_ = false;
  impl_->Contacts();
  impl_->BreakJoints();
}

void PhysicsWorld::Simulate(float dt) {
  impl_->Prepare();
  impl_->SyncIn();
  impl_->world.StepOnce(dt);
  impl_->SyncOut();
  impl_->ProjectJoints();
  impl_->Contacts();
  impl_->BreakJoints();
}

void PhysicsWorld::SyncTransforms() {
  impl_->Prepare();
  impl_->SyncIn();
  impl_->world.updateAabbs();
  impl_->world.computeOverlappingPairs();
}

int PhysicsWorld::LastStepVisits() const { return impl_->lastVisits; }

void PhysicsWorld::OnObjectDestroyed(Object&) {}

void PhysicsWorld::OnComponentDeactivated(Component&) {
  // It may leave its object (destroyed): who hears contacts is worked out again.
  impl_->recheckListeners = true;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!CheckLayer(a) || !CheckLayer(b)) throw std::out_of_range("layer must be 0..31");
  if (ignore) {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  } else {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  }
  SetLayerMasks(layerMasks_);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (!CheckLayer(a) || !CheckLayer(b)) throw std::out_of_range("layer must be 0..31");
  return !(layerMasks_[a] & (1u << b));
}

void PhysicsWorld::SetLayerMasks(const std::array<uint32_t, 32>& masks) {
  // Keep the matrix symmetric: a pair collides only when both layers say so.
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) {
      bool on = (masks[a] & (1u << b)) && (masks[b] & (1u << a));
      if (on) layerMasks_[a] |= 1u << b;
      else layerMasks_[a] &= ~(1u << b);
    }
  for (auto& o : impl_->objects) {
    uint32_t before = o->collidesWith;
    uint32_t with = 0;
    for (Collider* c : o->colliders)
      if (c) with |= layerMasks_[c->GetObject().Layer()];
    o->collidesWith = with;
    if (with != before) impl_->Refilter(*o);
  }
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  if (!CheckLayer(layer)) throw std::out_of_range("layer must be 0..31");
  return layerMasks_[layer];
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  detail::PairKey k{std::min(a.ColliderId(), b.ColliderId()), std::max(a.ColliderId(), b.ColliderId())};
  bool had = impl_->ignoredPairs.count(k) > 0;
  if (ignore == had) return;
  if (ignore) impl_->ignoredPairs.insert(k);
  else impl_->ignoredPairs.erase(k);
  if (a.physObject_) impl_->Refilter(*a.physObject_);
  if (b.physObject_ && b.physObject_ != a.physObject_) impl_->Refilter(*b.physObject_);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  detail::PairKey k{std::min(a.ColliderId(), b.ColliderId()), std::max(a.ColliderId(), b.ColliderId())};
  return impl_->ignoredPairs.count(k) > 0;
}

}  // namespace engine
