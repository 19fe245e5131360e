/*
 * Counts what figures and vehicles do in static totals, compares each total with its goals and
 * hands unlocks and partial progress to MobileAchievements. A counting call for a figure first
 * settles which device the amount belongs to, then adds it, checks the thresholds and stores the
 * totals when a save step is crossed. A statistic forwarded by the host enters through
 * OnNotifyUnlockAchievement and runs through the same counting methods with a null figure, so the
 * receiving device counts it as its own. Stored totals must be merged in before the first write,
 * so Save calls Load itself when that has not happened.
 */
#include "game/StatsAndAchievements.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "character/Floppet.h"
#include "core/save/LifetimeStatistics.h"
#include "core/save/MobileAchievements.h"
#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"
#include "game/CheatCodes.h"
#include "game/Game.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetPlayer.h"

using Multiplayer::NetGame;

engine::Ref<StatsAndAchievements> StatsAndAchievements::instance;
float StatsAndAchievements::travelM = 0, StatsAndAchievements::climbM = 0, StatsAndAchievements::carryM = 0;
float StatsAndAchievements::shipM = 0, StatsAndAchievements::driveM = 0, StatsAndAchievements::dumpsterM = 0;
int StatsAndAchievements::savedTravelM = 0, StatsAndAchievements::savedClimbM = 0, StatsAndAchievements::savedCarryM = 0;
int StatsAndAchievements::savedShipM = 0, StatsAndAchievements::savedDriveM = 0, StatsAndAchievements::savedDumpsterM = 0;
int StatsAndAchievements::fall = 0, StatsAndAchievements::jump = 0, StatsAndAchievements::drown = 0;
std::function<bool()> StatsAndAchievements::halloweenPlanksUntouched;
bool StatsAndAchievements::loaded_ = false;

namespace {

using A = Achievement;

/// On a host, the player scope of a figure steered on another device; null otherwise (offline,
/// on a client, no figure, a figure without a player, or one of this device's own).
Multiplayer::NetPlayer* RemotePlayer(FloppetAPI::FloppetBase* figure) {
  if (!NetGame::isServer || !figure) return nullptr;
  auto* f = dynamic_cast<Floppet*>(figure);
  if (!f || f->isLocalPlayer) return nullptr;
  return f->GetObject().GetComponentInParent<Multiplayer::NetPlayer>(true);
}

/// Forwards a figure's share to its own device when the host does not own it; true when it did.
bool ForwardedToItsPlayer(FloppetAPI::FloppetBase* figure, A code, float amount) {
  // A remote player alone decides the result: it is true even when there is no NetGame instance to
  // send through, so the caller does not add another device's share to its own totals.
  Multiplayer::NetPlayer* player = RemotePlayer(figure);
  if (!player) return false;
  if (NetGame::instance) NetGame::instance->NotifyUnlockAchievementServer(player, static_cast<uint32_t>(code), amount);
  return true;
}

/// Boat, vehicle and dumpster distances: the host tells every client and counts too.
void ForwardToEveryClient(A code, float amount) {
  // Sends only where this device hosts a session.
  if (NetGame::instance) NetGame::instance->NotifyUnlockAchievementServer(nullptr, static_cast<uint32_t>(code), amount);
}

void Threshold(float counter, A achievement, float threshold) {
  // Reaching the goal exactly is enough. With a threshold of 1000, a counter of 250 reports
  // progress 0.25 and a counter of 1000 unlocks. The threshold must not be zero, because the
  // progress is a division by it.
  if (counter >= threshold) StatsAndAchievements::UnlockAchievement(achievement, false, -1);
  else MobileAchievements::SetAchievementProgress(achievement, counter / threshold);
}

/// Whether a distance crossed a save step of `step` metres since it was last stored.
bool CrossedStep(int saved, float counter, int step) { return saved / step < static_cast<int>(counter) / step; }

/// A distance as the save and load lines show it: one decimal, no zero before the point.
std::string Metres(float m) {
  // The largest float prints 39 digits before the point; with sign, point, decimal and terminator
  // that makes 43 characters, so no finite value is cut short.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(m));
  std::string s = buf;
  // 0.5 becomes ".5" and -0.5 becomes "-.5", while 10.5 stays as it is because the test needs the
  // zero at the front.
  if (s.starts_with("0.")) s.erase(0, 1);
  else if (s.starts_with("-0.")) s.erase(1, 1);
  return s;
}

std::string Counters() {
  using S = StatsAndAchievements;
  return "travelM:" + Metres(S::travelM) + ", climbM:" + Metres(S::climbM) + ", carryM:" + Metres(S::carryM) +
         ", shipM:" + Metres(S::shipM) + ", driveM:" + Metres(S::driveM) + ", dumpsterM:" + Metres(S::dumpsterM) +
         ", fall:" + std::to_string(S::fall) + ", jump:" + std::to_string(S::jump) + ", drown:" + std::to_string(S::drown);
}

void UnlockInternal(A achievement, bool incAchievement) {
  // An unlock that arrives in cheat mode or before MobileAchievements has loaded is dropped here,
  // not queued. For a statistic the counter keeps its value, so the next count past the goal tries
  // again.
  if (CheatCodes::cheatMode || !MobileAchievements::IsLoaded) return;
  MobileAchievements::UnlockAchievement(achievement);
  if (!incAchievement) StatsAndAchievements::Save(true);
}

const std::map<std::string, int>& LevelNumbers() {
  // The numbers are indexes into kCompletion in PassLevel, so a new level needs an entry at the
  // matching place in both tables.
  static const std::map<std::string, int> table = {{"Intro", 0}, {"Push", 1},  {"Carry", 2}, {"Climb", 3},
                                                   {"Break", 4}, {"Siege", 5}, {"River", 6}, {"Power", 7},
                                                   {"Aztec", 8}, {"Halloween", 9}};
  return table;
}

}  // namespace

