// A body's own knock on contact: who may set it off, how loud a knock of a given impulse is, the
// shortest time between two knocks, and the knock read from a level file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioTypes.h"
#include "audio/CollisionSound.h"
#include "audio/Sound2.h"
#include "character/Floppet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneFile.h"
#include "tests/audio/AudioFixture.h"

namespace {

using audiotest::AudioScene;

// A bell with a collider, a knock and, one level below, the emitter that plays the "clang" clip.
// Contacts are made by hand and passed to OnContactEnter, and the result is read from the audio
// sources: how many play that clip, and how loud.
class CollisionSoundTest : public AudioScene {
 protected:
  CollisionSound* knock = nullptr;
  void SetUp() override {
    AudioScene::SetUp();
    engine::Object& o = scene.CreateObject("Bell");
    o.AddComponent<engine::BoxCollider>();
    engine::Object& emitter = scene.CreateObject("Clang", &o);
    emitter.AddComponent<Sound2>().SetSample(MakeSample("clang", {"clang"}, 1.0f));
    knock = &o.AddComponent<CollisionSound>();
    // Called after the child with the Sound2 exists, since the knock looks for its emitter below
    // its own object.
    knock->OnBuilt();
    // A knock whose lastSoundTime is 0 measures its delay from time 0, so without these frames of
    // 0.02 s the first contact of a test could fall within minDelay.
    for (int i = 0; i < 20; ++i) Frame();  // 0.4 s of game time: past the first pause
  }
  // A loose body with a tag of choice but no Floppet above it, which is what sets it apart from a
  // figure's part.
  engine::Collider& Body(const std::string& name, const char* tag = "Untagged") {
    engine::Object& o = scene.CreateObject(name);
    o.GetTransform().SetPosition({0, 50, 0});
    o.SetTag(tag);
    auto& box = o.AddComponent<engine::BoxCollider>();
    o.AddComponent<engine::RigidBody>();
    return box;
  }
  /// A figure's body part: a collider below an object carrying the figure.
  engine::Collider& FigurePart(const std::string& name, const char* tag) {
    engine::Object& figure = scene.CreateObject(name);
    figure.AddComponent<Floppet>();
    // The collider sits on the child and the Floppet on its parent, so a figure can be recognised
    // only by looking upwards from the collider.
    engine::Object& part = scene.CreateObject(name + "Hand", &figure);
    part.SetTag(tag);
    return part.AddComponent<engine::BoxCollider>();
  }
  // No points and no velocity are filled in: the knock is judged here by the collider and the
  // impulse alone.
  static engine::Contact Hit(engine::Collider& other, float impulse) {
    engine::Contact c;
    c.collider = &other;
    c.object = &other.GetObject();
    c.impulse = {0, impulse, 0};
    return c;
  }
  // Counts sources rather than knocks, so a clip that is still playing from an earlier contact is
  // included. The tests rely on this: the expected counts add up until the clips have played out.
  static int Clangs() {
    int n = 0;
    for (engine::AudioSource* s : engine::AudioSource::All()) n += s->IsPlaying() && s->Clip() && s->Clip()->Name() == "clang";
    return n;
  }
  static float ClangVolume() {
    for (engine::AudioSource* s : engine::AudioSource::All())
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == "clang") return s->Volume();
    // No volume is negative, so a silent scene fails the comparison with the wanted loudness.
    return -1;
  }
};

// Between the bounds the loudness is (impulse - min) / (max - min): 20 in 10..30 gives 10 / 20 =
// 0.5, and 40 is held at 1. When the bounds meet or cross, that division is left out and the
// impulse is compared with a bound instead.
TEST_F(CollisionSoundTest, TheKnocksLoudnessFollowsTheImpulseBetweenItsBounds) {
  struct Case {
    float minI, maxI, impulse, want;
  } cases[] = {
      {10, 30, 20, 0.5f}, {10, 30, 10, 0}, {10, 30, 40, 1}, {10, 30, 5, 0}, {0, 4, 1, 0.25f},
      {10, 10, 10, 1},  // bounds that meet: full at the bound, no division by nothing
      {10, 10, 9, 0},
      {10, 5, 12, 1},  // crossed bounds likewise
  };
  for (const Case& c : cases) {
    knock->minImpulse = c.minI;
    knock->maxImpulse = c.maxI;
    EXPECT_NEAR(knock->VolumeOf(c.impulse), c.want, 1e-5f) << c.minI << ".." << c.maxI << " at " << c.impulse;
  }
}

