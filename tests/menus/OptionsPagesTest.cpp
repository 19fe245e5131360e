// The option pages as the menu template builds them: the hub's switches, the accessibility
// joystick rule, the language page, the cloud retrieval's minimum wait, the controller and
// camera pages, key capture and the video pages' apply and discard protocol.
#include <functional>
#include <optional>

#include "core/LocalizationManager.h"
#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/input/InputAction.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "menus/AccessibilityMenu.h"
#include "menus/AdvancedVideoMenu.h"
#include "menus/AudioMenu.h"
#include "menus/ConfigureKeysMenu.h"
#include "engine/render/RenderSystem.h"
#include "menus/ConfirmDiscardVideoMenu.h"
#include "menus/ControllerMenu.h"
#include "menus/ControlsMenu.h"
#include "menus/KeyBindingButton.h"
#include "menus/LanguageMenu.h"
#include "menus/LocalizeOnAwake.h"
#include "menus/MenuButton.h"
#include "menus/MenuSelector.h"
#include "menus/MenuSlider.h"
#include "menus/MenuToggle.h"
#include "menus/MultiplayerPauseMenu.h"
#include "menus/OptionsMenu.h"
#include "menus/PauseMenu.h"
#include "multiplayer/NetGame.h"
#include "menus/RetrieveCloudSaveMenu.h"
#include "menus/VideoMenu.h"
#include "tests/menus/MenuFixture.h"

