// The dialogs: the catalogue (which presenter, which terms), the overlay's states and delayed
// hide, its back input, and the texts that come from peers.
#include "game/Game.h"
#include "tests/menus/MenuFixture.h"

namespace floppet_test {
namespace {

class DialogCase : public MenuFixture {
 protected:
  // The helpers read the widgets themselves, so a check sees the text that reached the screen and
  // not the arguments of the dialog call.
  std::string ErrorTitle() const { return errorMenu->titleText->GetText(); }
  std::string ErrorText() const { return errorMenu->descriptionText->GetText(); }
  std::string ErrorLabel() const { return errorMenu->backText->GetText(); }
  bool BackButtonShown() const { return overlay->backButton->GetObject().ActiveSelf(); }
};

TEST_F(DialogCase, TheCatalogueShowsEachTermOnItsPresenter) {
  // No translation table is loaded, so every term shows as itself.
  struct Case {
    const char* name;
    std::function<void()> call;
    bool onErrorScreen;
    // For a progress row an empty label means that no back button is expected. The text column is
    // compared on error screen rows only.
    const char *title, *text, *label;
  };
  // Each call is wrapped in a lambda so that it runs inside the loop, after the reset of its own
  // row, and not while the table is built.
  const std::vector<Case> cases = {
      {"list", [] { Dialogs::ShowListGamesProgress(); }, false, "MULTIPLAYER/LOBBY.ListingLobbies", "", ""},
      {"join", [] { Dialogs::ShowJoinGameProgress([] {}); }, false, "MULTIPLAYER/CONNECTING.Title", "",
       "MULTIPLAYER/CONNECTING.CANCEL"},
      {"load", [] { Dialogs::ShowLoadLevelProgress(7); }, false, "TUTORIAL/LOADING", "", ""},
      {"host", [] { Dialogs::ShowHostServerProgress(); }, false, "MULTIPLAYER/HOSTING.Title", "", "MULTIPLAYER/HOSTING.CANCEL"},
      {"invite", [] { Dialogs::ShowCantAcceptInvite(); }, false, "MULTIPLAYER/CANTACCEPT.Title", "",
       "MULTIPLAYER/CANTACCEPT.CONTINUE"},
      {"failedToLoad", [] { Dialogs::FailedToLoad([] {}, false); }, true, "WORKSHOP/FailedToLoadTitle",
       "WORKSHOP/FailedToLoadDesc", "MENU.PLAY/CONTINUE"},
      {"kicked", [] { Dialogs::ConnectionKicked([] {}, false); }, true, "MULTIPLAYER/CONNECTIONLOST.Title",
       "MULTIPLAYER/KICKED.Description", "MULTIPLAYER/CONNECTIONLOST.CONTINUE"},
      {"services", [] { Dialogs::NetworkingConnectionLost([] {}, false); }, true, "MULTIPLAYER/CONNECTIONLOST.Title",
       "MULTIPLAYER/CONNECTIONLOST.NetworkServices", "MULTIPLAYER/CONNECTIONLOST.CONTINUE"},
      {"lost", [] { Dialogs::ConnectionLost([] {}, false); }, true, "MULTIPLAYER/CONNECTIONLOST.Title",
       "MULTIPLAYER/CONNECTIONLOST.Description", "MULTIPLAYER/CONNECTIONLOST.CONTINUE"},
      {"lostToHost", [] { Dialogs::ConnectionLostToHost([] {}, true); }, true, "MULTIPLAYER/CONNECTIONLOST.Title",
       "MULTIPLAYER/CONNECTIONLOST.Description", "MULTIPLAYER/CONNECTIONLOST.CONTINUE"},
      {"failed", [] { Dialogs::ConnectionFailed("LobbyFull", [] {}, false); }, true, "MULTIPLAYER/CONNECTIONFAILED.Title",
       "LobbyFull", "MULTIPLAYER/CONNECTIONFAILED.CONTINUE"},
      {"serverFailed", [] { Dialogs::CreateServerFailed("", [] {}, false); }, true, "MULTIPLAYER/SERVERFAILED.Title", "",
       "MULTIPLAYER/SERVERFAILED.CONTINUE"},
      {"noInternet", [] { Dialogs::NoInternet([] {}, false); }, true, "MULTIPLAYER/NOINTERNET.Title",
       "MULTIPLAYER/NOINTERNET.Description", "MENU/COMMON/BACK"},
      {"noAccount", [] { Dialogs::NoAccountID([] {}, false); }, true, "MULTIPLAYER/NOACCOUNTID.Title",
       "MULTIPLAYER/NOACCOUNTID.DescriptionPhone", "MENU/COMMON/BACK"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Takes the previous row's overlay down at once, so that a progress row finds the overlay on
    // only through its own call.
    DialogOverlay::Hide(0);
    // No row expects "-" as its title. A progress row must leave it in place, and an error row
    // must overwrite it; without the reset, the four rows that share the connection lost title
    // could pass on an older text.
    errorMenu->titleText->SetText("-");
    k.call();
    if (k.onErrorScreen) {
      EXPECT_FALSE(DialogOverlay::IsOn()) << "the error screen hides any progress dialog";
      EXPECT_EQ(menus->activeMenu.Get(), errorMenu);
      EXPECT_EQ(ErrorTitle(), k.title);
      EXPECT_EQ(ErrorText(), k.text);
      EXPECT_EQ(ErrorLabel(), k.label);
    } else {
      // ASSERT ends the whole test here, because the title and opacity read below mean nothing
      // while the overlay is down.
      ASSERT_TRUE(DialogOverlay::IsOn());
      EXPECT_EQ(DialogOverlay::GetCurrentTitle(), k.title);
      EXPECT_EQ(DialogOverlay::GetOpacity(), 1.0f);
      // The label is turned into a std::string so that its characters are compared and not its
      // address. "list" has none and expects the button hidden; "join" expects it shown.
      EXPECT_EQ(BackButtonShown(), std::string(k.label) != "");
      if (*k.label) {
        EXPECT_EQ(overlay->backText->GetText(), k.label);
      }
      EXPECT_EQ(ErrorTitle(), "-");
    }
  }
}

TEST_F(DialogCase, AKickedPlayersConnectionLostShowsTheKickedText) {
  engine::Object& root = engine.CreateObject("GameRoot");
  auto& net = root.AddComponent<Multiplayer::NetGame>();
  net.Initialize();
  net.wasKicked = true;
  // The call is the same as in the catalogue's "lost" row and is not told of the kick: the dialog
  // has to find the flag on the NetGame component itself.
  Dialogs::ConnectionLost([] {}, false);
  EXPECT_EQ(ErrorText(), "MULTIPLAYER/KICKED.Description");
}

TEST_F(DialogCase, TheErrorButtonRunsItsActionThroughTheGate) {
  int ran = 0;
  // Opens the gate: one second is past the 0.3 s gap, so the first press is accepted.
  MenuSystem::timeSinceLast = 1;
  Dialogs::NoInternet([&] { ++ran; }, false);
  errorMenu->BackClick();
  EXPECT_EQ(ran, 1);
  errorMenu->BackClick();
  EXPECT_EQ(ran, 1) << "a second press within 0.3 s is dropped";
  // The dropped press left the count at 1. Once the gap has passed, Escape is accepted and brings
  // it to 2.
  PassInvokeGap();
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(ran, 2) << "the back input runs it too";
}

TEST_F(DialogCase, WithoutAnErrorScreenTheActionRunsAtOnce) {
  // Removed immediately because no frame runs before the dialog call; a removal put off to the end
  // of a frame would leave the screen there to be found.
  engine.DestroyImmediate(errorMenu->GetObject());
  int ran = 0;
  Dialogs::FailedToLoad([&] { ++ran; }, false);
  EXPECT_EQ(ran, 1) << "nobody could press the button of a screen that does not exist";
}

TEST_F(DialogCase, PeerTextsAreShownAsTypedAndFormattedInOnePass) {
  Dialogs::ConnectionFailed("<color=#FF0000>Evil</color>", [] {}, false);
  EXPECT_EQ(ErrorText(), "<color=#FF0000>Evil</color>") << "an untranslated code shows raw";
  EXPECT_FALSE(errorMenu->descriptionText->SupportRichText());
  // Both dialogs write to the same label, so the rich text switch must be set each time, or the
  // setting for a peer's text would carry over to the game's own.
  Dialogs::NoInternet([] {}, false);
  EXPECT_TRUE(errorMenu->descriptionText->SupportRichText()) << "our own texts keep their tags";
  struct Case {
    const char *format, *a0, *a1, *expected;
  };
  // Inserted text is not scanned again: with "{1}" as the first argument the second row keeps it,
  // where replacing one placeholder after the other would give "host 1.3, you 1.3". A placeholder
  // without an argument, such as {2}, and an unclosed brace stay as written.
  for (const Case& k : {Case{"host {0}, you {1}", "1.2", "1.3", "host 1.2, you 1.3"},
                        Case{"host {0}, you {1}", "{1}", "1.3", "host {1}, you 1.3"},
                        Case{"{1}{0}{1}", "{0}", "x", "x{0}x"}, Case{"{2} {0", "a", "b", "{2} {0"}, Case{"", "a", "b", ""}}) {
    EXPECT_EQ(Dialogs::Format(k.format, k.a0, k.a1), k.expected) << k.format;
  }
  Dialogs::ConnectionFailedVersion("{1}", [] {}, false);
  EXPECT_EQ(ErrorText(), "MULTIPLAYER/IncompatibleVersion") << "a term without placeholders";
}

TEST_F(DialogCase, HideWithADelayKeepsAnOpaquePanelForThatManyFrames) {
  Dialogs::ShowLoadLevelProgress(1);
  // Starts from a translucent background, so the full opacity expected during the delay has to
  // hold whatever alpha the background had before.
  overlay->background->SetColor({0, 0, 0, 0.4f});
  Dialogs::HideProgress(nullptr, 3);
  EXPECT_FALSE(DialogOverlay::IsShowing());
  // The checks come before each Frame(), so the panel is seen before frames 1, 2 and 3 and is gone
  // once the third has run.
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_FALSE(DialogOverlay::IsOn());
    EXPECT_TRUE(DialogOverlay::IsOnIncludingDelay());
    EXPECT_EQ(DialogOverlay::GetOpacity(), 1.0f);
    EXPECT_EQ(DialogOverlay::GetCurrentTitle(), "");
    Frame();
  }
  EXPECT_FALSE(DialogOverlay::IsOnIncludingDelay()) << "hidden on the third frame's hook";
  EXPECT_EQ(DialogOverlay::GetOpacity(), 0.0f);
}

TEST_F(DialogCase, DelaysTheLargerWinsAShowCancelsAndADownOverlayStaysDown) {
  Dialogs::ShowLoadLevelProgress(1);
  DialogOverlay::Hide(3);
  // The pending delay becomes the larger of 3 and 0, so a later immediate hide can't cut short the
  // frames already asked for.
  DialogOverlay::Hide(0);
  EXPECT_EQ(overlay->hideDelay, 3);
  Frame();
  Dialogs::ShowListGamesProgress();
  EXPECT_TRUE(DialogOverlay::IsOn());
  EXPECT_EQ(DialogOverlay::GetCurrentTitle(), "MULTIPLAYER/LOBBY.ListingLobbies");
  // One of the three frames had passed before the show, leaving two. Four more would bring the
  // overlay down if the old countdown were still running.
  Frames(4);
  EXPECT_TRUE(DialogOverlay::IsOn());
  DialogOverlay::Hide(0);
  DialogOverlay::Hide(2);
  EXPECT_FALSE(DialogOverlay::IsOnIncludingDelay()) << "an overlay already down shows no panel";
}

TEST_F(DialogCase, TheDialogOwnsTheKeyboardAndIsDrawnLast) {
  // Adds a newer child under the menus, which would be drawn over the dialog unless showing it
  // moves the overlay to the last place among its siblings.
  engine.CreateObject("LaterScreen", &menus->GetObject());
  Dialogs::ShowLoadLevelProgress(1);
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::Dialog);
  engine::Object* parent = overlay->GetObject().Parent();
  EXPECT_EQ(parent->GetChild(parent->ChildCount() - 1), &overlay->GetObject());
  // The keyboard is released when the hide is asked for, not when the delay ends: no frame runs
  // before the check.
  Dialogs::HideProgress(nullptr, 2);
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::None) << "not held during the hiding frames";
  // A hide may give up only the dialog's own hold. Resetting the state unconditionally would take
  // the keyboard from the console while it is in use.
  MenuSystem::keyboardState = KeyboardState::Shell;
  Dialogs::HideProgress(nullptr, 0);
  EXPECT_EQ(MenuSystem::keyboardState, KeyboardState::Shell) << "a hide leaves the console's hold alone";
}

