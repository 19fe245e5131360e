/*
 * Turns the game's situations into localised dialogs. Progress and the refused invite go to
 * DialogOverlay, while failures go through Error to MultiplayerErrorMenu. The named dialogs add a
 * line with their arguments to calls before they show anything, so the list gives the order in
 * which they were asked for. Texts pass through T or ErrorToString, which fall back to the key or
 * the raw error when no translation exists. Callbacks are handed on to the screen that shows the
 * dialog.
 */
#include "menus/Dialogs.h"

#include "core/LocalizationManager.h"
#include "core/VersionDisplay.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "menus/DialogOverlay.h"
#include "menus/MenuGame.h"
#include "menus/MultiplayerErrorMenu.h"
#include "multiplayer/NetGame.h"

std::vector<std::string> Dialogs::calls;
Dialogs::Callback Dialogs::cantAcceptAction;

namespace {

const char* Flag(bool b) { return b ? "true" : "false"; }

// The translation, or empty when the table has none: the localisation manager answers a missing
// or empty term with a stand-in text ("Missing: term"), which no dialog should show.
std::string Translation(std::string_view term) {
  std::string text = ScriptLocalization::Get(term);
  const std::string key(term);
  // Whole texts are compared: for the term "A" only "Missing: A" is discarded, and a real
  // translation that merely begins with "Missing:" is kept.
  if (text == "NoTerm" || text == "Missing: " + key || text == "Untranslated: " + key) return {};
  return text;
}

}  // namespace

// A missing translation shows the key itself, so a dialog's title or button does not end up blank.
// This matters for labels, since the overlay hides the back button when its label is empty.
std::string Dialogs::T(std::string_view key) {
  std::string text = Translation(key);
  return text.empty() ? std::string(key) : text;
}

// An error "Timeout" is looked up as "MULTIPLAYER/Timeout"; without a translation the player reads
// "Timeout".
std::string Dialogs::ErrorToString(std::string_view error) {
  std::string text = Translation("MULTIPLAYER/" + std::string(error));
  return text.empty() ? std::string(error) : text;
}

