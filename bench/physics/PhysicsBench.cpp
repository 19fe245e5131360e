// Cost of our physics layer against a bare Bullet loop of the same bodies, shapes, settings,
// friction and constraints, stepped the same number of times, over the sizes the game meets:
// falling boxes (50 to 3,200, kept awake), ragdoll-like chains (1, 4 and 16), a scene whose
// bodies all sleep, and one like a level (4 chains of 16 driven capsules, 100 boxes, 20 static
// colliders). Each case runs both loops in this process, in rounds of one run of each, and takes
// the median of the rounds' ratios. Both worlds update only the bounding boxes of bodies that
// move (Bullet's setForceUpdateAllAabbs(false), as our layer sets it). A ratio is printed only
// when both sides end where the other does (height sums within 1 % in every round); otherwise
// the case prints `NAME differs` with both sums. Prints one line per case: its name, then
// `ratio N.NN` (ours over bare). Goals: at most 1.10 awake, at most 1.3 asleep.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;
constexpr float kSwing = 30.0f, kTwist = 20.0f, kDriveSpring = 40.0f, kDriveDamper = 2.0f;
// Our layer's defaults, which the bare loop copies: friction 0.6 combined by average, angular
// drag 0.05, sleep threshold 0.005 (energy per mass), bodies asleep after half a second.
constexpr float kFriction = 0.6f, kAngularDrag = 0.05f, kSleepThreshold = 0.005f;

struct Case {
  const char* name;
  int boxes = 0;
  int chains = 0, links = 0;
  bool capsules = false;  // chain links: capsules (else boxes)
  int statics = 1;        // the ground and, past it, platforms
  bool awake = true;      // sleep threshold 0: nothing falls asleep
  bool resting = false;   // boxes start at rest on the ground, apart (the all-asleep scene)
  int steps = 300;
};

// Step counts give every run of a case some tens of milliseconds at least.
const Case kCases[] = {
    {"boxes_50", 50, 0, 0, false, 1, true, false, 1500},
    {"boxes_200", 200, 0, 0, false, 1, true, false, 600},
    {"boxes_800", 800},
    {"boxes_3200", 3200, 0, 0, false, 1, true, false, 150},
    {"chains_1", 0, 1, 15, false, 1, true, false, 2000},
    {"chains_4", 0, 4, 15, false, 1, true, false, 800},
    {"chains_16", 0, 16, 15},
    {"asleep_800", 800, 0, 0, false, 20, false, true, 1000},
    {"level", 100, 4, 16, true, 20, false, false, 500},
};

// ---------------------------------------------------------------- the scene, shared

const Vector3 kLinkBox{0.2f, 0.3f, 0.2f};
constexpr float kCapsuleRadius = 0.1f, kCapsuleHeight = 0.4f;

