// Respawn roots, respawn-place overrides, the checkpoint that respawns bodies, restartable
// bodies and their joints, the group sleeper, ignored contacts and the saved rest poses.
#include <gtest/gtest.h>

#include <cmath>

#include "core/RespawnRoot.h"
#include "core/level/IgnoreCollision.h"
#include "core/level/LevelPhysicsInfo.h"
#include "core/level/RestartableRigid.h"
#include "core/level/SleepingBody.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/level/Level.h"
#include "game/level/LevelObjects.h"
#include "game/level/Respawning.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetLevelHooks.h"
#include "multiplayer/NetScene.h"
#include "tests/game/level/FakeGame.h"
#include "tests/support/ExpectNear.h"

namespace {

using floppet_test::ExpectNear;
using Multiplayer::NetBody;

// Holds the engine, a fake game and one level at a time. A test builds its objects under the
// inactive root and then calls Start, so the bodies set themselves up from the poses they were
// given. The statics cleared in SetUp and TearDown outlive a single test and would otherwise carry
// over into the next.
class Respawn : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetLevelHooks::Clear();
    // The hook reads the field when it is called, so a test can change `current` after the level
    // has started. It captures the fixture, so TearDown has to clear the hooks before the fixture
    // is destroyed.
    Multiplayer::NetLevelHooks::currentCheckpoint = [this] { return current; };
    engine.AddSystem(renderer.get());
    // Without gravity a body stays where a test or a respawn puts it, so positions can be compared
    // exactly even after several frames.
    engine::PhysicsWorld::Get().SetGravity(engine::Vector3::zero());
    game = &engine.CreateObject("Game").AddComponent<FakeGame>();
    game->Initialize();
  }
  void TearDown() override {
    engine.RemoveSystem(renderer.get());
    Multiplayer::NetLevelHooks::Clear();
    LevelPhysicsInfo::levelInfos.clear();
  }
  /// A body with a collider and a replicated pose at `at` under `parent`.
  NetBody& Body(const std::string& name, engine::Object* parent, engine::Vector3 at) {
    engine::Object& o = engine.CreateObject(name, parent);
    // This is a world position, also for a body under another body: B at (0, 2, 0) under A at (0,
    // 1, 0) is one above A.
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>();
    o.AddComponent<engine::RigidBody>();
    // Counts up from 1 across the whole test, so bodies built for a later case never reuse an id.
    o.AddComponent<Multiplayer::NetIdentity>().sceneId = static_cast<uint32_t>(++ids);
    return o.AddComponent<NetBody>();
  }
  /// A level (inactive until `Start`) with a scene scope and checkpoints 0 .. count-1.
  engine::Object& LevelWith(int checkpoints) {
    engine::Object& root = engine.CreateObject("Level");
    root.SetActive(false);
    level = &root.AddComponent<Level>();
    root.AddComponent<Multiplayer::NetScene>();
    for (int n = 0; n < checkpoints; ++n) {
      // Created straight after the root's components, so the checkpoints are the root's first
      // children and child n is checkpoint n. The override test looks them up that way.
      engine::Object& c = engine.CreateObject("Checkpoint" + std::to_string(n), &root);
      c.GetTransform().SetPosition(engine::Vector3(10.0f * static_cast<float>(n), 0, 0));
      c.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
      c.AddComponent<Checkpoint>().number = n;
    }
    return root;
  }
  void Start(engine::Object& root) {
    // Everything below the root must be in place by now: activation collects the checkpoints, and
    // the frame after it sets up the bodies.
    root.SetActive(true);
    engine.Frame();  // first frames: the scope starts, the bodies set up
  }
  engine::Engine engine;
  std::unique_ptr<engine::RenderSystem> renderer = engine::RenderSystem::CreateHeadless();
  FakeGame* game = nullptr;
  Level* level = nullptr;
  int current = 0;
  int ids = 0;
};

