/*
 * Builds a small menu tree in code before each test and gives the tests helpers to move time,
 * press keys and read the log. SetUp clears the static state first, then registers the component
 * types, then creates the event system and the menu canvas, and last the screens, which are made
 * as children of the menu object. CountingScreen takes the place of a real screen and records
 * which hooks were called. The raw pointers are filled by SetUp and refer to components that live
 * in the engine member, so they are valid only while the fixture is.
 */
#pragma once
// A menu scene for tests: a fresh engine with injected input, an event system, an overlay
// canvas holding the menu system with a few screens, and the dialog overlay drawn last. Time is
// driven by hand: Frame(dt) is one rendered frame of dt unscaled seconds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/App.h"
#include "game/AppTypes.h"
#include "menus/DialogOverlay.h"
#include "menus/Dialogs.h"
#include "menus/MainMenu.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerErrorMenu.h"
#include "menus/PauseMenu.h"
#include "multiplayer/NetGame.h"

namespace floppet_test {

/// A screen that counts its hooks.
class CountingScreen : public MenuTransition {
 public:
  int gotFocus = 0, lostFocus = 0, back = 0, transitionedIn = 0, effects = 0;
  // Counts and then passes the call on, because the base class does the work of selecting an
  // element. The other hooks only count, so what the base class does in them does not happen on
  // these screens.
  void OnGotFocus() override {
    ++gotFocus;
    MenuTransition::OnGotFocus();
  }
  void OnLostFocus() override { ++lostFocus; }
  void OnBack() override { ++back; }
  void OnTansitionedIn() override { ++transitionedIn; }
  void ApplyMenuEffects() override { ++effects; }
};

class MenuFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // These classes keep their state in statics, which outlive a single test. The resets come
    // before any object is created, so nothing from an earlier test is picked up.
    App::ResetStatics();
    Multiplayer::NetGame::ResetStatics();
    MenuSystem::ResetStatics();
    Dialogs::ResetStatics();
    engine::RegisterUiTypes();
    RegisterAppTypes();
    events = &engine.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::Object& canvasObject = engine.CreateObject("Menus");
    engine.DontDestroyOnLoad(canvasObject);  // the menus ride on the game root in the game
    canvasObject.AddComponent<engine::Canvas>();
    menus = &canvasObject.AddComponent<MenuSystem>();
    screen = &Screen<CountingScreen>("Screen");
    other = &Screen<CountingScreen>("Other");
    mainMenu = &Screen<MainMenu>("MainMenu");
    pause = &Screen<PauseMenu>("PauseMenu");
    errorMenu = &Screen<MultiplayerErrorMenu>("ErrorMenu");
    errorMenu->titleText = &Label("Title", errorMenu->GetObject());
    errorMenu->descriptionText = &Label("Description", errorMenu->GetObject());
    errorMenu->backText = &Label("BackLabel", errorMenu->GetObject());
    BuildOverlay(canvasObject);
    // Screens start hidden, as the menu system's activation leaves them.
    for (MenuTransition* s : menus->GetObject().GetComponentsInChildren<MenuTransition>(true)) s->GetObject().SetActive(false);
  }
  // The log subscription captures this fixture, so it has to end before the fixture is destroyed.
  void TearDown() override { engine::Log::Unsubscribe(logToken); }

  // Makes a screen under the menu object, where the menu system finds it by type. The canvas group
  // is what a screen fades through its alpha.
  template <typename T>
  T& Screen(const char* name) {
    engine::Object& o = engine.CreateObject(name, &menus->GetObject());
    o.AddComponent<engine::CanvasGroup>();
    return o.AddComponent<T>();
  }
  engine::Text& Label(const char* name, engine::Object& parent) {
    return engine.CreateObject(name, &parent).AddComponent<engine::Text>();
  }
  engine::Image& ImageOn(const char* name, engine::Object& parent) {
    return engine.CreateObject(name, &parent).AddComponent<engine::Image>();
  }
  engine::Button& ButtonOn(const char* name, engine::Object& parent) {
    engine::Object& o = engine.CreateObject(name, &parent);
    o.AddComponent<engine::Image>();
    return o.AddComponent<engine::Button>();
  }
  // The overlay component sits on the outer object and the visible parts on the background below
  // it. Only the background is switched off at the end, so the component itself stays active while
  // nothing is shown.
  void BuildOverlay(engine::Object& parent) {
    engine::Object& o = engine.CreateObject("DialogOverlay", &parent);
    engine::Object& bg = engine.CreateObject("Background", &o);
    overlay = &o.AddComponent<DialogOverlay>();
    overlay->background = &bg.AddComponent<engine::Image>();
    overlay->progressRing = &engine.CreateObject("Ring", &bg);
    overlay->titleText = &Label("Title", bg);
    overlay->descriptionText = &Label("Description", bg);
    overlay->backButton = &ButtonOn("Back", bg);
    overlay->backText = &Label("Label", overlay->backButton->GetObject());
    bg.SetActive(false);
  }

  // Input is sampled before the engine runs, so a key injected before this call is seen in this
  // very frame.
  void Frame(float dt = 0.02f) {
    input.Update();
    engine.Frame(dt);
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  /// Frames until the action gate is open again.
  void PassInvokeGap() { Frames(20, 0.02f); }
  // Press and release get a frame each, so one call is two frames of menu time, 0.04 s.
  void PressKey(engine::KeyCode k) {
    input.InjectKey(k, true);
    Frame();
    input.InjectKey(k, false);
    Frame();
  }
  void CaptureLog() {
    logToken = engine::Log::Subscribe([this](const engine::LogEntry& e) { log.push_back(e.text); });
  }
  // Finds a part of any captured line. Before CaptureLog is called the list is empty and the
  // answer is false.
  bool Logged(const std::string& part) const {
    for (const std::string& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  engine::Engine engine;
  engine::Input input{false};
  engine::EventSystem* events = nullptr;
  MenuSystem* menus = nullptr;
  CountingScreen* screen = nullptr;
  CountingScreen* other = nullptr;
  MainMenu* mainMenu = nullptr;
  PauseMenu* pause = nullptr;
  MultiplayerErrorMenu* errorMenu = nullptr;
  DialogOverlay* overlay = nullptr;
  std::vector<std::string> log;
  engine::Log::Token logToken = 0;
};

}  // namespace floppet_test
