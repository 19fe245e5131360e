// The developer tools read the live keyboard and mouse: which key feeds which of their inputs.
#include <gtest/gtest.h>

#include <functional>

#include "audio/AudioOverlay.h"
#include "audio/AudioOverlayShortcut.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/json/JsonValue.h"
#include "engine/scene/Resources.h"
#include "game/AudioOverlayKey.h"
#include "game/DeveloperKeys.h"
#include "game/FreeRoamCam.h"
#include "game/RecordingManager.h"
#include "game/ReplayRecorder.h"
#include "tests/support/SdlEvents.h"

namespace {

using engine::KeyCode;
using floppet_test::KeyEvent;
using floppet_test::Send;

// Each row builds a fresh Input, puts its keys down, runs one Update and then samples all three
// key structures together. That lets a row prove both that a key arrives where it should and that
// it stays out of a neighbouring input, as F6 must set f6 and leave f8 clear.
TEST(DeveloperKeys, EachKeyFeedsItsInput) {
  struct Case {
    std::vector<KeyCode> held;
    // The predicate gets all three structures and names only the ones it inspects. One key may
    // feed several tools at once: 1 is digit[1] for free flight and also begin for the recording
    // keys.
    std::function<bool(const ReplayKeys&, const FreeRoamInput&, const RecordingKeys&)> seen;
    const char* what;
  };
  const Case cases[] = {
      {{KeyCode::LeftShift}, [](auto& r, auto& f, auto&) { return r.shift && f.shift; }, "left shift"},
      {{KeyCode::RightShift}, [](auto& r, auto& f, auto&) { return !r.shift && f.shift; }, "right shift: free flight only"},
      {{KeyCode::LeftArrow}, [](auto& r, auto&, auto&) { return r.leftHeld && !r.rightHeld; }, "left arrow"},
      {{KeyCode::RightArrow}, [](auto& r, auto&, auto&) { return r.rightHeld && !r.leftHeld; }, "right arrow"},
      {{KeyCode::Comma}, [](auto& r, auto& f, auto&) { return r.backOne && f.fogLess; }, "<"},
      {{KeyCode::Period}, [](auto& r, auto& f, auto&) { return r.forwardOne && f.fogMore; }, ">"},
      {{KeyCode::Space}, [](auto& r, auto& f, auto&) { return r.space && f.space; }, "space"},
      {{KeyCode::F7}, [](auto& r, auto&, auto&) { return r.toggleRecord; }, "F7"},
      {{KeyCode::F6}, [](auto&, auto& f, auto&) { return f.f6 && !f.f8; }, "F6"},
      {{KeyCode::F8}, [](auto&, auto& f, auto&) { return f.f8 && !f.f9; }, "F8"},
      {{KeyCode::F9}, [](auto&, auto& f, auto&) { return f.f9; }, "F9"},
      {{KeyCode::LeftShift, KeyCode::LeftControl, KeyCode::T}, [](auto&, auto& f, auto&) { return f.slowMotion && f.figureKey; }, "ctrl+shift+T"},
      {{KeyCode::T}, [](auto&, auto& f, auto&) { return !f.slowMotion; }, "T alone"},
      {{KeyCode::RightControl}, [](auto&, auto& f, auto&) { return f.figureKey && !f.shift; }, "right control"},
      {{KeyCode::Tab}, [](auto&, auto& f, auto&) { return f.figureKey; }, "tab"},
      {{KeyCode::Alpha0}, [](auto&, auto& f, auto&) { return f.digit[0] && !f.digit[1]; }, "0"},
      {{KeyCode::Alpha9}, [](auto&, auto& f, auto&) { return f.digit[9]; }, "9"},
      {{KeyCode::Alpha1}, [](auto&, auto& f, auto& k) { return f.digit[1] && k.begin && !k.end; }, "1"},
      {{KeyCode::Alpha2}, [](auto&, auto&, auto& k) { return k.end && !k.begin; }, "2"},
      {{KeyCode::Alpha3}, [](auto&, auto&, auto& k) { return k.play; }, "3"},
      {{KeyCode::Alpha4}, [](auto&, auto&, auto& k) { return k.stop; }, "4"},
      {{KeyCode::W, KeyCode::S}, [](auto&, auto& f, auto&) { return f.forward && f.back && !f.left; }, "W S"},
      {{KeyCode::A, KeyCode::D}, [](auto&, auto& f, auto&) { return f.left && f.right && !f.up; }, "A D"},
      {{KeyCode::Q, KeyCode::Z}, [](auto&, auto& f, auto&) { return f.up && f.down && !f.forward; }, "Q Z"},
  };
  for (const Case& c : cases) {
    // No key-up is sent, so a new Input per row is what keeps the keys of one row from being held
    // in the next.
    engine::Input input{false};
    // Every key of the row goes down before the single Update, so a chord such as shift, control
    // and T is seen whole in the same frame.
    for (KeyCode k : c.held) Send(input, KeyEvent(k, true));
    input.Update();
    // The three readers take no Input argument and read the live one, so they must be called while
    // `input` is in scope and after its Update.
    EXPECT_TRUE(c.seen(ReplayKeys::FromKeyboard(), FreeRoamInput::FromInput(), RecordingKeys::FromKeyboard())) << c.what;
  }
}

// What a bindings file can do to the tools' keys. Anything the game cannot use leaves the
// action's built-in keys, so no tool is ever left without one.
TEST(DeveloperKeys, ABindingsFileRebindsWhatItNamesAndNothingElse) {
  struct Case {
    const char* json;
    const char* action;
    // Compared as a whole vector, so both the order and the number of keys count: "E", "Page Up"
    // must give E and then PageUp.
    std::vector<KeyCode> keys;
    const char* what;
  };
  // A bad entry is judged by what usable keys remain. ["Hyper", "E"] leaves E, while ["Hyper"]
  // leaves nothing and falls back to the built-in Q. An action without built-in keys, such as
  // "Warp", has nothing to fall back on and gives an empty list.
  const Case cases[] = {
      {R"({"bindings": {"Free Roam": ["F10"]}})", "Free Roam", {KeyCode::F10}, "rebound"},
      {R"({"bindings": {"Free Roam": ["F10"]}})", "Thumbnail", {KeyCode::F9}, "an action left out keeps its keys"},
      {R"({"bindings": {"Fly Up": ["E", "Page Up"]}})", "Fly Up", {KeyCode::E, KeyCode::PageUp}, "two keys"},
      {R"({"bindings": {"Fly Up": ["Hyper", "E"]}})", "Fly Up", {KeyCode::E}, "an unknown key name is skipped"},
      {R"({"bindings": {"Fly Up": ["Hyper"]}})", "Fly Up", {KeyCode::Q}, "no known key: the built-in one"},
      {R"({"bindings": {"Fly Up": []}})", "Fly Up", {KeyCode::Q}, "an empty list"},
      {R"({"bindings": {"Fly Up": "E"}})", "Fly Up", {KeyCode::Q}, "not a list"},
      {R"({"bindings": {"Fly Up": [7]}})", "Fly Up", {KeyCode::Q}, "not a name"},
      {R"({"bindings": {"Warp": ["E"]}})", "Warp", {}, "an action the game has not"},
      {R"({"bindings": [1, 2]})", "Free Roam", {KeyCode::F8}, "bindings not an object"},
      {R"({"keys": {}})", "Free Roam", {KeyCode::F8}, "no bindings"},
      {R"([1, 2])", "Free Roam", {KeyCode::F8}, "not an object"},
      {R"({"bindings": {"Free Roam": ["F10"])", "Free Roam", {KeyCode::F8}, "cut short"},
  };
  // The parsed bindings are asked directly and never made the shared ones, so this test has
  // nothing to put back.
  for (const Case& c : cases)
    EXPECT_EQ(DeveloperKeys::FromJson(c.json).Keys(c.action), c.keys) << c.what;
}

// The shipped file is the game's own bindings written out: every action is in it with its
// built-in keys, and it names nothing else.
TEST(DeveloperKeys, TheShippedFileHoldsEveryActionWithItsBuiltInKeys) {
  const std::optional<std::string> text = engine::Resources::LoadText(DeveloperKeys::kFile);
  // Stops the test here if the file cannot be read, because the next step dereferences the text.
  ASSERT_TRUE(text.has_value()) << DeveloperKeys::kFile;
  // The raw document is read beside DeveloperKeys because an action left out of the file quietly
  // gets its built-in keys. Comparing keys alone would not notice that it is absent.
  const std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(*text);
  ASSERT_TRUE(doc && doc->Find("bindings"));
  // The count and the lookup of each name below work together. With equal counts and every default
  // found, there is no room for an extra entry; either check alone would let a mismatch through.
  EXPECT_EQ(doc->Find("bindings")->Members().size(), DeveloperKeys::Defaults().size());
  const DeveloperKeys shipped = DeveloperKeys::FromFile();
  for (const DeveloperKeys::Action& a : DeveloperKeys::Defaults()) {
    EXPECT_NE(doc->Find("bindings")->Find(a.name), nullptr) << a.name;
    EXPECT_EQ(shipped.Keys(a.name), a.keys) << a.name;
  }
}

// The tools read their keys through the bindings: a rebound key works and the old one no longer.
TEST(DeveloperKeys, TheToolsReadTheBoundKeys) {
  // Replaces the bindings that the tools' readers consult, which are shared by the whole process.
  // The checks below are EXPECTs, so a failing one does not skip the line at the end that restores
  // them.
  DeveloperKeys::SetShared(DeveloperKeys::FromJson(
      R"({"bindings": {"Free Roam": ["F10"], "Replay Record": ["R"], "Capture Stop": ["Keypad 4"], "Fly Forward": ["Up Arrow"]}})"));
  struct Case {
    KeyCode key;
    bool freeRoam, record, captureStop, forward;
  };
  // Rows come in pairs, the new key and then the built-in key it replaced. All four flags are
  // checked each time, so F8 must now set none of them. Keypad4 and Alpha4 are separate keys:
  // binding one does not bring the other.
  for (const Case c : {Case{KeyCode::F10, true, false, false, false}, Case{KeyCode::F8, false, false, false, false},
                       Case{KeyCode::R, false, true, false, false}, Case{KeyCode::F7, false, false, false, false},
                       Case{KeyCode::Keypad4, false, false, true, false}, Case{KeyCode::Alpha4, false, false, false, false},
                       Case{KeyCode::UpArrow, false, false, false, true}, Case{KeyCode::W, false, false, false, false}}) {
    engine::Input input{false};
    Send(input, KeyEvent(c.key, true));
    input.Update();
    // The field keeps its name whatever key is bound. It carries the "Free Roam" action, so here
    // f8 is true while F10 is down and false while F8 is.
    EXPECT_EQ(FreeRoamInput::FromInput().f8, c.freeRoam) << engine::KeyName(c.key);
    EXPECT_EQ(ReplayKeys::FromKeyboard().toggleRecord, c.record) << engine::KeyName(c.key);
    EXPECT_EQ(RecordingKeys::FromKeyboard().stop, c.captureStop) << engine::KeyName(c.key);
    EXPECT_EQ(FreeRoamInput::FromInput().forward, c.forward) << engine::KeyName(c.key);
  }
  // Default bindings go back in place so that later tests in the same process see the built-in
  // keys.
  DeveloperKeys::SetShared(DeveloperKeys{});
}

// The audio overlay's key toggles it as the console command does, and as the bindings file
// rebinds it; a key with no shortcut to drive does nothing.
TEST(DeveloperKeys, TheAudioOverlayKeyTogglesTheOverlay) {
  // The three components are chained by hand: the key component drives the shortcut, and the
  // shortcut drives the overlay.
  engine::Engine scene;
  engine::Input input{false};
  engine::Object& o = scene.CreateObject("AudioOverlay");
  auto& overlay = o.AddComponent<AudioOverlay>();
  // Starting hidden gives the first F10 a change that can be seen.
  overlay.SetEnabled(false);
  auto& shortcut = o.AddComponent<AudioOverlayShortcut>();
  shortcut.overlay = &overlay;
  auto& key = o.AddComponent<AudioOverlayKey>();
  key.shortcut = &shortcut;
  // Press and release each get their own Update and Frame, in that order, so the components run on
  // the new key state. The release matters: without it the second F10 would be a key still held,
  // not a new press.
  auto press = [&](KeyCode k) {
    Send(input, KeyEvent(k, true));
    input.Update();
    scene.Frame();
    Send(input, KeyEvent(k, false));
    input.Update();
    scene.Frame();
  };
  press(KeyCode::F10);
  EXPECT_TRUE(overlay.Enabled()) << "F10 shows it";
  press(KeyCode::F9);
  EXPECT_TRUE(overlay.Enabled()) << "another key leaves it";
  press(KeyCode::F10);
  EXPECT_FALSE(overlay.Enabled()) << "F10 again hides it";
  // The key component already exists at this point, so the rebinding has to reach it without it
  // being created again.
  DeveloperKeys::SetShared(DeveloperKeys::FromJson(R"({"bindings": {"Audio Overlay": ["F11"]}})"));
  press(KeyCode::F10);
  EXPECT_FALSE(overlay.Enabled()) << "rebound away from F10";
  press(KeyCode::F11);
  EXPECT_TRUE(overlay.Enabled());
  // F10 must be the overlay's key again before the last check. Were F11 still bound, F10 doing
  // nothing would say nothing about the null shortcut.
  DeveloperKeys::SetShared(DeveloperKeys{});
  key.shortcut = nullptr;
  press(KeyCode::F10);
  EXPECT_TRUE(overlay.Enabled()) << "no shortcut: nothing to toggle";
}

}  // namespace
