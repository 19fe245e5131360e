#pragma once
// The menu framework: the one component under which every menu screen (a MenuTransition) lives.
// It decides which screen has focus, fades screens in and out, keeps a widget focused, maps the
// back input to the focused screen, switches between pointer mode (touch or mouse) and
// controller mode, tells the game whether menus are up (state) and which text entry owns the
// keyboard (keyboardState), and gates every menu action against double activation (CanInvoke).
//
// The show/hide operations are static so that the application flow can call them whether or not
// the menu scene is loaded: without a menu system they keep the states right and do nothing on
// screen. Every operation is also appended to a call trace (Calls) that the flows' tests follow.
// Main thread only; the statics are plain values.
#include <cstdint>
#include <string>
#include <vector>

#include "core/MenuStates.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

class MenuTransition;

class MenuSystem : public engine::Component {
 public:
  static constexpr float defaultFadeOutTime = 0.3f;
  static constexpr float defaultFadeInTime = 0.3f;
  /// Gap an accepted menu action keeps closed for the next one, seconds (more than this passes).
  static constexpr float kInvokeGap = 0.3f;

  /// The one menu system, none before the menus exist.
  static MenuSystem* instance;
  static inline KeyboardState& keyboardState = MenuStates::keyboardState;
  static inline MenuSystemState& state = MenuStates::state;
  /// Seconds of unscaled time since the last accepted menu action.
  static float timeSinceLast;

  /// Screen templates instantiated as children when built (empty names are skipped).
  std::vector<std::string> screenTemplates;
  /// Highlight tint of every button in controller mode; 178/255 grey in all four channels.
  engine::Color buttonHighlightColor{178.0f / 255.0f, 178.0f / 255.0f, 178.0f / 255.0f, 178.0f / 255.0f};
  /// The screen that has focus, or none.
  engine::Ref<MenuTransition> activeMenu;
  /// The active device's change tick when pointer mode was last entered.
  uint64_t touchLastChangeTick = 0;
  /// Raised with the new mode (true: controller) on every input-mode switch.
  engine::Event<bool> onInputModeUpdated;

  bool UseControllerInput() const { return useControllerInput; }
  /// Stores the flag only; SwitchInputMode is the full switch.
  void SetUseControllerInput(bool on) { useControllerInput = on; }

  // --- screens ---
  /// The first screen of type T among the descendants, inactive ones included; none when absent.
  template <typename T>
  T* GetMenu() const {
    return GetObject().GetComponentInChildren<T>(true);
  }
  /// Brings `to` in from +1 (forward) / -1 (back) over fadeInTime seconds (0: at once, and then
  /// OnTansitionedIn is not called); it becomes the active screen and gets the focus.
  void FadeInForward(MenuTransition& to, float fadeInTime);
  void FadeInBack(MenuTransition& to, float fadeInTime);
  /// Sends `from` to -1 (forward) / +1 (back); hover focus is off until the next fade-in ends.
  void FadeOutForward(MenuTransition& from, float fadeOutTime);
  void FadeOutBack(MenuTransition& from, float fadeOutTime);
  /// Both fades at once, the old screen leaving while screen T arrives; nothing without a T.
  template <typename T>
  void TransitionForward(MenuTransition* from, float fadeOutTime, float fadeInTime) {
    if (T* to = GetMenu<T>()) Transition(from, *to, fadeOutTime, fadeInTime, true);
  }
  template <typename T>
  void TransitionBack(MenuTransition* from, float fadeOutTime, float fadeInTime) {
    if (T* to = GetMenu<T>()) Transition(from, *to, fadeOutTime, fadeInTime, false);
  }
  /// A screen's fade-in completed: hover focus back on, then its OnTansitionedIn.
  void MenuTransitionedIn(MenuTransition& menu);

