// What the figure and the saved progress report through the game: carried and ridden distances,
// a drowning and an achievement reach the statistics service, a progress write stores the
// statistics, the console's cheats reach the hands, and a scene unload drops the rides in
// progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "character/Floppet.h"
#include "character/FloppetHooks.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/GroundVehicle.h"
#include "core/save/GameSave.h"
#include "core/save/MobileAchievements.h"
#include "engine/core/Log.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/PreferenceStore.h"
#include "game/CheatCodes.h"
#include "game/StatsAndAchievements.h"
#include "power/FloatingMesh.h"
#include "power/WaterTypes.h"
#include "tests/game/AppFixture.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {
namespace {

class FigureHooks : public AppFixture {
 protected:
  void SetUp() override {
    StatsAndAchievements::ResetStatics();
    MobileAchievements::ResetStatics();
    AppFixture::SetUp();
    store = std::make_unique<engine::PreferenceStore>(dir.Path() / "preferences.json");
    services = std::make_unique<engine::GameServices>(dir.Path() / "GameServices");
    MobileAchievements::UseStore(store.get());
    MobileAchievements::UseServices(services.get());
    MobileAchievements::IsLoaded = true;
    engine::Object& o = engine.CreateObject("Figure");
    engine.DontDestroyOnLoad(o);  // as players' figures are
    grab = &o.AddComponent<GrabManager>();
    ground = &o.AddComponent<GroundManager>();
    o.AddComponent<Floppet>();
    grab->OnActivated();  // finds the figure added after it
  }
  void TearDown() override {
    CheatCodes::climbCheat = CheatCodes::throwCheat = false;
    GroundManager::ResetOnSceneUnload();
    StatsAndAchievements::ResetStatics();
    MobileAchievements::ResetStatics();
  }
  /// Kept across scene loads, so only the unload handling can end what involves it.
  engine::Object& Thing(const char* name) {
    engine::Object& o = engine.CreateObject(name);
    engine.DontDestroyOnLoad(o);
    return o;
  }
  GrabManager* grab = nullptr;
  GroundManager* ground = nullptr;
  TempFolder dir;
  std::unique_ptr<engine::PreferenceStore> store;
  std::unique_ptr<engine::GameServices> services;
};

TEST_F(FigureHooks, CarriesAndRidesAreBookedWithTheStatistics) {
  engine::Object& crate = Thing("crate");
  grab->ObjectGrabbed(crate);
  crate.GetTransform().SetPosition({1.5f, 0, 2});
  grab->ObjectReleased(crate);
  EXPECT_FLOAT_EQ(StatsAndAchievements::carryM, 2.5f);

  engine::Object& cart = Thing("cart");
  cart.AddComponent<GroundVehicle>();
  ground->ObjectEnter(cart);
  cart.GetTransform().SetPosition({3, 0, 0});
  ground->PostFixedUpdate();
  ground->PostFixedUpdate();  // not stood on in between: the ride ends
  EXPECT_FLOAT_EQ(StatsAndAchievements::driveM, 3.0f);
}

// A figure standing on a boat's deck: the floating body above the deck keys the ride, the ride
// is booked as boat metres in stretches over 5 while it lasts and the rest when the figure steps
// off, and a new 50 metres stores the statistics.
TEST_F(FigureHooks, ABoatRideIsBookedAsBoatMetresAndStored) {
  RegisterWaterTypes();  // the boats' lookup the ride uses
  engine::Object& boat = Thing("boat");
  boat.AddComponent<FloatingMesh>();
  engine::Object& deck = engine.CreateObject("deck", &boat);
  using S = StatsAndAchievements;
  struct Leg {
    const char* what;
    float x;        // where the boat has gone
    bool stepOff;   // the figure leaves the deck after this leg
    float booked;   // the boat metres so far
  } legs[] = {
      {"4 m out: under a stretch, nothing yet", 4, false, 0},
      {"6 m out: the first stretch", 6, false, 6},
      {"9 m: 3 since the stretch, kept", 9, false, 6},
      {"60 m: a stretch past 50 m", 60, false, 60},
      {"off at 62: the rest", 62, true, 62},
  };
  ground->ObjectEnter(deck);
  for (const Leg& l : legs) {
    SCOPED_TRACE(l.what);
    boat.GetTransform().SetPosition({l.x, 0, 0});
    ground->FrameTick();
    if (l.stepOff) {
      ground->PostFixedUpdate();
      ground->PostFixedUpdate();  // not stood on in between: the ride ends
    } else {
      ground->PostFixedUpdate();
      ground->ObjectEnter(deck);  // still aboard in the next integration
    }
    EXPECT_NEAR(S::shipM, l.booked, 1e-4f);
  }
  EXPECT_EQ(S::driveM, 0) << "a boat is no land vehicle";
  EXPECT_TRUE(GroundManager::shipStartPositions.empty()) << "the ride has ended";
  EXPECT_NEAR(store->GetFloat("Inc006MetresBoat"), 60, 1e-4f) << "stored as the 50 m step was passed";
}

TEST_F(FigureHooks, ReportsBelowTheGameReachTheStatisticsThroughIt) {
  Floppet* figure = grab->GetObject().GetComponent<Floppet>();
  ASSERT_NE(figure, nullptr);
  engine::LogCapture log;
  using S = StatsAndAchievements;
  const struct {
    const char* what;
    std::function<void()> report;
    std::function<bool()> booked;
  } kCases[] = {
      {"a drowned figure is a fall that drowned", [&] { FloppetHooks::drown(*figure); },
       [] { return S::drown == 1 && S::fall == 0; }},
      {"an achievement the head earned", [] { FloppetHooks::unlockAchievement("ACH_WATER_ALMOST_DROWN"); },
       [&] { return log.Contains(engine::LogLevel::Info, "[MOBILE] Unlocking achievement: ACH_WATER_ALMOST_DROWN"); }},
      {"a progress write stores the statistics first", [] { GameSave::WriteProgress(1, 2, true); },
       [&] { return S::Loaded() && store->HasKey("Inc000MetresTraveled"); }},
      {"the monitor's walk", [&] { FloppetHooks::addTravel(*figure, 11); }, [] { return S::travelM == 11; }},
      {"the monitor's climb", [&] { FloppetHooks::addClimb(*figure, 3); }, [] { return S::climbM == 3; }},
      {"the monitor's jump", [&] { FloppetHooks::increaseJumpCount(*figure); }, [] { return S::jump == 1; }},
  };
  ASSERT_TRUE(FloppetHooks::drown && FloppetHooks::unlockAchievement && GameSave::saveStatistics &&
              FloppetHooks::addTravel && FloppetHooks::addClimb && FloppetHooks::increaseJumpCount);
  for (const auto& k : kCases) {
    StatsAndAchievements::ResetStatics();
    store->DeleteAll();
    log.Clear();
    k.report();
    EXPECT_TRUE(k.booked()) << k.what;
  }
}

TEST_F(FigureHooks, CheatsReachTheHands) {
  ASSERT_TRUE(FloppetHooks::climbCheat && FloppetHooks::throwCheat);
  EXPECT_FALSE(FloppetHooks::climbCheat());
  CheatCodes::climbCheat = true;
  CheatCodes::throwCheat = true;
  EXPECT_TRUE(FloppetHooks::climbCheat());
  EXPECT_TRUE(FloppetHooks::throwCheat());
}

TEST_F(FigureHooks, ASceneUnloadDropsTheRidesUnbooked) {
  engine::Object& cart = Thing("cart");
  cart.AddComponent<GroundVehicle>();
  ground->ObjectEnter(cart);
  cart.GetTransform().SetPosition({3, 0, 0});
  engine.ReplaceScene("Other");
  EXPECT_FALSE(ground->onGround());
  ground->PostFixedUpdate();
  ground->PostFixedUpdate();
  EXPECT_TRUE(GroundManager::vehicleStartPositions.empty());
  EXPECT_EQ(StatsAndAchievements::driveM, 0) << "a ride the unload ended is not booked";
}

}  // namespace
}  // namespace floppet_test