float LinkLength(const Case& c) { return c.capsules ? kCapsuleHeight : kLinkBox.y; }
Vector3 LinkPos(const Case& c, int chain, int link) {
  int side = std::max(1, int(std::ceil(std::sqrt(float(c.chains)))));
  return {float(chain % side) * 2.0f - float(side), 1.0f + LinkLength(c) * float(link), float(chain / side) * 2.0f - float(side)};
}
Vector3 BoxPos(const Case& c, int i) {
  if (c.resting) {
    int side = int(std::ceil(std::sqrt(float(c.boxes))));
    return {float(i % side) * 1.5f - float(side) * 0.75f, 0.5f, float(i / side) * 1.5f - float(side) * 0.75f};
  }
  // Stacks of falling boxes, a little apart, 10 x 10 per layer (20 x 20 for the largest).
  int side = c.boxes > 800 ? 20 : 10;
  return {float(i % side) * 1.1f - 0.55f * float(side), 3.0f + 1.1f * float(i / (side * side)),
          float((i / side) % side) * 1.1f - 0.55f * float(side)};
}
// Platforms in a ring around the middle (beyond the resting boxes): size and place of static box
// i (0 is the ground).
void StaticBox(const Case& c, int i, Vector3& pos, Vector3& size) {
  if (i == 0) {
    pos = {0, -0.5f, 0};
    size = {200, 1, 200};
    return;
  }
  float a = float(i) * 0.7f;
  float r = c.resting ? 24.0f + float(i) : 7.0f + 0.5f * float(i);
  pos = {std::cos(a) * r, 0.25f + 0.1f * float(i % 4), std::sin(a) * r};
  size = {3, 0.5f, 2};
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---------------------------------------------------------------- through our layer

// A scene built through our layer, ready to be stepped; everything is built and, for a resting
// scene, asleep before the first timed step.
struct OursScene {
  Engine e;
  std::vector<RigidBody*> all;

  explicit OursScene(const Case& c);
  void Steps(int n) {
    for (int s = 0; s < n; ++s) e.Step();
  }
  bool AllAsleep() const {
    return std::all_of(all.begin(), all.end(), [](RigidBody* b) { return b->IsSleeping(); });
  }
  double Checksum() const {
    double sum = 0;
    for (RigidBody* b : all) sum += b->GetTransform().Position().y;
    return sum;
  }
};

OursScene::OursScene(const Case& c) {
  PhysicsWorld::Get();
  for (int i = 0; i < c.statics; ++i) {
    Vector3 p, s;
    StaticBox(c, i, p, s);
    Object& o = e.CreateObject("static");
    o.GetTransform().SetPosition(p);
    o.AddComponent<BoxCollider>().SetSize(s);
  }
  auto settle = [&](RigidBody& rb) {
    if (c.awake) rb.SetSleepThreshold(0);
    all.push_back(&rb);
  };
  for (int ch = 0; ch < c.chains; ++ch) {
    Object& root = e.CreateObject("chain");
    RigidBody* prev = nullptr;
    for (int l = 0; l < c.links; ++l) {
      Object& o = e.CreateObject("link", &root);
      o.GetTransform().SetPosition(LinkPos(c, ch, l));
      if (c.capsules) {
        auto& cap = o.AddComponent<CapsuleCollider>();
        cap.SetRadius(kCapsuleRadius);
        cap.SetHeight(kCapsuleHeight);
      } else {
        o.AddComponent<BoxCollider>().SetSize(kLinkBox);
      }
      RigidBody& rb = o.AddComponent<RigidBody>();
      settle(rb);
      if (prev) {
        auto& j = o.AddComponent<ConfigurableJoint>();
        j.SetAnchor({0, -LinkLength(c) * 0.5f, 0});
        j.SetAxis(Vector3::right());
        j.SetSecondaryAxis(Vector3::up());
        j.SetConnectedBody(prev);
        j.SetXMotion(JointMotion::Locked);
        j.SetYMotion(JointMotion::Locked);
        j.SetZMotion(JointMotion::Locked);
        j.SetAngularXMotion(JointMotion::Limited);
        j.SetAngularYMotion(JointMotion::Limited);
        j.SetAngularZMotion(JointMotion::Limited);
        j.SetLowAngularXLimit({-kSwing});
        j.SetHighAngularXLimit({kSwing});
        j.SetAngularYLimit({kTwist});
        j.SetAngularZLimit({kTwist});
        j.SetAngularXDrive({kDriveSpring, kDriveDamper, kInfinity});
        j.SetAngularYZDrive({kDriveSpring, kDriveDamper, kInfinity});
      }
      prev = &rb;
    }
  }
  for (int i = 0; i < c.boxes; ++i) {
    Object& o = e.CreateObject("box");
    o.GetTransform().SetPosition(BoxPos(c, i));
    o.AddComponent<BoxCollider>();
    settle(o.AddComponent<RigidBody>());
  }
  e.Step();  // builds everything
  if (c.resting)
    for (int i = 0; i < 200 && !AllAsleep(); ++i) e.Step();
}

// ---------------------------------------------------------------- bare Bullet

// The same scene in a bare Bullet world, ready to be stepped.
struct BareScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  std::vector<btRigidBody*> all;

  explicit BareScene(const Case& c);
  ~BareScene() {
    for (auto& j : constraints) world.removeConstraint(j.get());
    for (auto& o : objects) world.removeRigidBody(o.get());
  }
  void Steps(int n) {
    for (int s = 0; s < n; ++s) world.stepSimulation(kDt, 0, kDt);
  }
  bool AllAsleep() const {
    return std::all_of(all.begin(), all.end(), [](btRigidBody* b) { return b->getActivationState() == ISLAND_SLEEPING; });
  }
  double Checksum() const {
    double sum = 0;
    for (btRigidBody* rb : all) sum += rb->getWorldTransform().getOrigin().y();
    return sum;
  }
};

