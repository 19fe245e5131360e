// The item mixer on a running engine: counting a recipe in and out, what each ingredient setting
// consumes, the bad item, the held input and the single mix, the host's announcements and their
// payloads, and what a client does with announcements that arrive twice or name nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"
#include "power/ItemMixer.h"
#include "power/PowerTypes.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/power/TestElements.h"

using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::TestUtil::FromBits;
using Effect = ItemMixer::MixEffect;

namespace {

// Drives an item mixer by calling its zone, reset and network handlers directly and by running
// engine frames, then checks its counts, its output signal and the events it fires. The fixture
// registers the types before building objects and fixes both NodeClock sources at the engine's
// 0.02 s step, so hold times turn into exact frame counts. The mixer's events reach one tally
// component by registered type and method name. Ingredients are built before the mixer, because
// recipe entries point at them. The host and client flags are static state shared with later
// tests, so teardown clears them.
constexpr float kStep = 0.02f;

// Counts how often the mixer's events fire. The methods are reached by name through the type
// registry, so the counters also prove that the callbacks resolve.
class Tally : public engine::Component {
 public:
  int mixes = 0, bad = 0, added = 0;
  void Mix() { ++mixes; }
  void Bad() { ++bad; }
  void Added() { ++added; }
};

class Mixer : public power_test::CircuitFixture {
 protected:
  void SetUp() override {
    CircuitFixture::SetUp();
    engine::RegisterPhysicsTypes();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
    // The type name and the three method names must match the strings that Call puts into a
    // callback.
    engine::TypeRegistry::Instance()
        .Register<Tally>("Test::Tally")
        .Method("Mix", &Tally::Mix)
        .Method("Bad", &Tally::Bad)
        .Method("Added", &Tally::Added);
    FloppetAPI::SignalManager::ResetScheduler();
    FloppetAPI::NodeClock::SetSource([] { return kStep; }, [] { return kStep; });
    engine.fixedDeltaTime = kStep;
    tally = &engine.CreateObject("tally").AddComponent<Tally>();
  }
  // The role flags and the clock source outlive the fixture's engine. Left as they are, the next
  // test would start as host or client, on a fixed clock.
  void TearDown() override {
    Multiplayer::NetGame::isServer = false;
    Multiplayer::NetGame::isClient = false;
    FloppetAPI::NodeClock::UseEngineClock();
    FloppetAPI::SignalManager::ResetScheduler();
    CircuitFixture::TearDown();
  }

  engine::Callback Call(const char* method) {
    return {engine::Ref<engine::Object>(&tally->GetObject()), "Test::Tally", method, {}};
  }
  /// An ingredient with `pieces` children, each with a collider; the whole has one too.
  engine::Object& MakeIngredient(const std::string& name, int pieces = 0) {
    engine::Object& o = engine.CreateObject(name);
    o.AddComponent<engine::BoxCollider>();
    // Pieces are direct children in index order, so GetChild(2) is the piece that an announcement
    // calls 2. Each has its own collider and can enter the zone by itself.
    for (int i = 0; i < pieces; ++i) engine.CreateObject(name + "." + std::to_string(i), &o).AddComponent<engine::BoxCollider>();
    return o;
  }
  // Takes the recipe by value because it appends a callback to every entry before handing it over.
  // The position in the list is the item index used by ItemAdded() and by the network payload.
  ItemMixer& MakeMixer(std::vector<ItemMixer::MixItem> items, float activationTime = 1.0f, engine::Object* parent = nullptr) {
    engine::Object& o = engine.CreateObject("mixer", parent);
    // Kept inactive while it is put together, so that it first becomes active with its recipe,
    // time and callbacks in place.
    o.SetActive(false);
    o.AddComponent<Multiplayer::NetIdentity>().sceneId = 9;
    o.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    auto& m = o.AddComponent<ItemMixer>();
    for (auto& i : items) i.itemAdded.entries.push_back(Call("Added"));
    m.SetItems(items);
    m.SetActivationTime(activationTime);
    m.allItemsAdded.entries.push_back(Call("Mix"));
    m.badItemAdded.entries.push_back(Call("Bad"));
    o.SetActive(true);
    engine.Frame(kStep);  // first frame: reset and events
    return m;
  }
  static ItemMixer::MixItem Item(engine::Object& o, Effect e) {
    ItemMixer::MixItem i;
    i.item = &o;
    i.mixEffect = e;
    return i;
  }
  engine::Collider& C(engine::Object& o) { return *o.GetComponent<engine::Collider>(); }
  // Leaves the input at its value afterwards. The small slack absorbs float error in the running
  // sum: 0.1 s gives frames at 0, 0.02, 0.04, 0.06 and 0.08, which is five and not six.
  void Hold(ItemMixer& m, float input, float seconds) {
    m.input.value = input;
    for (float t = 0; t < seconds - 1e-4f; t += kStep) engine.Frame(kStep);
  }

