#pragma once
// The one catalogue of what the user is told while a network or loading operation runs or when
// one fails. Progress and short messages use the dialog overlay; errors use the multiplayer error
// screen. Every fixed term goes through T, every error code through ErrorToString. Each call is
// also appended to a call trace (Calls) that the flows' tests follow.
//
// Texts that come from a peer (error codes without a translation, the host's version) are shown
// as typed: no rich-text tag in them takes effect, and the version text is filled in one pass, so
// placeholders inside it stay as they are.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

class Dialogs {
 public:
  using Callback = std::function<void()>;

  /// The translation of a term, or the term itself when the translation is empty.
  static std::string T(std::string_view key);
  /// The translation of "MULTIPLAYER/" + error, or the error itself when that is empty.
  static std::string ErrorToString(std::string_view error);
  /// `format` with every {0} replaced by arg0 and {1} by arg1, in one left-to-right pass: text
  /// inserted for a placeholder is never scanned again.
  static std::string Format(std::string_view format, std::string_view arg0, std::string_view arg1);

  // --- progress and messages (the overlay) ---
  /// "MULTIPLAYER/HOSTING.Title" with the ring and a cancel button "MULTIPLAYER/HOSTING.CANCEL"
  /// running onCancel, or App::CancelHost when none is given, so a hung host attempt can be left.
  static void ShowHostServerProgress(Callback onCancel = nullptr);
  static void ShowListGamesProgress();
  /// "MULTIPLAYER/CONNECTING.Title"; a cancel button only when onCancel is given.
  static void ShowJoinGameProgress(Callback onCancel);
  /// "TUTORIAL/LOADING" while a level loads (the id does not change the dialog).
  static void ShowLoadLevelProgress(uint64_t levelId);
  static void ShowCantAcceptInvite();
  /// Reselects previousMenuItemToFocus (when given) and hides the overlay after hideDelay frames.
  static void HideProgress(engine::Object* previousMenuItemToFocus, int hideDelay);
  static void HideProgress(float hideDelay) { HideProgress(nullptr, static_cast<int>(hideDelay)); }

  // --- errors (the error screen; onBack runs on its button) ---
  // Without an error screen in the menus nobody could press the button, so onBack runs at once.
  static void FailedToLoad(Callback onBack, bool hideOldMenu);
  static void ConnectionKicked(Callback onBack, bool hideOldMenu);
  static void NetworkingConnectionLost(Callback onBack, bool hideOldMenu);
  /// The kicked screen when the host removed this player, else connection lost.
  static void ConnectionLost(Callback onBack, bool hideOldMenu);
  static void ConnectionLostToHost(Callback onBack, bool hideOldMenu);
  static void ConnectionFailed(const std::string& error, Callback onBack, bool hideOldMenu);
  /// "MULTIPLAYER/IncompatibleVersion" with {0} the host's version and {1} ours.
  static void ConnectionFailedVersion(const std::string& serverVersion, Callback onBack, bool hideOldMenu);
  /// Empty description for an empty error.
  static void CreateServerFailed(const std::string& error, Callback onBack, bool hideOldMenu);
  static void NoInternet(Callback onBack, bool hideOldMenu);
  static void NoAccountID(Callback onBack, bool hideOldMenu);

  static const std::vector<std::string>& Calls() { return calls; }
  static void ResetStatics();

 private:
  static void Error(const std::string& title, const std::string& description, const std::string& label,
                    Callback onBack, bool hideOldMenu, bool plainDescription = false);
  static std::vector<std::string> calls;
  static Callback cantAcceptAction;
};
