// Rebinding by listening: found, added and rejected with their reasons, duplicates, limits, and
// cancelling with Escape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"

using namespace engine;

namespace {

/// A set with Jump on Space and Crouch on C, and a log of what listening reported.
class RebindingTest : public testing::Test {
 protected:
  // The defaults leave one key on each action, so a test can provoke a clash within an action or
  // across the set. Both handlers write plain text to the log, which lets a test check the
  // outcome, its reason and the number of reports in one comparison.
  void SetUp() override {
    jump.AddDefaultBinding(Binding::Key(KeyCode::Space));
    crouch.AddDefaultBinding(Binding::Key(KeyCode::C));
    set.listenOptions.onBindingAdded = [this](InputAction& a, const Binding& b) {
      log.push_back("added " + a.Name() + " " + b.DeviceName() + ": " + b.Name());
    };
    set.listenOptions.onBindingRejected = [this](InputAction& a, const Binding& b,
                                                 BindingRejection r) {
      log.push_back("rejected " + a.Name() + " " + b.Name() + " " +
                    std::string(BindingRejectionName(r)));
    };
  }
  // Holds the key for one sample and releases it in the next. The release matters: without it a
  // later Press of the same key would not be a new press.
  void Press(KeyCode k) {
    input.InjectKey(k, true);
    input.Update();
    input.InjectKey(k, false);
    input.Update();
  }
  // Keeps the order of the binding list, so comparisons also check which binding is older.
  std::vector<std::string> Names(const InputAction& a) {
    std::vector<std::string> out;
    for (const Binding& b : a.Bindings()) out.push_back(b.Name());
    return out;
  }

  Input input{false};
  // Must stay above the two actions: members are initialised in the order of declaration, and both
  // references come from calls on this set.
  InputActionSet set;
  InputAction& jump = set.CreateAction("Jump");
  InputAction& crouch = set.CreateAction("Crouch");
  std::vector<std::string> log;
};

}  // namespace

TEST_F(RebindingTest, TheNextKeyIsFoundAndAdded) {
  std::vector<std::string> found;
  // The found handler is asked before anything is added; returning true accepts the binding.
  set.listenOptions.onBindingFound = [&](InputAction& a, const Binding& b) {
    found.push_back(a.Name() + " " + b.Name());
    return true;
  };
  jump.ListenForBinding();
  EXPECT_TRUE(jump.IsListeningForBinding());
  // A sample without input does not use up the listening.
  input.Update();
  EXPECT_TRUE(jump.IsListeningForBinding()) << "nothing pressed, still listening";
  Press(KeyCode::J);
  EXPECT_FALSE(jump.IsListeningForBinding());
  EXPECT_EQ(found, std::vector<std::string>{"Jump J"});
  EXPECT_EQ(log, std::vector<std::string>{"added Jump Keyboard: J"});
  EXPECT_EQ(Names(jump), (std::vector<std::string>{"Space", "J"}));
  // K comes after listening has ended, so the list stays at Space and J.
  Press(KeyCode::K);
  EXPECT_EQ(Names(jump).size(), 2u) << "listening ends with the first binding";
}

TEST_F(RebindingTest, DuplicatesAreRejectedWithTheirReason) {
  struct Case {
    const char* name;
    KeyCode key;
    const char* expect;
  } cases[] = {
      {"same action", KeyCode::Space, "rejected Jump Space DuplicateOnAction"},
      {"other action of the set", KeyCode::C, "rejected Jump C DuplicateInSet"},
  };
  for (const Case& c : cases) {
    log.clear();
    jump.ListenForBinding();
    Press(c.key);
    EXPECT_EQ(log, std::vector<std::string>{c.expect}) << c.name;
    EXPECT_EQ(Names(jump), std::vector<std::string>{"Space"}) << c.name;
    EXPECT_EQ(Names(crouch), std::vector<std::string>{"C"}) << c.name;
  }
}

TEST_F(RebindingTest, DuplicatesMayBeAllowedOrMoved) {
  // With sharing allowed, C ends up on both actions and nothing is taken from Crouch.
  set.listenOptions.allowDuplicateBindingsPerSet = true;
  jump.ListenForBinding();
  Press(KeyCode::C);
  EXPECT_EQ(Names(jump), (std::vector<std::string>{"Space", "C"}));
  EXPECT_EQ(Names(crouch), std::vector<std::string>{"C"});

  set.listenOptions.allowDuplicateBindingsPerSet = false;
  set.listenOptions.unsetDuplicateBindingsOnSet = true;
  // Back to the defaults, Space on Jump and C on Crouch. Otherwise C would still be on Jump from
  // the first half and would clash within the action instead of across the set.
  crouch.ResetBindings();
  jump.ResetBindings();
  jump.ListenForBinding();
  Press(KeyCode::C);
  EXPECT_EQ(Names(jump), (std::vector<std::string>{"Space", "C"}));
  EXPECT_TRUE(crouch.Bindings().empty()) << "the binding moved to the listening action";
}