namespace floppet_test {
namespace {

// Builds the whole menu system from its template for each test and drives single pages by hand. A
// test usually stores settings, calls OnGotFocus so the page reads them, moves a control or
// clicks, and then checks the stored options, the functions placed in Options::Targets() and the
// focus. Much of this state is static, so SetUp resets it and TearDown clears the hooks that may
// refer to a test's locals. Clicks are subject to the action gate, which is why Open() comes
// before many of them.
class OptionsPages : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    MenuSystem::ResetStatics();
    Dialogs::ResetStatics();
    SaveSystem::ResetManager();
    Options::Targets() = {};
    VideoMenu::hasUnappliedChanges = false;
    AdvancedVideoMenu::hasUnappliedChanges = false;
    RetrieveCloudSaveMenu::recover = nullptr;
    // Both sets of types are registered before the template is instantiated, since the template is
    // built from them.
    engine::RegisterUiTypes();
    RegisterAppTypes();
    // A fatal failure in SetUp keeps the test body from running, so no test starts without a menu
    // system.
    ASSERT_NE(engine::SceneFile::Instantiate("MenuSystem"), nullptr);
    ASSERT_NE(MenuSystem::instance, nullptr);
    MenuSystem::state = MenuSystemState::MainMenu;
    // Subscribed last, so messages from building the menus do not end up in the test's log.
    logToken = engine::Log::Subscribe([this](const engine::LogEntry& e) { log.push_back(e.text); });
  }
  void TearDown() override {
    // The subscriber writes into this fixture's log, so it must be gone before the fixture is.
    engine::Log::Unsubscribe(logToken);
    RetrieveCloudSaveMenu::recover = nullptr;
    // Tests place functions here that capture their own locals by reference. Those locals are
    // already destroyed, so the functions are dropped before anything else runs.
    Options::Targets() = {};
    SaveSystem::ResetManager();
  }
  template <typename T>
  T& Page() {
    T* page = MenuSystem::instance->GetMenu<T>();
    EXPECT_NE(page, nullptr);
    // Makes the page active without navigating to it. The menu system's activeMenu is not set
    // here, so tests that depend on it assign it themselves.
    page->GetObject().SetActive(true);
    return *page;
  }
  /// The action gate open, as 0.3 s after the last accepted action.
  void Open() { MenuSystem::timeSinceLast = 1.0f; }
  // Input is updated before the engine steps, so the frame works with this step's input. The
  // default step is 20 ms.
  void Frame(float dt = 0.02f) {
    input.Update();
    engine.Frame(dt);
  }
  // Finds the text anywhere within an entry, and looks at all entries since SetUp or the last time
  // a test cleared the log.
  bool Logged(const std::string& text) const {
    for (const std::string& l : log)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  engine::Engine engine;
  engine::Input input{false};
  std::vector<std::string> log;
  engine::Log::Token logToken = 0;
};

TEST_F(OptionsPages, TheHubsSubtitlesAndShuffleSwitchesWriteAtOnceAndRetrieveShowsOnlyOverTheMainMenu) {
  OptionsMenu& hub = Page<OptionsMenu>();
  struct Case {
    const char* name;
    MenuToggle* toggle;
    std::function<int()> get;
    std::function<void(int)> set;
  };
  const Case cases[] = {{"subtitles", hub.subtitlesSelector.Get(), Options::audioSubtitles, Options::SetAudioSubtitles},
                        {"shuffle", hub.shuffleSelector.Get(), Options::audioShuffle, Options::SetAudioShuffle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.toggle);
    // Starts from a stored 1, so the single step below has to wrap to 0. Focusing again afterwards
    // reads the option back and shows that the control and the store agree.
    c.set(1);
    hub.OnGotFocus();
    EXPECT_EQ(c.toggle->selectedIndex, 1);
    c.toggle->NextValue();
    EXPECT_EQ(c.get(), 0) << "written the moment it changes";
    hub.OnGotFocus();
    EXPECT_EQ(c.toggle->selectedIndex, 0);
  }
  ASSERT_TRUE(hub.retrieveButton);
  // The same page is focused under both states, so visibility has to be worked out on each focus
  // and not once when the page is built.
  for (auto [state, shown] : {std::pair{MenuSystemState::MainMenu, true}, {MenuSystemState::PauseMenu, false}}) {
    MenuSystem::state = state;
    hub.OnGotFocus();
    EXPECT_EQ(hub.retrieveButton->ActiveSelf(), shown);
  }
}

TEST_F(OptionsPages, AHiddenJoystickExistsOnlyWithAFloatingOne) {
  AccessibilityMenu& page = Page<AccessibilityMenu>();
  ASSERT_TRUE(page.FloatingJoystick && page.HiddenJoystick && page.EnableCheatsToggle);
  // Both settings start on, the one state in which switching the floating joystick off has
  // something to clear.
  Options::SetFloatingJoystick(1);
  Options::SetHiddenJoystick(1);
  page.OnGotFocus();
  EXPECT_TRUE(page.HiddenJoystick->Interactable());
  EXPECT_EQ(page.HiddenJoystick->selectedIndex, 1);
  EXPECT_FALSE(page.EnableCheatsToggle->GetObject().ActiveSelf()) << "the cheat switch stays hidden";
  // One step changes two settings: the hidden joystick's option is cleared, its toggle shows 0,
  // and the toggle can no longer be used.
  page.FloatingJoystick->NextValue();  // off
  EXPECT_EQ(Options::FloatingJoystick(), 0);
  EXPECT_EQ(Options::HiddenJoystick(), 0);
  EXPECT_EQ(page.HiddenJoystick->selectedIndex, 0);
  EXPECT_FALSE(page.HiddenJoystick->Interactable());
  // The rule is applied on focus as well as on a change, so a page opened with the floating
  // joystick already off shows the toggle disabled.
  page.OnGotFocus();
  EXPECT_FALSE(page.HiddenJoystick->Interactable());
  page.FloatingJoystick->NextValue();  // on again: usable, still off
  EXPECT_TRUE(page.HiddenJoystick->Interactable());
  EXPECT_EQ(Options::HiddenJoystick(), 0);
  // The other switches write their settings.
  page.InvertXAxis->NextValue();
  EXPECT_EQ(Options::InvertX(), 1 - 0);
  // Puts the toggle on 1 first, so the next step leads to 0 whatever value it started with.
  page.TapScreenToRelease->SelectIndex(1);
  page.TapScreenToRelease->NextValue();
  EXPECT_EQ(Options::TapScreenToReleaseArms(), 0);
}

TEST_F(OptionsPages, TheLanguagePageFocusesTheCurrentLanguageAndSwitchesStoresAndMovesOn) {
  LanguageMenu& page = Page<LanguageMenu>();
  ASSERT_EQ(LanguageMenu::LanguageNames().size(), 18u);
  // Names match exactly and in lower case: "english" gives 0 but "English" gives -1. The 18 names
  // have indices 0 to 17, and an unknown name gives -1.
  const std::pair<const char*, int> lookups[] = {
      {"english", 0}, {"chinese simplified", 6}, {"brazilian portuguese", 9}, {"arabic", 15}, {"lithuanian", 17},
      {"English", -1}, {"chinese traditional", -1}, {"", -1}};
  for (auto [name, index] : lookups) EXPECT_EQ(LanguageMenu::ButtonIndex(name), index) << name;
  auto buttons = page.Buttons();
  // Each button slot has to be filled by the template, since the page is later asked to focus one
  // of them.
  for (MenuButton* b : buttons) ASSERT_NE(b, nullptr);

  LocalizationManager::SetLanguageStore({});
  // One key with a column per language. The Arabic cell is the text the label must show after the
  // switch below.
  LocalizationManager::StartupLanguage("Key,Type,Description,English,Chinese Simplified,Arabic\n"
                                       "TEST/Yes,Text,,Yes,\xE6\x98\xAF,\xD9\x86\xD8\xB9\xD9\x85\n");
  // A label on a screen that is not up follows the language too.
  engine::Object& hidden = engine.CreateObject("HiddenLabel");
  engine::Text& label = hidden.AddComponent<engine::Text>();
  LocalizeOnAwake& localize = hidden.AddComponent<LocalizeOnAwake>();
  localize.term = "TEST/Yes";
  localize.target = &label;
  // Deactivated only after the component is set up. The label must still change with the language
  // while its object is inactive.
  hidden.SetActive(false);
  std::vector<std::string> stored;
  // Only the second function is supplied. It records the names handed to it, so the test can tell
  // a stored choice from a mere change of the current language.
  LocalizationManager::SetLanguageStore({nullptr, [&](const std::string& l) { stored.push_back(l); }, nullptr});
  engine::EventSystem* events = engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  for (auto [language, button] : {std::pair{"Chinese Simplified", page.chineseSimplified.Get()},
                                  {"English", page.english.Get()}, {"Lithuanian", page.lithuanian.Get()}}) {
    LocalizationManager::SetCurrentLanguage(language);
    // Polish stands in as the base focus because none of the three cases expects it. If the page
    // merely restored the last focus, each case would fail.
    page.lastFocusedElement = &page.polish->GetObject();
    page.OnGotFocus();
    EXPECT_EQ(events->CurrentSelectedGameObject(), &button->GetObject()) << language;
  }
  // A language without a button leaves the base focus.
  LocalizationManager::SetCurrentLanguage("Klingon");
  page.OnGotFocus();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &page.polish->GetObject());
  LocalizationManager::SetCurrentLanguage("Chinese Simplified");