  engine::Engine engine;
  Tally* tally = nullptr;
};

TEST_F(Mixer, EachSettingConsumesWhatItShouldAndCountsEveryEntry) {
  struct Case {
    Effect effect;
    bool firstGone, secondGone;
  } cases[] = {
      {Effect::Destroy, true, true},
      {Effect::DestroyFirst, true, false},
      {Effect::Retain, false, false},
  };
  // Every setting gets a new jar and mixer, so its counts start at 0, while the tally runs on
  // across the three cases.
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.effect));
    // Two copies of one ingredient: children of the recipe's object.
    engine::Object& jar = engine.CreateObject("jar");
    engine::Object& a = engine.CreateObject("a", &jar);
    a.AddComponent<engine::BoxCollider>();
    engine::Object& b = engine.CreateObject("b", &jar);
    b.AddComponent<engine::BoxCollider>();
    // The recipe names the jar, which never enters itself. Its children a and b do, and both count
    // towards item 0.
    ItemMixer& m = MakeMixer({Item(jar, k.effect)});
    m.OnZoneEnter(C(a));
    EXPECT_EQ(m.ItemAdded()[0], 1);
    EXPECT_EQ(!a.ActiveSelf(), k.firstGone);
    // A single entry completes a one-item recipe. The second copy still raises the count to 2.
    EXPECT_FLOAT_EQ(m.allItems.value, 1);
    m.OnZoneEnter(C(b));
    EXPECT_EQ(m.ItemAdded()[0], 2);
    EXPECT_EQ(!b.ActiveSelf(), k.secondGone);
    engine.DestroyImmediate(m.GetObject());
    engine.DestroyImmediate(jar);
  }
  // Three settings with two entries each make 6, so a retained or surviving copy fires the event
  // just like a consumed one.
  EXPECT_EQ(tally->added, 6);
  EXPECT_EQ(tally->bad, 0);
}

TEST_F(Mixer, AStrangerIsABadItemAndAnExitBreaksTheRecipe) {
  engine::Object& flour = MakeIngredient("flour");
  engine::Object& egg = MakeIngredient("egg");
  engine::Object& sock = MakeIngredient("sock");
  ItemMixer& m = MakeMixer({Item(flour, Effect::Retain), Item(egg, Effect::Retain)});
  m.OnZoneEnter(C(sock));
  EXPECT_EQ(tally->bad, 1);
  EXPECT_EQ(m.ItemAdded(), (std::vector<int>{0, 0}));
  m.OnZoneEnter(C(flour));
  EXPECT_FLOAT_EQ(m.allItems.value, 0);
  m.OnZoneEnter(C(egg));
  // The second egg brings the counts to {1, 2}, so the exit below leaves a copy counted.
  m.OnZoneEnter(C(egg));
  EXPECT_FLOAT_EQ(m.allItems.value, 1);
  EXPECT_TRUE(m.AllItemsHaveBeenAdded());
  m.OnZoneExit(C(egg));
  EXPECT_EQ(m.ItemAdded(), (std::vector<int>{1, 1}));
  EXPECT_FLOAT_EQ(m.allItems.value, 0) << "an exit breaks the recipe even with a copy still inside";
  EXPECT_FALSE(m.AllItemsHaveBeenAdded());
  // The sock's exit changes no count. The first flour exit takes its count from 1 to 0, and the
  // second finds it already at 0.
  m.OnZoneExit(C(sock));
  m.OnZoneExit(C(flour));
  m.OnZoneExit(C(flour));
  EXPECT_EQ(m.ItemAdded(), (std::vector<int>{0, 1})) << "never below 0";
  // The counts are {1, 1} again, and this entry restores the output that the egg's exit had
  // cleared.
  m.OnZoneEnter(C(flour));
  EXPECT_FLOAT_EQ(m.allItems.value, 1);
}

