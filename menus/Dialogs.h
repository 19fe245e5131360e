#pragma once
// The dialogs and progress overlays as the flows call them. The screens are built with the menu
// framework; until then each call is recorded (tests and the log follow the flow).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Dialogs {
 public:
  /// The progress overlay "TUTORIAL/LOADING" while a level loads (the id is not shown).
  static void ShowLoadLevelProgress(uint64_t levelId);
  /// The error screen for a level that could not be loaded; onBack runs on its button.
  static void FailedToLoad(std::function<void()> onBack, bool hideOldMenu);
  static void HideProgress(float hideDelay);

  static const std::vector<std::string>& Calls() { return calls; }
  static void ResetStatics() { calls.clear(); }

 private:
  static std::vector<std::string> calls;
};