  // Shut gate: nothing changes.
  MenuSystem::timeSinceLast = 0;
  page.Arabic();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Chinese Simplified");
  // The direct SetCurrentLanguage calls above did not reach the store either, so the entry that
  // appears below comes from the player's choice on the page.
  EXPECT_TRUE(stored.empty());
  Open();
  page.Arabic();
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
  EXPECT_EQ(stored, std::vector<std::string>{"Arabic"});
  EXPECT_EQ(label.GetText(), "\xD9\x86\xD8\xB9\xD9\x85");
  EXPECT_EQ(MenuSystem::instance->activeMenu.Get(), MenuSystem::instance->GetMenu<OptionsMenu>());
  EXPECT_LT(page.current, 0.0f + 1e-6f) << "left forward";
  // The store's function refers to the local list, so it is removed before that list goes out of
  // scope.
  LocalizationManager::SetLanguageStore({});
  LocalizationManager::StartupLanguage("");
}

TEST_F(OptionsPages, TheRetrievalShowsItsSpinnerForASecondWhenTheAnswerComesAtOnceOrLate) {
  RetrieveCloudSaveMenu& page = Page<RetrieveCloudSaveMenu>();
  ASSERT_TRUE(page.progressSpinner && page.retryButton && page.successIcon && page.failedIcon);
  struct Case {
    const char* name;
    std::optional<float> answerAfter;  // empty: answered inside the request
    bool success;
    float shownAt;                     // seconds after opening
  };
  // The result is due at the later of one second and the answer: an answer after 0.2 s still shows
  // at 1 s, while one after 3 s shows at 3 s.
  const Case cases[] = {{"at once, success", std::nullopt, true, 1.0f},
                        {"at once, failure", std::nullopt, false, 1.0f},
                        {"after 0.2 s", 0.2f, true, 1.0f},
                        {"after 3 s", 3.0f, false, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::function<void(bool)> pending;
    // Stands in for the cloud request. It either answers inside the call, before Retrieve has
    // returned, or keeps the callback so the loop can answer later.
    RetrieveCloudSaveMenu::recover = [&](std::function<void(bool)> answer) {
      if (!c.answerAfter) answer(c.success);
      else pending = std::move(answer);
    };
    page.Retrieve();
    float t = 0;
    bool answered = !c.answerAfter.has_value();
    // Stops just short of the due moment, so the spinner is checked up to there. For a result due
    // at 1 s the loop ends near 0.95, and the 0.1 s frame after it crosses the mark.
    while (t < c.shownAt - 0.05f) {
      EXPECT_TRUE(page.progressSpinner->ActiveSelf()) << "at " << t;
      Frame(0.05f);
      t += 0.05f;
      // Repeated additions of 0.05 do not land exactly on 0.2, so the small tolerance lets the
      // answer go out on the fourth frame instead of the fifth.
      if (!answered && t >= *c.answerAfter - 1e-4f) {
        pending(c.success);
        answered = true;
      }
    }
    Frame(0.1f);
    EXPECT_FALSE(page.progressSpinner->ActiveSelf());
    EXPECT_EQ(page.successIcon->ActiveSelf(), c.success);
    EXPECT_EQ(page.successText->ActiveSelf(), c.success);
    EXPECT_EQ(page.failedIcon->ActiveSelf(), !c.success);
    EXPECT_EQ(page.failedText->ActiveSelf(), !c.success);
    EXPECT_EQ(page.retryButton->GetObject().ActiveSelf(), !c.success);
  }
  // Leaving the page drops an answer still to come; a retry's wait is not cut short by an older one.
  std::function<void(bool)> late;
  RetrieveCloudSaveMenu::recover = [&](std::function<void(bool)> answer) { late = std::move(answer); };
  page.Retrieve();
  Frame(0.5f);
  page.Retrieve();  // retry half-way: the first wait must not end this one at 1 s
  Frame(0.6f);
  // The retry replaced the stored callback, so this answers the second request. By now 1.1 s have
  // passed since the first request but only 0.6 s since the second.
  late(true);
  Frame(0.1f);
  EXPECT_TRUE(page.progressSpinner->ActiveSelf()) << "only 0.7 s into the second wait";
  // Takes the second wait from 0.7 s to 1.1 s, past its minimum, so the answer already received
  // can be shown.
  Frame(0.4f);
  EXPECT_FALSE(page.progressSpinner->ActiveSelf());
  EXPECT_TRUE(page.successIcon->ActiveSelf());
  page.Retrieve();
  page.OnLostFocus();
  // Runs past the one-second minimum first, so the late answer is dropped because the page was
  // left and not merely held back by the wait.
  Frame(1.2f);
  late(false);
  EXPECT_TRUE(page.progressSpinner->ActiveSelf()) << "an answer after leaving is dropped";
  EXPECT_FALSE(page.failedIcon->ActiveSelf());
}

TEST_F(OptionsPages, TheControllerAndCameraPages) {
  ControllerMenu& pad = Page<ControllerMenu>();
  ASSERT_EQ(pad.layoutImages.size(), 3u);
  Options::SetControllerLayout(2);
  pad.OnGotFocus();
  // Images are indexed by layout number, and exactly the one for the current layout is shown.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pad.layoutImages[i]->ActiveSelf(), i == 2) << i;
  ControllerBindingSettings built;
  Options::Targets().applyControllerBindings = [&](const ControllerBindingSettings& s) { built = s; };
  // Runs while the stored layout is still 2, so the 0 checked below has to come from the rebuild
  // that the change triggers.
  Options::ApplyControllerSettings();
  pad.layoutSelector->SelectIndex(1);
  pad.layoutSelector->PrevValue();  // to layout 0
  EXPECT_EQ(Options::controllerLayout(), 0);
  EXPECT_EQ(built.layout, 0) << "the bindings are rebuilt at once";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pad.layoutImages[i]->ActiveSelf(), i == 0) << i;
  // The sensitivity sliders steer nothing: reopening shows 1 again.
  pad.hSensitivity->SetValue(0.2f);
  pad.vSensitivity->SetValue(0.4f);
  pad.OnGotFocus();
  EXPECT_EQ(pad.hSensitivity->Value(), 1.0f);
  EXPECT_EQ(pad.vSensitivity->Value(), 1.0f);

  ControlsMenu& camera = Page<ControlsMenu>();
  float fov = -1;
  Options::Targets().setCameraFov = [&](float f) { fov = f; };
  camera.FovChanged(7.5f);
  // The fraction is cut off: 7.5 is stored as 7. The camera receives that whole step out of 20, so
  // 7 / 20 = 0.35 and not 7.5 / 20 = 0.375.
  EXPECT_EQ(Options::cameraFov(), 7);
  EXPECT_FLOAT_EQ(fov, 0.35f);
  camera.SmoothChanged(12.9f);
  // 12.9 becomes 12, which shows that the value is truncated and not rounded.
  EXPECT_EQ(Options::cameraSmoothing(), 12);
  camera.OnGotFocus();
  EXPECT_EQ(camera.fovSlider->Value(), 7.0f);
}

