// Cost of four figures against a bare Bullet loop of the same bodies and joints: each figure is
// the checked-in template (ball and sixteen capsules, fifteen configurable joints, four
// anti-stretch ties, the hip spring, 22 ignored pairs) dropped on a floor and stepped with its
// own per-step work (states, limiter, drag). The bare loop builds the same bodies, shapes,
// masses, damping and constraints straight from the template file. The bare loop has no
// muscles, so our figures are knocked out for the whole run (the muscles let go, the figure's
// own step still runs every step): both sides collapse onto the floor, and their height sums
// must agree within 1 % before a ratio is printed. Both run in this process, one after the
// other, several times; the best time of each is compared. Goal: at most 1.25x.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterTypes.h"
#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/json/JsonValue.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"

using namespace engine;

namespace {

// Each round makes one bare and one timed run of our layer; kSteps counts the timed steps only, as
// each side takes one more before its clock starts.
constexpr int kFigures = 4, kSteps = 500, kRuns = 7;
// The bare loop uses this both as its step length and to turn drag into Bullet's damping, so the
// two stay consistent when it changes.
constexpr float kDt = 0.02f;
// Drag the figure sets on its bodies outside a level; angular drag from the template.
constexpr float kDrag = 0.1f, kAngularDrag = 0.05f;

// Both sides place their figures here. The row is centred on x = 0: figures 0 to 3 stand at -3.75,
// -1.25, 1.25 and 3.75, each one unit up.
Vector3 Start(int i) { return {float(i) * 2.5f - 3.75f, 1.0f, 0.0f}; }
double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---------------------------------------------------------------- through our layer

double RunOurs(const std::string& figureText, const std::string& groundText, float& checksum) {
  Engine e;
  PhysicsWorld::Get();
  SceneFile::Load(groundText, "Ground.json");
  std::vector<Floppet*> figures;
  for (int i = 0; i < kFigures; ++i) {
    Object& root = *SceneFile::Load(figureText, "Floppet.json").at(0);
    root.GetTransform().SetPosition(Start(i));
    root.GetComponentInChildren<Ragdoll>()->BindBall(root);
    Floppet& f = *root.GetComponent<Floppet>();
    f.Initialize();
    f.MakeUnconscious(1e6f);  // limp, as the bare ragdolls are
    figures.push_back(&f);
  }
  // This step stays outside the timing. The bare loop takes one as well, so both height sums are
  // read after the same number of steps.
  e.Step();  // builds everything
  auto t0 = std::chrono::steady_clock::now();
  for (int s = 0; s < kSteps; ++s) e.Step();
  auto t1 = std::chrono::steady_clock::now();
  checksum = 0;
  // Summed after the clock has stopped. The bare sum covers the ball and every part of each
  // figure, so the two agree only while this list covers the same bodies.
  for (Floppet* f : figures)
    for (const auto& b : f->rigidbodies) checksum += b->Position().y;
  return Seconds(t1 - t0);
}

// ---------------------------------------------------------------- bare Bullet

const JsonValue& Get(const JsonValue& v, std::string_view key) {
  // Static because a reference to it is returned: it must outlive the call. A missing key thus
  // yields an empty value instead of a null pointer, and lookups can be nested without a test at
  // each level.
  static const JsonValue none;
  const JsonValue* f = v.Find(key);
  return f ? *f : none;
}
const JsonValue& Get(const JsonValue& v, size_t i) {
  static const JsonValue none;
  return i < v.Items().size() ? v.Items()[i] : none;
}
// A value that is missing or not a number reads as 0, so a renamed template field shows up as a
// zero mass, limit or radius and not as an error.
float Num(const JsonValue& v) { return float(v.AsDouble().value_or(0)); }
std::string Str(const JsonValue& v) { return v.AsString() ? *v.AsString() : std::string(); }

// Anything but an array of exactly three items gives the fallback, which is the zero vector unless
// the caller passes another.
Vector3 Vec(const JsonValue& v, Vector3 fallback = {}) {
  if (!v.IsArray() || v.Items().size() != 3) return fallback;
  return {Num(Get(v, 0)), Num(Get(v, 1)), Num(Get(v, 2))};
}
btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

// Null means that the object has no such component; the joint loop relies on this to pass over
// parts without a joint.
const JsonValue* FindComponent(const JsonValue& object, const std::string& type) {
  for (const JsonValue& c : Get(object, "components").Items())
    if (Str(Get(c, "type")) == type) return &c;
  return nullptr;
}

// Members are destroyed in reverse order, so the constraints, bodies and shapes go before the
// world that holds plain pointers to them. RunBare therefore has to take constraints and bodies
// out of the world before this object ends.
struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;