// Each body returns to its own start pose plus the offset. B is a child of A, but the offset
// reaches it only once: it ends at z = 4 and not at 8.
TEST_F(Respawn, ARootRespawnsEveryBodyOfItsHierarchyWithTheOffset) {
  engine::Object& root = LevelWith(1);
  engine::Object& group = engine.CreateObject("Group", &root);
  auto& respawnRoot = group.AddComponent<RespawnRoot>();
  NetBody& a = Body("A", &group, {0, 1, 0});
  NetBody& b = Body("B", &a.GetObject(), {0, 2, 0});
  NetBody& c = Body("C", &group, {3, 1, 0});
  Start(root);
  for (NetBody* n : {&a, &b, &c}) n->GetTransform().SetPosition(engine::Vector3(50, 50, 50));
  respawnRoot.Respawn(engine::Vector3(0, 0, 4));
  ExpectNear(a.GetTransform().Position(), engine::Vector3(0, 1, 4));
  ExpectNear(b.GetTransform().Position(), engine::Vector3(0, 2, 4));
  ExpectNear(c.GetTransform().Position(), engine::Vector3(3, 1, 4));
}

// Both bodies started at height 1 and come back at 6, so the return is 5 above the start pose.
// With no gravity they stay there for the remaining frames.
TEST_F(Respawn, OneFallenBodyBringsBackItsWholeGroup) {
  engine::Object& root = LevelWith(1);
  engine::Object& group = engine.CreateObject("Group", &root);
  group.AddComponent<RespawnRoot>();
  NetBody& fallen = Body("Fallen", &group, {0, 1, 0});
  NetBody& other = Body("Other", &group, {2, 1, 0});
  fallen.respawn = true;
  Start(root);
  // Moved up to 9 and never fallen, so finding it at 6 proves that it was respawned along with the
  // other body.
  other.GetTransform().SetPosition(engine::Vector3(2, 9, 0));
  fallen.GetTransform().SetPosition(engine::Vector3(0, -80, 0));
  for (int i = 0; i < 10; ++i) engine.Frame();
  ExpectNear(fallen.GetTransform().Position(), engine::Vector3(0, 6, 0), 1e-3f);
  ExpectNear(other.GetTransform().Position(), engine::Vector3(2, 6, 0), 1e-3f);
}

TEST_F(Respawn, ALevelResetUsesTheOverrideOfTheReachedCheckpoint) {
  struct Case {
    int current;
    engine::Vector3 expected;  // of the lid, which starts at (2, 1, 0)
  };
  // Overrides at checkpoints 1 (the crate's place moved to (20, 0, 0)) and 3 (to (40, 0, 0),
  // turned 90 degrees about up); the lid one to the crate's side comes along rigidly.
  const Case cases[] = {{0, {2, 1, 0}}, {1, {21, 0, 0}}, {2, {21, 0, 0}}, {5, {40, 0, -1}}, {3, {40, 0, -1}}};
  // The override used is the one with the highest checkpoint not above the current one: 2 falls
  // back to the override at 1, and 5 to the one at 3. The lid starts at (1, 0, 0) from the crate,
  // so it lands at 20 + 1 = 21. A turn of 90 degrees about up takes that offset to (0, 0, -1),
  // which gives (40, 0, -1).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // Six checkpoints, so that 5 is a real one and lies beyond the last override.
    engine::Object& root = LevelWith(6);
    engine::Object& group = engine.CreateObject("Group", &root);
    NetBody& body = Body("Crate", &group, {1, 1, 0});
    NetBody& lid = Body("Lid", &body.GetObject(), {2, 1, 0});
    for (auto [cp, x, yaw] : {std::tuple{1, 20.0f, 0.0f}, std::tuple{3, 40.0f, 90.0f}}) {
      engine::Object& o = engine.CreateObject("Override", &root);
      // Kept inactive until its body and checkpoint are filled in.
      o.SetActive(false);
      o.GetTransform().SetPositionAndRotation(engine::Vector3(x, 0, 0), engine::Quaternion::AngleAxis(yaw, engine::Vector3::up()));
      auto& ov = o.AddComponent<RespawningBodyOverride>();
      ov.netBody = &body;
      ov.checkpoint = level->GetObject().GetChild(static_cast<size_t>(cp))->GetComponent<Checkpoint>();
      o.SetActive(true);  // built now
    }
    Start(root);
    // Set before the reset, so the hook and the argument of Reset give the same checkpoint.
    current = c.current;
    // Moved away in each case, so that case 0, where no override applies, also has to bring the
    // lid back to its start.
    lid.GetTransform().SetPosition(engine::Vector3(7, 7, 7));
    level->Reset(c.current);
    ExpectNear(lid.GetTransform().Position(), c.expected, 1e-3f);
    engine.DestroyImmediate(root);
  }
}