TEST_F(OptionsPages, AKeyCaptureShowsItsStateLogsTheAnswerAndEscapeKeepsTheOldBinding) {
  ConfigureKeysMenu& page = Page<ConfigureKeysMenu>();
  ASSERT_FALSE(page.keyButtons.empty());
  KeyBindingButton& row = *page.keyButtons[0];
  ASSERT_TRUE(row.keysText);
  // The action belongs to this local set. The row keeps a bare pointer to it, so the pointer is
  // cleared at the end of the test before the set is destroyed.
  engine::InputActionSet set;
  engine::InputAction& jump = set.CreateAction("Jump");
  row.action = &jump;
  row.BindData();
  EXPECT_EQ(row.keysText->GetText(), "---") << "no binding yet";
  jump.AddBinding(engine::Binding::Key(engine::KeyCode::Space));
  row.BindData();
  EXPECT_EQ(row.keysText->GetText(), "Space");
  // The set's own handler (the settings keep every added binding) must survive a capture.
  int keptByTheSet = 0;
  // Counts what reaches the set's own handler. A capture puts its handlers into the same listen
  // options, so it has to pass additions on and restore this one afterwards.
  set.listenOptions.onBindingAdded = [&](engine::InputAction&, const engine::Binding&) { ++keptByTheSet; };

  ASSERT_TRUE(row.listenRect && row.coverRect);
  row.OnActivated();
  EXPECT_EQ(row.coverRect->CanvasRendererColor(), (engine::Color{1, 1, 1, 0})) << "both overlays invisible when idle";
  EXPECT_EQ(row.listenRect->CanvasRendererColor().a, 0.0f);
  row.OnClick();
  EXPECT_EQ(row.coverRect->CanvasRendererColor(), (engine::Color{1, 1, 1, 1})) << "the rest of the page is covered";
  EXPECT_EQ(row.keysText->GetText(), "????");
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::BindKeyboardKey);
  EXPECT_TRUE(jump.IsListeningForBinding());
  // No key is pressed in this test. It calls the handlers that the capture installed, in the way a
  // listening action would.
  ASSERT_TRUE(set.listenOptions.onBindingFound);
  // Escape: not taken, the old binding shows again and the keyboard is given back.
  EXPECT_FALSE(set.listenOptions.onBindingFound(jump, engine::Binding::Key(engine::KeyCode::Escape)));
  EXPECT_FALSE(jump.IsListeningForBinding());
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::None);
  EXPECT_EQ(row.keysText->GetText(), "Space");
  EXPECT_EQ(row.coverRect->CanvasRendererColor(), (engine::Color{1, 1, 1, 0}));
  EXPECT_EQ(jump.Bindings().size(), 1u);
  EXPECT_FALSE(set.listenOptions.onBindingFound) << "the capture's handlers are gone";
  ASSERT_TRUE(set.listenOptions.onBindingAdded);

  // Another key: taken, shown, logged, and the set's handler hears it too.
  row.OnClick();
  const engine::Binding x = engine::Binding::Key(engine::KeyCode::X);
  // This reports the key as found but adds no binding, so the set's handler has not been called
  // yet.
  EXPECT_TRUE(set.listenOptions.onBindingFound(jump, x));
  EXPECT_EQ(row.keysText->GetText(), "X");
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::None);
  // Starts another capture, because finding a key ended the previous one. The handlers are copied
  // so that both can be called one after the other.
  row.OnClick();
  auto added = set.listenOptions.onBindingAdded;
  auto rejected = set.listenOptions.onBindingRejected;
  ASSERT_TRUE(added && rejected);
  added(jump, x);
  rejected(jump, x, engine::BindingRejection::DuplicateInSet);
  EXPECT_TRUE(Logged("Binding added... Keyboard: X")) ;
  EXPECT_TRUE(Logged("Binding rejected... Keyboard: X " + std::string(engine::BindingRejectionName(engine::BindingRejection::DuplicateInSet))));
  // The addition was passed on to the set's handler once, and the rejection was only logged.
  EXPECT_EQ(keptByTheSet, 1);
  set.listenOptions.onBindingFound(jump, engine::Binding::Key(engine::KeyCode::Escape));
  EXPECT_EQ(keptByTheSet, 1);
  ASSERT_TRUE(set.listenOptions.onBindingAdded);
  set.listenOptions.onBindingAdded(jump, x);
  // One direct call raises the count by exactly one, so no wrapper from an earlier capture is left
  // around the handler.
  EXPECT_EQ(keptByTheSet, 2) << "the set's own handler is back";
  row.action = nullptr;
}

