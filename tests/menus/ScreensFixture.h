/*
 * Builds each play screen on top of the menu fixture, wires its buttons and labels, and swaps the
 * screen services for recorders. A test opens a screen, presses its buttons, and then reads the
 * recorded launches, leaves and counters instead of seeing the game start or quit. The screens
 * start inactive and share the base fixture's menu system. SetUp and TearDown both reset the
 * static services, so nothing recorded by one test reaches the next.
 */
#pragma once
// The menu fixture with the play screens built as the menu canvas holds them (their buttons and
// labels as children), the screen services recorded instead of launching, quitting or leaving,
// and helpers to open a screen and to close every menu again.
#include <cstdint>
#include <vector>

#include "core/save/GameSave.h"
#include "engine/platform/DeviceInfo.h"
#include "menus/AuthenticationMenu.h"
#include "menus/ConfirmMenus.h"
#include "menus/ExtrasMenu.h"
#include "menus/MenuCharacterInteraction.h"
#include "menus/PlayMenu.h"
#include "menus/ScreenServices.h"
#include "menus/SelectPlayersCoopMenu.h"
#include "menus/SelectPlayersMenu.h"
#include "tests/menus/MenuFixture.h"

namespace floppet_test {

class ScreensFixture : public MenuFixture {
 protected:
  // The arguments of one launchSinglePlayer call. The defaulted comparison lets a test compare the
  // whole list of launches at once.
  struct Launch {
    uint64_t level;
    int checkpoint;
    bool operator==(const Launch&) const = default;
  };

  // The base comes first because it provides the main menu and the menu system used below. The
  // statics are reset before the recorders are installed, since a later reset would remove them
  // again.
  void SetUp() override {
    MenuFixture::SetUp();
    ScreenServices::ResetStatics();
    MenuCharacterInteraction::ResetStatics();
    SelectPlayersCoopMenu::ResetStatics();
    GameSave::savedState = {};
    // The recorders capture `this`, so they must not outlive the fixture; TearDown resets the
    // services for that reason.
    ScreenServices::launchSinglePlayer = [this](uint64_t level, int checkpoint) { launches.push_back({level, checkpoint}); };
    ScreenServices::pauseLeave = [this](bool instant) { leaves.push_back(instant); };
    ScreenServices::stopServer = [this] { ++stops; };
    ScreenServices::leaveLobby = [this] { ++lobbyLeaves; };
    ScreenServices::quit = [this] { ++quits; };

    // The main menu already exists; only the logo and the buttons these tests look at are added to
    // it.
    engine::Object& mm = mainMenu->GetObject();
    mainLogo = &engine.CreateObject("Logo", &mm);
    engine::Object& panel = engine.CreateObject("MenuPanel", &mm);
    engine::Object& buttons = engine.CreateObject("Buttons", &panel);
    mainExtras = &ButtonOn("ExtrasButton", buttons).GetObject();
    mainWorkshop = &ButtonOn("WorkshopButton", buttons).GetObject();
    mainExit = &ButtonOn("ExitButton", buttons).GetObject();
    mainMenu->logo = mainLogo;
    mainMenu->extrasButton = mainExtras;
    mainMenu->workshopButton = mainWorkshop;

    play = &Screen<PlayMenu>("PlayMenu");
    engine::Object& po = play->GetObject();
    playButtons.continueButton = &ButtonOn("Continue", po).GetObject();
    playButtons.newGame = &ButtonOn("NewGame", po).GetObject();
    playButtons.newGameBig = &ButtonOn("NewGameBig", po).GetObject();
    playButtons.selectLevel = &ButtonOn("SelectLevel", po).GetObject();
    playButtons.workshop = &ButtonOn("Workshop", po).GetObject();
    // The menu gets its own references to the same objects, so the tests can check a button
    // through playButtons without reading the menu's fields.
    play->continueButton = playButtons.continueButton;
    play->newGameButton = playButtons.newGame;
    play->newGameBigButton = playButtons.newGameBig;
    play->selectLevelButton = playButtons.selectLevel;
    play->workshopButton = playButtons.workshop;

    coop = &Screen<SelectPlayersCoopMenu>("CoopMenu");
    selectPlayers = &Screen<SelectPlayersMenu>("SelectPlayersMenu");

    auth = &Screen<AuthenticationMenu>("AuthenticationMenu");
    authRetry = &ButtonOn("Retry", auth->GetObject()).GetObject();
    authText = &Label("Description", auth->GetObject());
    auth->retryButton = authRetry;
    auth->descriptionField = authText;

    extras = &Screen<ExtrasMenu>("ExtrasMenu");
    extrasLog = &ButtonOn("Log", extras->GetObject());
    extrasVideo = &ButtonOn("Video", extras->GetObject());
    extrasBack = &ButtonOn("Back", extras->GetObject());
    extras->logButton = extrasLog;
    extras->videoButton = extrasVideo;
    extras->backButton = extrasBack;

    confirm = &Screen<ConfirmMenu>("ConfirmMenu");
    const char* names[] = {"Title", "Description", "Confirm", "Cancel"};
    // The order of the names fixes the indices used below: 0 is the title, 1 the description, 2
    // confirm and 3 cancel.
    for (int i = 0; i < 4; ++i) confirmTexts[i] = &Label(names[i], confirm->GetObject());
    confirm->titleText = confirmTexts[0];
    confirm->descriptionText = confirmTexts[1];
    confirm->confirmText = confirmTexts[2];
    confirm->cancelText = confirmTexts[3];
    confirmRestart = &Screen<OptionsMenuConfirmRestart>("ConfirmRestart");
    confirmExit = &Screen<ConfirmExitMenu>("ConfirmExit");
    confirmReset = &Screen<ConfirmResetMenu>("ConfirmReset");
    // The casts give the list one element type, as the screens are of different classes. Each
    // screen starts inactive until Open fades it in; a newly added screen must be listed here too,
    // or it stays active from the start.
    for (MenuTransition* s : {static_cast<MenuTransition*>(play), static_cast<MenuTransition*>(coop),
                              static_cast<MenuTransition*>(selectPlayers), static_cast<MenuTransition*>(auth),
                              static_cast<MenuTransition*>(extras), static_cast<MenuTransition*>(confirm),
                              static_cast<MenuTransition*>(confirmRestart), static_cast<MenuTransition*>(confirmExit),
                              static_cast<MenuTransition*>(confirmReset)})
      s->GetObject().SetActive(false);
  }
  // Clears a reachability override a test may have set, which would otherwise carry over to later
  // tests. The services are reset while the fixture's members still exist, and the base is torn
  // down last.
  void TearDown() override {
    engine::DeviceInfo::SetReachabilityOverride(std::nullopt);
    ScreenServices::ResetStatics();
    MenuFixture::TearDown();
  }