// The two modes exclude each other. With acceptPlayer set, a figure's parts count, whatever their
// tag, and the list is not consulted. Without it the list decides, except that a collider tagged
// "Player" is refused even when listed.
TEST_F(CollisionSoundTest, OnlyTheFiguresOrOnlyTheListedCollidersSetItOff) {
  engine::Collider& crate = Body("Crate");
  engine::Collider& plank = Body("Plank");
  engine::Collider& taggedCrate = Body("TaggedCrate", "Player");
  engine::Collider& hand = FigurePart("Figure", "Player");
  engine::Collider& untaggedHand = FigurePart("Other", "Untagged");
  struct Case {
    const char* name;
    bool acceptPlayer;
    bool listCrate;
    engine::Collider* other;
    bool want;
  } cases[] = {
      {"a figure's part, players accepted", true, false, &hand, true},
      {"an untagged figure part, players accepted", true, false, &untaggedHand, true},
      {"a loose crate, players accepted", true, true, &crate, false},
      {"a tagged crate that is no figure, players accepted", true, false, &taggedCrate, false},
      {"a listed crate", false, true, &crate, true},
      {"an unlisted plank", false, true, &plank, false},
      {"a crate with nothing listed", false, false, &crate, false},
      {"a player's collider even when listed", false, true, &taggedCrate, false},
      {"a figure with players not accepted", false, true, &hand, false},
  };
  for (const Case& c : cases) {
    knock->acceptPlayer = c.acceptPlayer;
    // Emptied for each case, or the crates listed by one case would still be accepted in the next.
    knock->acceptColliders.clear();
    if (c.listCrate) knock->acceptColliders = {engine::Ref<engine::Collider>(&crate), engine::Ref<engine::Collider>(&taggedCrate)};
    EXPECT_EQ(knock->Accepts(*c.other), c.want) << c.name;
  }
}

TEST_F(CollisionSoundTest, AContactPlaysOneKnockAtItsLoudnessAndTheNextWaitsForTheDelay) {
  engine::Collider& crate = Body("Crate");
  knock->acceptColliders = {engine::Ref<engine::Collider>(&crate)};
  // With 10..30, an impulse of 11 gives 1 / 20 = 0.05, under the minVolume of 0.1, while 25 gives
  // 15 / 20 = 0.75. minDelay keeps its default, which the frame counts below require to lie
  // between 0.1 and 0.22 s.
  knock->minImpulse = 10;
  knock->maxImpulse = 30;
  knock->minVolume = 0.1f;

  knock->OnContactEnter(Hit(crate, 9));
  EXPECT_EQ(Clangs(), 0) << "below minImpulse";
  knock->OnContactEnter(Hit(crate, 11));
  EXPECT_EQ(Clangs(), 0) << "0.05 is below minVolume";
  EXPECT_EQ(knock->lastSoundTime, 0) << "a knock too quiet to play starts no pause";

  knock->OnContactEnter(Hit(crate, 25));
  ASSERT_EQ(Clangs(), 1);
  EXPECT_NEAR(ClangVolume(), 0.75f, 1e-4f);
  EXPECT_GT(knock->lastSoundTime, 0.3f);

  for (int i = 0; i < 5; ++i) Frame();  // 0.1 s later
  knock->OnContactEnter(Hit(crate, 30));
  EXPECT_EQ(Clangs(), 1) << "within minDelay";
  for (int i = 0; i < 6; ++i) Frame();  // 0.22 s after the first
  knock->OnContactEnter(Hit(crate, 30));
  EXPECT_EQ(Clangs(), 2) << "past minDelay";

  knock->OnContactEnter(Hit(crate, 30));
  EXPECT_EQ(Clangs(), 2) << "at once again: waits";
  // After the reset the delay counts from time 0 again. More than 0.6 s of game time have passed
  // by now, so the next contact is past it.
  knock->ResetState(0);
  EXPECT_EQ(knock->lastSoundTime, 0);
  knock->OnContactEnter(Hit(crate, 30));
  EXPECT_EQ(Clangs(), 3) << "a restart lets the next knock play at once";

  engine::Contact nobody;
  nobody.impulse = {0, 50, 0};
  // These frames outlast the delay, so the silence that follows is due to the missing collider and
  // not to the pause.
  for (int i = 0; i < 20; ++i) Frame();
  knock->OnContactEnter(nobody);
  EXPECT_EQ(Clangs(), 3) << "a contact without a collider sets off nothing";
}