// Grouped has a respawn root above it, so its sibling returns too although it is not in the list.
// Alone has no such root and returns by itself. Untouched is neither listed nor grouped and stays
// at (9, 9, 9).
TEST_F(Respawn, ACheckpointRespawnsItsBodiesThroughTheirRoots) {
  engine::Object& root = LevelWith(1);
  engine::Object& group = engine.CreateObject("Group", &root);
  group.AddComponent<RespawnRoot>();
  NetBody& grouped = Body("Grouped", &group, {0, 1, 0});
  NetBody& sibling = Body("Sibling", &group, {1, 1, 0});
  NetBody& alone = Body("Alone", &root, {2, 1, 0});
  NetBody& untouched = Body("Untouched", &root, {3, 1, 0});
  engine::Object& cpObject = engine.CreateObject("Respawner", &root);
  auto& cp = cpObject.AddComponent<RespawnRigidsCheckpoint>();
  // Follows the checkpoint 0 made by LevelWith; a gap in the numbers would make the activation
  // throw.
  cp.number = 1;
  cp.bodies = {&grouped, &alone};
  Start(root);
  for (NetBody* n : {&grouped, &sibling, &alone, &untouched}) n->GetTransform().SetPosition(engine::Vector3(9, 9, 9));
  cp.RespawnHere();
  ExpectNear(grouped.GetTransform().Position(), engine::Vector3(0, 1, 0));
  ExpectNear(sibling.GetTransform().Position(), engine::Vector3(1, 1, 0));
  ExpectNear(alone.GetTransform().Position(), engine::Vector3(2, 1, 0));
  ExpectNear(untouched.GetTransform().Position(), engine::Vector3(9, 9, 9));
}

