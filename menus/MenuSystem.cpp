/*
 * Moves menu screens in and out, tracks the active one and looks after input while menus are up.
 * The show and hide calls end in FadeIn and FadeOut, which set a screen's target, phase and speed;
 * the screen's own transition then runs the fade. Focus passes when a fade starts, while hover
 * selection comes back when MenuTransitionedIn reports that a screen has settled. FrameTick does
 * the regular upkeep: submit keys, remembered focus, back and the change between pointer and
 * controller. Much of the state is static, so several calls still work in part without an
 * instance.
 */
#include "menus/MenuSystem.h"

#include "character/Floppet.h"
#include "character/MenuCameraEffects.h"
#include "core/AppSate.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "menus/MainMenu.h"
#include "menus/MenuGame.h"
#include "menus/MultiplayerPauseMenu.h"
#include "menus/MultiplayerScreenHooks.h"
#include "menus/PauseMenu.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetTransport.h"

using Multiplayer::NetGame;

MenuSystem* MenuSystem::instance = nullptr;
float MenuSystem::timeSinceLast = 0;
std::vector<std::string> MenuSystem::calls;
bool MenuSystem::focusOnMouseOver = true;

namespace {

const char* Flag(bool b) { return b ? "true" : "false"; }

// The figures fall through the menu scene's world; one that fell off is put back above it.
constexpr float kRescueHeight = 50.0f;
const engine::Vector3 kRescuePosition{0, 100, 0};

}  // namespace

// --- fades ---

void MenuSystem::FadeIn(MenuTransition& to, float edge, float time) {
  // Activated and applied at its starting edge first, so the fade does not begin from wherever an
  // earlier one left the screen.
  to.GetObject().SetActive(true);
  to.target = to.current = edge;
  to.phase = 1;
  to.Apply();
  to.target = 0;
  if (time != 0) {
    to.start = to.current;
    to.phase = 0;
    // Speed is phase per second: a time of 0.25 gives 4. A time of 0 takes the other branch, which
    // avoids the division and places the screen at 0 directly.
    to.speed = 1 / time;
  } else {
    to.current = 0;
    to.phase = 1;
    to.Apply();
  }
  to.ApplyMenuEffects();
  // Must come before SyncSubmitKeys, which reads activeMenu to decide what Return does. OnGotFocus
  // runs last, with the screen active and the keys set.
  activeMenu = &to;
  SyncSubmitKeys();
  to.OnGotFocus();
}

void MenuSystem::FadeOut(MenuTransition& from, float edge, float time) {
  // Hover selection stays off during the change, so a screen moving under a resting pointer does
  // not take the selection.
  FocusOnMouseOverQuiet(false);
  from.target = edge;
  if (time != 0) {
    from.start = from.current;
    from.phase = 0;
    from.speed = 1 / time;
  } else {
    from.current = edge;
    from.phase = 1;
    from.Apply();
  }
  // Focus is lost as the fade starts, not when it ends.
  from.OnLostFocus();
}

// A settled screen sits at 0. Going forward, the new screen runs from 1 to 0 and the old one from
// 0 to -1; going back, the new one runs from -1 to 0 and the old one from 0 to 1.
void MenuSystem::FadeInForward(MenuTransition& to, float fadeInTime) { FadeIn(to, 1, fadeInTime); }
void MenuSystem::FadeInBack(MenuTransition& to, float fadeInTime) { FadeIn(to, -1, fadeInTime); }
void MenuSystem::FadeOutForward(MenuTransition& from, float fadeOutTime) { FadeOut(from, -1, fadeOutTime); }
void MenuSystem::FadeOutBack(MenuTransition& from, float fadeOutTime) { FadeOut(from, 1, fadeOutTime); }

void MenuSystem::Transition(MenuTransition* from, MenuTransition& to, float fadeOutTime, float fadeInTime,
                            bool forward) {
  // The old screen goes first, so its OnLostFocus runs before the new screen's OnGotFocus.
  if (from) {
    if (forward) FadeOutForward(*from, fadeOutTime);
    else FadeOutBack(*from, fadeOutTime);
  }
  if (forward) FadeInForward(to, fadeInTime);
  else FadeInBack(to, fadeInTime);
}

void MenuSystem::Bring(MenuTransition& to, bool hideOldMenu) {
  // Hiding the old menu means a fade-out time of 0, which snaps it to its edge while the new one
  // still fades in.
  if (MenuTransition* old = activeMenu.Get())
    Transition(old, to, hideOldMenu ? 0 : defaultFadeOutTime, defaultFadeInTime, true);
  else
    FadeInForward(to, defaultFadeInTime);
}

void MenuSystem::MenuTransitionedIn(MenuTransition& menu) {
  FocusOnMouseOverQuiet(true);
  menu.OnTansitionedIn();
}

// --- showing and hiding ---

