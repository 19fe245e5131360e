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
#include "game/CheatCodes.h"
#include "game/StatsAndAchievements.h"
#include "tests/game/AppFixture.h"

namespace floppet_test {
namespace {

class FigureHooks : public AppFixture {
 protected:
  void SetUp() override {
    StatsAndAchievements::ResetStatics();
    AppFixture::SetUp();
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
  }
  static bool Called(const std::string& call) {
    const auto& calls = StatsAndAchievements::Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  /// Kept across scene loads, so only the unload handling can end what involves it.
  engine::Object& Thing(const char* name) {
    engine::Object& o = engine.CreateObject(name);
    engine.DontDestroyOnLoad(o);
    return o;
  }
  GrabManager* grab = nullptr;
  GroundManager* ground = nullptr;
};

TEST_F(FigureHooks, CarriesAndRidesAreBookedWithTheStatistics) {
  engine::Object& crate = Thing("crate");
  grab->ObjectGrabbed(crate);
  crate.GetTransform().SetPosition({1.5f, 0, 2});
  grab->ObjectReleased(crate);
  EXPECT_TRUE(Called("AddCarry(2.50)"));

  engine::Object& cart = Thing("cart");
  cart.AddComponent<GroundVehicle>();
  ground->ObjectEnter(cart);
  cart.GetTransform().SetPosition({3, 0, 0});
  ground->PostFixedUpdate();
  ground->PostFixedUpdate();  // not stood on in between: the ride ends
  EXPECT_TRUE(Called("AddDrive(3.00)"));
}

TEST_F(FigureHooks, ReportsBelowTheGameReachTheStatisticsThroughIt) {
  Floppet* figure = grab->GetObject().GetComponent<Floppet>();
  ASSERT_NE(figure, nullptr);
  const struct {
    const char* what;
    std::function<void()> report;
    const char* booked;
  } kCases[] = {
      {"a drowned figure is a fall that drowned", [&] { FloppetHooks::drown(*figure); }, "IncreaseDrownCount"},
      {"an achievement the head earned", [] { FloppetHooks::unlockAchievement("ACH_WATER_ALMOST_DROWN"); },
       "Unlock(ACH_WATER_ALMOST_DROWN)"},
      {"a progress write stores the statistics first", [] { GameSave::WriteProgress(1, 2, true); }, "Save(false)"},
  };
  ASSERT_TRUE(FloppetHooks::drown && FloppetHooks::unlockAchievement && GameSave::saveStatistics);
  for (const auto& k : kCases) {
    StatsAndAchievements::ResetStatics();
    k.report();
    EXPECT_TRUE(Called(k.booked)) << k.what;
    EXPECT_EQ(StatsAndAchievements::Calls().size(), 1u) << k.what;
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
  for (const std::string& c : StatsAndAchievements::Calls()) EXPECT_EQ(c.rfind("AddDrive", 0), std::string::npos) << c;
}

}  // namespace
}  // namespace floppet_test