// Each limit is inclusive. An impulse of 15 in 10..30 gives exactly 0.25 and plays; two contacts
// in one frame are 0 s apart, which satisfies a minDelay of 0 but not one of 0.2.
TEST_F(CollisionSoundTest, KnocksRightAtTheirBoundsPlay) {
  engine::Collider& crate = Body("Crate");
  knock->acceptColliders = {engine::Ref<engine::Collider>(&crate)};
  struct Case {
    const char* what;
    float minI, maxI, minVolume, minDelay, impulse;
    int knocks;  // from two contacts in the same frame
    float volume;
  } cases[] = {
      {"exactly minVolume", 10, 30, 0.25f, 0.2f, 15, 1, 0.25f},
      {"bounds that meet, hit exactly at them", 10, 10, 0.5f, 0.2f, 10, 1, 1},
      {"no delay: both knocks of one frame", 10, 30, 0, 0, 30, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    knock->minImpulse = c.minI;
    knock->maxImpulse = c.maxI;
    knock->minVolume = c.minVolume;
    knock->minDelay = c.minDelay;
    knock->ResetState(0);
    // 15 frames are 0.3 s, longer than the 0.2 s delay in the cases. Frames move the game time;
    // the clips themselves are played out by the rendering below.
    for (int i = 0; i < 15; ++i) Frame();
    audio.Audio().Render(60000);  // the last case's knocks (1 s clips) play out
    // A clip left over from the case before would be counted with this one's, so the case stops
    // here if one is still playing.
    ASSERT_EQ(Clangs(), 0);
    knock->OnContactEnter(Hit(crate, c.impulse));
    knock->OnContactEnter(Hit(crate, c.impulse));
    EXPECT_EQ(Clangs(), c.knocks);
    EXPECT_NEAR(ClangVolume(), c.volume, 1e-4f);
  }
}

TEST_F(CollisionSoundTest, TheKnockIsHeardAtOnce) {
  engine::Collider& crate = Body("Crate");
  knock->acceptColliders = {engine::Ref<engine::Collider>(&crate)};
  // The impulse used below equals this bound, so the knock comes at full loudness.
  knock->maxImpulse = 10;
  // Rendered before the contact to show that the scene is silent by itself, so that the sound in
  // the next stretch can only be the knock.
  const std::vector<float> before = audio.Audio().Render(2400);
  knock->OnContactEnter(Hit(crate, 10));
  const std::vector<float> after = audio.Audio().Render(2400);  // its first 50 ms
  EXPECT_EQ(audiotest::Rms(before, 0), 0);
  EXPECT_GT(audiotest::Rms(after, 0) + audiotest::Rms(after, 1), 1e-3) << "no delay before the knock";
}

TEST_F(CollisionSoundTest, WithoutAnEmitterAContactPlaysNothingAndStartsNoPause) {
  engine::Object& mute = scene.CreateObject("Mute");
  auto& quiet = mute.AddComponent<CollisionSound>();
  quiet.OnBuilt();
  // With players accepted and a figure's hand as the other body, the contact would pass the
  // filter, so the missing emitter is what stops it. lastSoundTime staying 0 shows that the pause
  // starts only with a sound.
  quiet.acceptPlayer = true;
  engine::Collider& hand = FigurePart("Figure", "Player");
  quiet.OnContactEnter(Hit(hand, 10));
  EXPECT_EQ(quiet.lastSoundTime, 0);
  EXPECT_EQ(Clangs(), 0);
}

TEST_F(CollisionSoundTest, ALevelFileSetsItsFieldsAndItFindsTheEmitterBelowIt) {
  // Has to come before the load, which makes components from their type names in the text.
  RegisterAudioGameTypes();
  const std::string text = R"({"objects": [{"name": "Gong", "id": 1, "components": [
      {"type": "engine::BoxCollider", "id": 100},
      {"type": "CollisionSound", "fields": {"acceptPlayer": true, "acceptColliders": [{"component": 100}],
        "minImpulse": 4, "maxImpulse": 40, "minVolume": 0.2, "minDelay": 0.5}}],
    "children": [{"name": "GongSound", "components": [{"type": "Sound2"}]}]}]})";
  // The collider list names component id 100, the box on the same object, and must come back as a
  // reference to that very component. The emitter is not mentioned in the fields, and the test
  // does not call OnBuilt, so loading has to bring about the search that finds GongSound's Sound2.
  auto roots = engine::SceneFile::Load(text, "gong.json");
  ASSERT_EQ(roots.size(), 1u);
  auto* s = roots[0]->GetComponent<CollisionSound>();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->acceptPlayer);
  ASSERT_EQ(s->acceptColliders.size(), 1u);
  EXPECT_EQ(s->acceptColliders[0].Get(), roots[0]->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(s->minImpulse, 4);
  EXPECT_EQ(s->maxImpulse, 40);
  EXPECT_FLOAT_EQ(s->minVolume, 0.2f);
  EXPECT_FLOAT_EQ(s->minDelay, 0.5f);
  ASSERT_TRUE(s->sound);
  EXPECT_EQ(s->sound.Get(), roots[0]->Children().at(0)->GetComponent<Sound2>());
}

}  // namespace