BareScene::BareScene(const Case& c) {
  world.setGravity(btVector3(0, -9.81f, 0));
  // As our layer: a body at rest keeps its box; the ones that move update theirs.
  world.setForceUpdateAllAabbs(false);
  gDeactivationTime = 0.5f;
  auto box = [&](const btVector3& half) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    shapes.back()->setMargin(std::min(0.04f, std::max(0.001f, std::min(half.x(), std::min(half.y(), half.z())) * 0.2f)));
    return shapes.back().get();
  };
  auto body = [&](btCollisionShape* s, float mass, const btVector3& p) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) s->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
    info.m_startWorldTransform.setOrigin(p);
    // Bullet multiplies the two frictions: each side gets the root of the combined value.
    info.m_friction = std::sqrt(kFriction);
    info.m_angularDamping = 1.0f - std::pow(1.0f + kAngularDrag * kDt, -1.0f / kDt);
    float sleep = c.awake ? 0.0f : std::sqrt(2.0f * kSleepThreshold);
    info.m_linearSleepingThreshold = sleep;
    info.m_angularSleepingThreshold = sleep;
    auto rb = std::make_unique<btRigidBody>(info);
    btRigidBody* raw = rb.get();
    world.addRigidBody(raw);
    objects.push_back(std::move(rb));
    return raw;
  };
  for (int i = 0; i < c.statics; ++i) {
    Vector3 p, s;
    StaticBox(c, i, p, s);
    body(box(btVector3(s.x, s.y, s.z) * 0.5f), 0, btVector3(p.x, p.y, p.z));
  }
  btCollisionShape* link = c.capsules
                               ? (shapes.push_back(std::make_unique<btCapsuleShape>(kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius)),
                                  shapes.back().get())
                               : box(btVector3(kLinkBox.x, kLinkBox.y, kLinkBox.z) * 0.5f);
  btCollisionShape* unit = box(btVector3(0.5f, 0.5f, 0.5f));
  const float d2r = SIMD_PI / 180.0f, half = LinkLength(c) * 0.5f;
  for (int ch = 0; ch < c.chains; ++ch) {
    btRigidBody* prev = nullptr;
    for (int l = 0; l < c.links; ++l) {
      Vector3 p = LinkPos(c, ch, l);
      btRigidBody* rb = body(link, 1.0f, btVector3(p.x, p.y, p.z));
      all.push_back(rb);
      if (prev) {
        btTransform fa(btQuaternion::getIdentity(), btVector3(0, -half, 0));
        btTransform fb(btQuaternion::getIdentity(), btVector3(0, half, 0));
        auto j = std::make_unique<btGeneric6DofSpring2Constraint>(*rb, *prev, fa, fb);
        for (int i = 0; i < 3; ++i) j->setLimit(i, 0, 0);
        j->setLimit(3, -kSwing * d2r, kSwing * d2r);
        j->setLimit(4, -kTwist * d2r, kTwist * d2r);
        j->setLimit(5, -kTwist * d2r, kTwist * d2r);
        for (int i = 3; i < 6; ++i) {
          j->enableSpring(i, true);
          j->setStiffness(i, kDriveSpring);
          j->setDamping(i, kDriveDamper);
          j->setEquilibriumPoint(i, 0);
        }
        world.addConstraint(j.get(), true);
        constraints.push_back(std::move(j));
      }
      prev = rb;
    }
  }
  for (int i = 0; i < c.boxes; ++i) {
    Vector3 p = BoxPos(c, i);
    all.push_back(body(unit, 1.0f, btVector3(p.x, p.y, p.z)));
  }
  world.stepSimulation(kDt, 0, kDt);
  if (c.resting)
    for (int i = 0; i < 200 && !AllAsleep(); ++i) world.stepSimulation(kDt, 0, kDt);
}

}  // namespace

