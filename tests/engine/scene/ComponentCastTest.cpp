// Finding components by type without dynamic_cast: the class table must answer exactly what
// dynamic_cast answered, for classes, bases, interfaces behind multiple inheritance, ambiguous
// bases, and components added or removed while the game runs; and the frame loop must still
// call every hook a class overrides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"

using namespace engine;

namespace {

struct IUsable {
  virtual ~IUsable() = default;
  virtual int Use() = 0;
};
struct IResettable {
  virtual ~IResettable() = default;
  int resets = 0;
};
struct Plain : Component {};
struct Base : Component {
  int base = 1;
};
struct Derived : Base {
  int derived = 2;
};
// Interfaces after the Component base sit at an offset: the cached answer must carry it.
struct Lamp : IResettable, Component, IUsable {
  int Use() override { return 7; }
};
struct BrightLamp : Lamp {
  int Use() override { return 9; }
};
// Two IResettable bases: dynamic_cast gives nullptr for the ambiguous one, and so must we.
struct HalfA : IResettable {};
struct HalfB : IResettable {};
struct Ambiguous : Component, HalfA, HalfB {};

template <typename T>
std::vector<T*> Expected(const Object& o) {
  std::vector<T*> out;
  for (auto& c : o.Components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

class ComponentCastTest : public testing::Test {
 protected:
  Engine engine;
};

}  // namespace

TEST_F(ComponentCastTest, AnswersAsDynamicCastForClassesBasesAndInterfaces) {
  Object& o = engine.CreateObject("mixed");
  o.AddComponent<Plain>();
  auto& d = o.AddComponent<Derived>();
  auto& lamp = o.AddComponent<Lamp>();
  auto& bright = o.AddComponent<BrightLamp>();
  o.AddComponent<Ambiguous>();
  // Twice: the first pass fills the tables, the second reads them.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(o.GetComponents<Base>(), Expected<Base>(o));
    EXPECT_EQ(o.GetComponents<Derived>(), Expected<Derived>(o));
    EXPECT_EQ(o.GetComponents<IUsable>(), Expected<IUsable>(o));
    EXPECT_EQ(o.GetComponents<IResettable>(), Expected<IResettable>(o));
    EXPECT_EQ(o.GetComponents<const IUsable>(), Expected<const IUsable>(o));
    EXPECT_EQ(o.GetComponents<Lamp>(), Expected<Lamp>(o));
    EXPECT_EQ(o.GetComponents<Component>().size(), o.Components().size());
    EXPECT_EQ(o.GetComponent<Derived>(), &d);
    EXPECT_EQ(o.GetComponent<Base>(), static_cast<Base*>(&d));
    ASSERT_EQ(o.GetComponent<IUsable>(), static_cast<IUsable*>(&lamp));
    EXPECT_EQ(o.GetComponent<IUsable>()->Use(), 7);
    EXPECT_EQ(o.GetComponents<IUsable>().back()->Use(), 9);
    EXPECT_EQ(o.GetComponent<BrightLamp>(), &bright);
    EXPECT_EQ(o.GetComponents<IResettable>().size(), 2u);  // the two lamps; Ambiguous has no unique one
  }
  // The interface really is the one inside the lamp, not the start of the object.
  o.GetComponent<IResettable>()->resets = 3;
  EXPECT_EQ(static_cast<IResettable&>(lamp).resets, 3);
  EXPECT_EQ(ComponentCast<Plain>(nullptr), nullptr);
}

TEST_F(ComponentCastTest, ComponentsAddedAndRemovedAtRunTime) {
  Object& root = engine.CreateObject("root");
  Object& child = engine.CreateObject("child", &root);
  EXPECT_EQ(root.GetComponentInChildren<IUsable>(), nullptr);
  auto& lamp = child.AddComponent<Lamp>();
  EXPECT_EQ(root.GetComponentInChildren<IUsable>(), static_cast<IUsable*>(&lamp));
  EXPECT_EQ(engine.FindObjectsOfType<Lamp>(), std::vector<Lamp*>{&lamp});
  auto& other = root.AddComponent<BrightLamp>();
  EXPECT_EQ(engine.FindObjectsOfType<IUsable>(), (std::vector<IUsable*>{&other, &lamp}));
  engine.Destroy(lamp);
  // Destroyed but still in the list until the end of the phase: already not found.
  EXPECT_EQ(engine.FindObjectsOfType<IUsable>(), std::vector<IUsable*>{&other});
  engine.Frame();
  EXPECT_EQ(child.GetComponent<Lamp>(), nullptr);
  EXPECT_EQ(root.GetComponent<Lamp>(), static_cast<Lamp*>(&other));
}

TEST_F(ComponentCastTest, SearchesSkipInactiveSubtreesUnlessAsked) {
  Object& root = engine.CreateObject("root");
  Object& off = engine.CreateObject("off", &root);
  Object& below = engine.CreateObject("below", &off);
  Object& on = engine.CreateObject("on", &root);
  auto& hidden = below.AddComponent<Lamp>();
  auto& shown = on.AddComponent<Lamp>();
  off.SetActive(false);
  EXPECT_EQ(root.GetComponentsInChildren<Lamp>(), std::vector<Lamp*>{&shown});
  EXPECT_EQ(root.GetComponentInChildren<Lamp>(), &shown);
  EXPECT_EQ(root.GetComponentsInChildren<Lamp>(true), (std::vector<Lamp*>{&hidden, &shown}));
  EXPECT_EQ(root.GetComponentInChildren<Lamp>(true), &hidden);
  EXPECT_EQ(engine.FindObjectsOfType<Lamp>(), std::vector<Lamp*>{&shown});
  EXPECT_EQ(engine.FindObjectsOfType<Lamp>(true).size(), 2u);
  EXPECT_EQ(below.GetComponentInChildren<Lamp>(), nullptr);  // its parent is off
  off.SetActive(true);
  EXPECT_EQ(root.GetComponentsInChildren<Lamp>(), (std::vector<Lamp*>{&hidden, &shown}));
}

namespace {

std::vector<std::string> g_ticks;

struct Silent : Component {};
struct FrameOnly : Component {
  void FrameTick() override { g_ticks.push_back("frame"); }
};
struct StepAndAfter : Component {
  void PhysicsTick() override { g_ticks.push_back("step"); }
  void AfterFrameTick() override { g_ticks.push_back("after"); }
};
// Inherits an override without writing its own: it ticks as its base does.
struct FrameHeir : FrameOnly {};
// An override that also runs the base's empty body is still an override.
struct CallsBase : Component {
  void AfterFrameTick() override {
    Component::AfterFrameTick();
    g_ticks.push_back("base+after");
  }
};

}  // namespace

TEST_F(ComponentCastTest, FrameLoopCallsEveryOverriddenHookAfterSkippingEmptyOnes) {
  g_ticks.clear();
  Object& o = engine.CreateObject("ticking");
  o.AddComponent<Silent>();
  o.AddComponent<FrameOnly>();
  o.AddComponent<StepAndAfter>();
  o.AddComponent<FrameHeir>();
  o.AddComponent<CallsBase>();
  for (int i = 0; i < 3; ++i) engine.Frame();
  std::vector<std::string> perFrame{"step", "frame", "frame", "after", "base+after"};
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), perFrame.begin(), perFrame.end());
  EXPECT_EQ(g_ticks, expected);
  Silent probe;
  EXPECT_TRUE(probe.Class().LeavesEmpty(ComponentClass::kFrameTick));
  EXPECT_FALSE(ComponentClass::Of(*o.GetComponent<FrameHeir>()).LeavesEmpty(ComponentClass::kFrameTick));
  EXPECT_TRUE(ComponentClass::Of(*o.GetComponent<FrameOnly>()).LeavesEmpty(ComponentClass::kPhysicsTick));
  // A component of an already-skipped class added later still gets the hooks it has.
  g_ticks.clear();
  engine.CreateObject("late").AddComponent<StepAndAfter>();
  engine.Frame();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"step", "step", "frame", "frame", "after", "base+after", "after"}));
}
