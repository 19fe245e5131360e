// The player's action set and slots: the default controller bindings of every stick layout and
// inversion against the checked-in table, what those bindings read from a pad, the look scales,
// the rebuild a controller setting triggers, and the one local player a device keeps.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "character/CameraController3.h"
#include "character/CharacterTypes.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/LocalPlayer.h"
#include "character/PlayerActions.h"
#include "character/PlayerManager.h"
#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/json/JsonValue.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "tests/character/PlayerWorld.h"

using engine::InputControlType;
using engine::StickId;

namespace {

// Flattens a set into action name and binding names, the same shape as the table, so one
// comparison covers everything. The bindings keep their order, which therefore has to match too.
std::map<std::string, std::vector<std::string>> BindingNames(const PlayerActions& set) {
  std::map<std::string, std::vector<std::string>> names;
  for (const auto& a : set.Actions()) {
    // Creates the entry even for an action without bindings, so the table must list such an action
    // with an empty list.
    auto& list = names[a->Name()];
    for (const engine::Binding& b : a->Bindings()) list.push_back(b.Name());
  }
  return names;
}

// Builds a set for each table entry from that entry's own layout and switches, then compares every
// action with its bindings. A missing, extra or reordered binding fails under the trace of its
// entry.
TEST(PlayerActions, DefaultBindingsMatchTheTableForEveryLayoutAndInversion) {
  auto text = engine::Resources::LoadText("input/PlayerActions.json");
  ASSERT_TRUE(text);
  auto doc = engine::JsonValue::Parse(*text);
  ASSERT_TRUE(doc && doc->Find("sets"));
  int compared = 0;
  for (const engine::JsonValue& entry : doc->Find("sets")->Items()) {
    const int layout = static_cast<int>(*entry.Find("layout")->AsInt64());
    const bool invert = *entry.Find("invert")->AsBool(), invertH = *entry.Find("invertH")->AsBool();
    const bool tap = *entry.Find("tapScreenToReleaseArms")->AsBool();
    SCOPED_TRACE("layout " + std::to_string(layout) + (invert ? " invert" : "") + (invertH ? " invertH" : "") +
                 (tap ? "" : " no tap release"));
    std::map<std::string, std::vector<std::string>> expected;
    for (const auto& m : entry.Find("bindings")->Members()) {
      auto& list = expected[m.key];
      for (const engine::JsonValue& n : m.value.Items()) list.push_back(*n.AsString());
    }
    auto set = PlayerActions::CreateWithControllerBindings(layout, invert, invertH, 1, 1, false, tap);
    EXPECT_EQ(BindingNames(*set), expected);
    // The bindings must be stored as the defaults as well, not merely added to the current list.
    for (const auto& a : set->Actions()) EXPECT_EQ(a->DefaultBindings(), a->Bindings()) << a->Name();
    ++compared;
  }
  // Without this count, an empty or shortened table would pass: 2 x 2 x 2 = 8 combinations plus
  // one make 9.
  EXPECT_EQ(compared, 9) << "2 layouts x invert x invertH, and one without the tap release";
}

// The comparison covers the whole list, so it also shows that the combined Look and Move actions
// are not among the fifteen listed ones.
TEST(PlayerActions, ActionsAreMadeInTheirFixedOrderWithTheLookActionsRaw) {
  engine::Input input(false);
  PlayerActions set;
  std::vector<std::string> names;
  for (const auto& a : set.Actions()) names.push_back(a->Name());
  const std::vector<std::string> order = {"Left Hand",  "Right Hand", "Jump",      "Play Dead",    "Move Left",
                                          "Move Right", "Move Forward", "Move Back", "Look Left",  "Look Right",
                                          "Look Up",    "Look Down",  "Release Arms", "Calibrate", "View Player Names"};
  EXPECT_EQ(names, order);
  EXPECT_TRUE(set.LookUp.raw && set.LookDown.raw && set.LookLeft.raw && set.LookRight.raw && set.Look.raw);
  EXPECT_FALSE(set.Jump.raw || set.Move.raw);
}

// Layout 1 looks with the left stick and walks with the right one. With inversion, the left stick
// at -1 reads as a look of +1.
TEST(PlayerActions, LayoutOneWithInvertReadsTheLeftStickDownAsLookUp) {
  engine::Input input(false);
  auto pad = input.AttachDevice("Pad");
  auto set = PlayerActions::CreateWithControllerBindings(1, true, false, 1, 1, true, false);
  EXPECT_TRUE(set->jumpToReleaseArms);
  pad->SetRawStick(StickId::Left, {0, -1});
  pad->SetRawStick(StickId::Right, {0, 1});
  pad->SetRawButton(InputControlType::Action4, true);
  // The raw values set on the pad reach the actions through this update.
  input.Update();
  EXPECT_FLOAT_EQ(set->LookY(), 1.0f);
  EXPECT_FLOAT_EQ(set->Move.Y(), 1.0f) << "the right stick walks";
  EXPECT_FALSE(set->ReleaseArms.IsPressed()) << "action button 4 does nothing without the tap release";
  // The scale is applied when the value is read: the same stick position now gives 1 x 0.25, with
  // no further update.
  set->VScale = 0.25f;
  EXPECT_FLOAT_EQ(set->LookY(), 0.25f);
}

// Resets the shared player state on both sides of a test. TearDown runs before the fixture's
// members are destroyed, so the engine and the input still exist during the second reset.
class PlayerSlotsTest : public testing::Test {
 protected:
  void SetUp() override {
    player_test::ResetPlayerWorld();
    manager = &engine.CreateObject("GameRoot").AddComponent<PlayerManager>();
  }
  void TearDown() override { player_test::ResetPlayerWorld(); }
  engine::Input input{false};
  engine::Engine engine;
  PlayerManager* manager = nullptr;
};

// A changed setting replaces the set instead of editing it, so a figure that kept its old pointer
// would go on reading the old layout. The figure must end up with the shared set.
TEST_F(PlayerSlotsTest, AChangedControllerSettingGivesEveryLocalPlayerTheRebuiltSet) {
  LocalPlayer* player = LocalPlayer::Spawn();
  ASSERT_TRUE(player && player->controls);
  FloppetControls& controls = *player->controls;
  const auto before = controls.controllerBindings;
  ASSERT_TRUE(before);
  // Marks the old set: the scale of 1 found after the change shows that the rebuilt set starts
  // with fresh scales.
  before->HScale = before->VScale = 0.25f;  // as in controller mode
  Options::SetControllerLayout(1);
  ASSERT_NE(controls.controllerBindings, before);
  EXPECT_EQ(controls.controllerBindings, PlayerActions::Shared());
  EXPECT_FLOAT_EQ(controls.controllerBindings->VScale, 1.0f);
  EXPECT_TRUE(controls.controllerBindings->Forward.HasBinding(engine::Binding::Control(InputControlType::RightStickUp)));
  Options::SetJumpToReleaseArms(1);
  EXPECT_TRUE(controls.jumpToReleaseArms) << "the figure reads the rebuilt set's choice";
}

// A repeated spawn returns null and leaves the first player in place, while EnsureSpawned returns
// the existing one.
TEST_F(PlayerSlotsTest, ASecondLocalPlayerIsRemovedAtOnce) {
  LocalPlayer* first = LocalPlayer::Spawn();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->floppet->isLocalPlayer);
  EXPECT_TRUE(first->cameraController && first->cameraController->gameCam) << "the rig got its camera";
  EXPECT_EQ(LocalPlayer::Spawn(), nullptr);
  EXPECT_EQ(LocalPlayer::EnsureSpawned(), first);
  // The objects are counted after a frame, so that a removal finished during the frame is
  // included.
  engine.Frame();
  ASSERT_EQ(LocalPlayer::all.size(), 1u);
  EXPECT_EQ(LocalPlayer::all[0].Get(), first);
  EXPECT_EQ(engine.FindObjectsOfType<LocalPlayer>().size(), 1u);
  // The refused spawn must not take up the second player's slot.
  EXPECT_EQ(PlayerManager::SecondPlayerStatus(), PlayerManager::PlayerStatus::CanJoin);
}

TEST_F(PlayerSlotsTest, SetSingleStandsTheFirstFigureIdle) {
  PlayerManager::SetSingle();  // no figure: nothing
  LocalPlayer* player = LocalPlayer::Spawn();
  ASSERT_TRUE(player);
  // Moves the figure out of Idle first, so that the change made by SetSingle can be seen.
  player->floppet->state = FloppetState::Spawning;
  PlayerManager::SetSingle();
  EXPECT_EQ(player->floppet->state, FloppetState::Idle);
}

}  // namespace
