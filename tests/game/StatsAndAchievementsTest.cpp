// The lifetime statistics and the achievements they and the game's content unlock: what each
// statistic counts, unlocks and reports as progress, when it is stored, what a host forwards to
// its clients and what a client makes of a forward, the level passes, cheat mode, and the
// stored totals read back once before anything is written over them.
#include "game/StatsAndAchievements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "character/Floppet.h"
#include "core/save/MobileAchievements.h"
#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/AchievementService.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/PreferenceStore.h"
#include "game/CheatCodes.h"
#include "multiplayer/NetFloat.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetMsgId.h"
#include "multiplayer/NetPlayer.h"
#include "tests/game/AppFixture.h"
#include "tests/multiplayer/RecordingTransport.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {
namespace {

using A = Achievement;
using S = StatsAndAchievements;
using Multiplayer::NetGame;

/// One Achievement message as the host sent it.
struct Forward {
  // Address of the receiving connection as the transport recorded it, such as "c1".
  std::string to;
  // The enum's number as it travels in the message; the tests compare it with literals so that a
  // renumbered enum is noticed.
  uint32_t achievement = 0;
  // Metres for a distance, 0 for a count or a plain unlock.
  float amount = 0;
};

// Fixture that gives the static statistics and achievement classes a store and game services of
// their own in a temporary folder, and records the log. The classes under test keep their state in
// statics, so SetUp and TearDown both reset them. Tests that walk a table also call the two by
// hand between rows.
class Stats : public AppFixture {
 protected:
  void SetUp() override {
    S::ResetStatics();
    MobileAchievements::ResetStatics();
    CheatCodes::cheatMode = false;
    AppFixture::SetUp();
    store = std::make_unique<engine::PreferenceStore>(dir.Path() / "preferences.json");
    services = std::make_unique<engine::GameServices>(dir.Path() / "GameServices");
    services->Configure({false, true});
    services->Authenticate({});
    // Signing in may leave work on the main-thread queue; it is run off here, before the save and
    // achievement classes are pointed at the services.
    Settle();
    SaveSystem::ResetManager(services.get());
    MobileAchievements::UseStore(store.get());
    MobileAchievements::UseServices(services.get());
    MobileAchievements::IsLoaded = true;  // signed in and the held achievements known
    // The listener writes into this fixture's lines, so the token has to be kept and given back in
    // TearDown.
    token = engine::Log::Subscribe([this](const engine::LogEntry& e) { lines.push_back(e.text); });
  }
  void TearDown() override {
    // First of all, because the listener captures this fixture and must not be called once it is
    // gone.
    engine::Log::Unsubscribe(token);
    // Runs what is still queued while the store and services are attached, before the resets below
    // detach them.
    Settle();
    NetGame::isServer = NetGame::isClient = false;
    // The net game holds plain pointers to transport and remote, which are members of this
    // fixture; they are taken out before those members are destroyed.
    net->transport = nullptr;
    net->readyclients.clear();
    CheatCodes::cheatMode = false;
    S::ResetStatics();
    MobileAchievements::ResetStatics();
    SaveSystem::ResetManager();
    // Drops whatever the resets themselves may have queued, so that it cannot run in the next
    // test.
    engine::MainThreadQueue::Instance().Clear();
  }
  // Polls the main-thread queue until nothing is pending, giving up after five seconds so that a
  // stuck request cannot hang the test run.
  static void Settle() {
    engine::MainThreadQueue::Instance().PollUntil([] { return engine::MainThreadQueue::Instance().Pending() == 0; }, 5.0);
  }
  // Looks in the game's own list of unlocked ids. Percent asks the services instead, so the two
  // together show both sides of an unlock.
  static bool Unlocked(A a) {
    const auto& ids = MobileAchievements::unlockedAchievementIds;
    return std::find(ids.begin(), ids.end(), MobileAchievements::GetAchievementId(a)) != ids.end();
  }
  /// The percent the platform holds for the achievement (none: never reported).
  std::optional<double> Percent(A a) {
    // Reports may still be waiting on the queue; without this the snapshot could be read too
    // early.
    Settle();
    for (const auto& s : services->Achievements().Snapshot())
      if (s.id == MobileAchievements::GetAchievementId(a) && s.percent > 0) return s.percent;
    // An entry at 0 percent ends here too, so callers that need a number use value_or(0).
    return std::nullopt;
  }
  // Gives -1 when the key was never written, which tells "not stored" apart from a stored 0.
  float Stored(Stat s) const { return store->GetFloat(LifetimeStatistics::StorageKey(s), -1); }
  int Logged(const std::string& start) const {
    // rfind with position 0 can only match at the very start, which makes it a prefix test.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }

  // ---- a session: this device hosts, with one remote client and its figure
  void Host() {
    // Sets up the host side without a connection: messages go to the recording transport, and
    // Forwards reads them back.
    NetGame::isServer = true;
    net->transport = &transport;
    remote.hostId = 2;
    remote.isReady = true;
    // One ready client, so a message to all clients is recorded exactly once.
    net->readyclients = {&remote};
    engine::Object& p = engine.CreateObject("Player 2");
    player = &p.AddComponent<Multiplayer::NetPlayer>();
    // Ties the player to the client "c1", the address expected on forwards for this player's
    // figure.
    player->host = &remote;
    engine::Object& fo = engine.CreateObject("Floppet");
    // The parent is set before the Floppet is added, so the component already sits under its
    // player when it is created.
    fo.SetParent(&p);
    remoteFigure = &fo.AddComponent<Floppet>();
    engine::Object& lo = engine.CreateObject("Floppet");
    localFigure = &lo.AddComponent<Floppet>();
    // This figure has no NetPlayer above it; the flag alone marks it as the host's own.
    localFigure->isLocalPlayer = true;
  }
  // Decodes the recorded Achievement messages in the order they were sent and passes over other
  // kinds.
  std::vector<Forward> Forwards() const {
    std::vector<Forward> out;
    for (const auto& m : transport.sent) {
      if (m.Id() != Multiplayer::NetMsgId::Achievement) continue;
      auto s = Multiplayer::TestUtil::Over(m.bytes);
      // The id is already known, but it has to be read to move the stream on to the achievement
      // number.
      s->ReadMsgId();
      Forward f{m.to, s->ReadNetId(), 0};
      const auto& enc = NetGame::encoder;
      // The amount travels as a whole number of fullBits bits, so it comes back rounded; tests
      // compare it with a tolerance of 1e-3.
      f.amount = Multiplayer::NetFloat::Dequantize(s->ReadInt32(enc.fullBits), enc.range, enc.fullBits);
      out.push_back(f);
    }
    return out;
  }

  // Declared before the store and services, and so destroyed after them: their files' folder
  // outlives both.
  TempFolder dir;
  std::unique_ptr<engine::PreferenceStore> store;
  std::unique_ptr<engine::GameServices> services;
  engine::Log::Token token{};
  // Not emptied by SetUp, so in a test that restarts the fixture between rows the counts run on
  // over all rows so far.
  std::vector<std::string> lines;
  Multiplayer::TestUtil::RecordingTransport transport;
  Multiplayer::NetHost remote{"c1", "c1"};
  // This and the two figures are null until Host is called; the engine's objects own them.
  Multiplayer::NetPlayer* player = nullptr;
  Floppet* remoteFigure = nullptr;
  Floppet* localFigure = nullptr;
};

// Each row raises a counter twice: once from zero, where only progress may be reported, and once
// from just below the threshold, where it must unlock. For travel, 100 of 1000 m gives 10 percent,
// then 900 + 100 reaches 1000 exactly.
TEST_F(Stats, EachStatisticCountsUnlocksAtItsThresholdAndReportsProgressBelowIt) {
  const struct {
    const char* what;
    std::function<void()> raise;  // once, after the counter was put just below
    std::function<void()> prime;
    A achievement;
    // In percent, not as a fraction: one jump of 1000 is 0.1, 5 m of 50 m in the dumpster is 10.
    std::optional<double> percentAfterOne;  // progress of a single raise from zero
  } kCases[] = {
      {"travel", [] { S::AddTravel(nullptr, 100); }, [] { S::travelM = 900; }, A::ACH_TRAVEL_1KM, 10.0},
      {"climb", [] { S::AddClimb(nullptr, 5); }, [] { S::climbM = 95; }, A::ACH_CLIMB_100M, 5.0},
      {"carry", [] { S::AddCarry(nullptr, 10); }, [] { S::carryM = 990; }, A::ACH_CARRY_1000M, 1.0},
      {"jump", [] { S::IncreaseJumpCount(nullptr); }, [] { S::jump = 999; }, A::ACH_JUMP_1000, 0.1},
      {"fall", [] { S::IncreaseFallCount(nullptr); }, [] { S::fall = 999; }, A::ACH_FALL_1000, 0.1},
      {"drown", [] { S::IncreaseDrownCount(nullptr); }, [] { S::drown = 9; }, A::ACH_DROWN_10, 10.0},
      {"ship", [] { S::AddShip(25); }, [] { S::shipM = 975; }, A::ACH_SHIP_1000M, 2.5},
      {"drive", [] { S::AddDrive(25); }, [] { S::driveM = 975; }, A::ACH_DRIVE_1000M, 2.5},
      {"dumpster", [] { S::AddDumpster(5); }, [] { S::dumpsterM = 45; }, A::ACH_DUMPSTER_50M, 10.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The stored totals are read in now; a later first read would add them to the value that prime
    // sets.
    S::Load();
    c.raise();
    EXPECT_FALSE(Unlocked(c.achievement));
    // An ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(Percent(c.achievement).has_value());
    EXPECT_NEAR(*Percent(c.achievement), *c.percentAfterOne, 1e-3);
    c.prime();
    c.raise();
    EXPECT_TRUE(Unlocked(c.achievement));
    EXPECT_DOUBLE_EQ(*Percent(c.achievement), 100.0);
    // The test framework wraps only the whole test, so the fixture is restarted by hand to keep
    // one row's counters and unlocks out of the next.
    TearDown();
    SetUp();
  }
}

// The threshold is inclusive, and one call serves all three travel achievements: 1000 m unlocks
// the first, and is 10 percent of 10 km and 1 percent of 100 km.
TEST_F(Stats, TravelOfExactlyAKilometreUnlocksTheFirstAndReportsTheOthers) {
  S::AddTravel(nullptr, 1000);
  EXPECT_EQ(S::travelM, 1000);
  EXPECT_TRUE(Unlocked(A::ACH_TRAVEL_1KM));
  EXPECT_FALSE(Unlocked(A::ACH_TRAVEL_10KM));
  EXPECT_NEAR(Percent(A::ACH_TRAVEL_10KM).value_or(0), 10.0, 1e-4) << "0.1 of the way";
  EXPECT_NEAR(Percent(A::ACH_TRAVEL_100KM).value_or(0), 1.0, 1e-4) << "0.01 of the way";
}

TEST_F(Stats, TheFirstFallUnlocksItsAchievementAndStartsTheThousand) {
  // One fall completes the achievement for a single fall and is at the same time 1/1000 of the
  // larger one, so both are touched by this call.
  S::IncreaseFallCount(nullptr);
  EXPECT_EQ(S::fall, 1);
  EXPECT_TRUE(Unlocked(A::ACH_FALL_1));
  EXPECT_NEAR(Percent(A::ACH_FALL_1000).value_or(0), 0.1, 1e-4);
  // The 999th jump reports 0.999 and the 1000th unlocks.
  S::jump = 998;
  S::IncreaseJumpCount(nullptr);
  EXPECT_NEAR(Percent(A::ACH_JUMP_1000).value_or(0), 99.9, 1e-3);
  EXPECT_FALSE(Unlocked(A::ACH_JUMP_1000));
  S::IncreaseJumpCount(nullptr);
  EXPECT_TRUE(Unlocked(A::ACH_JUMP_1000));
}

// The rows come in pairs, one ending just short of the next multiple of the save step and one
// landing on it. The steps are 100 m for travel, 10 for climbing, 20 for carrying, 50 for ship and
// drive, and 5 for the dumpster; so 100 + 99.9 stays in the same hundred and is not written, while
// 100 + 100 is.
TEST_F(Stats, DistancesAreStoredWhenTheyCrossASaveStep) {
  const struct {
    const char* what;
    Stat stat;
    // Points at the static counter itself, so it stays valid when the fixture is restarted between
    // rows.
    float* counter;
    float start, add;
    // Whether the raise is expected to write the new total to the store.
    bool stored;
    std::function<void(float)> raise;
  } kCases[] = {
      {"travel 100 -> 199.9", Stat::STAT_TRAVEL_M, &S::travelM, 100, 99.9f, false, [](float m) { S::AddTravel(nullptr, m); }},
      {"travel 100 -> 200", Stat::STAT_TRAVEL_M, &S::travelM, 100, 100, true, [](float m) { S::AddTravel(nullptr, m); }},
      {"climb 10 -> 19.5", Stat::STAT_CLIMB_M, &S::climbM, 10, 9.5f, false, [](float m) { S::AddClimb(nullptr, m); }},
      {"climb 10 -> 20", Stat::STAT_CLIMB_M, &S::climbM, 10, 10, true, [](float m) { S::AddClimb(nullptr, m); }},
      {"carry 20 -> 39", Stat::STAT_CARRY_M, &S::carryM, 20, 19, false, [](float m) { S::AddCarry(nullptr, m); }},
      {"carry 20 -> 40", Stat::STAT_CARRY_M, &S::carryM, 20, 20, true, [](float m) { S::AddCarry(nullptr, m); }},
      {"ship 0 -> 49", Stat::STAT_SHIP_M, &S::shipM, 0, 49, false, [](float m) { S::AddShip(m); }},
      {"ship 0 -> 50", Stat::STAT_SHIP_M, &S::shipM, 0, 50, true, [](float m) { S::AddShip(m); }},
      {"drive 50 -> 99", Stat::STAT_DRIVE_M, &S::driveM, 50, 49, false, [](float m) { S::AddDrive(m); }},
      {"drive 50 -> 100", Stat::STAT_DRIVE_M, &S::driveM, 50, 50, true, [](float m) { S::AddDrive(m); }},
      {"dumpster 5 -> 9.9", Stat::STAT_DUMPSTER_M, &S::dumpsterM, 5, 4.9f, false, [](float m) { S::AddDumpster(m); }},
      {"dumpster 5 -> 10", Stat::STAT_DUMPSTER_M, &S::dumpsterM, 5, 5, true, [](float m) { S::AddDumpster(m); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    S::Load();
    *c.counter = c.start;
    // Puts the start value in the store, so a row without a save must read back exactly this value
    // and not the -1 of a missing key.
    S::Save(false);
    ASSERT_EQ(Stored(c.stat), c.start);
    c.raise(c.add);
    // Exact comparison works because the sums expected in the store are whole numbers; the
    // fractional amounts belong to rows that are not stored.
    EXPECT_EQ(Stored(c.stat), c.stored ? c.start + c.add : c.start);
    EXPECT_EQ(Logged("[Achievement] Save "), 0) << "a save step stores the statistics alone, not the saved game";
    TearDown();
    SetUp();
  }
}

TEST_F(Stats, CountsAreStoredAtEveryFallAndDrowningAndEveryHundredthJump) {
  S::Load();
  // 98 + 1 = 99 leaves the store untouched, and the next jump makes 100, a multiple of the save
  // step.
  S::jump = 98;
  S::IncreaseJumpCount(nullptr);
  EXPECT_EQ(Stored(Stat::STAT_JUMP), -1) << "99 is not a save";
  S::IncreaseJumpCount(nullptr);
  EXPECT_EQ(Stored(Stat::STAT_JUMP), 100);
  // The first fall also unlocks ACH_FALL_1, and that unlock's save writes the log line looked for
  // below, with fall at 1 and all distances at zero.
  S::IncreaseFallCount(nullptr);
  EXPECT_EQ(Stored(Stat::STAT_FALL), 1);
  S::IncreaseDrownCount(nullptr);
  EXPECT_EQ(Stored(Stat::STAT_DROWN), 1);
  // Every unlock that is not incremental asks the save manager to store too.
  EXPECT_GE(Logged("[Achievement] Save travelM:.0, climbM:.0, carryM:.0, shipM:.0, driveM:.0, dumpsterM:.0, fall:1"), 1);
}

TEST_F(Stats, TheStoredTotalsAreReadBackOnceBeforeAnythingIsWrittenOverThem) {
  // The keys are written out literally instead of through StorageKey, so the test also holds the
  // names under which players' totals are already stored.
  store->SetFloat("Inc000MetresTraveled", 30.5f);
  // Read as 7, since a count drops its fraction; with the 2 jumps counted below the total is 9.
  store->SetFloat("Inc002Jumps", 7.9f);
  store->SetFloat("Inc005Drownings", -4);  // damaged: counts as none
  store->SetFloat("Inc001Respawns", 5);
  // Counted before the component came up: added to the stored totals, not written over them.
  S::AddTravel(nullptr, 2);
  S::jump = 2;
  S::drown = 1;
  S::dumpsterM = 3;
  // Stored only after AddTravel has run, yet it is part of the total: 3 + 4 = 7. The read-back
  // therefore happens in the Save below, not at the first count.
  store->SetFloat("Inc008MetresDumpster", 4);
  S::Save(false);
  EXPECT_FLOAT_EQ(S::dumpsterM, 7);
  EXPECT_FLOAT_EQ(Stored(Stat::STAT_TRAVEL_M), 32.5f);
  EXPECT_EQ(S::jump, 9) << "counts are truncated when read";
  EXPECT_EQ(S::fall, 5);
  EXPECT_EQ(S::drown, 1);
  EXPECT_EQ(Stored(Stat::STAT_JUMP), 9);
  // The saved mark holds whole metres: 32.5 becomes 32.
  EXPECT_EQ(S::savedTravelM, 32);
  // The activation's Load comes after: nothing is added twice.
  engine::Object& o = engine.CreateObject("StatsAndAchievements");
  o.AddComponent<S>();
  EXPECT_EQ(S::instance.Get(), o.GetComponent<S>());
  EXPECT_FLOAT_EQ(S::travelM, 32.5f);
  EXPECT_EQ(Logged("[Achievement] Load "), 1);
  EXPECT_TRUE(MobileAchievements::IsLoading || MobileAchievements::IsLoaded) << "the activation starts the sign-in";
}

TEST_F(Stats, CheatModeBlocksUnlocksWhileTheCountersGrowAndAreStored) {
  S::Load();
  CheatCodes::cheatMode = true;
  // Three ways to an unlock are tried: a first fall, a distance that reaches its threshold, and a
  // direct call. The counters must move all the same, and 1000 m lies on a save step, so travel is
  // stored too.
  S::IncreaseFallCount(nullptr);
  S::AddTravel(nullptr, 1000);
  S::UnlockAchievement(A::ACH_SIEGE_BELL, false, -1);
  EXPECT_EQ(S::fall, 1);
  EXPECT_EQ(S::travelM, 1000);
  EXPECT_EQ(Stored(Stat::STAT_TRAVEL_M), 1000);
  EXPECT_TRUE(MobileAchievements::unlockedAchievementIds.empty());
  // Before the service is loaded unlocks are dropped the same way.
  CheatCodes::cheatMode = false;
  MobileAchievements::IsLoaded = false;
  S::UnlockAchievement(A::ACH_SIEGE_BELL, false, -1);
  EXPECT_TRUE(MobileAchievements::unlockedAchievementIds.empty());
  MobileAchievements::IsLoaded = true;
  // The same call succeeds once neither condition holds, which shows that the earlier ones were
  // stopped by cheat mode and the missing load, not by the achievement itself.
  S::UnlockAchievement(A::ACH_SIEGE_BELL, false, -1);
  EXPECT_TRUE(Unlocked(A::ACH_SIEGE_BELL));
}

// River is a known level without an achievement, so it must pass quietly, unlike the unknown names
// further down. Halloween with untouched planks gives its extra achievement before the completion.
TEST_F(Stats, PassingALevelUnlocksItsCompletion) {
  const struct {
    const char* level;
    bool planksUntouched;
    std::vector<A> unlocked;  // in order
  } kCases[] = {
      {"Intro", false, {A::ACH_LVL_INTRO}},
      {"Push", false, {A::ACH_LVL_PUSH}},
      {"Carry", false, {A::ACH_LVL_CARRY}},
      {"Climb", false, {A::ACH_LVL_CLIMB}},
      {"Break", false, {A::ACH_LVL_BREAK}},
      {"Siege", false, {A::ACH_LVL_SIEGE}},
      {"River", false, {}},
      {"Power", false, {A::ACH_LVL_POWER}},
      {"Aztec", false, {A::ACH_LVL_AZTEC}},
      {"Halloween", false, {A::ACH_LVL_HALLOWEEN}},
      {"Halloween", true, {A::ACH_HALLOWEEN_PLANKS_NO_THANKS, A::ACH_LVL_HALLOWEEN}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.level);
    // The fixture is not restarted between these rows, so the list is emptied to hold this level's
    // unlocks alone.
    MobileAchievements::unlockedAchievementIds.clear();
    // Refers to the current row, and is therefore set anew for each one.
    S::halloweenPlanksUntouched = [&] { return c.planksUntouched; };
    S::PassLevel(c.level, nullptr);
    std::vector<std::string> want;
    for (A a : c.unlocked) want.push_back(MobileAchievements::GetAchievementId(a));
    // The whole list is compared, so a missing, additional or reordered unlock fails.
    EXPECT_EQ(MobileAchievements::unlockedAchievementIds, want);
  }
  // Level names are case-sensitive: "intro" is refused although "Intro" is a level, and so is an
  // empty name.
  for (const char* unknown : {"Lobby", "", "intro"}) {
    try {
      S::PassLevel(unknown, nullptr);
      // Reached only when PassLevel returned instead of throwing.
      ADD_FAILURE() << unknown << " passed";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Unknown level to award achievement ") + unknown);
    }
  }
}

// Each row raises the same statistic for the client's figure and then for the host's own. The
// first must send one message to "c1" and leave the host's counter alone; the second must count
// here.
TEST_F(Stats, AHostForwardsARemoteFiguresShareToItsDeviceAndCountsItsOwn) {
  Host();
  S::Load();
  const struct {
    const char* what;
    std::function<void(Floppet*)> raise;
    // The expected number on the wire, written as a literal because both devices have to agree on
    // it.
    uint32_t code;
    float amount;
    std::function<float()> counter;
  } kCases[] = {
      {"travel", [](Floppet* f) { S::AddTravel(f, 12); }, 11, 12, [] { return S::travelM; }},
      {"climb", [](Floppet* f) { S::AddClimb(f, 5); }, 17, 5, [] { return S::climbM; }},
      {"carry", [](Floppet* f) { S::AddCarry(f, 3); }, 18, 3, [] { return S::carryM; }},
      {"jump", [](Floppet* f) { S::IncreaseJumpCount(f); }, 16, 0, [] { return float(S::jump); }},
      {"fall", [](Floppet* f) { S::IncreaseFallCount(f); }, 14, 0, [] { return float(S::fall); }},
      {"drown", [](Floppet* f) { S::IncreaseDrownCount(f); }, 19, 0, [] { return float(S::drown); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    transport.sent.clear();
    const float before = c.counter();
    c.raise(remoteFigure);
    EXPECT_EQ(c.counter(), before) << "the host does not count a remote player's share";
    const auto sent = Forwards();
    // An ASSERT, because sent[0] is read next. One message exactly: a second would make the client
    // count the share twice.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, "c1");
    EXPECT_EQ(sent[0].achievement, c.code);
    EXPECT_NEAR(sent[0].amount, c.amount, 1e-3);
    transport.sent.clear();
    c.raise(localFigure);
    EXPECT_GT(c.counter(), before) << "its own player's share counts on the host";
    c.raise(nullptr);
    // The exception is for the fall row: the host's own first fall unlocks ACH_FALL_1, and that
    // unlock may itself go out to the clients.
    EXPECT_TRUE(Forwards().empty() || Forwards()[0].achievement == uint32_t(A::ACH_FALL_1))
        << "nothing of a figure is forwarded for the host's own players";
  }
}

// Rides take no figure, so there is no single owner to send them to: the host counts them and also
// passes them to its ready clients.
TEST_F(Stats, AHostCountsRidesAndForwardsThemAndEveryEventAchievementToAllClients) {
  Host();
  S::Load();
  S::AddShip(3);
  S::AddDrive(4);
  S::AddDumpster(2);
  S::UnlockAchievement(A::ACH_SIEGE_BELL, false, -1);
  EXPECT_EQ(S::shipM, 3);
  EXPECT_EQ(S::driveM, 4);
  EXPECT_EQ(S::dumpsterM, 2);
  EXPECT_TRUE(Unlocked(A::ACH_SIEGE_BELL));
  const auto sent = Forwards();
  // The amounts are small, 3 and 4 of 1000 m and 2 of 50 m, so no ride unlocks anything and the
  // four messages are the three rides and the bell, in call order.
  ASSERT_EQ(sent.size(), 4u);
  const uint32_t codes[] = {20, 21, 22, 36};
  // A plain unlock carries no distance, hence the 0 for the bell.
  const float amounts[] = {3, 4, 2, 0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sent[i].achievement, codes[i]);
    EXPECT_NEAR(sent[i].amount, amounts[i], 1e-3);
    EXPECT_EQ(sent[i].to, "c1");
  }
  // The statistic achievements are not forwarded as unlocks: each device reaches them itself.
  transport.sent.clear();
  S::UnlockAchievement(A::ACH_TRAVEL_1KM, false, -1);
  EXPECT_TRUE(Forwards().empty());
}

TEST_F(Stats, AClientUnlocksEventAchievementsOnlyOnTheHostsForward) {
  // No session is set up; the host's messages are imitated by calling OnNotifyUnlockAchievement
  // directly.
  NetGame::isClient = true;
  S::Load();
  S::UnlockAchievement(A::ACH_SIEGE_BELL, false, -1);
  EXPECT_FALSE(Unlocked(A::ACH_SIEGE_BELL)) << "the level trigger on a client unlocks nothing";
  // 36 is the number for the same bell achievement, the one the host test above sees being sent.
  S::OnNotifyUnlockAchievement(36, 0);
  EXPECT_TRUE(Unlocked(A::ACH_SIEGE_BELL));
  // The statistics a host forwards count on the client.
  const struct {
    uint32_t code;
    float amount;
    std::function<float()> counter;
    float want;
  } kCases[] = {
      {11, 12, [] { return S::travelM; }, 12},   {17, 5, [] { return S::climbM; }, 5},
      {18, 3, [] { return S::carryM; }, 3},      {16, 0, [] { return float(S::jump); }, 1},
      {14, 0, [] { return float(S::fall); }, 1}, {19, 0, [] { return float(S::drown); }, 1},
      {20, 3, [] { return S::shipM; }, 3},       {21, 4, [] { return S::driveM; }, 4},
      {22, 2, [] { return S::dumpsterM; }, 2},
  };
  for (const auto& c : kCases) {
    // Counts arrive with amount 0 and still add one; distances add the amount. Each row has a
    // counter of its own that starts at zero, so want is the full total.
    S::OnNotifyUnlockAchievement(c.code, c.amount);
    EXPECT_EQ(c.counter(), c.want) << c.code;
  }
  EXPECT_TRUE(Unlocked(A::ACH_FALL_1)) << "a client's fall is its own to unlock";
  // The single run only when this client's own run is one.
  game->singleRun = false;
  S::OnNotifyUnlockAchievement(10, 0);
  EXPECT_FALSE(Unlocked(A::ACH_SINGLE_RUN));
  game->singleRun = true;
  S::OnNotifyUnlockAchievement(10, 0);
  EXPECT_TRUE(Unlocked(A::ACH_SINGLE_RUN));
  // The further travel and fall achievements come as plain unlocks, without a save of their own;
  // every other forwarded unlock is saved.
  const int saves = Logged("[Achievement] Save ");
  for (uint32_t code : {12u, 13u, 15u}) S::OnNotifyUnlockAchievement(code, 0);
  // The counters are far lower, 12 m and one fall, so these unlocks rest on the forward alone.
  EXPECT_TRUE(Unlocked(A::ACH_TRAVEL_10KM) && Unlocked(A::ACH_TRAVEL_100KM) && Unlocked(A::ACH_FALL_1000));
  EXPECT_EQ(Logged("[Achievement] Save "), saves);
  S::OnNotifyUnlockAchievement(37, 0);
  EXPECT_TRUE(Unlocked(A::ACH_SIEGE_ZIPLINE));
  EXPECT_EQ(Logged("[Achievement] Save "), saves + 1);
}

// A forward with an unknown number, or with a negative or NaN distance, is dropped with one log
// line and without an exception. NaN needs its own row because it compares false with everything,
// so a plain test for less than zero would let it through, and once added it would stay in the
// total.
TEST_F(Stats, AForwardTheClientCannotTrustChangesNothing) {
  NetGame::isClient = true;
  S::Load();
  const struct {
    uint32_t code;
    float amount;
  } kCases[] = {{55, 0}, {1000000, 0}, {11, -5}, {11, std::numeric_limits<float>::quiet_NaN()}, {20, -1}};
  for (const auto& c : kCases) S::OnNotifyUnlockAchievement(c.code, c.amount);
  // Equality with 0 also catches a NaN total, which is equal to nothing.
  EXPECT_EQ(S::travelM, 0);
  EXPECT_EQ(S::shipM, 0);
  EXPECT_TRUE(MobileAchievements::unlockedAchievementIds.empty());
  // One line for each of the five rows.
  EXPECT_EQ(Logged("[Achievement] the host forwarded"), 5);
}

// Unlocking by text looks the name up at run time, so a misspelt one cannot fail the build; it is
// logged, and the caller carries on.
TEST_F(Stats, AchievementsNamedByContentBelowTheGameAreUnlockedByName) {
  S::UnlockAchievement("ACH_WATER_ALMOST_DROWN", false, -1);
  EXPECT_TRUE(Unlocked(A::ACH_WATER_ALMOST_DROWN));
  S::UnlockAchievement("ACH_NO_SUCH_THING", false, -1);
  EXPECT_EQ(Logged("[Achievement] no achievement called ACH_NO_SUCH_THING"), 1);
}

}  // namespace
}  // namespace floppet_test