void MenuSystem::ShowMainMenu(bool hideLogo, bool hideOldMenu) {
  Record(std::string("ShowMainMenu(") + Flag(hideLogo) + ", " + Flag(hideOldMenu) + ")");
  AppStatus::Set(AppSate::Menu, NetGame::netlog);
  if (instance) {
    if (MainMenu* menu = instance->GetMenu<MainMenu>()) instance->Bring(*menu, hideOldMenu);
    else engine::Log::Warning("the menu system has no main menu screen");
  }
  EnterMenuInputMode();
  HideSubtitles();
  // Sets the state after the fade has begun, so the screen's OnGotFocus still runs under the
  // previous state.
  OnShowingMainMenu();
}

void MenuSystem::ShowPauseMenu() {
  Record("ShowPauseMenu");
  state = MenuSystemState::PauseMenu;
  if (instance) {
    const IMenuGame* game = MenuGame::Runner();
    // The multiplayer screen needs a runner, a session that is not local, and a level number other
    // than the level count. With 10 levels, number 10 therefore gets the ordinary pause menu.
    const bool online = game && game->CurrentLevelNumber() != game->LevelCount() && !NetGame::isLocal;
    MenuTransition* screen = online ? static_cast<MenuTransition*>(instance->GetMenu<MultiplayerPauseMenu>())
                                    : static_cast<MenuTransition*>(instance->GetMenu<PauseMenu>());
    if (screen) instance->FadeInForward(*screen, defaultFadeInTime);
    else engine::Log::Warning("the menu system has no pause screen");
  }
  EnterMenuInputMode();
  HideSubtitles();
}

void MenuSystem::OnShowingMainMenu() {
  state = MenuSystemState::MainMenu;
  for (const engine::Ref<Floppet>& f : Floppet::all)
    if (Floppet* figure = f.Get()) figure->Reset();
}

void MenuSystem::HideMenus() {
  MenuCameraEffects::FadeOut(0);
  // Taken before ExitMenus, which clears activeMenu.
  MenuTransition* former = instance ? instance->activeMenu.Get() : nullptr;
  ExitMenus();
  // Already snapped to +1: nothing more is seen, but it loses the focus now and deactivates
  // once the fade has run.
  if (former && instance) instance->FadeOutBack(*former, defaultFadeOutTime);
  Record("HideMenus");
}

void MenuSystem::ExitMenus() {
  if (instance) {
    if (MenuTransition* active = instance->activeMenu.Get()) {
      // Snaps the screen out of view without calling OnLostFocus; HideMenus sees to that with the
      // fade-out it starts afterwards.
      active->target = active->current = 1;
      active->phase = 1;
      active->Apply();
    }
    instance->activeMenu = nullptr;
  }
  state = MenuSystemState::Inactive;
  ExitMenuInputMode();
  SubtitleManager::Show();
  Record("ExitMenus");
}

void MenuSystem::FadeOutActive() {
  state = MenuSystemState::Inactive;
  // Unlike ExitMenus, this leaves activeMenu set and the input update mode unchanged.
  if (instance)
    if (MenuTransition* active = instance->activeMenu.Get()) instance->FadeOutForward(*active, defaultFadeOutTime);
  Record("FadeOutActive");
}

void MenuSystem::EnterMenuInputMode() {
  if (engine::Input::HasInstance()) engine::Input::Instance().SetUpdateMode(engine::InputUpdateMode::Frame);
}

void MenuSystem::ExitMenuInputMode() {
  if (engine::Input::HasInstance()) engine::Input::Instance().SetUpdateMode(engine::InputUpdateMode::PhysicsStep);
}

void MenuSystem::HideSubtitles() { SubtitleManager::Hide(); }

void MenuSystem::SwitchInputMode(bool useController) {
  useControllerInput = useController;
  const engine::Color highlight = useController ? buttonHighlightColor : engine::Color{1, 1, 1, 1};
  // Includes buttons on inactive screens, so a screen opened later already has the right
  // highlight.
  for (engine::Button* b : GetObject().GetComponentsInChildren<engine::Button>(true)) b->colors.highlightedColor = highlight;
  if (!onInputModeUpdated.Empty()) onInputModeUpdated(useController);
}

void MenuSystem::FocusOnMouseOver(bool enable) {
  Record(std::string("FocusOnMouseOver(") + Flag(enable) + ")");
  FocusOnMouseOverQuiet(enable);
}

void MenuSystem::FocusOnMouseOverQuiet(bool enable) {
  // Kept even when there is no event system yet; OnActivated copies it over later.
  focusOnMouseOver = enable;
  if (engine::EventSystem* es = engine::EventSystem::Current()) es->selectOnHover = enable;
}

// --- action gate ---

bool MenuSystem::CustomCanInvoke(bool checkMenuState, bool checkNetworkState, bool checkTimeSinceLast) {
  if (checkMenuState && state == MenuSystemState::Inactive) return false;
  if (checkNetworkState && NetGame::instance && NetGame::instance->transport &&
      NetGame::instance->transport->ShouldInhibitUIExceptCancel())
    return false;
  if (checkTimeSinceLast && timeSinceLast <= kInvokeGap) return false;
  // Restarted when a call passes, even if the time check was skipped. A refused call leaves it
  // alone, so repeated clicking does not lengthen the wait.
  timeSinceLast = 0;
  return true;
}