void StatsAndAchievements::OnActivated() {
  instance.Reset(this);
  // The stored totals come back before anything this run could save over them.
  Load();
  MobileAchievements::Load();
}

// ---------------------------------------------------------------- unlocks

void StatsAndAchievements::UnlockAchievement(Achievement achievement, bool incAchievement, int) {
  if (CheatCodes::cheatMode) return;
  // An achievement classed as a statistic skips both the forward and the client's early return,
  // since each device reaches it from its own counters.
  if (!Achievements::IsStatistic(achievement)) {
    ForwardToEveryClient(achievement, 0);
    // A client earns such an achievement when its host forwards it.
    if (NetGame::isClient) return;
  }
  UnlockInternal(achievement, incAchievement);
}

void StatsAndAchievements::UnlockAchievement(const std::string& name, bool incAchievement, int localPlayerIndex) {
  if (auto a = Achievements::FromName(name)) UnlockAchievement(*a, incAchievement, localPlayerIndex);
  else engine::Log::Error("[Achievement] no achievement called " + name);
}

void StatsAndAchievements::OnNotifyUnlockAchievement(uint32_t number, float amount) {
  const auto achievement = Achievements::FromNumber(number);
  if (!achievement) {
    engine::Log::Warning("[Achievement] the host forwarded an unknown achievement " + std::to_string(number));
    return;
  }
  // The amounts are distances the host measured; nothing can take a statistic back.
  if (!std::isfinite(amount) || amount < 0) {
    engine::Log::Warning(std::string("[Achievement] the host forwarded an invalid amount for ") + Achievements::Name(*achievement));
    return;
  }
  // For the counted statistics one achievement number doubles as the message for the statistic
  // itself: ACH_TRAVEL_1KM with 12.5 adds 12.5 metres to travelM and unlocks only if that reaches
  // the goal. The null figure keeps the counting methods from looking for another device to
  // forward to.
  switch (*achievement) {
    case A::ACH_SINGLE_RUN:
      // The host's forward is not enough here: this device's own game must also count as a single
      // run.
      if (Game::instance && Game::instance->singleRun) UnlockInternal(A::ACH_SINGLE_RUN, false);
      break;
    case A::ACH_TRAVEL_1KM: AddTravel(nullptr, amount); break;
    case A::ACH_TRAVEL_10KM:
    case A::ACH_TRAVEL_100KM:
    // These come as plain unlocks and leave the counters alone; true leaves out the save that
    // would otherwise follow.
    case A::ACH_FALL_1000: UnlockInternal(*achievement, true); break;
    case A::ACH_FALL_1: IncreaseFallCount(nullptr); break;
    case A::ACH_JUMP_1000: IncreaseJumpCount(nullptr); break;
    case A::ACH_CLIMB_100M: AddClimb(nullptr, amount); break;
    case A::ACH_CARRY_1000M: AddCarry(nullptr, amount); break;
    case A::ACH_DROWN_10: IncreaseDrownCount(nullptr); break;
    // AddShip, AddDrive and AddDumpster contain a forward of their own, but that sends only from a
    // host, so an amount received by a client is not passed on again.
    case A::ACH_SHIP_1000M: AddShip(amount); break;
    case A::ACH_DRIVE_1000M: AddDrive(amount); break;
    case A::ACH_DUMPSTER_50M: AddDumpster(amount); break;
    // UnlockInternal is called directly because UnlockAchievement returns early on a client for
    // achievements that are not statistics, which would discard the very forward being handled.
    default: UnlockInternal(*achievement, false); break;
  }
}