TEST_F(RebindingTest, AtTheLimitTheOldestBindingGoes) {
  // Jump already holds Space, so J would be the second binding. The limit does not refuse the
  // newcomer: Space, the older one, makes room.
  set.listenOptions.maxAllowedBindings = 1;
  jump.ListenForBinding();
  Press(KeyCode::J);
  EXPECT_EQ(Names(jump), std::vector<std::string>{"J"});
}

TEST_F(RebindingTest, EscapeCancelsAndKeepsTheOldBinding) {
  // Without a found handler the layer cancels on Escape itself.
  jump.ListenForBinding();
  Press(KeyCode::Escape);
  EXPECT_FALSE(jump.IsListeningForBinding());
  EXPECT_EQ(Names(jump), std::vector<std::string>{"Space"});
  EXPECT_TRUE(log.empty()) << "a cancel is neither added nor rejected";

  // A found handler that refuses Escape, as the key-binding rows do, and takes the handlers away
  // in both cases: a refusal ends listening with the old binding.
  set.listenOptions.onBindingFound = [this](InputAction&, const Binding& b) {
    set.listenOptions.onBindingFound = nullptr;
    set.listenOptions.onBindingAdded = nullptr;
    set.listenOptions.onBindingRejected = nullptr;
    // False for Escape alone; any other binding is accepted.
    return !(b == Binding::Key(KeyCode::Escape));
  };
  jump.ListenForBinding();
  Press(KeyCode::Escape);
  EXPECT_EQ(Names(jump), std::vector<std::string>{"Space"});
  // The log is not empty just because the handlers were cleared: the next test shows that handlers
  // cleared this way still hear an outcome. A refusal by the found handler simply reports none.
  EXPECT_TRUE(log.empty());
}

TEST_F(RebindingTest, HandlersTakenAwayByTheFoundHandlerStillHearTheOutcome) {
  // Accepts the binding but clears all three handlers while the outcome is still open, as a
  // handler meant for a single use would.
  auto drop = [this](InputAction&, const Binding&) {
    set.listenOptions.onBindingFound = nullptr;
    set.listenOptions.onBindingAdded = nullptr;
    set.listenOptions.onBindingRejected = nullptr;
    return true;
  };
  set.listenOptions.onBindingFound = drop;
  crouch.ListenForBinding();
  Press(KeyCode::Space);
  // Space belongs to Jump, so Crouch's request is rejected after the handlers were cleared, and
  // the line is logged all the same. The handlers that report are thus the ones in place before
  // the found handler ran.
  EXPECT_EQ(log, std::vector<std::string>{"rejected Crouch Space DuplicateInSet"});
}

TEST_F(RebindingTest, MouseButtonsAndControllerControlsCanBeFound) {
  auto pad = input.AttachDevice("Pad");
  jump.ListenForBinding();
  input.InjectMouseButton(MouseButton::Right, true, {});
  input.Update();
  EXPECT_TRUE(jump.HasBinding(Binding::Mouse(MouseButton::Right)));

  // The right mouse button is never released in this test. It does not end Crouch's listening,
  // which waits for the stick.
  crouch.ListenForBinding();
  pad->SetRawStick(StickId::Left, {0, -0.4f});  // not yet half way past the dead zone
  input.Update();
  EXPECT_TRUE(crouch.IsListeningForBinding());
  // Full travel counts as a press of one direction, so the binding found is Left Stick Down and
  // not the stick as a whole.
  pad->SetRawStick(StickId::Left, {0, -1.0f});
  input.Update();
  EXPECT_FALSE(crouch.IsListeningForBinding());
  EXPECT_TRUE(crouch.HasBinding(Binding::Control(InputControlType::LeftStickDown)));
  // The device part reads Controller, not the name Pad given when the device was attached.
  EXPECT_EQ(log.back(), "added Crouch Controller: Left Stick Down");

  set.listenOptions.includeKeys = false;
  jump.ListenForBinding();
  // Z is bound to nothing, so no duplicate rule is involved here; the excluded key leaves the
  // listening open.
  Press(KeyCode::Z);
  EXPECT_TRUE(jump.IsListeningForBinding()) << "keys are not listened for when excluded";
  // Ends listening by hand, with no key needed.
  jump.StopListeningForBinding();
  EXPECT_FALSE(jump.IsListeningForBinding());
}