TEST_F(Mixer, TheMixNeedsEverythingInAndTheInputHeldAtFullOnce) {
  engine::Object& flour = MakeIngredient("flour");
  ItemMixer& m = MakeMixer({Item(flour, Effect::Retain)}, 0.5f);
  // Twice the activation time at full input: mixing is active, but time alone does not make a mix.
  Hold(m, 1, 1);
  EXPECT_TRUE(m.MixingActive());
  EXPECT_EQ(tally->mixes, 0) << "nothing in yet";
  m.OnZoneEnter(C(flour));
  Hold(m, 0.99f, 1);
  EXPECT_FALSE(m.MixingActive());
  EXPECT_EQ(tally->mixes, 0) << "0.99 is not full";
  // Fifteen frames collect 0.3 s of the 0.5 s needed, then a single frame at 0 clears them.
  Hold(m, -1, 0.3f);
  Hold(m, 0, kStep);
  EXPECT_FLOAT_EQ(m.ActivationTimer(), 0) << "dropping the input restarts the timer";
  // Had the earlier 0.3 s been kept, 0.74 s would have mixed by now. Four more frames bring the
  // new hold from 0.44 to 0.52 s, past the limit.
  Hold(m, -1, 0.44f);
  EXPECT_EQ(tally->mixes, 0);
  Hold(m, -1, 0.08f);
  EXPECT_EQ(tally->mixes, 1) << "-1 is full too, once held for the activation time";
  EXPECT_TRUE(m.DoneMixing());
  Hold(m, 1, 1);
  m.OnZoneEnter(C(flour));
  m.OnZoneExit(C(flour));
  EXPECT_EQ(tally->mixes, 1) << "mixed once; later inputs and items do nothing";
  EXPECT_EQ(m.ItemAdded()[0], 1);
  // A reset clears the finished mark, the counts and the output together, so the mixer can start
  // over.
  m.ResetState(0);
  EXPECT_FALSE(m.DoneMixing());
  EXPECT_EQ(m.ItemAdded()[0], 0);
  EXPECT_FLOAT_EQ(m.allItems.value, 0);
}