TEST_F(DialogCase, TheBackInputCancelsOnlyWhenThereIsAnAction) {
  MenuSystem::timeSinceLast = 1;
  Dialogs::ShowJoinGameProgress(nullptr);
  EXPECT_FALSE(BackButtonShown());
  PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(DialogOverlay::IsOn()) << "no action: back does nothing";
  int ran = 0;
  // Starts as true, so that a false afterwards can only have been written by the action.
  bool upWhenRun = true;
  Dialogs::ShowJoinGameProgress([&] {
    ++ran;
    upWhenRun = DialogOverlay::IsOn();
  });
  // The earlier Escape had no action to run and so did not start the 0.3 s gap; this one is
  // accepted without waiting.
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(upWhenRun) << "hidden first, then the action";
  // Inert within 0.3 s of the last accepted action, and after DisableCancel.
  Dialogs::ShowJoinGameProgress([&] { ++ran; });
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(ran, 1);
  // With the gap over, only DisableCancel can be what stops the next Escape.
  PassInvokeGap();
  DialogOverlay::DisableCancel();
  EXPECT_FALSE(BackButtonShown());
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(DialogOverlay::IsOn());
}

TEST_F(DialogCase, TheHostingDialogsCancelEndsTheHostAttempt) {
  engine::Object& root = engine.CreateObject("GameRoot");
  engine.DontDestroyOnLoad(root);  // survives the menu's scene load, as the game root does
  App& app = root.AddComponent<App>();
  root.AddComponent<Game>();
  auto& net = root.AddComponent<Multiplayer::NetGame>();
  net.Initialize();
  App::instance = &app;
  // The cancel acts only during a host attempt, so the state is set before the dialog is shown and
  // its button pressed.
  App::SetState(AppSate::ServerHost);
  MenuSystem::timeSinceLast = 1;
  Dialogs::ShowHostServerProgress();
  ASSERT_TRUE(BackButtonShown()) << "a hung host attempt can be left";
  overlay->BackClick();
  EXPECT_FALSE(DialogOverlay::IsOn());
  EXPECT_EQ(App::State(), AppSate::Menu);
  EXPECT_EQ(menus->activeMenu.Get(), mainMenu);
  // Once hosting has answered, the cancel goes.
  App::SetState(AppSate::ServerHost);
  // The click above was an accepted action. Without this wait the gate would drop the next click,
  // and the check would pass even if DisableCancel did nothing.
  PassInvokeGap();
  Dialogs::ShowHostServerProgress();
  DialogOverlay::DisableCancel();
  // Calls the handler directly although the button is hidden, so the handler itself must do
  // nothing once the cancel is disabled.
  overlay->BackClick();
  EXPECT_EQ(App::State(), AppSate::ServerHost);
  // Outside a host attempt the cancel changes nothing.
  App::SetState(AppSate::ClientLobby);
  // Calls CancelHost without a dialog, so its own check of the state is what keeps a client in its
  // lobby.
  app.CancelHost();
  EXPECT_EQ(App::State(), AppSate::ClientLobby);
}

}  // namespace
}  // namespace floppet_test