// ---------------------------------------------------------------- statistics

void StatsAndAchievements::AddTravel(FloppetAPI::FloppetBase* figure, float m) {
  // This must come before the addition, or a remote player's metres would end up in the host's
  // totals as well.
  if (ForwardedToItsPlayer(figure, A::ACH_TRAVEL_1KM, m)) return;
  travelM += m;
  // One total feeds three goals, and each is checked on every call: at 2500 metres the first is
  // unlocked while the other two report 0.25 and 0.025.
  Threshold(travelM, A::ACH_TRAVEL_1KM, 1000);
  Threshold(travelM, A::ACH_TRAVEL_10KM, 10000);
  Threshold(travelM, A::ACH_TRAVEL_100KM, 100000);
  // Both sides are whole-number divisions by the step. With 199 stored and 200.4 reached, 1 is
  // less than 2 and the total is saved; the mark then becomes 200, so the next save on this ground
  // comes at 300.
  if (CrossedStep(savedTravelM, travelM, 100)) Save(false);
}

void StatsAndAchievements::AddClimb(FloppetAPI::FloppetBase* figure, float m) {
  if (ForwardedToItsPlayer(figure, A::ACH_CLIMB_100M, m)) return;
  climbM += m;
  Threshold(climbM, A::ACH_CLIMB_100M, 100);
  if (CrossedStep(savedClimbM, climbM, 10)) Save(false);
}

void StatsAndAchievements::AddCarry(FloppetAPI::FloppetBase* figure, float m) {
  if (ForwardedToItsPlayer(figure, A::ACH_CARRY_1000M, m)) return;
  carryM += m;
  Threshold(carryM, A::ACH_CARRY_1000M, 1000);
  if (CrossedStep(savedCarryM, carryM, 20)) Save(false);
}

void StatsAndAchievements::IncreaseJumpCount(FloppetAPI::FloppetBase* figure) {
  if (ForwardedToItsPlayer(figure, A::ACH_JUMP_1000, 0)) return;
  ++jump;
  Threshold(static_cast<float>(jump), A::ACH_JUMP_1000, 1000);
  // A count that rises by one lands on each multiple of 100, so the remainder is enough here; a
  // distance can leap over a multiple and needs CrossedStep.
  if (jump % 100 == 0) Save(false);
}

