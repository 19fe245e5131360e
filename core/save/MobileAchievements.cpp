/*
 * Drives sign-in and achievement loading as one global coroutine that polls static flags, while
 * the platform's callbacks set those flags. Load starts the routine, Login sends the request,
 * OnAuthenticated ends the wait for its answer, and OnAchievementsLoaded fills the list of held
 * ids. Unlocks and partial progress check that list before reporting anything. Statistics bypass
 * all this and go straight to the preference store.
 */
#include "core/save/MobileAchievements.h"

#include <algorithm>

#include "core/Coroutines.h"
#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/AchievementService.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/PreferenceStore.h"

bool MobileAchievements::IsLoaded = false;
bool MobileAchievements::IsLoading = false;
bool MobileAchievements::AchievementsLoaded = false;
bool MobileAchievements::IsAuthenticating = false;
bool MobileAchievements::canRetry = false;
std::vector<std::string> MobileAchievements::unlockedAchievementIds;
engine::GameServices* MobileAchievements::services_ = nullptr;
engine::PreferenceStore* MobileAchievements::store_ = nullptr;

namespace {

constexpr double kPercentComplete = 100.0;

bool Held(const std::string& id) {
  const auto& ids = MobileAchievements::unlockedAchievementIds;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The override is looked up on each call, so UseServices affects the next caller without further
// setup.
engine::GameServices& MobileAchievements::Services() {
  return services_ ? *services_ : engine::GameServices::Instance();
}

engine::PreferenceStore& MobileAchievements::Store() { return store_ ? *store_ : engine::PreferenceStore::Instance(); }

void MobileAchievements::UseServices(engine::GameServices* services) { services_ = services; }
void MobileAchievements::UseStore(engine::PreferenceStore* store) { store_ = store; }

void MobileAchievements::ResetStatics() {
  // With both IsLoaded and IsLoading false, Load can start a routine again.
  IsLoaded = IsLoading = AchievementsLoaded = IsAuthenticating = canRetry = false;
  unlockedAchievementIds.clear();
  services_ = nullptr;
  store_ = nullptr;
}

void MobileAchievements::Load() {
  if (IsLoaded || IsLoading) return;
  // Set before the routine starts, so a second Load during a long sign-in wait returns at once
  // instead of starting another routine.
  IsLoading = true;
  Coroutines::StartGlobalCoroutine(LoadRoutine());
}

bool MobileAchievements::IsAuthenticated() { return Services().IsAuthenticated(); }

engine::Routine MobileAchievements::LoadRoutine() {
  // This reference is held for the whole routine, whereas Login and IsAuthenticated look the
  // services up anew; a UseServices call midway would not reach the uses below.
  engine::GameServices& services = Services();
  // Every achievement is known to the platform's project before any progress, so the
  // platform's own list screen shows all of them.
  std::vector<std::string> ids;
  for (int i = 0; i < Achievements::kCount; ++i) {
    const std::string id = GetAchievementId(static_cast<Achievement>(i));
    // An achievement without a platform id is logged and left out, and the rest are still defined.
    if (id.empty()) engine::Log::Error("Mapping for achievement " + std::string(Achievements::Name(static_cast<Achievement>(i))) + " not defined");
    else ids.push_back(id);
  }
  services.SetDebugLog(false);
  engine::Log::Info("[MOBILE] Building configuration");
  // The player's e-mail address is not asked for: nothing in the game needs it.
  engine::GameServicesConfig config;
  config.requestEmail = false;
  config.enableSavedGames = true;
  engine::Log::Info("[MOBILE] Initialising");
  services.Configure(config);
  services.Achievements().Define(ids);
  engine::Log::Info("[MOBILE] Activating");
  services.Activate();
  engine::Log::Info("[MOBILE] Activated");
  AchievementsLoaded = false;
  // Must be set before Login, which clears it at once if the player is already signed in; setting
  // it afterwards would leave the routine waiting for an answer that never comes.
  IsAuthenticating = true;
  Login();
  // Each round waits for one sign-in answer. Success leads back to the test at the top and out of
  // the loop; failure parks the routine until canRetry is set.
  for (;;) {
    if (IsAuthenticated()) break;
    // Wait for the answer to the sign-in.
    while (IsAuthenticating) co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (IsAuthenticated()) {
      co_await engine::NextFrame();
      continue;
    }
    // Signed out: wait, without a time limit, for the player to ask for another try.
    while (!canRetry) co_await engine::NextFrame();
    // Cleared before the new attempt so that one request gives one retry. A request made while a
    // sign-in is still pending stays set and is used up as soon as that attempt fails.
    canRetry = false;
    IsAuthenticating = true;
    Login();
    // Unscaled time keeps this pause running even when game time is stopped.
    co_await engine::SecondsUnscaled(0.1);
    co_await engine::NextFrame();
  }
  engine::Log::Info("[MOBILE] Load achievements");
  // The callback sets AchievementsLoaded, which the loop below polls; IsLoaded therefore turns
  // true only after the held ids have been merged.
  services.Achievements().Load([](const std::vector<engine::AchievementState>& list) { OnAchievementsLoaded(list); });
  while (!AchievementsLoaded) co_await engine::NextFrame();
  engine::Log::Info("[MOBILE] Loaded!");
  IsLoaded = true;
  IsLoading = false;
}

void MobileAchievements::Login() {
  if (IsAuthenticated()) {
    IsAuthenticating = false;
    return;
  }
  engine::Log::Info("[MOBILE] Login");
  Services().Authenticate([](bool ok, const std::string& errors) { OnAuthenticated(ok, errors); });
}

void MobileAchievements::OnAuthenticated(bool success, const std::string& errors) {
  // Cleared on failure too, because the load routine waits on this flag and then checks for itself
  // whether the player is signed in.
  IsAuthenticating = false;
  if (success) {
    Services().SetPopupsAtTop(true);
    engine::Log::Info("[MOBILE] Authentication successful!");
    SaveSystem::Manager().Load();
    return;
  }
  engine::Log::Error("[MOBILE] Failed to authenticate");
  if (!errors.empty()) engine::Log::Error("[MOBILE] Error string: " + errors);
}

void MobileAchievements::OnAchievementsLoaded(const std::vector<engine::AchievementState>& achievements) {
  // Setting the flag before the list is filled does no harm: the routine runs on the same thread
  // and cannot resume until this call returns.
  AchievementsLoaded = true;
  for (const auto& a : achievements)
    if (a.completed && !Held(a.id)) unlockedAchievementIds.push_back(a.id);
}

void MobileAchievements::UnlockAchievement(Achievement a) {
  engine::Log::Info(std::string("[MOBILE] Unlocking achievement: ") + Achievements::Name(a));
  if (!IsAuthenticated()) return;
  const std::string id = GetAchievementId(a);
  if (Held(id)) return;
  // Recorded before the platform answers, so a repeated unlock in the meantime sends no second
  // report.
  unlockedAchievementIds.push_back(id);
  Services().Achievements().ReportProgress(id, kPercentComplete, [](bool ok) { OnReportProgress(ok); });
}

void MobileAchievements::SetAchievementProgress(Achievement a, float progress) {
  if (!IsAuthenticated()) return;
  const std::string id = GetAchievementId(a);
  // Written as a negated comparison so that NaN is turned away along with fractions of 1 or more.
  if (!(progress < 1.0f) || Held(id)) return;
  // A fraction of 0.25 is reported as 25 percent.
  Services().Achievements().ReportProgress(id, static_cast<double>(progress) * kPercentComplete,
                                           [](bool ok) { OnReportProgress(ok); });
}

// Uses the same keys as LifetimeStatistics but replaces the stored value instead of adding to it,
// and does not call the store's Save.
void MobileAchievements::SetStat(Stat s, float value) { Store().SetFloat(GetStatId(s), value); }

float MobileAchievements::GetStat(Stat s) { return Store().GetFloat(GetStatId(s), 0.0f); }

void MobileAchievements::ShowSystemAchievementsOverview() { Services().Achievements().ShowListScreen(); }