  // --- showing and hiding (static: callable before the menus exist) ---
  /// Application state Menu, then the main menu (fading in, or the active screen transitions
  /// forward to it, old screen out at once with hideOldMenu), menu input, subtitles hidden, the
  /// figures reset for the menu. hideLogo has no effect.
  static void ShowMainMenu(bool hideLogo = false, bool hideOldMenu = false);
  /// The same with screen T and without touching the application state.
  template <typename T>
  static void ShowMainMenu(bool hideOldMenu);
  /// Menu state MainMenu and screen T shown as above, menu input, subtitles hidden; no reset.
  template <typename T>
  static void ShowMenu(bool hideOldMenu);
  /// Menu state PauseMenu; the pause screen (the multiplayer one online, outside the final
  /// level) fades in; menu input; subtitles hidden.
  static void ShowPauseMenu();
  /// Menu state MainMenu and every figure reset.
  static void OnShowingMainMenu();
  /// Screen effects back to play, ExitMenus, and the former screen fades out backward.
  static void HideMenus();
  /// The active screen snapped out (+1) and forgotten, state Inactive, game input, subtitles on.
  static void ExitMenus();
  /// State Inactive; the active screen fades out forward over 0.3 s (it stays activeMenu).
  static void FadeOutActive();
  /// Input sampled once per rendered frame (menus) / once per physics step (play); each switch
  /// clears, samples and resets the input state.
  static void EnterMenuInputMode();
  static void ExitMenuInputMode();
  /// Pointer (false) or controller (true) mode: every button's highlight colour is set (the
  /// controller highlight, or white) and onInputModeUpdated raised.
  void SwitchInputMode(bool useController);
  /// Whether hovering with the pointer moves the menu focus (also the event system's switch).
  static void FocusOnMouseOver(bool enable);
  static bool FocusesOnMouseOver() { return focusOnMouseOver; }
  /// The active screen lets Return open the chat line (see MenuTransition::ReturnOpensChat).
  static bool ReturnOpensChat();

  // --- action gate ---
  /// false when checkMenuState and no menu is up, when checkNetworkState and the transport
  /// inhibits the interface, or when checkTimeSinceLast and at most 0.3 s passed since the last
  /// accepted action; otherwise restarts that window and answers true.
  static bool CustomCanInvoke(bool checkMenuState, bool checkNetworkState, bool checkTimeSinceLast);
  /// Every menu action asks first and does nothing on false.
  static bool CanInvoke() { return CustomCanInvoke(true, true, true); }
  /// For actions that may run with menus closed (the pause key, the HUD).
  static bool CanInvokeFromGame() { return CustomCanInvoke(false, true, true); }

  // --- hooks ---
  void OnBuilt() override;
  void OnActivated() override;
  void OnDestroyed() override;
  /// Figure rescue, the action clock, focus keeping, back and the input-mode switch.
  void FrameTick() override;

  /// Every operation called so far ("ShowMainMenu(true, false)", "HideMenus"...), oldest first.
  static const std::vector<std::string>& Calls() { return calls; }
  /// Process-wide values back to their start (tests).
  static void ResetStatics();

 private:
  void FadeIn(MenuTransition& to, float edge, float time);
  void FadeOut(MenuTransition& from, float edge, float time);
  void Transition(MenuTransition* from, MenuTransition& to, float fadeOutTime, float fadeInTime, bool forward);
  /// Fade-in of `to` when no screen is active, else a forward transition to it.
  void Bring(MenuTransition& to, bool hideOldMenu);
  void RescueFigure();
  /// The event system's submit keys for the active screen: without Return where Return chats.
  void SyncSubmitKeys();
  void KeepFocus();
  void FollowInputDevice();
  static void FocusOnMouseOverQuiet(bool enable);
  static void HideSubtitles();
  static void Record(std::string call) { calls.push_back(std::move(call)); }

  bool useControllerInput = false;
  static std::vector<std::string> calls;
  static bool focusOnMouseOver;
};

#include "menus/MenuTransition.h"

template <typename T>
void MenuSystem::ShowMainMenu(bool hideOldMenu) {
  Record(std::string("ShowMainMenu<T>(") + (hideOldMenu ? "true" : "false") + ")");
  if (instance)
    if (T* to = instance->GetMenu<T>()) instance->Bring(*to, hideOldMenu);
  EnterMenuInputMode();
  HideSubtitles();
  OnShowingMainMenu();
}

template <typename T>
void MenuSystem::ShowMenu(bool hideOldMenu) {
  Record(std::string("ShowMenu(") + (hideOldMenu ? "true" : "false") + ")");
  state = MenuSystemState::MainMenu;
  if (instance)
    if (T* to = instance->GetMenu<T>()) instance->Bring(*to, hideOldMenu);
  EnterMenuInputMode();
  HideSubtitles();
}

template <typename T>
void MenuTransition::TransitionForward(float fadeOutTime, float fadeInTime) {
  if (MenuSystem::instance) MenuSystem::instance->TransitionForward<T>(this, fadeOutTime, fadeInTime);
}

template <typename T>
void MenuTransition::TransitionBack(float fadeOutTime, float fadeInTime) {
  ForgetLastFocusUnlessSelectingPlayers();
  if (MenuSystem::instance) MenuSystem::instance->TransitionBack<T>(this, fadeOutTime, fadeInTime);
}