// --- hooks ---

void MenuSystem::OnBuilt() {
  // Set before the templates are instantiated, so code that runs while they are built can find the
  // menu system.
  instance = this;
  InstallMultiplayerScreenHooks();
  for (const std::string& name : screenTemplates) {
    if (name.empty()) continue;
    if (!engine::SceneFile::Instantiate(name, &GetObject())) engine::Log::Warning("menu screen template missing: " + name);
  }
}

void MenuSystem::OnActivated() {
  state = MenuSystemState::Inactive;
  if (engine::EventSystem* es = engine::EventSystem::Current()) es->selectOnHover = focusOnMouseOver;
  // Screens start out inactive, and FadeIn activates the one to be shown.
  for (MenuTransition* screen : GetObject().GetComponentsInChildren<MenuTransition>(false))
    screen->GetObject().SetActive(false);
}

void MenuSystem::OnDestroyed() {
  // A newer menu system may have taken over the static pointer; the old one must then leave that
  // pointer and the hooks alone.
  if (instance != this) return;
  ClearMultiplayerScreenHooks();
  instance = nullptr;
}

bool MenuSystem::ReturnOpensChat() {
  const MenuTransition* active = instance ? instance->activeMenu.Get() : nullptr;
  return active && state != MenuSystemState::Inactive && active->ReturnOpensChat();
}

void MenuSystem::SyncSubmitKeys() {
  engine::EventSystem* es = engine::EventSystem::Current();
  if (!es) return;
  // Starts from the default keys each time, so Return and keypad Enter come back once a screen
  // that opens chat is left.
  std::vector<engine::KeyCode> keys = engine::EventSystem::NavigationKeys{}.submit;
  // The screen's own choice, whatever the menu state says yet: the state of a screen that is
  // fading in may be set after its fade starts, and a Return then must not press its button.
  const MenuTransition* active = activeMenu.Get();
  if (active && active->ReturnOpensChat())
    std::erase_if(keys, [](engine::KeyCode k) { return k == engine::KeyCode::Return || k == engine::KeyCode::KeypadEnter; });
  es->navigationKeys.submit = std::move(keys);
}

void MenuSystem::FrameTick() {
  RescueFigure();
  SyncSubmitKeys();
  // Unscaled, so the gap between actions also runs out while game time is stopped. It is counted
  // before the early return, so time without an active menu counts too.
  timeSinceLast += engine::Time::UnscaledDeltaTime();
  if (!activeMenu || keyboardState != KeyboardState::None) return;
  KeepFocus();
  if (!engine::Input::HasInstance()) return;
  engine::Input& input = engine::Input::Instance();
  const bool back = input.ActiveDevice().GetControl(engine::InputControlType::Action2).WasPressed() ||
                    input.GetKeyDown(engine::KeyCode::Escape);
  if (back) activeMenu->OnBack();
  if (!activeMenu) return;  // the back action may have closed the menus
  FollowInputDevice();
}

void MenuSystem::RescueFigure() {
  if (state != MenuSystemState::MainMenu || NetGame::isNetStarted) return;
  // The offline menu game runs exactly one player, and so one figure.
  if (Floppet::all.size() != 1) return;
  Floppet* figure = Floppet::all.front().Get();
  if (figure && figure->GetTransform().Position().y < kRescueHeight) figure->SetPosition(kRescuePosition);
}

void MenuSystem::KeepFocus() {
  engine::EventSystem* es = engine::EventSystem::Current();
  if (!es) return;
  MenuTransition* active = activeMenu.Get();
  engine::Object* selected = es->CurrentSelectedGameObject();
  // A selection counts only if it belongs to the active screen; one still held by a screen that is
  // fading out is replaced by the last element remembered here.
  if (selected && selected->ActiveInHierarchy() && selected->GetComponentInParent<MenuTransition>() == active) {
    active->lastFocusedElement = selected;
    return;
  }
  engine::Object* last = active->lastFocusedElement.Get();
  if (last && last->ActiveInHierarchy()) es->SetSelectedGameObject(last);
}

void MenuSystem::FollowInputDevice() {
  engine::Input& input = engine::Input::Instance();
  engine::InputDevice& device = input.ActiveDevice();
  const bool pointer = input.TouchCount() > 0 || input.GetMouse().GetButtonDown(engine::MouseButton::Left);
  if (pointer && useControllerInput) {
    SwitchInputMode(false);
    // Remembers the device's tick at the touch or click. If that was 500, a controller must report
    // 501 or later to switch back, so its older input does not undo the change on the next frame.
    touchLastChangeTick = device.LastChangeTick();
  } else if (device.DeviceClass() == engine::InputDeviceClass::Controller && device.LastChangeTick() > touchLastChangeTick &&
             !useControllerInput) {
    SwitchInputMode(true);
  }
}

void MenuSystem::ResetStatics() {
  instance = nullptr;
  MenuStates::Reset();
  timeSinceLast = 0;
  calls.clear();
  focusOnMouseOver = true;
}