  btRigidBody* Body(btCollisionShape* s, float mass, const btVector3& p) {
    btVector3 inertia(0, 0, 0);
    // Mass 0 makes a static body in Bullet, and its inertia stays zero; the ground is built this
    // way.
    if (mass > 0) s->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
    info.m_startWorldTransform.setOrigin(p);
    // Bullet scales velocity by (1 - damping)^dt in each step. Solved for damping, this makes the
    // factor 1 / (1 + drag * dt). With drag 0.1 and dt 0.02 the damping is about 0.0951 and each
    // step keeps 1 / 1.002 of the speed.
    info.m_linearDamping = 1.0f - std::pow(1.0f + kDrag * kDt, -1.0f / kDt);
    info.m_angularDamping = 1.0f - std::pow(1.0f + kAngularDrag * kDt, -1.0f / kDt);
    // The 0.005 is energy per mass, v * v / 2, while Bullet wants a speed: sqrt(2 * 0.005) = 0.1.
    info.m_linearSleepingThreshold = std::sqrt(2.0f * 0.005f);
    info.m_angularSleepingThreshold = std::sqrt(2.0f * 0.005f);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }
  // Anchors are given in each body's own frame, and the joint axes are the bodies' axes. The
  // returned reference stays valid as more joints are added, because the vector holds pointers and
  // the joint itself does not move.
  btGeneric6DofSpring2Constraint& Joint(btRigidBody& a, btRigidBody& b, const btVector3& anchorA,
                                        const btVector3& anchorB) {
    constraints.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(
        a, b, btTransform(btQuaternion::getIdentity(), anchorA), btTransform(btQuaternion::getIdentity(), anchorB)));
    auto& j = static_cast<btGeneric6DofSpring2Constraint&>(*constraints.back());
    // The true turns off collision between the two linked bodies, which holds for the ties and the
    // hip spring as well as for the template's joints.
    world.addConstraint(&j, true);
    return j;
  }
};

double RunBare(const JsonValue& figure, float& checksum) {
  Bare b;
  b.world.setGravity(btVector3(0, -9.81f, 0));
  // This is a global of Bullet, not a setting of this world, so it stays set after the run ends.
  gDeactivationTime = 0.5f;
  // Bullet takes half extents: the box is 200 x 1 x 200, and with its centre at -0.5 its top lies
  // at y = 0.
  b.shapes.push_back(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)));
  b.Body(b.shapes.back().get(), 0, btVector3(0, -0.5f, 0));
  const JsonValue& root = Get(Get(figure, "objects"), 0);
  const JsonValue& parts = Get(Get(Get(root, "children"), 0), "children");
  const float d2r = SIMD_PI / 180.0f;
  std::vector<btRigidBody*> all;
  for (int f = 0; f < kFigures; ++f) {
    const Vector3 origin = Start(f);
    const float ballRadius = Num(Get(Get(*FindComponent(root, "engine::SphereCollider"), "fields"), "radius"));
    b.shapes.push_back(std::make_unique<btSphereShape>(ballRadius));
    btRigidBody* ball = b.Body(b.shapes.back().get(),
                               Num(Get(Get(*FindComponent(root, "engine::RigidBody"), "fields"), "mass")), Bt(origin));
    // The list holds the moving bodies only; the ground stays out of it and so out of the height
    // sum.
    all.push_back(ball);
    // Both maps are made anew for each figure because the part names repeat; shared maps would tie
    // one figure's joints to another's bodies.
    std::map<std::string, btRigidBody*> byName;
    std::map<std::string, Vector3> at;
    for (size_t i = 0; i < parts.Items().size(); ++i) {
      const JsonValue& p = Get(parts, i);
      const JsonValue& cap = Get((*FindComponent(p, "engine::CapsuleCollider")), "fields");
      const float r = Num(Get(cap, "radius")), h = Num(Get(cap, "height"));
      const int dir = int(Num(Get(cap, "direction")));
      // Bullet's capsule height excludes the round ends, so both radii come off: height 0.4 with
      // radius 0.1 leaves 0.2. A height below two radii becomes 0, which is a sphere.
      const float cyl = std::max(0.0f, h - 2 * r);
      if (dir == 0) b.shapes.push_back(std::make_unique<btCapsuleShapeX>(r, cyl));
      else if (dir == 1) b.shapes.push_back(std::make_unique<btCapsuleShape>(r, cyl));
      else b.shapes.push_back(std::make_unique<btCapsuleShapeZ>(r, cyl));
      const Vector3 pos = origin + Vec(Get(p, "position"));
      btRigidBody* rb = b.Body(b.shapes.back().get(),
                               Num(Get(Get(*FindComponent(p, "engine::RigidBody"), "fields"), "mass")), Bt(pos));
      byName[Str(Get(p, "name"))] = rb;
      at[Str(Get(p, "name"))] = pos;
      all.push_back(rb);
    }
    // The template's joints: locked position, limited or free turning.
    for (size_t i = 0; i < parts.Items().size(); ++i) {
      const JsonValue* jc = FindComponent(Get(parts, i), "engine::ConfigurableJoint");
      if (!jc) continue;
      const JsonValue& jf = Get(*jc, "fields");
      const std::string name = Str(Get(Get(parts, i), "name"));
      std::string parent;
      // The joint names its other body by component id, so the loop below looks for the part whose
      // RigidBody has that id. The ball is not among the parts searched.
      const int bodyId = int(Num(Get(Get(jf, "connectedBody"), "component")));
      for (size_t k = 0; k < parts.Items().size(); ++k)
        if (int(Num(Get((*FindComponent(Get(parts, k), "engine::RigidBody")), "id"))) == bodyId) parent = Str(Get(Get(parts, k), "name"));
      const Vector3 anchor = Vec(Get(jf, "anchor"));
      // Every body starts unrotated, so the anchor moves into the parent's frame by offsets alone.
      // With the part at height 1.5, anchor -0.1 and the parent at 1.2, it lies 0.2 above the
      // parent's centre.
      auto& j = b.Joint(*byName[name], *byName[parent], Bt(anchor), Bt(at[name] + anchor - at[parent]));
      // In this constraint equal limits lock an axis, a lower limit below the upper one bounds it,
      // and a lower limit above the upper one, as in (1, -1) further down, frees it.
      for (int a = 0; a < 3; ++a) j.setLimit(a, 0, 0);
      // The X motion alone decides for all three axes. The twist range mirrors the high X limit,
      // and the Y limit serves both swing axes, so a template that sets these apart needs matching
      // code here.
      if (Str(Get(jf, "angularXMotion")) == "Limited") {
        const float twist = Num(Get(Get(jf, "highAngularXLimit"), "limit")) * d2r;
        const float swing = Num(Get(Get(jf, "angularYLimit"), "limit")) * d2r;
        j.setLimit(3, -twist, twist);
        j.setLimit(4, -swing, swing);
        j.setLimit(5, -swing, swing);
      } else {
        for (int a = 3; a < 6; ++a) j.setLimit(a, 1, -1);
      }
    }
    // The four ties, limited to the template distance, turning free.
    const std::pair<const char*, const char*> ties[] = {
        {"leftHand", "chest"}, {"rightHand", "chest"}, {"leftFoot", "hips"}, {"rightFoot", "hips"}};
    for (auto& [a, c] : ties) {
      // Zero anchors join the two bodies' centres, the same points between which the distance
      // below is measured.
      auto& j = b.Joint(*byName[a], *byName[c], btVector3(0, 0, 0), btVector3(0, 0, 0));
      const float d = (at[a] - at[c]).Magnitude();
      // Each axis is bounded on its own: with d = 0.5 every offset component may run from -0.5 to
      // 0.5.
      for (int k = 0; k < 3; ++k) j.setLimit(k, -d, d);
      for (int k = 3; k < 6; ++k) j.setLimit(k, 1, -1);
    }
    // The hip spring: the ball hangs from a point above it on the hips.
    const JsonValue& spring = Get((*FindComponent(root, "engine::SpringJoint")), "fields");
    const float reach = ballRadius + Num(Get(spring, "maxDistance"));
    // The point is worked out from the ball's start and then made relative to the hips, again
    // without rotation. Radius 0.5 and distance 0.1 would put it 0.6 above the ball's centre.
    auto& s = b.Joint(*ball, *byName["hips"], btVector3(0, 0, 0), Bt(origin + Vector3{0, reach, 0} - at["hips"]));
    // All six axes are freed first, so only the three springs below act between ball and hips.
    for (int k = 0; k < 6; ++k) s.setLimit(k, 1, -1);
    for (int k = 0; k < 3; ++k) {
      s.enableSpring(k, true);
      s.setStiffness(k, Num(Get(spring, "spring")));
      s.setDamping(k, Num(Get(spring, "damper")));
    }
    const std::pair<const char*, const char*> ignored[] = {
        {"chest", "head"},          {"chest", "leftArm"},       {"chest", "leftForearm"},   {"chest", "rightArm"},
        {"chest", "rightForearm"},  {"chest", "waist"},         {"hips", "chest"},          {"hips", "waist"},
        {"hips", "leftThigh"},      {"hips", "leftLeg"},        {"hips", "leftFoot"},       {"hips", "rightThigh"},
        {"hips", "rightLeg"},       {"hips", "rightFoot"},      {"leftForearm", "leftArm"}, {"leftForearm", "leftHand"},
        {"leftArm", "leftHand"},    {"rightForearm", "rightArm"}, {"rightForearm", "rightHand"},
        {"rightArm", "rightHand"},  {"leftThigh", "leftLeg"},   {"rightThigh", "rightLeg"}};
    for (auto& [x, y] : ignored) {
      // Each call records the other body on one side only, so the pair is entered from both.
      byName[x]->setIgnoreCollisionCheck(byName[y], true);
      byName[y]->setIgnoreCollisionCheck(byName[x], true);
    }
  }
  // Zero substeps make Bullet advance by exactly one step of the given length, with no splitting
  // or interpolation.
  b.world.stepSimulation(kDt, 0, kDt);
  auto t0 = std::chrono::steady_clock::now();
  for (int s = 0; s < kSteps; ++s) b.world.stepSimulation(kDt, 0, kDt);
  auto t1 = std::chrono::steady_clock::now();
  checksum = 0;
  for (btRigidBody* rb : all) checksum += rb->getWorldTransform().getOrigin().y();
  for (auto& j : b.constraints) b.world.removeConstraint(j.get());
  for (auto& o : b.bodies) b.world.removeRigidBody(o.get());
  return Seconds(t1 - t0);
}

}  // namespace