TEST_F(OptionsPages, APresetFillsTheControlsAndOnlyApplyStoresThemInTableOrder) {
  AdvancedVideoMenu& page = Page<AdvancedVideoMenu>();
  ASSERT_TRUE(page.presetSelector && page.cloudSlider && page.applyButton);
  std::vector<std::string> order;
  // Placed before anything else happens, so an effects call made ahead of Apply would show up as
  // an extra entry in the order checked later.
  Options::Targets().enableEffects = [&](const CameraEffectsSettings&) { order.push_back("effects"); };
  Options::SetAdvancedVideoPreset(4);
  page.OnGotFocus();
  EXPECT_FALSE(page.applyButton->GetObject().ActiveSelf());
  EXPECT_EQ(page.ambientSelector->selectedIndex, 0) << "ambient occlusion always reads off";
  Open();
  page.presetSelector->SelectIndex(3);
  // Runs the page's reaction to the choice directly, after the selector has been put on the same
  // preset.
  page.PresetChanged(3);
  OptionsVideoPreset three = OptionsVideoPreset::Create(3);
  EXPECT_EQ(page.Shown(), three);
  EXPECT_EQ(three.clouds, 2);
  EXPECT_EQ(three.aa, 0);
  EXPECT_EQ(three.vsync, 1);
  EXPECT_TRUE(page.applyButton->GetObject().ActiveSelf());
  EXPECT_TRUE(AdvancedVideoMenu::hasUnappliedChanges);
  EXPECT_EQ(Options::advancedVideoPreset(), 4) << "nothing stored before apply";
  EXPECT_EQ(Options::advancedVideoClouds(), 2);
  // Shadows tell the two presets apart: the stored level is still preset 4's 4, and becomes preset
  // 3's 2 only after Apply. Clouds are 2 in both.
  EXPECT_EQ(Options::advancedVideoShadows(), 4);
  // Within 0.3 s of choosing the preset a change is taken as the page's own filling.
  page.cloudSlider->SetValue(3);
  EXPECT_EQ(page.presetSelector->selectedIndex, 3);
  // The player touching a control makes the preset custom.
  Open();
  // With the gate open this counts as the player's change, so the preset selector falls back to 0,
  // the custom entry.
  page.cloudSlider->SetValue(1);
  EXPECT_EQ(page.presetSelector->selectedIndex, 0);
  bool vsync = true;
  int shadows = -1;
  Options::Targets().setVSync = [&](bool on) { vsync = on; order.push_back("vsync"); };
  Options::Targets().setShadowLevel = [&](int l) { shadows = l; order.push_back("shadows"); };
  Open();
  page.vsyncSelector->PrevValue();
  engine::EventSystem* events = engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  events->SetSelectedGameObject(&page.applyButton->GetObject());
  // Looked up while the button is still visible, because Apply hides it and moves the focus to
  // this neighbour.
  engine::Selectable* above = page.applyButton->FindSelectableOnUp();
  ASSERT_NE(above, nullptr);
  Open();
  page.ApplyClick();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &above->GetObject()) << "the focus leaves the hidden button upward";
  // What is stored is a mix. Clouds 1 and vertical sync 0 come from the player's changes, the
  // other values are still those preset 3 filled in, and the preset itself is saved as 0.
  EXPECT_EQ(Options::advancedVideoPreset(), 0);
  EXPECT_EQ(Options::advancedVideoClouds(), 1);
  EXPECT_EQ(Options::advancedVideoShadows(), 2);
  EXPECT_EQ(Options::advancedVideoTexture(), 2);
  EXPECT_EQ(Options::advancedVideoVsync(), 0);
  EXPECT_EQ(Options::advancedVideoHDR(), 1);
  EXPECT_EQ(Options::advancedVideoBloom(), 0);
  EXPECT_FALSE(vsync);
  EXPECT_EQ(shadows, 2);
  // The sequence is fixed whatever order the controls were touched in: the cloud slider moved
  // before vertical sync, yet the effects come last.
  EXPECT_EQ(order, (std::vector<std::string>{"vsync", "shadows", "effects"}));
  EXPECT_FALSE(page.applyButton->GetObject().ActiveSelf());
  EXPECT_FALSE(AdvancedVideoMenu::hasUnappliedChanges);
  // Hidden while it has the focus (leaving through the discard question): the focus goes to the
  // page's first control; hidden while another control has it, the focus stays there.
  page.ShowApply();
  events->SetSelectedGameObject(&page.applyButton->GetObject());
  page.HideApply();
  EXPECT_EQ(events->CurrentSelectedGameObject(), page.defaultElement.Get());
  page.ShowApply();
  events->SetSelectedGameObject(&page.bloomSelector->GetObject());
  page.HideApply();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &page.bloomSelector->GetObject());
  // The page's own filling on focus is not the player's change, even with the gate open.
  page.OnGotFocus();
  EXPECT_EQ(page.presetSelector->selectedIndex, 0);
  EXPECT_FALSE(page.applyButton->GetObject().ActiveSelf());
  Options::SetAdvancedVideoPreset(5);
  page.OnGotFocus();
  EXPECT_EQ(page.presetSelector->selectedIndex, 5);
  EXPECT_FALSE(AdvancedVideoMenu::hasUnappliedChanges);
}