// The spring's values are set but its use flag is not, so the test also shows that values and
// flags are restored independently: the spring comes back with 5 and 10 and is still switched off.
TEST_F(Respawn, ARecreatedHingeKeepsItsMotorLimitsAndSpring) {
  engine::Object& anchor = engine.CreateObject("Anchor");
  auto& anchorBody = anchor.AddComponent<engine::RigidBody>();
  anchorBody.SetIsKinematic(true);
  engine::Object& door = engine.CreateObject("Door");
  door.AddComponent<engine::BoxCollider>();
  door.AddComponent<engine::RigidBody>();
  auto& hinge = door.AddComponent<engine::HingeJoint>();
  hinge.SetConnectedBody(&anchorBody);
  hinge.SetAxis(engine::Vector3::up());
  hinge.SetAnchor(engine::Vector3(0.5f, 0, 0));
  hinge.SetBreakForce(300);
  hinge.SetLimits({-30, 60, 0.2f, 0.3f, 0.1f});
  hinge.SetMotor({45, 12, true});
  hinge.SetSpring({5, 0.5f, 10});
  hinge.SetUseLimits(true);
  hinge.SetUseMotor(true);
  // The step lets the joint enter the simulation before its state is captured.
  engine.Step();

  RestartableRigid::JointState state = RestartableRigid::JointState::FromJoint(hinge);
  EXPECT_TRUE(state.valid);
  EXPECT_EQ(state.RecreateJoint(), &hinge) << "a captured joint that still exists is returned unchanged";
  // Copied now, because the reference to the hinge is no longer valid after the next line.
  const engine::Vector3 connected = hinge.ConnectedAnchor();
  // Destroyed at once and not at the end of a frame, so that RecreateJoint finds the joint gone
  // and has to build a new one.
  engine.DestroyImmediate(hinge);
  auto* again = dynamic_cast<engine::HingeJoint*>(state.RecreateJoint());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(&again->GetObject(), &door);
  EXPECT_EQ(again->ConnectedBody(), &anchorBody);
  // The captured connected anchor is set as it was. With automatic configuration on, it would be
  // worked out again from wherever the two bodies are at that moment.
  EXPECT_FALSE(again->AutoConfigureConnectedAnchor());
  ExpectNear(again->ConnectedAnchor(), connected);
  ExpectNear(again->Axis(), engine::Vector3::up());
  ExpectNear(again->Anchor(), engine::Vector3(0.5f, 0, 0));
  EXPECT_EQ(again->BreakForce(), 300);
  EXPECT_EQ(again->Limits().min, -30);
  EXPECT_EQ(again->Limits().max, 60);
  EXPECT_EQ(again->Limits().bounciness, 0.2f);
  EXPECT_EQ(again->Motor().targetVelocity, 45);
  EXPECT_EQ(again->Motor().force, 12);
  EXPECT_TRUE(again->Motor().freeSpin);
  EXPECT_EQ(again->Spring().spring, 5);
  EXPECT_EQ(again->Spring().targetPosition, 10);
  EXPECT_TRUE(again->UseLimits());
  EXPECT_TRUE(again->UseMotor());
  EXPECT_FALSE(again->UseSpring());

  // A state that never captured a joint gives null, so callers have to check the result.
  RestartableRigid::JointState never;
  EXPECT_EQ(never.RecreateJoint(), nullptr);
  auto& spring = engine.CreateObject("Spring").AddComponent<engine::SpringJoint>();
  // Capturing a spring joint gives a state marked invalid.
  EXPECT_FALSE(RestartableRigid::JointState::FromJoint(spring).valid);
}

// With sleepOnAwake the bodies are asleep after the start and again after a reset. Without it they
// stay awake both times, and the reset only sets the shorter count of frames.
TEST_F(Respawn, TheGroupSleeperSleepsItsBodiesAfterEveryReset) {
  for (bool sleepOnAwake : {true, false}) {
    SCOPED_TRACE(sleepOnAwake);
    engine::Object& root = LevelWith(1);
    engine::Object& stack = engine.CreateObject("Stack", &root);
    auto& sleeper = stack.AddComponent<SleepingBody>();
    sleeper.sleepOnAwake = sleepOnAwake;
    // These pointers are good only until the root is destroyed at the end of the pass.
    engine::RigidBody* bodies[2];
    for (int i = 0; i < 2; ++i) {
      engine::Object& o = engine.CreateObject("Box" + std::to_string(i), &stack);
      o.GetTransform().SetPosition(engine::Vector3(0, static_cast<float>(i), 0));
      o.AddComponent<engine::BoxCollider>();
      bodies[i] = &o.AddComponent<engine::RigidBody>();
    }
    Start(root);
    // The sleeper was given no list: it found the two boxes below it by itself.
    EXPECT_EQ(sleeper.bodies.size(), 2u);
    for (auto* b : bodies) EXPECT_EQ(b->IsSleeping(), sleepOnAwake);
    // Woken by hand, so that any sleep seen after the reset was caused by the reset and is not
    // left over from the start.
    for (auto* b : bodies) b->WakeUp();
    level->Reset(0);
    for (auto* b : bodies) EXPECT_EQ(b->IsSleeping(), sleepOnAwake);
    // Read straight after the reset with no frame in between, so this is the value the reset sets:
    // 60 with sleepOnAwake, 10 without.
    EXPECT_EQ(sleeper.skipFrames, sleepOnAwake ? 60 : 10);
    engine.DestroyImmediate(root);
  }
}

