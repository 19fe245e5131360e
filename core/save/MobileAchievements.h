#pragma once
// The game's adapter to the phone platform's game services (engine::GameServices, the stand-in
// of this build): signs the player in, after which the save manager loads the cloud saved game;
// loads the achievements the player already holds; unlocks achievements and reports partial
// progress; opens the platform's own achievements screen; and keeps the lifetime statistics in
// the engine preference store. One state for the whole run; main thread only.
//
// The game counts progress as a fraction below 1 and an unlock as complete; the platform counts
// in percent (100 completes). The conversion happens here and nowhere else.
#include <string>
#include <vector>

#include "core/Achievement.h"
#include "core/save/LifetimeStatistics.h"
#include "engine/scene/Routine.h"

namespace engine {
class GameServices;
class PreferenceStore;
struct AchievementState;
}  // namespace engine

class MobileAchievements {
 public:
  /// Signed in and the platform's list of held achievements loaded; gates every unlock.
  static bool IsLoaded;
  /// The load routine runs.
  static bool IsLoading;
  /// The platform answered the request for the list of held achievements.
  static bool AchievementsLoaded;
  /// A sign-in request is outstanding.
  static bool IsAuthenticating;
  /// The player asked to retry a failed sign-in; the waiting load routine signs in again.
  static bool canRetry;
  /// Platform ids known to be unlocked: completed at the platform, or unlocked in this run.
  static std::vector<std::string> unlockedAchievementIds;

  /// Starts the sign-in and the loading of the held achievements, once per run (on the global
  /// routine runner, so it survives scene loads).
  static void Load();
  /// Whether the platform's local player is signed in now.
  static bool IsAuthenticated();
  static void RetryAuthentication() { canRetry = true; }
  /// Asks the platform to sign the local player in, unless signed in already.
  static void Login();
  /// Logs the unlock; while signed in reports it complete once per run (an achievement the
  /// platform already holds is not reported again).
  static void UnlockAchievement(Achievement a);
  /// Reports partial progress, a fraction below 1; nothing while signed out, for a fraction of 1
  /// or more, or for an achievement already held.
  static void SetAchievementProgress(Achievement a, float progress);
  /// One statistic in the engine preference store; a statistic never written reads 0.
  static void SetStat(Stat s, float value);
  static float GetStat(Stat s);
  static const char* GetStatId(Stat s) { return LifetimeStatistics::StorageKey(s); }
  static std::string GetAchievementId(Achievement a) { return Achievements::PlatformId(a); }
  /// The platform's own achievements screen.
  static void ShowSystemAchievementsOverview();

  /// The platform's answers.
  static void OnAuthenticated(bool success, const std::string& errors);
  static void OnAchievementsLoaded(const std::vector<engine::AchievementState>& achievements);
  static void OnReportProgress(bool) {}

  /// The services and preference store used (tests); null: the game's own.
  static void UseServices(engine::GameServices* services);
  static void UseStore(engine::PreferenceStore* store);
  /// Back to the state at the start of a run (tests).
  static void ResetStatics();

 private:
  static engine::GameServices& Services();
  static engine::PreferenceStore& Store();
  static engine::Routine LoadRoutine();
  static engine::GameServices* services_;
  static engine::PreferenceStore* store_;
};