TEST_F(OptionsPages, LeavingAVideoPageWithChangesAsksAndKeepingThemKeepsThem) {
  AdvancedVideoMenu& page = Page<AdvancedVideoMenu>();
  VideoMenu& basic = Page<VideoMenu>();
  // Reads the active menu anew on each call, since every click below may change it.
  auto active = [] { return MenuSystem::instance->activeMenu.Get(); };
  // The stored 3 and the pending 0 differ, so the slider alone shows later whether the change was
  // kept or discarded.
  Options::SetAdvancedVideoClouds(3);
  page.OnGotFocus();
  Open();
  page.cloudSlider->SetValue(0);
  // The page was only made active as an object, so it is named the open menu by hand before Back
  // is pressed.
  MenuSystem::instance->activeMenu = &page;
  Open();
  page.BackClick();
  ConfirmDiscardVideoMenu* confirm = MenuSystem::instance->GetMenu<ConfirmDiscardVideoMenu>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(active(), confirm);
  // The two targets are the two ways out of the question: confirming goes on to the basic video
  // page, going back returns to the advanced one.
  EXPECT_EQ(ConfirmDiscardVideoMenu::confirmTarget, ConfirmDiscardNavigationTarget::Video);
  EXPECT_EQ(ConfirmDiscardVideoMenu::backTarget, ConfirmDiscardNavigationTarget::AdvancedVideo);
  // Keep: back to the page, the pending value still shown.
  Open();
  confirm->BackClick();
  EXPECT_EQ(active(), &page);
  // Focus normally refills the controls from the stored options. With changes pending it must not,
  // or the slider would jump from 0 back to 3.
  page.OnGotFocus();
  EXPECT_EQ(page.cloudSlider->Value(), 0.0f);
  EXPECT_TRUE(page.applyButton->GetObject().ActiveSelf());
  // Discard: forward to the basic page, and the advanced page shows the stored value again.
  MenuSystem::instance->activeMenu = confirm;
  Open();
  confirm->ConfirmClick();
  EXPECT_EQ(active(), &basic);
  EXPECT_FALSE(AdvancedVideoMenu::hasUnappliedChanges);
  // The pending mark is gone now, so the same focus call reads the stored options again and the
  // slider shows 3.
  page.OnGotFocus();
  EXPECT_EQ(page.cloudSlider->Value(), 3.0f);
  EXPECT_EQ(Options::advancedVideoClouds(), 3);
  // Without changes Back leaves the basic page for the hub at once.
  MenuSystem::instance->activeMenu = &basic;
  basic.OnGotFocus();
  Open();
  basic.BackClick();
  EXPECT_EQ(active(), MenuSystem::instance->GetMenu<OptionsMenu>());
}