int main() {
  RegisterPhysicsTypes();
  RegisterCharacterTypes();
  auto figureText = Resources::LoadText("templates/Floppet.json");
  auto groundText = Resources::LoadText("scenes/test/Ground.json");
  if (!figureText || !groundText) {
    std::fprintf(stderr, "bench_figure: templates/Floppet.json or scenes/test/Ground.json not found\n");
    return 1;
  }
  auto parsed = JsonValue::Parse(*figureText);
  if (!parsed) {
    std::fprintf(stderr, "bench_figure: templates/Floppet.json is not JSON\n");
    return 1;
  }
  const JsonValue& figure = *parsed;
  // The start value is larger than any real run time, so the first round replaces it.
  double ours = 1e30, bare = 1e30;
  // Each run overwrites its sum, so the comparison after the loop sees the last round only, while
  // the times are the best of all rounds.
  float sumOurs = 0, sumBare = 0;
  // The sides alternate, so a slow spell of the machine is less likely to fall on one side alone.
  for (int r = 0; r < kRuns; ++r) {
    bare = std::min(bare, RunBare(figure, sumBare));
    ours = std::min(ours, RunOurs(*figureText, *groundText, sumOurs));
  }
  // Like for like only when both collapsed the same way.
  if (std::fabs(sumOurs - sumBare) > 0.01f * std::max(std::fabs(sumOurs), std::fabs(sumBare)))
    std::printf("4 figures differs (height sums %.2f bare, %.2f ours)\n", sumBare, sumOurs);
  else
    std::printf("4 figures ratio %.2f\n", ours / bare);
  // Printed with or without a ratio. A run of 0.5 s over 500 steps shows as 1 ms per step.
  std::printf("  bare Bullet: %.3f ms per step (height sum %.2f); ours: %.3f ms per step (height sum %.2f); "
              "%d steps, best of %d\n",
              bare * 1000.0 / kSteps, sumBare, ours * 1000.0 / kSteps, sumOurs, kSteps, kRuns);
  // Differing height sums also end with 0, so a script has to read the printed line to notice
  // them.
  return 0;
}