// Ignoring works on each pair of colliders taken from the two hierarchies. A has a box and a child
// with a sphere, B has one box, so two pairs are ignored, and undoing it must release both.
TEST_F(Respawn, IgnoringContactsBetweenHierarchiesAndUndoingIt) {
  engine::Object& a = engine.CreateObject("A");
  auto& a1 = a.AddComponent<engine::BoxCollider>();
  auto& a2 = engine.CreateObject("A2", &a).AddComponent<engine::SphereCollider>();
  engine::Object& b = engine.CreateObject("B");
  auto& b1 = b.AddComponent<engine::BoxCollider>();
  auto& other = engine.CreateObject("Other").AddComponent<engine::BoxCollider>();
  auto& world = engine::PhysicsWorld::Get();
  IgnoreCollision::Ignore(a, b);
  EXPECT_TRUE(world.GetIgnoreCollision(a1, b1));
  EXPECT_TRUE(world.GetIgnoreCollision(a2, b1));
  EXPECT_FALSE(world.GetIgnoreCollision(a1, other));
  IgnoreCollision::Unignore(a, b);
  EXPECT_FALSE(world.GetIgnoreCollision(a1, b1));
  EXPECT_FALSE(world.GetIgnoreCollision(a2, b1));

  // The component at its first frame: its own hierarchy against its list.
  auto& ignore = a.AddComponent<IgnoreCollision>();
  ignore.collidersToIgnore = {&other};
  // The component applies its list during this frame. A's pair with B stays released, since B is
  // not in the list.
  engine.Frame();
  EXPECT_TRUE(world.GetIgnoreCollision(a1, other));
  EXPECT_TRUE(world.GetIgnoreCollision(a2, other));
  EXPECT_FALSE(world.GetIgnoreCollision(a1, b1));
}

// ---- saved rest poses ---------------------------------------------------------------------------