  /// Menus up and `s` faded in at once, with the focus.
  void Open(MenuTransition& s) {
    // The state is set by hand because no menu was entered on the way here. A fade time of 0 skips
    // the transition, and one frame lets the screen take the focus.
    MenuSystem::state = MenuSystemState::MainMenu;
    menus->FadeInForward(s, 0);
    Frame();
  }
  /// Every menu closed (the screen loses the focus), the screen settled away.
  void Close() {
    MenuSystem::HideMenus();
    // Hiding only starts the closing; the frames give the screen time to finish it before a test
    // looks at the result.
    Frames(20);
  }
  static bool Visible(const engine::Object& o) { return o.ActiveSelf(); }

  std::vector<Launch> launches;
  // One entry per pauseLeave call, holding its `instant` argument, so both the number and the kind
  // of leaves can be checked.
  std::vector<bool> leaves;
  int stops = 0, lobbyLeaves = 0, quits = 0;

  engine::Object *mainLogo = nullptr, *mainExtras = nullptr, *mainWorkshop = nullptr, *mainExit = nullptr;
  PlayMenu* play = nullptr;
  // The braces at the end set all five pointers to null until SetUp fills them.
  struct {
    engine::Object *continueButton, *newGame, *newGameBig, *selectLevel, *workshop;
  } playButtons{};
  SelectPlayersCoopMenu* coop = nullptr;
  SelectPlayersMenu* selectPlayers = nullptr;
  AuthenticationMenu* auth = nullptr;
  engine::Object* authRetry = nullptr;
  engine::Text* authText = nullptr;
  ExtrasMenu* extras = nullptr;
  engine::Button *extrasLog = nullptr, *extrasVideo = nullptr, *extrasBack = nullptr;
  ConfirmMenu* confirm = nullptr;
  engine::Text* confirmTexts[4] = {};
  OptionsMenuConfirmRestart* confirmRestart = nullptr;
  ConfirmExitMenu* confirmExit = nullptr;
  ConfirmResetMenu* confirmReset = nullptr;
};

}  // namespace floppet_test
