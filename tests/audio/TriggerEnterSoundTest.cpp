// A trigger volume's one-shot: any collider that enters (or only the listed ones), at most one
// sound per minDelay, played where the collider is, and never for the body the volume rides on.
#include <gtest/gtest.h>

#include <string>

#include "audio/Sound2.h"
#include "audio/TriggerEnterSound.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "tests/audio/AudioFixture.h"

namespace {

using audiotest::AudioScene;

class TriggerEnterSoundTest : public AudioScene {
 protected:
  /// A trigger box at the origin (or under `rider`) with its emitter and the component.
  TriggerEnterSound& Zone(engine::Object* rider = nullptr) {
    engine::Object& o = scene.CreateObject("Zone", rider);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetIsTrigger(true);
    o.AddComponent<Sound2>().SetSample(MakeSample("splash", {"splash"}, 1.0f));
    return o.AddComponent<TriggerEnterSound>();
  }
  engine::Collider& Drop(const char* name, const engine::Vector3& at) {
    engine::Object& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize({0.2f, 0.2f, 0.2f});
    o.AddComponent<engine::RigidBody>();
    return box;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) Frame();
  }
  static int Splashes() {
    int n = 0;
    for (engine::AudioSource* s : engine::AudioSource::All()) n += s->IsPlaying() && s->Clip() && s->Clip()->Name() == "splash";
    return n;
  }
};

TEST_F(TriggerEnterSoundTest, AnyColliderThatFallsInSplashesOncePerMinDelayWhereItIs) {
  Zone();
  Run(0.3f);  // past the first minDelay of game time
  Drop("A", {0.5f, 1.5f, 0});
  Drop("B", {-0.5f, 1.5f, 0});  // together: one sound
  Run(0.3f);
  ASSERT_EQ(Splashes(), 1);
  for (engine::AudioSource* s : engine::AudioSource::All())
    if (s->IsPlaying()) {
      EXPECT_GT(s->GetTransform().Position().y, 0.0f) << "at the body, not the volume's middle";
    }
  Run(0.3f);
  Drop("C", {0, 1.5f, 0.5f});
  Run(0.3f);
  EXPECT_EQ(Splashes(), 2) << "a later entry sounds again";
}

TEST_F(TriggerEnterSoundTest, OnlyListedCollidersCountAndTheRidingBodyNever) {
  engine::Object& log = scene.CreateObject("Log");
  log.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  log.AddComponent<engine::RigidBody>().SetIsKinematic(true);
  TriggerEnterSound& zone = Zone(&log);
  Run(0.3f);
  EXPECT_EQ(Splashes(), 0) << "the body the zone rides on is no arrival";
  engine::Collider& listed = Drop("Listed", {0.6f, 4, 0});  // arrives later
  zone.acceptedColliders.emplace_back(&listed);
  Drop("Other", {-0.6f, 1.5f, 0});
  Run(0.3f);
  EXPECT_EQ(Splashes(), 0) << "a collider not on the list";
  Run(0.6f);
  EXPECT_EQ(Splashes(), 1) << "the listed one";
}

}  // namespace