std::string Dialogs::Format(std::string_view format, std::string_view arg0, std::string_view arg1) {
  std::string out;
  out.reserve(format.size() + arg0.size() + arg1.size());
  for (size_t i = 0; i < format.size(); ++i) {
    // The bound i + 2 < size keeps both lookaheads inside the text, so a cut-off "{0" at the end
    // is copied as it stands, and so is "{2}".
    if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && (format[i + 1] == '0' || format[i + 1] == '1')) {
      out += format[i + 1] == '0' ? arg0 : arg1;
      // Together with the loop's own step this passes the three characters of the placeholder.
      // "{0} vs {1}" with 5 and 6 gives "5 vs 6". Inserted text is not scanned again, so an
      // argument containing "{1}" stays literal.
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

// --- overlay ---

void Dialogs::ShowHostServerProgress(Callback onCancel) {
  calls.push_back("ShowHostServerProgress");
  // The default looks the application up when cancel is pressed, not when the dialog is shown, and
  // does nothing if there is none by then.
  if (!onCancel) onCancel = [] {
      if (IMenuApp* app = MenuGame::Application()) app->CancelHost();
    };
  DialogOverlay::Show(1, true, T("MULTIPLAYER/HOSTING.Title"), "", T("MULTIPLAYER/HOSTING.CANCEL"), std::move(onCancel));
}

void Dialogs::ShowListGamesProgress() {
  calls.push_back("ShowListGamesProgress");
  DialogOverlay::Show(1, true, T("MULTIPLAYER/LOBBY.ListingLobbies"), "", "", nullptr);
}

void Dialogs::ShowJoinGameProgress(Callback onCancel) {
  calls.push_back(std::string("ShowJoinGameProgress(") + Flag(static_cast<bool>(onCancel)) + ")");
  // Worked out before onCancel is moved away below. Without a callback the label is empty, which
  // leaves the dialog without a back button.
  const std::string label = onCancel ? T("MULTIPLAYER/CONNECTING.CANCEL") : std::string();
  DialogOverlay::Show(1, true, T("MULTIPLAYER/CONNECTING.Title"), "", label, std::move(onCancel));
}

void Dialogs::ShowLoadLevelProgress(uint64_t levelId) {
  // The level id goes only into the record; the dialog reads the same for every level.
  calls.push_back("ShowLoadLevelProgress(" + std::to_string(levelId) + ")");
  DialogOverlay::Show(1, true, T("TUTORIAL/LOADING"), "", "", nullptr);
}

void Dialogs::ShowCantAcceptInvite() {
  calls.push_back("ShowCantAcceptInvite");
  // An action already set is kept, and the default, once filled in, serves later calls until
  // ResetStatics. It is handed over as a copy so that it outlives the dialog.
  if (!cantAcceptAction) cantAcceptAction = [] { HideProgress(nullptr, 0); };
  DialogOverlay::Show(1, false, T("MULTIPLAYER/CANTACCEPT.Title"), "", T("MULTIPLAYER/CANTACCEPT.CONTINUE"),
                      cantAcceptAction);
}

void Dialogs::HideProgress(engine::Object* previousMenuItemToFocus, int hideDelay) {
  calls.push_back("HideProgress(" + std::to_string(hideDelay) + ")");
  // The focus moves before the overlay goes down; with null it stays where it is.
  if (previousMenuItemToFocus)
    if (engine::EventSystem* es = engine::EventSystem::Current()) es->SetSelectedGameObject(previousMenuItemToFocus);
  DialogOverlay::Hide(hideDelay);
}

// --- error screen ---

void Dialogs::Error(const std::string& title, const std::string& description, const std::string& label, Callback onBack,
                    bool hideOldMenu, bool plainDescription) {
  // onBack is passed without a move because it is needed again below if no error screen could be
  // shown.
  if (MultiplayerErrorMenu::Show(title, description, label, onBack, hideOldMenu, plainDescription)) return;
  engine::Log::Warning("no error screen for \"" + title + "\": going straight back");
  // The caller's way out still runs without a screen, so the flow does not stop at an error nobody
  // can dismiss.
  if (onBack) onBack();
}

void Dialogs::FailedToLoad(Callback onBack, bool hideOldMenu) {
  calls.push_back(std::string("FailedToLoad(") + Flag(hideOldMenu) + ")");
  Error(T("WORKSHOP/FailedToLoadTitle"), T("WORKSHOP/FailedToLoadDesc"), T("MENU.PLAY/CONTINUE"), std::move(onBack),
        hideOldMenu);
}

void Dialogs::ConnectionKicked(Callback onBack, bool hideOldMenu) {
  calls.push_back(std::string("ConnectionKicked(") + Flag(hideOldMenu) + ")");
  Error(T("MULTIPLAYER/CONNECTIONLOST.Title"), T("MULTIPLAYER/KICKED.Description"),
        T("MULTIPLAYER/CONNECTIONLOST.CONTINUE"), std::move(onBack), hideOldMenu);
}

void Dialogs::NetworkingConnectionLost(Callback onBack, bool hideOldMenu) {
  calls.push_back(std::string("NetworkingConnectionLost(") + Flag(hideOldMenu) + ")");
  Error(T("MULTIPLAYER/CONNECTIONLOST.Title"), T("MULTIPLAYER/CONNECTIONLOST.NetworkServices"),
        T("MULTIPLAYER/CONNECTIONLOST.CONTINUE"), std::move(onBack), hideOldMenu);
}

void Dialogs::ConnectionLost(Callback onBack, bool hideOldMenu) {
  // A kick also ends the connection, so it is sorted out first and gets its own text. The record
  // then holds the ConnectionKicked line and none for ConnectionLost.
  if (Multiplayer::NetGame::instance && Multiplayer::NetGame::instance->wasKicked) {
    ConnectionKicked(std::move(onBack), hideOldMenu);
    return;
  }
  calls.push_back(std::string("ConnectionLost(") + Flag(hideOldMenu) + ")");
  Error(T("MULTIPLAYER/CONNECTIONLOST.Title"), T("MULTIPLAYER/CONNECTIONLOST.Description"),
        T("MULTIPLAYER/CONNECTIONLOST.CONTINUE"), std::move(onBack), hideOldMenu);
}

// The caller's hideOldMenu is ignored and false is passed on; a kick is still told apart, as this
// goes through ConnectionLost.
void Dialogs::ConnectionLostToHost(Callback onBack, bool /*hideOldMenu*/) { ConnectionLost(std::move(onBack), false); }

void Dialogs::ConnectionFailed(const std::string& error, Callback onBack, bool hideOldMenu) {
  calls.push_back("ConnectionFailed(" + error + ")");
  // The last argument marks the description as plain, since ErrorToString may return the raw error
  // instead of a translation.
  Error(T("MULTIPLAYER/CONNECTIONFAILED.Title"), ErrorToString(error), T("MULTIPLAYER/CONNECTIONFAILED.CONTINUE"),
        std::move(onBack), hideOldMenu, true);
}

void Dialogs::ConnectionFailedVersion(const std::string& serverVersion, Callback onBack, bool hideOldMenu) {
  calls.push_back("ConnectionFailedVersion(" + serverVersion + ")");
  Error(T("MULTIPLAYER/CONNECTIONFAILED.Title"),
        Format(T("MULTIPLAYER/IncompatibleVersion"), serverVersion, VersionDisplay::fullVersion()),
        T("MULTIPLAYER/CONNECTIONFAILED.CONTINUE"), std::move(onBack), hideOldMenu, true);
}

void Dialogs::CreateServerFailed(const std::string& error, Callback onBack, bool hideOldMenu) {
  calls.push_back("CreateServerFailed(" + error + ")");
  // An empty error gives an empty description; looking it up would ask for the bare term
  // "MULTIPLAYER/".
  Error(T("MULTIPLAYER/SERVERFAILED.Title"), error.empty() ? std::string() : ErrorToString(error),
        T("MULTIPLAYER/SERVERFAILED.CONTINUE"), std::move(onBack), hideOldMenu, true);
}

void Dialogs::NoInternet(Callback onBack, bool hideOldMenu) {
  calls.push_back("NoInternet");
  Error(T("MULTIPLAYER/NOINTERNET.Title"), T("MULTIPLAYER/NOINTERNET.Description"), T("MENU/COMMON/BACK"),
        std::move(onBack), hideOldMenu);
}

void Dialogs::NoAccountID(Callback onBack, bool hideOldMenu) {
  calls.push_back("NoAccountID");
  Error(T("MULTIPLAYER/NOACCOUNTID.Title"), T("MULTIPLAYER/NOACCOUNTID.DescriptionPhone"), T("MENU/COMMON/BACK"),
        std::move(onBack), hideOldMenu);
}

void Dialogs::ResetStatics() {
  calls.clear();
  cantAcceptAction = nullptr;
  // The overlay's statics are reset too, which forgets its instance; dialogs draw nothing until an
  // overlay is built again.
  DialogOverlay::ResetStatics();
}
