// Hook order and timing of the component lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"

using namespace engine;

namespace {

// One list shared by all recorders, so the order of hooks across different components can be
// checked, not just within one.
std::vector<std::string> g_calls;

// Writes each hook it receives as tag.hook, for example "p.first". The tag tells recorders apart
// when several write to the same list.
struct Recorder : Component {
  std::string tag;
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  void Note(const char* hook) { g_calls.push_back(tag + "." + hook); }
  void OnBuilt() override { Note("built"); }
  void OnActivated() override { Note("activated"); }
  void OnDeactivated() override { Note("deactivated"); }
  void OnFirstFrame() override { Note("first"); }
  void FrameTick() override { Note("frame"); }
  void PhysicsTick() override { Note("physics"); }
  void AfterFrameTick() override { Note("after"); }
  void OnDestroyed() override { Note("destroyed"); }
};

// Each test gets a fresh engine from the fixture, but the call list is global and has to be
// emptied separately.
class Lifecycle : public testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  Engine engine;
};

}  // namespace

// Follows a parent and child through a whole life. The parent goes inactive before any component
// is added, so building is put off and can be watched when it comes.
TEST_F(Lifecycle, NestedCreateActivateDeactivateDestroy) {
  Object& parent = engine.CreateObject("parent");
  parent.SetActive(false);
  Object& child = engine.CreateObject("child", &parent);
  parent.AddComponent<Recorder>("p");
  child.AddComponent<Recorder>("c");
  EXPECT_TRUE(g_calls.empty()) << "nothing runs while inactive";

  parent.SetActive(true);
  // Each component is built and activated before the next one is touched, parent before child. A
  // child's OnBuilt can thus count on its parent's being done.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.built", "p.activated", "c.built", "c.activated"}));
  g_calls.clear();

  engine.Frame();
  // Within a frame it is the other way round: a hook runs on all components before the next hook
  // starts. First-frame hooks come before physics, and physics before the frame tick.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.first", "c.first", "p.physics", "c.physics", "p.frame", "c.frame",
                                               "p.after", "c.after"}));
  g_calls.clear();

  parent.SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.deactivated", "c.deactivated"}));
  g_calls.clear();
  // Switching on again repeats only the activation, so one-time setup belongs in OnBuilt and what
  // must be undone on deactivation in OnActivated.
  parent.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.activated", "c.activated"})) << "built only once";
  g_calls.clear();

  Ref<Object> childRef(&child);
  engine.Destroy(parent);
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the phase";
  EXPECT_TRUE(childRef);
  engine.Step();
  // Destroyed at the end of the step's tick phase: this step's ticks still ran.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.physics", "c.physics", "p.deactivated", "c.deactivated",
                                               "p.destroyed", "c.destroyed"}));
  EXPECT_FALSE(childRef);
}

// On an active object both hooks have run by the time AddComponent returns, with no frame needed.
TEST_F(Lifecycle, ComponentAddedAtRunTimeIsBuiltAtOnce) {
  Object& o = engine.CreateObject("o");
  o.AddComponent<Recorder>("a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.built", "a.activated"}));
}

// Disabling inside OnBuilt comes before activation, so neither an activated nor a deactivated
// entry appears, only the built one.
TEST_F(Lifecycle, DisabledInBuiltGetsNoTicks) {
  struct SelfDisabling : Recorder {
    SelfDisabling() : Recorder("s") {}
    void OnBuilt() override {
      // The base hook is called first to get "s.built" on the list, the only entry expected while
      // disabled.
      Recorder::OnBuilt();
      SetEnabled(false);
    }
  };
  Object& o = engine.CreateObject("o");
  auto& s = o.AddComponent<SelfDisabling>();
  engine.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s.built"}));
  g_calls.clear();
  // Enabling activates without building again. The first-frame hook was held back, not lost, and
  // runs in the next frame before the ticks.
  s.SetEnabled(true);
  engine.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"s.activated", "s.first", "s.physics", "s.frame", "s.after"}));
}

// Destroying an object while components are being ticked only marks it; the removal follows when
// that phase has run for everyone.
TEST_F(Lifecycle, DestroyDuringTickIsDeferredToEndOfPhase) {
  struct Killer : Component {
    Ref<Object> victim;
    bool sawVictimAfterDestroy = false;
    void FrameTick() override {
      // The Ref is false once the victim is gone, which keeps later ticks from using a destroyed
      // object.
      if (!victim) return;
      Engine::Instance().Destroy(*victim);
      // Read straight after the call, to prove that the victim is still there while the phase
      // runs.
      sawVictimAfterDestroy = static_cast<bool>(victim);
    }
  };
  // The killer's object is created first so that it ticks first; only then does the victim's own
  // tick show that destruction was put off.
  Object& a = engine.CreateObject("a");
  Object& b = engine.CreateObject("b");
  auto& k = a.AddComponent<Killer>();
  b.AddComponent<Recorder>("v");
  k.victim = &b;
  engine.Frame();
  EXPECT_TRUE(k.sawVictimAfterDestroy);
  // The victim still ticked this phase (it comes after the killer), then was destroyed.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"v.built", "v.activated", "v.first", "v.physics", "v.frame",
                                               "v.deactivated", "v.destroyed"}));
  EXPECT_FALSE(k.victim);
}