TEST_F(Respawn, PoseTextsReadAsRecords) {
  // A record takes four lines: the restartable's name, the path of the body, the position and the
  // rotation. The first text has eight lines and so gives two poses; an empty text gives none and
  // is no error.
  struct Case {
    const char* text;
    size_t poses;
    engine::Vector3 firstPos;
  };
  const Case cases[] = {
      {"Crates\r\nCrates/A\r\n(1.5, -2, 3e-2)\r\n(0, 0, 0, 1)\r\nCrates\r\nCrates/B\r\n(4, 5, 6)\r\n(0, 0, 0, 1)\r\n", 2,
       {1.5f, -2, 0.03f}},
      // Bare line feeds keep every digit; a "+" and extra spaces read too.
      {"Crates\nCrates/A\n( +1.25 ,2,  3)\n(0,0,0,1)\n", 1, {1.25f, 2, 3}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto poses = LevelPhysicsInfo::Parse(c.text);
    ASSERT_EQ(poses.size(), c.poses);
    // With no poses there is no element 0 to look at.
    if (c.poses == 0) continue;
    EXPECT_EQ(poses[0].restartableRigidName, "Crates");
    EXPECT_EQ(poses[0].rigidBodyName, "Crates/A");
    ExpectNear(poses[0].pos, c.firstPos);
    // The rotation is written with w last, so (0, 0, 0, 1) is the identity.
    ExpectNear(poses[0].rot, engine::Quaternion::identity());
  }
}

// Every text here is refused with an exception and gives no partial result. The line end after the
// last rotation is required even when the record is otherwise complete. A decimal comma turns
// (1,5, 2, 3) into four numbers where three belong.
TEST_F(Respawn, MalformedPoseTextsAreReportedNotReadPastTheirEnd) {
  const char* bad[] = {
      "Crates\r\nCrates/A\r\n(1, 2, 3)\r\n",                      // a record cut short
      "Crates\r\nCrates/A\r\n(1, 2, 3)\r\n(0, 0, 0, 1)",          // no last line end
      "Crates\r\nCrates/A\r\n(1, 2)\r\n(0, 0, 0, 1)\r\n",         // two numbers
      "Crates\r\nCrates/A\r\n(1,5, 2, 3)\r\n(0, 0, 0, 1)\r\n",    // a decimal comma
      "Crates\r\nCrates/A\r\n1, 2, 3\r\n(0, 0, 0, 1)\r\n",        // no parentheses
      "Crates\r\nCrates/A\r\n(1, 2, x)\r\n(0, 0, 0, 1)\r\n",
  };
  for (const char* text : bad) EXPECT_THROW(LevelPhysicsInfo::Parse(text), LevelPhysicsInfo::FormatError) << text;
}

TEST_F(Respawn, SavedPosesMoveTheBodiesAndTheLastRecordOfAPathWins) {
  engine::Object& a = engine.CreateObject("A");
  auto& rigid = a.AddComponent<RestartableRigid>();
  engine::Object& b = engine.CreateObject("B", &a);
  engine::Object& c = engine.CreateObject("C", &b);
  c.AddComponent<engine::BoxCollider>();
  auto& body = c.AddComponent<engine::RigidBody>();
  // The path joins the names from the topmost object down to the body, and this is the form in
  // which the records name it.
  EXPECT_EQ(RestartableRigid::ObjectPath(c), "A/B/C");
  // Only bodies in this list can be matched by a record.
  rigid.initialState.push_back({&body, {}, {}, false, {}, {}});
  engine.Step();  // the body joins the simulation
  // Of the four records, the first and the last match. The second names a restartable that does
  // not exist and the third a path with no body, so both are passed over. The last match
  // overwrites (1, 2, 3) with (4, 5, 6). Its rotation has unit length, 0.36 + 0.64 = 1, so it can
  // be compared as written.
  LevelPhysicsInfo::levelInfos["Crates"] = LevelPhysicsInfo::Parse(
      "A\r\nA/B/C\r\n(1, 2, 3)\r\n(0, 0, 0, 1)\r\nMissing\r\nA/B/C\r\n(8, 8, 8)\r\n(0, 0, 0, 1)\r\n"
      "A\r\nA/B/Nothing\r\n(7, 7, 7)\r\n(0, 0, 0, 1)\r\nA\r\nA/B/C\r\n(4, 5, 6)\r\n(0, 0.6, 0, 0.8)\r\n");
  // No poses are stored under this name, so the body neither moves nor is marked as recorded.
  LevelPhysicsInfo::SetSavedRigidBodies("Other level");
  ExpectNear(c.GetTransform().Position(), engine::Vector3::zero());
  EXPECT_FALSE(rigid.initialState[0].recorded);
  LevelPhysicsInfo::SetSavedRigidBodies("Crates");
  ExpectNear(c.GetTransform().Position(), engine::Vector3(4, 5, 6));
  ExpectNear(c.GetTransform().Rotation(), engine::Quaternion{0, 0.6f, 0, 0.8f});
  EXPECT_TRUE(rigid.initialState[0].recorded);
  // Applying a pose also puts the body to sleep, so it rests where it was placed.
  EXPECT_TRUE(body.IsSleeping());
}

TEST_F(Respawn, TheSnapshotComponentKeepsTheTextsReadBeforeABadOne) {
  engine::LogCapture log;
  auto& info = engine.CreateObject("Info").AddComponent<LevelPhysicsInfo>();
  // The good text comes first and the missing one second. The failure is logged and does not leave
  // the frame as an exception, and what was already read stays.
  info.levels = {"scenes/test/Crates.poses.txt", "no/such/Level.txt"};
  engine.Frame();
  // The key is the file name without its folder and without ".poses.txt". This must stop the test
  // on failure, because the [] below would add an empty entry for a missing key.
  ASSERT_EQ(LevelPhysicsInfo::levelInfos.count("Crates"), 1u);
  EXPECT_FALSE(LevelPhysicsInfo::levelInfos["Crates"].empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no/such/Level.txt"));
}

}  // namespace
