/*
 * Asks before leaving, restarting or resetting, and runs the player's answer. For the generic
 * screen a static entry point passes texts and two callbacks to Ask, which fills the one
 * ConfirmMenu that MenuSystem holds and fades it in; its buttons then merely run the stored
 * callbacks. The other screens have their action and their way back written into their click
 * handlers. Every click handler asks MenuSystem::CanInvoke first and does nothing when it refuses.
 */
#include "menus/ConfirmMenus.h"

#include "character/MenuCameraEffects.h"
#include "character/PlayerManager.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "menus/MainMenu.h"
#include "menus/MenuGame.h"
#include "menus/MenuSystem.h"
#include "menus/MultiplayerPauseMenu.h"
#include "menus/PauseMenu.h"
#include "menus/PlayMenu.h"
#include "menus/ScreenServices.h"
#include "multiplayer/NetGame.h"

namespace {
void Say(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (engine::Text* p = t.Get()) p->SetText(text);
}

// Looked up afresh on each use, so no callback has to hold a pointer to the screen. Null when
// there is no menu system.
ConfirmMenu* Confirm() { return MenuSystem::instance ? MenuSystem::instance->GetMenu<ConfirmMenu>() : nullptr; }

/// Sets the confirmation up and brings it in from the screen that has focus.
void Ask(const char* title, const char* description, const char* confirm, const char* cancel,
         ConfirmMenu::Callback onConfirm, ConfirmMenu::Callback onCancel) {
  ConfirmMenu* menu = Confirm();
  // Getting past this line also proves that MenuSystem::instance is set, which the transition
  // below relies on without a test of its own.
  if (!menu) return;
  menu->SetUp(title, description, confirm, cancel, std::move(onConfirm), std::move(onCancel));
  // The screen to fade out is whichever is active now, so an entry point can be called from any
  // screen. The texts and callbacks are already in place when the fade starts.
  MenuSystem::instance->TransitionForward<ConfirmMenu>(MenuSystem::instance->activeMenu.Get(), 0.3f, 0.3f);
}

/// Cancel of a confirmation: back from it to the screen of type T.
template <typename T>
ConfirmMenu::Callback BackTo() {
  // Captures nothing: the screen is looked up when the player cancels, not when the question is
  // set up.
  return [] {
    if (ConfirmMenu* menu = Confirm()) menu->TransitionBack<T>(0.3f, 0.3f);
  };
}

/// Cancel back to a screen known only at set-up (the lobby screens are not types of ours).
ConfirmMenu::Callback BackToScreen(MenuTransition* screen) {
  // The callback keeps a Ref and tests it when it runs, because the player may cancel long after
  // the set-up. A null screen is accepted here and turns the cancel into a no-op.
  engine::Ref<MenuTransition> to = screen;
  return [to] {
    ConfirmMenu* menu = Confirm();
    MenuTransition* target = to.Get();
    if (!menu || !target || !MenuSystem::instance) return;
    // TransitionBack needs the target's type at compile time, so its two halves are started by
    // hand here: this screen fades out and the target fades in, both in the back direction.
    MenuSystem::instance->FadeOutBack(*menu, 0.3f);
    MenuSystem::instance->FadeInBack(*target, 0.3f);
  };
}
}  // namespace

void ConfirmMenu::SetUp(const std::string& title, const std::string& description, const std::string& confirm,
                        const std::string& cancel, Callback confirmAction, Callback cancelAction) {
  // The slash alone decides: "CONFIRM.QUITGAME/QUIT" is looked up, "Level 3" is shown unchanged,
  // and a plain text such as "1/2" would be looked up too.
  auto shown = [](const std::string& text) {
    return text.find('/') != std::string::npos ? ScriptLocalization::Get(text) : text;
  };
  Say(titleText, shown(title));
  Say(descriptionText, shown(description));
  Say(confirmText, ScriptLocalization::Get(confirm));
  Say(cancelText, ScriptLocalization::Get(cancel));
  // Replaces the pair left by the previous question, so the screen serves one question at a time.
  onConfirm = std::move(confirmAction);
  onCancel = std::move(cancelAction);
}

void ConfirmMenu::ConfirmClick() {
  if (!MenuSystem::CanInvoke()) return;
  // A copy: the action may set up this screen again.
  if (Callback cb = onConfirm) cb();
}

void ConfirmMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Copied for the same reason as in ConfirmClick. An empty callback makes the click do nothing.
  if (Callback cb = onCancel) cb();
}

void ConfirmMenu::MainMenuExitGame() {
  Ask("CONFIRM.QUITGAME/QUIT", "CONFIRM.QUITGAME/SureQuit", "CONFIRM.QUITGAME/QUIT", "CONFIRM.QUITGAME/CANCEL",
      [] { ScreenServices::quit(); }, BackTo<MainMenu>());
}

void ConfirmMenu::MultiplayerExitGame() {
  // The host and a joined player run the same action; the role below only picks the title and the
  // description.
  auto leave = [] { ScreenServices::pauseLeave(false); };
  if (Multiplayer::NetGame::isServer)
    Ask("MULTIPLAYER/CONFIRM.ExitToLobby", "MULTIPLAYER/CONFIRM.WillTransferToLobby", "MULTIPLAYER/CONFIRM.EXIT",
        "MULTIPLAYER/CONFIRM.CANCEL", leave, BackTo<MultiplayerPauseMenu>());
  else
    Ask("MULTIPLAYER/CONFIRM.ExitMultiplayer", "MULTIPLAYER/CONFIRM.WillExitMultiplayer", "MULTIPLAYER/CONFIRM.EXIT",
        "MULTIPLAYER/CONFIRM.CANCEL", leave, BackTo<MultiplayerPauseMenu>());
}

void ConfirmMenu::MultiplayerLeaveLobby() {
  // Read before Ask starts the transition, while the active menu is still the screen the player
  // came from, since cancel has to return there.
  MenuTransition* lobby = MenuSystem::instance ? MenuSystem::instance->activeMenu.Get() : nullptr;
  if (Multiplayer::NetGame::isServer) {
    // A missing NetGame instance counts as having no clients, so the server is then stopped
    // without a question.
    const bool clients = Multiplayer::NetGame::instance && !Multiplayer::NetGame::instance->allclients.empty();
    if (!clients) {
      ScreenServices::stopServer();
      return;
    }
    Ask("MULTIPLAYER/CONFIRM.StopLobby", "MULTIPLAYER/CONFIRM.WillDestroyLobby", "MULTIPLAYER/CONFIRM.STOPLOBBY",
        "MULTIPLAYER/CONFIRM.CANCEL", [] { ScreenServices::stopServer(); }, BackToScreen(lobby));
    // Keeps the host from falling through to the joined player's question, which would overwrite
    // the set-up just made.
    return;
  }
  Ask("MULTIPLAYER/CONFIRM.LeaveLobby", "MULTIPLAYER/CONFIRM.Leaving", "MULTIPLAYER/CONFIRM.LEAVE",
      "MULTIPLAYER/CONFIRM.CANCEL", [] { ScreenServices::leaveLobby(); }, BackToScreen(lobby));
}

// ---------------------------------------------------------------- restart, exit, quit, reset

void OptionsMenuConfirmRestart::ConfirmClick() {
  if (!MenuSystem::CanInvoke()) return;
  // The restart is requested before Resume lets play go on. Without a running game both calls are
  // skipped and the menus are merely hidden.
  if (IMenuGame* game = MenuGame::Runner()) game->RestartLevel(true);
  Resume();
}

void OptionsMenuConfirmRestart::Resume() {
  if (IMenuGame* game = MenuGame::Runner()) game->Resume();
  MenuSystem::HideMenus();
}

void OptionsMenuConfirmRestart::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<PauseMenu>(0.3f, 0.3f);
}

void ConfirmExitMenu::ConfirmClick() {
  if (!MenuSystem::CanInvoke()) return;
  // Set before leaving, so that the exit already runs with a single local player.
  PlayerManager::SetSingle();
  ScreenServices::pauseLeave(false);
}

void ConfirmExitMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<PauseMenu>(0.3f, 0.3f);
}

void ConfirmQuitMenu::ConfirmClick() {
  if (!MenuSystem::CanInvoke()) return;
  ScreenServices::quit();
}

void ConfirmQuitMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<MainMenu>(0.3f, 0.3f);
}

void ConfirmResetMenu::ConfirmClick() {
  if (!MenuSystem::CanInvoke()) return;
  engine::Log::Error(kNotImplemented);
}

void ConfirmResetMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<PlayMenu>(0.3f, 0.3f);
}

void ConfirmMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

void ConfirmExitMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }

void ConfirmQuitMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }
