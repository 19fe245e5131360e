// The magic lock and its key: the pull on the powered key in reach, who runs it, the key found
// by its object or its body, the touch that opens the lock only once the key is powered, the
// trace, and a lock and key read from a level file with the level's event powering the key.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/LerpNodes.h"
#include "levelkit/LevelKitTypes.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "power/MagicKey.h"
#include "power/MagicLock.h"
#include "power/PowerTypes.h"
#include "tests/support/ExpectNear.h"

namespace {

using engine::Vector3;
using floppet_test::ExpectNear;

// Checks a magic lock that pulls its powered key while the key is in reach and hides an object
// when the powered key touches it. Most tests call the zone, contact and first-frame handlers
// themselves, and one steps the physics to see the pull act on the key's body. Reach, power and
// the opened mark are public state on the lock and key, so tests set them directly to pick out one
// condition. The client and replay flags are static and are cleared after each test. The last test
// builds the same wiring from scene text.
class MagicLocks : public testing::Test {
 protected:
  // The lock sits at the origin and the key at (3, 4, 0), a distance of 5, which gives round
  // numbers for the pull. Gravity is off, so a change in the key's velocity comes from the lock.
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterPhysicsTypes();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
    engine::Object& l = engine.CreateObject("Lock");
    l.GetTransform().SetPosition({0, 0, 0});
    l.AddComponent<engine::BoxCollider>();
    lock = &l.AddComponent<MagicLock>();
    engine::Object& k = engine.CreateObject("Key");
    k.GetTransform().SetPosition({3, 4, 0});
    keyCollider = &k.AddComponent<engine::BoxCollider>();
    auto& body = k.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    key = &k.AddComponent<MagicKey>();
    door = &engine.CreateObject("Door");
    lock->SetMagicKey(key);
    lock->SetObjectToDisable(door);
    lock->SetAttractionForce(10);
    // Has to come after SetMagicKey, because this is where the lock looks up the key's body.
    lock->OnFirstFrame();
  }
  void TearDown() override {
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
  }
  // The body is searched for upwards from the touched object, so a part without a body of its own
  // reports the one above it.
  engine::Contact Touch(engine::Object& o) {
    engine::Contact c;
    c.object = &o;
    c.rigidBody = o.GetComponentInParent<engine::RigidBody>();
    return c;
  }
  engine::Engine engine;
  MagicLock* lock = nullptr;
  MagicKey* key = nullptr;
  engine::Collider* keyCollider = nullptr;
  engine::Object* door = nullptr;
};