// The components are added in the reverse of the wanted order, so only the order set per type can
// give the expected result. The one with no order set falls in the middle.
TEST_F(Lifecycle, ExecutionOrderFirstAndLast) {
  struct First : Recorder { First() : Recorder("first") {} };
  struct Last : Recorder { Last() : Recorder("last") {} };
  engine.SetExecutionOrder<First>(Engine::kFirstOrder);
  engine.SetExecutionOrder<Last>(Engine::kLastOrder);
  Object& o = engine.CreateObject("o");
  o.AddComponent<Last>();
  o.AddComponent<Recorder>("mid");
  o.AddComponent<First>();
  // Drops the entries for building and activating, which follow the order of adding instead.
  g_calls.clear();
  engine.Step();
  std::vector<std::string> physics;
  for (auto& c : g_calls)
    if (c.ends_with(".physics")) physics.push_back(c);
  EXPECT_EQ(physics, (std::vector<std::string>{"first.physics", "mid.physics", "last.physics"}));
}

// First a single component is destroyed while its object lives on, then the object itself with a
// delay.
TEST_F(Lifecycle, DestroyComponentOnlyAndDelayedDestroy) {
  Object& o = engine.CreateObject("o");
  auto& r = o.AddComponent<Recorder>("r");
  Ref<Component> ref(&r);
  engine.Destroy(r);
  engine.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);

  Ref<Object> obj(&o);
  engine.Destroy(o, 0.1f);
  // Four frames make 0.08 s, short of the 0.1 s delay; three more make 0.14 s. Both checks stay
  // clear of the limit, where float rounding could decide the result.
  for (int i = 0; i < 4; ++i) engine.Frame(0.02f);
  EXPECT_TRUE(obj);
  for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
  EXPECT_FALSE(obj);
}

// Inactive objects are left out of searches unless asked for. Paths given to Find start below the
// object, those given to FindObject at the top of the scene.
TEST_F(Lifecycle, LookupsInHierarchy) {
  struct Marker : Component {};
  Object& root = engine.CreateObject("Root");
  Object& a = engine.CreateObject("A", &root);
  Object& b = engine.CreateObject("B", &a);
  Object& hidden = engine.CreateObject("Hidden", &root);
  hidden.SetActive(false);
  auto& mb = b.AddComponent<Marker>();
  auto& mh = hidden.AddComponent<Marker>();
  EXPECT_EQ(root.Find("A/B"), &b);
  EXPECT_EQ(engine.FindObject("Root/A/B"), &b);
  EXPECT_EQ(engine.FindObject("Root/Hidden"), nullptr);
  EXPECT_EQ(b.Path(), "Root/A/B");
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &mb);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
  // With inactive objects included, the order is depth first: B under A comes before Hidden, the
  // later child of the root.
  EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{&mb, &mh}));
  // The upward search starts at the object itself, so B finds its own marker.
  EXPECT_EQ(b.GetComponentInParent<Marker>(), &mb);
  EXPECT_EQ(engine.FindObjectsOfType<Marker>(true).size(), 2u);
}

// Replacing the scene destroys its objects before the call returns, so the Refs can be checked at
// once, without a frame.
TEST_F(Lifecycle, DontDestroySurvivesSceneReplace) {
  Object& keep = engine.CreateObject("keep");
  Object& lose = engine.CreateObject("lose");
  engine.DontDestroyOnLoad(keep);
  Ref<Object> k(&keep), l(&lose);
  engine.ReplaceScene("Next");
  EXPECT_TRUE(k);
  EXPECT_FALSE(l);
  EXPECT_EQ(engine.ActiveScene().Name(), "Next");
}

// Five components, three of them left out for different reasons: their object is off, a parent is
// off, or the component is disabled.
TEST_F(Lifecycle, QuitReachesEveryActiveComponentOnceAndOnlyOnce) {
  struct Quitter : Recorder {
    using Recorder::Recorder;
    void OnAppQuit() override { Note("quit"); }
  };
  Object& a = engine.CreateObject("a");
  a.AddComponent<Quitter>("a");
  Object& parent = engine.CreateObject("parent");
  engine.CreateObject("child", &parent).AddComponent<Quitter>("child");
  Object& off = engine.CreateObject("off");
  off.AddComponent<Quitter>("off");
  Object& hiddenParent = engine.CreateObject("hiddenParent");
  engine.CreateObject("underHidden", &hiddenParent).AddComponent<Quitter>("underHidden");
  engine.CreateObject("disabled").AddComponent<Quitter>("disabled").SetEnabled(false);
  // Runs while the two objects are still active, so they are excluded for being off at quit time,
  // not for never having run.
  engine.Frame();
  off.SetActive(false);
  hiddenParent.SetActive(false);
  // Picks out the quit entries, as the list also holds all the hooks of the frame and of the
  // deactivations.
  auto quits = [] {
    std::vector<std::string> out;
    for (auto& c : g_calls)
      if (c.ends_with(".quit")) out.push_back(c);
    return out;
  };
  // The game's loop asks first (a tap, the window closing) and tells everyone when it ends.
  engine.RequestQuit();
  EXPECT_TRUE(quits().empty()) << "asking to quit tells nobody yet";
  engine.Quit();
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(quits(), (std::vector<std::string>{"a.quit", "child.quit"}));
  // The engine remembers that it has told the components, so the list must still hold two entries
  // and not four.
  engine.Quit();
  EXPECT_EQ(quits(), (std::vector<std::string>{"a.quit", "child.quit"})) << "a second quit tells nobody again";
}