TEST_F(Mixer, TheHostAnnouncesConsumedPiecesAndTheMix) {
  engine::Object& scopeObject = engine.CreateObject("Level");
  auto& scope = scopeObject.AddComponent<Multiplayer::NetScope>();
  scope.netId = 4;
  scopeObject.AddComponent<Multiplayer::NetIdentity>().sceneId = 1;
  engine::Object& cake = MakeIngredient("cake", 3);
  engine::Object& salt = MakeIngredient("salt");
  // Salt is item 0 and cake is item 1, which is the first byte of the payloads below. The mixer
  // hangs under the scope object, whose stream carries its announcements.
  ItemMixer& m = MakeMixer({Item(salt, Effect::Destroy), Item(cake, Effect::Destroy)}, 0.1f, &scopeObject);
  scope.StartNetwork(true);
  engine.Frame(kStep);
  ASSERT_EQ(m.EvtMixed(), 1u);
  ASSERT_EQ(m.EvtDestroyIngredient(), 2u);
  Multiplayer::NetGame::isServer = true;
  m.OnZoneEnter(C(*cake.GetChild(2)));
  EXPECT_FALSE(cake.GetChild(2)->ActiveSelf()) << "the host plays it before sending";
  ASSERT_NE(scope.eventStream, nullptr);
  // Comparing from the end keeps the check independent of the width of the ids and of what was
  // written before.
  const std::string bits = Bits(*scope.eventStream);
  // ... scene id and event id first, then the payload: item 1 as 8 bits, piece 2 as 8 bits.
  EXPECT_EQ(bits.substr(bits.size() - 16), "0000000100000010");
  m.OnZoneEnter(C(cake));
  EXPECT_FALSE(cake.ActiveSelf());
  // The last eight ones are -1 in two's complement, so the piece is a signed byte.
  const std::string whole = Bits(*scope.eventStream);
  EXPECT_EQ(whole.substr(whole.size() - 16), "0000000111111111") << "the whole ingredient is piece -1";
  m.OnZoneEnter(C(salt));
  const std::string first = Bits(*scope.eventStream);
  EXPECT_EQ(first.substr(first.size() - 16), "0000000011111111") << "item 0, whole";
  // Both ingredients are in by now, so a later growth of the stream comes from the mix.
  const int before = scope.eventStream->Position();
  Hold(m, 1, 0.2f);
  EXPECT_EQ(tally->mixes, 1);
  EXPECT_GT(scope.eventStream->Position(), before) << "the mix went out";
}

TEST_F(Mixer, AClientMixesOnceAndDropsAnnouncementsThatNameNothing) {
  engine::Object& cake = MakeIngredient("cake", 2);
  // The setting is Retain, yet the announcements below still hide objects: the client follows what
  // the host says and not its own setting.
  ItemMixer& m = MakeMixer({Item(cake, Effect::Retain)}, 0.1f);
  Multiplayer::NetGame::isClient = true;
  m.OnZoneEnter(C(cake));
  Hold(m, 1, 0.2f);
  ASSERT_EQ(tally->mixes, 1) << "the client's own frame check";
  auto empty = Fresh();
  m.OnMixed(*empty);
  EXPECT_EQ(tally->mixes, 1) << "the host's announcement of the same mix runs nothing twice";
  // The reset clears the finished mark, so the same announcement now counts as a new mix, although
  // the client has counted nothing in.
  m.ResetState(0);
  m.OnMixed(*empty);
  EXPECT_EQ(tally->mixes, 2) << "a mix seen first from the host runs once";
  EXPECT_TRUE(m.DoneMixing());
  Hold(m, 1, 0.2f);
  EXPECT_EQ(tally->mixes, 2);

  // The item byte is unsigned and the piece byte signed: eight ones mean item 255 in the first
  // place and piece -1, the whole ingredient, in the second.
  struct Case {
    const char* bits;
    engine::Object* hidden;
  } cases[] = {
      {"0000000100000000", nullptr},          // item 1 of a one-item recipe
      {"1111111111111111", nullptr},          // item 255
      {"0000000000000101", nullptr},          // piece 5 of two
      {"0000000011111110", nullptr},          // piece -2
      {"0000000000000001", cake.GetChild(1)},
      {"0000000011111111", &cake},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bits);
    auto s = FromBits(k.bits);
    m.OnDestroyIngredient(*s);
    // Both bytes are read even when the announcement is dropped, which leaves the stream at the
    // start of whatever follows.
    EXPECT_EQ(s->Position(), 16);
    // With no hidden object given, all three must stay active. Hiding the whole cake leaves its
    // pieces' own flags on, since ActiveSelf ignores the parent.
    for (engine::Object* o : {&cake, cake.GetChild(0), cake.GetChild(1)}) EXPECT_EQ(o->ActiveSelf(), o != k.hidden);
    for (engine::Object* o : {&cake, cake.GetChild(0), cake.GetChild(1)}) o->SetActive(true);
  }
}

}  // namespace
