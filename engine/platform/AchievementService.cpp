/*
 * Keeps a map from achievement id to percent, fills it from a file on construction and writes it
 * back after each accepted report. Reports and loads draw a scripted answer, and the owner runs
 * their result after that answer's delay. Snapshot turns the map into the list that both Load and
 * the list screen hand out.
 */
#include "engine/platform/AchievementService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/ServiceFiles.h"

namespace engine {

// The file is read right here, so the owner's Folder() must already be usable when this service is
// constructed.
AchievementService::AchievementService(GameServices& owner) : owner_(owner) { LoadFile(); }

void AchievementService::Define(const std::vector<std::string>& ids) {
  // try_emplace leaves existing entries alone, so progress loaded from the file survives the
  // definition.
  for (const auto& id : ids) percent_.try_emplace(id, 0.0);
}

void AchievementService::ReportProgress(std::string_view id, double percent, std::function<void(bool)> done) {
  ScriptedAnswer answer = owner_.script_.Next(ServiceCall::ReportProgress);
  bool signedIn = owner_.IsAuthenticated();
  // Sign-in state and answer are fixed at the call, so signing out during the delay changes
  // nothing. The id is copied because the caller's view may be gone by then.
  owner_.Answer(answer.delaySeconds, [this, id = std::string(id), percent, done, answer, signedIn] {
    bool ok = signedIn && answer.succeed && !id.empty() && std::isfinite(percent);
    if (ok) {
      double& stored = percent_[id];
      // With 60 stored, a report of 40 leaves 60 and one of 130 stores 100. An id that was never
      // defined starts at 0 here.
      stored = std::max(stored, std::clamp(percent, 0.0, 100.0));
      SaveFile();
    }
    if (done) done(ok);
  });
}

void AchievementService::Unlock(std::string_view id, std::function<void(bool)> done) {
  ReportProgress(id, 100.0, std::move(done));
}

void AchievementService::Load(std::function<void(const std::vector<AchievementState>&)> done) {
  ScriptedAnswer answer = owner_.script_.Next(ServiceCall::LoadAchievements);
  bool signedIn = owner_.IsAuthenticated();
  owner_.Answer(answer.delaySeconds, [this, done, answer, signedIn] {
    std::vector<AchievementState> list;
    // Taken when the answer runs, so reports accepted during the delay are included.
    if (signedIn && answer.succeed) list = Snapshot();
    if (done) done(list);
  });
}

void AchievementService::ShowListScreen() {
  auto list = Snapshot();
  auto completed = std::count_if(list.begin(), list.end(), [](const AchievementState& a) { return a.completed; });
  Log::Info("[GameServices] achievements screen: " + std::to_string(completed) + " of " +
            std::to_string(list.size()) + " completed");
  ListScreenShown.Invoke(list);
}

std::vector<AchievementState> AchievementService::Snapshot() const {
  std::vector<AchievementState> list;
  // The map is ordered, so the list comes out sorted by id. Completion is derived from the percent
  // and not stored.
  for (const auto& [id, p] : percent_) list.push_back({id, p, p >= 100.0});
  return list;
}

void AchievementService::LoadFile() {
  auto text = FileStorage::ReadAllText(owner_.Folder() / "achievements.json", 1 << 20);
  if (!text) return;
  std::string why;
  auto percent = ServiceFiles::ReadAchievements(*text, &why);
  if (!percent) {
    Log::Warning("[GameServices] ignoring unreadable achievements: " + why);
    return;
  }
  for (const auto& [id, p] : *percent) percent_[id] = p;
}

void AchievementService::SaveFile() const {
  FileStorage::WriteAllText(owner_.Folder() / "achievements.json", ServiceFiles::WriteAchievements(percent_));
}

}  // namespace engine
