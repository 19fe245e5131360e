// Derail detection: the contact count of the cart's colliders, the timer over rendered frames, the
// central rail switched off past the time, the reset on respawn; and on a physical track, the
// count falling when a wheel is switched off or destroyed (the engine reports those exits).
#include <gtest/gtest.h>

#include <vector>

#include "mechanisms/RailTrack.h"
#include "tests/mechanisms/MechanismFixture.h"

using namespace FloppetAPI;
using engine::Vector3;
using mechanisms_test::MechanismFixture;

namespace {

class RailTrackTest : public MechanismFixture {
 protected:
  void SetUp() override {
    MechanismFixture::SetUp();
    engine::Object& t = engine.CreateObject("track");
    t.SetActive(false);
    track = &t.AddComponent<RailTrack>();
    engine::Object& rail = engine.CreateObject("central", &t);
    central = &rail.AddComponent<engine::BoxCollider>();
    track->m_centralRail = central;
    cart = &engine.CreateObject("cart");
    for (int i = 0; i < 4; ++i) wheels.push_back(&engine.CreateObject("wheel", cart));
    t.SetActive(true);
    Frames(1);  // the first frame resets the track
  }
  /// The contact report of `o` touching the track.
  static engine::Contact From(engine::Object* o) {
    engine::Contact c;
    c.object = o;
    return c;
  }
  void Touch(int n) {
    for (int i = 0; i < n; ++i) track->OnContactEnter(From(wheels[i]));
  }
  void Lift(int n) {
    for (int i = 0; i < n; ++i) track->OnContactExit(From(wheels[i]));
  }
  /// Rendered frames of 0.1 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.1f);
  }
  RailTrack* track = nullptr;
  engine::Collider* central = nullptr;
  engine::Object* cart = nullptr;
  std::vector<engine::Object*> wheels;
};

TEST_F(RailTrackTest, DerailsAfterTooLongWithTooFewContacts) {
  const struct {
    const char* name;
    int wheelsDown;
    int frames;
    bool derailed;
  } cases[] = {
      {"three contacts keep the timer at zero", 3, 10, false},
      {"two contacts for 0.4 s", 2, 4, false},
      {"two contacts for 0.6 s", 2, 6, true},
      {"never touched", 0, 30, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    track->OnCartRespawn();
    track->m_mineCart = cart;
    if (k.wheelsDown > 0) {
      Touch(3);
      Lift(3 - k.wheelsDown);
    }
    Frames(k.frames);
    EXPECT_EQ(!central->Enabled(), k.derailed);
    if (k.wheelsDown >= 3) {
      EXPECT_EQ(track->m_derailTimer, 0);
    }
    Lift(k.wheelsDown);
  }
}

TEST_F(RailTrackTest, ContactsBackInTimeStopTheDerailAndRespawnResets) {
  track->m_mineCart = cart;
  Touch(3);
  Lift(1);
  Frames(4);
  Touch(1);  // the third wheel lands again
  Frames(1);
  EXPECT_EQ(track->m_derailTimer, 0);
  Frames(10);
  EXPECT_TRUE(central->Enabled());
  Lift(3);
  Frames(6);
  EXPECT_FALSE(central->Enabled());
  Touch(3);
  Frames(3);
  EXPECT_FALSE(central->Enabled()) << "stays off until the cart respawns";
  track->OnCartRespawn();
  EXPECT_TRUE(central->Enabled());
  EXPECT_FALSE(track->m_hasHadContact);
  EXPECT_EQ(track->m_contactCount, 0);
  // Exits of the contacts made before the reset do not count below zero.
  Lift(3);
  EXPECT_EQ(track->m_contactCount, 0);
}

TEST_F(RailTrackTest, OnlyTheCartAndItsChildrenCount) {
  track->m_mineCart = cart;
  engine::Object& stranger = engine.CreateObject("stranger");
  engine::Object& grandchild = engine.CreateObject("axle", wheels[0]);
  track->OnContactEnter(From(&stranger));
  EXPECT_EQ(track->m_contactCount, 0);
  EXPECT_FALSE(track->m_hasHadContact);
  track->OnContactEnter(From(&grandchild));
  track->OnContactEnter(From(cart));
  EXPECT_EQ(track->m_contactCount, 2);
  track->OnContactExit(From(&stranger));
  EXPECT_EQ(track->m_contactCount, 2);
}

// A cart of three wheels resting on a real track: switching a wheel off or destroying one ends
// its contact, so the count falls to two and the cart derails after the time.
TEST_F(RailTrackTest, WheelsSwitchedOffOrDestroyedEndTheirContacts) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "switched off");
    engine::Object& ground = engine.CreateObject("ground");
    ground.SetActive(false);
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
    auto& rt = ground.AddComponent<RailTrack>();
    engine::Object& mid = engine.CreateObject("middle", &ground);
    mid.GetTransform().SetLocalPosition({0, 5, 0});
    rt.m_centralRail = &mid.AddComponent<engine::BoxCollider>();
    engine::Object& car = engine.CreateObject("car");
    car.GetTransform().SetPosition({5, 1.0f, 5});  // lands after the track's first frame, away from the fixture's track
    car.AddComponent<engine::RigidBody>();
    std::vector<engine::Object*> ws;
    for (float x : {-0.5f, 0.0f, 0.5f}) {
      engine::Object& w = engine.CreateObject("w", &car);
      w.GetTransform().SetLocalPosition({x, 0, 0});
      w.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
      ws.push_back(&w);
    }
    rt.m_mineCart = &car;
    ground.SetActive(true);
    Frames(1);
    Steps(50);
    ASSERT_EQ(rt.m_contactCount, 3);
    if (destroy) engine.Destroy(*ws[1]);
    else ws[1]->GetComponent<engine::Collider>()->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(rt.m_contactCount, 2);
    EXPECT_TRUE(rt.m_centralRail.Get()->Enabled());
    Frames(5);
    EXPECT_FALSE(rt.m_centralRail.Get()->Enabled());
    engine.Destroy(car);
    engine.Destroy(ground);
    Frames(1);
  }
}

}  // namespace