void StatsAndAchievements::IncreaseFallCount(FloppetAPI::FloppetBase* figure) {
  if (ForwardedToItsPlayer(figure, A::ACH_FALL_1, 0)) return;
  ++fall;
  if (fall >= 1) UnlockAchievement(A::ACH_FALL_1, false, -1);
  Threshold(static_cast<float>(fall), A::ACH_FALL_1000, 1000);
  // The unlock above saves only when it goes through. In cheat mode, or before MobileAchievements
  // has loaded, this call is what stores the fall.
  Save(false);
}

void StatsAndAchievements::IncreaseDrownCount(FloppetAPI::FloppetBase* figure) {
  if (ForwardedToItsPlayer(figure, A::ACH_DROWN_10, 0)) return;
  ++drown;
  Threshold(static_cast<float>(drown), A::ACH_DROWN_10, 10);
  Save(false);
}

void StatsAndAchievements::AddShip(float m) {
  ForwardToEveryClient(A::ACH_SHIP_1000M, m);
  shipM += m;
  Threshold(shipM, A::ACH_SHIP_1000M, 1000);
  if (CrossedStep(savedShipM, shipM, 50)) Save(false);
}

void StatsAndAchievements::AddDrive(float m) {
  ForwardToEveryClient(A::ACH_DRIVE_1000M, m);
  driveM += m;
  Threshold(driveM, A::ACH_DRIVE_1000M, 1000);
  if (CrossedStep(savedDriveM, driveM, 50)) Save(false);
}

void StatsAndAchievements::AddDumpster(float m) {
  ForwardToEveryClient(A::ACH_DUMPSTER_50M, m);
  dumpsterM += m;
  Threshold(dumpsterM, A::ACH_DUMPSTER_50M, 50);
  // The goal is only 50 metres, so the step is small as well: a mark of 4 and a total of 5.2 give
  // 0 against 1 and save.
  if (CrossedStep(savedDumpsterM, dumpsterM, 5)) Save(false);
}

// ---------------------------------------------------------------- level passes

void StatsAndAchievements::PassLevel(const std::string& levelName, FloppetAPI::FloppetBase*) {
  const auto& table = LevelNumbers();
  const auto it = table.find(levelName);
  // Thrown before anything is unlocked, so a misspelt level name changes no record.
  if (it == table.end()) throw std::invalid_argument("Unknown level to award achievement " + levelName);
  // Indexed by the number from LevelNumbers. Entry 6 repeats ACH_LVL_SIEGE merely to keep the
  // later entries in place, because case 6 returns before the array is read.
  static constexpr A kCompletion[] = {A::ACH_LVL_INTRO, A::ACH_LVL_PUSH,  A::ACH_LVL_CARRY, A::ACH_LVL_CLIMB,
                                      A::ACH_LVL_BREAK, A::ACH_LVL_SIEGE, A::ACH_LVL_SIEGE, A::ACH_LVL_POWER,
                                      A::ACH_LVL_AZTEC, A::ACH_LVL_HALLOWEEN};
  switch (it->second) {
    case 6:  // the river's two achievements are the level's own triggers' to give
      return;
    case 9:
      // An unset function counts as not earned. This award is an extra: the level's completion
      // achievement below is given either way.
      if (halloweenPlanksUntouched && halloweenPlanksUntouched())
        UnlockAchievement(A::ACH_HALLOWEEN_PLANKS_NO_THANKS, false, -1);
      break;
    default:
      break;
  }
  UnlockAchievement(kCompletion[it->second], false, -1);
}

// ---------------------------------------------------------------- storage

void StatsAndAchievements::SyncStats(bool write) {
  // One list of pairs serves both directions, so a statistic added to it is written and read
  // alike. Counts travel as floats, which hold whole numbers exactly up to 16777216.
  auto sync = [write](Stat s, auto& counter) {
    using T = std::remove_reference_t<decltype(counter)>;
    if (write) MobileAchievements::SetStat(s, static_cast<float>(counter));
    else counter = static_cast<T>(MobileAchievements::GetStat(s));
  };
  sync(Stat::STAT_TRAVEL_M, travelM);
  sync(Stat::STAT_FALL, fall);
  sync(Stat::STAT_JUMP, jump);
  sync(Stat::STAT_CLIMB_M, climbM);
  sync(Stat::STAT_CARRY_M, carryM);
  sync(Stat::STAT_DROWN, drown);
  sync(Stat::STAT_SHIP_M, shipM);
  sync(Stat::STAT_DRIVE_M, driveM);
  sync(Stat::STAT_DUMPSTER_M, dumpsterM);
  // The marks move for all distances whatever caused the save. If a fall saves while travelM is
  // 250, the travel mark becomes 250 and the next travel step is still the one at 300.
  savedTravelM = static_cast<int>(travelM);
  savedClimbM = static_cast<int>(climbM);
  savedCarryM = static_cast<int>(carryM);
  savedShipM = static_cast<int>(shipM);
  savedDriveM = static_cast<int>(driveM);
  savedDumpsterM = static_cast<int>(dumpsterM);
}

void StatsAndAchievements::Load() {
  // A second pass would take the merged totals for this run's counts and add the stored ones to
  // them again.
  if (loaded_) return;
  loaded_ = true;
  // What this run counted before the stored totals came back is added to them.
  const float counted[] = {travelM, climbM, carryM, shipM, driveM, dumpsterM};
  const int counts[] = {fall, jump, drown};
  // This overwrites the counters, which is why they were copied first. With 3 metres counted in
  // this run and 120.5 stored, travelM becomes 120.5 here and 123.5 after the additions below.
  SyncStats(false);
  // A damaged stored value (negative, not a number) counts as none.
  for (float* m : {&travelM, &climbM, &carryM, &shipM, &driveM, &dumpsterM})
    if (!std::isfinite(*m) || *m < 0) *m = 0;
  for (int* n : {&fall, &jump, &drown})
    if (*n < 0) *n = 0;
  travelM += counted[0];
  climbM += counted[1];
  carryM += counted[2];
  shipM += counted[3];
  driveM += counted[4];
  dumpsterM += counted[5];
  fall += counts[0];
  jump += counts[1];
  drown += counts[2];
  // SyncStats set the marks from the raw stored values, before damaged ones were zeroed and this
  // run's counts were added, so they are taken again from the final totals.
  savedTravelM = static_cast<int>(travelM);
  savedClimbM = static_cast<int>(climbM);
  savedCarryM = static_cast<int>(carryM);
  savedShipM = static_cast<int>(shipM);
  savedDriveM = static_cast<int>(driveM);
  savedDumpsterM = static_cast<int>(dumpsterM);
  engine::Log::Info("[Achievement] Load " + Counters());
}

void StatsAndAchievements::Save(bool triggerSave) {
  // Writing before the stored totals were read would replace a lifetime's record with this run's
  // counts alone.
  if (!loaded_) Load();
  SyncStats(true);
  if (!triggerSave) return;
  engine::Log::Info("[Achievement] Save " + Counters());
  SaveSystem::Manager().Save();
}

void StatsAndAchievements::ResetStatics() {
  instance.Reset(nullptr);
  travelM = climbM = carryM = shipM = driveM = dumpsterM = 0;
  savedTravelM = savedClimbM = savedCarryM = savedShipM = savedDriveM = savedDumpsterM = 0;
  fall = jump = drown = 0;
  halloweenPlanksUntouched = nullptr;
  // With this cleared, the next Load or Save reads the store again and merges it into the zeroed
  // counters.
  loaded_ = false;
}