// Optional arguments: run only the cases whose names start with the first; with a second, "ours"
// or "bare", step only that side (for a profiler; no ratio then).
//
// The machine these run on is shared, and its speed drifts by tens of percent within seconds.
// So both scenes exist at once and are stepped in turns of a few steps each (the side that goes
// first alternating), each turn timed on its own: both sides meet the same spells of a slow
// machine, at a grain far finer than a whole run. A case runs three such rounds from fresh
// scenes and prints the median of their ratios; the per-step times go to standard error.
int main(int argc, char** argv) {
  const char* only = argc > 1 ? argv[1] : "";
  const std::string side = argc > 2 ? argv[2] : "";
  const bool stepOurs = side != "bare", stepBare = side != "ours";
  for (const Case& c : kCases) {
    if (std::strncmp(c.name, only, std::strlen(only)) != 0) continue;
    constexpr int kRounds = 3, kTurn = 10;
    std::vector<double> ratios;
    double bestOurs = 1e30, bestBare = 1e30, sumOurs = 0, sumBare = 0;
    bool asleep = true, same = true;
    for (int r = 0; r < kRounds; ++r) {
      OursScene ours(c);
      BareScene bare(c);
      asleep = asleep && ours.AllAsleep() && bare.AllAsleep();
      double tOurs = 0, tBare = 0;
      for (int done = 0, turn = 0; done < c.steps; done += kTurn, ++turn) {
        const int n = std::min(kTurn, c.steps - done);
        for (int k = 0; k < 2; ++k) {
          const bool oursNow = (k == 0) == (turn % 2 == 0);
          if (oursNow ? !stepOurs : !stepBare) continue;
          const auto t0 = std::chrono::steady_clock::now();
          if (oursNow) ours.Steps(n);
          else bare.Steps(n);
          (oursNow ? tOurs : tBare) += Seconds(std::chrono::steady_clock::now() - t0);
        }
      }
      sumOurs = ours.Checksum();
      sumBare = bare.Checksum();
      same = same && std::fabs(sumOurs - sumBare) <= 0.01 * std::max(std::fabs(sumOurs), std::fabs(sumBare));
      bestOurs = std::min(bestOurs, tOurs);
      bestBare = std::min(bestBare, tBare);
      if (side.empty()) ratios.push_back(tOurs / tBare);
    }
    if (!side.empty()) continue;
    std::sort(ratios.begin(), ratios.end());
    std::fprintf(stderr, "%s: %d steps, bare %.3f ms, ours %.3f ms per step (best of %d), round ratios %.2f..%.2f (height sums %.1f, %.1f%s)\n",
                 c.name, c.steps, bestBare * 1000.0 / c.steps, bestOurs * 1000.0 / c.steps, kRounds, ratios.front(),
                 ratios.back(), sumBare, sumOurs, c.resting && !asleep ? "; NOT all asleep" : "");
    // Only a like-for-like case gets a ratio: the same end state, and for the resting scene both
    // sides asleep throughout.
    if (!same || (c.resting && !asleep))
      std::printf("%s differs (height sums %.1f bare, %.1f ours%s)\n", c.name, sumBare, sumOurs,
                  c.resting && !asleep ? ", not all asleep" : "");
    else
      std::printf("%s ratio %.2f\n", c.name, ratios[ratios.size() / 2]);
    std::fflush(stdout);
  }
  return 0;
}