TEST_F(MagicLocks, OnlyThePoweredKeyInReachIsPulledTowardTheLock) {
  ASSERT_EQ(lock->keyBody.Get(), key->GetObject().GetComponent<engine::RigidBody>()) << "found at the first frame";
  // The pull has the full attraction force whatever the distance: from (3, 4, 0) the direction is
  // (-0.6, -0.8, 0), times 10 gives (-6, -8, 0). With the key exactly at the lock there is no
  // direction, and the result must be zero.
  struct Case {
    const char* what;
    bool powered, inReach;
    Vector3 keyAt;
    Vector3 want;
  } cases[] = {
      {"powered, in reach", true, true, {3, 4, 0}, {-6, -8, 0}},
      {"powered, in reach, straight below", true, true, {0, -2, 0}, {0, 10, 0}},
      {"unpowered, in reach", false, true, {3, 4, 0}, {}},
      {"powered, out of reach", true, false, {3, 4, 0}, {}},
      {"powered, exactly at the lock", true, true, {0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    key->isPoweredUp = c.powered;
    lock->magnetActive = c.inReach;
    key->GetObject().GetTransform().SetPosition(c.keyAt);
    ExpectNear(lock->Pull(), c.want, 1e-4f);
  }
  lock->SetMagicKey(nullptr);
  // Power and reach are both on again, so the missing key is the one reason left for a zero pull.
  key->isPoweredUp = true;
  lock->magnetActive = true;
  EXPECT_EQ(lock->Pull(), Vector3::zero()) << "a lock without a key pulls nothing";
}

TEST_F(MagicLocks, ThePullActsOnTheKeysBodyOnlyWhereTheSimulationIsAuthoritative) {
  key->PowerUp();
  lock->magnetActive = true;
  engine.Step();  // the bodies join the world
  auto* body = lock->keyBody.Get();
  // The first step may already have moved the key, so the measured step starts from rest.
  body->SetVelocity({});
  engine.Step();
  EXPECT_LT(body->Velocity().x, 0) << "toward the lock";
  EXPECT_LT(body->Velocity().y, 0);
  // The ratio of the two speeds gives the direction, 4 to 3 as in the key's position, without
  // depending on mass or step length.
  EXPECT_NEAR(body->Velocity().y / body->Velocity().x, 4.0f / 3.0f, 1e-3f);
  // Each row turns on one flag, and either is enough to stop the pull. The loop clears both again
  // before the next row.
  struct Off {
    const char* what;
    bool client, replay;
  } offs[] = {{"client", true, false}, {"replay", false, true}};
  for (const Off& o : offs) {
    SCOPED_TRACE(o.what);
    Multiplayer::NetGame::isClient = o.client;
    Multiplayer::NetReplaySeam::isPlaying = o.replay;
    body->SetVelocity({});
    engine.Step();
    EXPECT_EQ(body->Velocity(), Vector3::zero());
    Multiplayer::NetGame::isClient = false;
    Multiplayer::NetReplaySeam::isPlaying = false;
  }
}

TEST_F(MagicLocks, TheKeyEntersAndLeavesReachByItsObjectOrItsBody) {
  // This part has a collider but no body. It counts as the key through the key's body above it,
  // not through its own object.
  engine::Object& part = engine.CreateObject("KeyBit", &key->GetObject());
  engine::Collider& bit = part.AddComponent<engine::SphereCollider>();
  engine::Object& stone = engine.CreateObject("Stone");
  engine::Collider& other = stone.AddComponent<engine::BoxCollider>();
  stone.AddComponent<engine::RigidBody>();
  // The rows form a sequence, each starting from the state the last one left. The stone leaves
  // while the key is in reach, and that must not end the pull.
  struct Step {
    const char* what;
    engine::Collider* collider;
    bool enter;
    bool want;
  } steps[] = {
      {"another body enters", &other, true, false},
      {"the key enters", keyCollider, true, true},
      {"another body leaves", &other, false, true},
      {"the key leaves", keyCollider, false, false},
      {"a collider below the key's body enters", &bit, true, true},
      {"it leaves", &bit, false, false},
  };
  for (const Step& s : steps) {
    if (s.enter)
      lock->OnZoneEnter(*s.collider);
    else
      lock->OnZoneExit(*s.collider);
    EXPECT_EQ(lock->magnetActive, s.want) << s.what;
  }
}

TEST_F(MagicLocks, ATouchBeforeThePowerOpensNothingAndThePoweredKeysNextTouchOpensItOnce) {
  engine::Object& stone = engine.CreateObject("Stone");
  stone.AddComponent<engine::RigidBody>();
  // The touch before the power must not use up the opening, so the opened mark has to stay false
  // for the later touch.
  lock->OnContactEnter(Touch(key->GetObject()));
  EXPECT_TRUE(door->ActiveSelf()) << "not powered yet";
  EXPECT_FALSE(lock->opened);
  key->PowerUp();
  lock->OnContactEnter(Touch(stone));
  EXPECT_TRUE(door->ActiveSelf()) << "another body opens nothing";
  lock->OnContactEnter(Touch(key->GetObject()));
  EXPECT_FALSE(door->ActiveSelf()) << "the powered key opens it";
  EXPECT_TRUE(lock->opened);
  // Shown again by hand, so that a second opening would be visible as the door vanishing once
  // more.
  door->SetActive(true);
  lock->OnContactEnter(Touch(key->GetObject()));
  EXPECT_TRUE(door->ActiveSelf()) << "opened once: a later touch does nothing more";
}

TEST_F(MagicLocks, ALockWithoutAnObjectToHideOrAKeyStillHoldsTogether) {
  // Without an object to hide, the lock still opens and records it.
  lock->SetObjectToDisable(nullptr);
  key->PowerUp();
  lock->OnContactEnter(Touch(key->GetObject()));
  EXPECT_TRUE(lock->opened);
  lock->SetMagicKey(nullptr);
  // The first-frame step is run again so that the body is looked up anew, this time with no key
  // set.
  lock->OnFirstFrame();
  EXPECT_FALSE(lock->keyBody) << "no key, no body";
  lock->OnZoneEnter(*keyCollider);
  EXPECT_FALSE(lock->magnetActive) << "nothing counts as the key";
  lock->PhysicsTick();
  EXPECT_EQ(key->GetObject().GetComponent<engine::RigidBody>()->Velocity(), Vector3::zero());
}

TEST_F(MagicLocks, TheTraceNamesTheLockOnlyWithShowDebug) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    // Created inside the loop, so each pass checks its own messages and not those of the pass
    // before.
    engine::LogCapture log;
    lock->SetShowDebug(debug);
    // The first pass opens the lock, and an opened lock ignores further touches. Without clearing
    // the mark, the second pass would never trace the unlocking.
    lock->opened = false;
    key->isPoweredUp = true;
    lock->OnFirstFrame();
    lock->OnZoneEnter(*keyCollider);
    lock->OnZoneExit(*keyCollider);
    lock->OnContactEnter(Touch(key->GetObject()));
    // The match is on the exact text, so a change to the wording of the lock's trace must be made
    // here too.
    EXPECT_EQ(log.Contains("Lock Started "), debug);
    EXPECT_EQ(log.Contains("Lock Magic Key Entered range "), debug);
    EXPECT_EQ(log.Contains("Lock Magic Key Lef Range "), debug);
    EXPECT_EQ(log.Contains("Lock Magic key powered and unlocked me "), debug);
  }
}