TEST_F(OptionsPages, TheBrightnessAppliesAtOnceAndDisplayModesWaitForApply) {
  VideoMenu& page = Page<VideoMenu>();
  float gamma = -1;
  Options::Targets().setGamma = [&](float g) { gamma = g; };
  EXPECT_EQ(page.brightnessSlider->MaxValue(), 20.0f);
  page.brightnessSlider->SetValue(13.6f);  // a drag between steps lands on the nearest whole one
  EXPECT_EQ(page.brightnessSlider->Value(), 14.0f);
  EXPECT_EQ(Options::videoBrightness(), 14);
  // Brightness is passed on as a share of the slider's 20 steps: 14 / 20 = 0.7.
  EXPECT_FLOAT_EQ(gamma, 0.7f);
  // Headless with one mode there is no choice to offer.
  auto renderer = engine::RenderSystem::CreateHeadless(640, 480);
  page.OnGotFocus();
  EXPECT_FALSE(page.resolutionSelector->GetObject().ActiveSelf());
  EXPECT_EQ(page.brightnessSlider->Value(), 14.0f);
  renderer->SetHeadlessDisplayModes({{800, 600, 60}, {640, 480, 60}});
  page.OnGotFocus();
  ASSERT_TRUE(page.resolutionSelector->GetObject().ActiveSelf());
  // The current size of 640 by 480 is the second mode in the list, so its index is 1. One step
  // back selects 800 by 600.
  EXPECT_EQ(page.currentResolutionIndex, 1);
  EXPECT_EQ(page.resolutionSelector->selectedIndex, 1);
  page.resolutionSelector->PrevValue();
  EXPECT_TRUE(page.applyButton->GetObject().ActiveSelf());
  EXPECT_EQ(renderer->ScreenWidth(), 640) << "nothing changes before apply";
  engine::EventSystem* events = engine::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  engine::Selectable* above = page.applyButton->FindSelectableOnUp();
  ASSERT_NE(above, nullptr);
  events->SetSelectedGameObject(&page.brightnessSlider->GetObject());
  // Hiding the button here does not undo the pending choice: the selector stays on 800 by 600, and
  // the Apply further down uses it.
  page.HideApply();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &page.brightnessSlider->GetObject());
  page.ShowApply();
  events->SetSelectedGameObject(&page.applyButton->GetObject());
  page.fullscreenSelector->NextValue();  // full screen on
  Open();
  page.ApplyClick();
  EXPECT_EQ(events->CurrentSelectedGameObject(), &above->GetObject());
  EXPECT_TRUE(renderer->FullScreen());
  EXPECT_EQ(renderer->ScreenWidth(), 800);
  EXPECT_EQ(renderer->ScreenHeight(), 600);
  EXPECT_FALSE(page.applyButton->GetObject().ActiveSelf());
  EXPECT_FALSE(VideoMenu::hasUnappliedChanges);
  // A size the display does not list has no entry to show as the current one.
  renderer->SetHeadlessDisplayModes({{1024, 768, 60}, {640, 480, 60}});
  page.OnGotFocus();
  EXPECT_EQ(page.currentResolutionIndex, -1);
  // Full screen is read back from the renderer even though the size has no entry, so the switch
  // still shows on.
  EXPECT_EQ(page.fullscreenSelector->selectedIndex, 1);
}