// The lock finds the key by component id 200 and the gate by object id 1. The event names its
// target by object id 2 plus component type and method, so renaming PowerUp in the registry breaks
// level files as well as this test.
TEST_F(MagicLocks, ALevelFileWiresTheLockAndItsEventPowersTheKey) {
  const std::string text = R"({"objects": [
    {"name": "Gate", "id": 1},
    {"name": "Key", "id": 2, "components": [{"type": "engine::RigidBody"}, {"type": "MagicKey", "id": 200}]},
    {"name": "Lock", "id": 3, "components": [{"type": "MagicLock", "fields": {
        "magicKey": {"component": 200}, "objectToDisable": {"object": 1}, "attractionForce": 25, "showDebug": true}}]},
    {"name": "Switch", "id": 4, "components": [{"type": "FloppetAPI::SignalScenicEvent", "fields": {
        "triggerEvent": [{"target": {"object": 2}, "component": "MagicKey", "method": "PowerUp"}]}}]}]})";
  // The roots are used by index below and must come back in the order of the text: gate, key,
  // lock, switch.
  auto roots = engine::SceneFile::Load(text, "lock.json");
  ASSERT_EQ(roots.size(), 4u);
  auto* l = roots[2]->GetComponent<MagicLock>();
  ASSERT_TRUE(l);
  auto* k = roots[1]->GetComponent<MagicKey>();
  EXPECT_EQ(l->MagicKeyRef().Get(), k);
  EXPECT_EQ(l->ObjectToDisable().Get(), roots[0]);
  EXPECT_EQ(l->AttractionForce(), 25);
  EXPECT_TRUE(l->ShowDebug());
  EXPECT_FALSE(k->isPoweredUp);
  auto* event = roots[3]->GetComponent<FloppetAPI::SignalScenicEvent>();
  ASSERT_TRUE(event);
  // The event is fired directly, without a signal, so this checks the loaded callback and not the
  // switch that would trigger it.
  event->triggerEvent.Invoke();
  EXPECT_TRUE(k->isPoweredUp);
}

}  // namespace