TEST_F(OptionsPages, TheHubOpensFromEachPauseMenuAndItsBackReturnsThereThenSaves) {
  OptionsMenu& hub = Page<OptionsMenu>();
  PauseMenu* pause = MenuSystem::instance->GetMenu<PauseMenu>();
  MultiplayerPauseMenu* netPause = MenuSystem::instance->GetMenu<MultiplayerPauseMenu>();
  ASSERT_TRUE(pause && netPause);
  struct Case {
    const char* name;
    MenuTransition* from;
    bool local;
    std::function<void()> open;
  };
  const Case cases[] = {{"pause", pause, true, [&] { pause->OptionsClick(); }},
                        {"network pause", netPause, false, [&] { netPause->OptionsClick(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag matches the pause menu of the case: a local game for the ordinary one, a networked
    // game for the other.
    Multiplayer::NetGame::isLocal = c.local;
    MenuSystem::state = MenuSystemState::PauseMenu;
    MenuSystem::instance->activeMenu = c.from;
    // Cleared for each case, so the flag checked after opening was set by this case's click and
    // not left over from the one before.
    OptionsMenu::returnToPause = false;
    Open();
    c.open();
    EXPECT_TRUE(OptionsMenu::returnToPause);
    EXPECT_EQ(MenuSystem::instance->activeMenu.Get(), &hub);
    // Without this the message from the first case would satisfy the check in the second.
    log.clear();
    Open();
    hub.BackClick();
    EXPECT_EQ(MenuSystem::instance->activeMenu.Get(), c.from);
    EXPECT_TRUE(Logged("Nothing changed")) << "Back asks for the save, which writes nothing unchanged";
  }
  // SetUp does not reset this static, so it is put back for the tests that follow.
  Multiplayer::NetGame::isLocal = true;
}

}  // namespace
}  // namespace floppet_test
