// A session player's figure dressed from the look a peer sent: worn when it reads and binds,
// and otherwise logged with the figure keeping the look it had.
#include "tests/customization/DressingFixture.h"

#include <stdexcept>

#include "customization/PlayerSkin.h"
#include "engine/core/Log.h"

using namespace dressing_test;

namespace {

// Dresses a figure placed under a player object from serialized preset bytes, then checks the
// return value and the folders of the parts worn. The fixture sets up two parts that bind and one
// whose factory throws. The test applies a good look first, so that each bad blob after it has
// something to leave unchanged.
class PlayerSkinTest : public DressingTest {
 protected:
  void SetUp() override {
    DressingTest::SetUp();
    AddPart("Body", {WorkshopItemType::ModelFull});
    AddPart("Hat", {WorkshopItemType::ModelHead});
    AddPart("Broken", {WorkshopItemType::ModelHead});
    // Registered after AddPart so that this factory runs when the part is bound. The blob naming
    // it still reads well, which moves the failure from parsing to binding.
    RagdollModelTemplates::Register("Broken", []() -> engine::Object* { throw std::runtime_error("Incorrect file size: x"); });
    player = &engine.CreateObject("Player 7");
    figure->SetParent(player);
  }
  // An empty slot gives "", so a part that was lost shows up as a failed comparison instead of a
  // null dereference.
  std::string Worn(WorkshopItemType t) const {
    RagdollModel* m = customization->GetModel(t);
    return m ? m->meta->folder : "";
  }
  engine::Object* player = nullptr;
};

TEST_F(PlayerSkinTest, AReadableLookIsWornAndABadOneLeavesTheFigureAsItWas) {
  const std::vector<uint8_t> blob = Preset("Body", "Hat")->Serialize();
  ASSERT_TRUE(PlayerSkin::Dress(*player, blob));
  EXPECT_EQ(PlayerSkin::CustomizationOf(*player), customization);
  EXPECT_EQ(Worn(WorkshopItemType::ModelFull), "builtin:Body");
  EXPECT_EQ(Worn(WorkshopItemType::ModelHead), "builtin:Hat");

  engine::LogCapture log;
  struct Case {
    const char* what;
    std::vector<uint8_t> blob;
  };
  const Case cases[] = {
      {"empty", {}},
      {"garbage", {1, 2, 3}},
      {"no record in it", {0, 0, 0, 0}},  // an empty text: nothing to wear
      {"truncated", std::vector<uint8_t>(blob.begin(), blob.begin() + static_cast<long>(blob.size() / 2))},
      {"part that fails to bind", Preset("Body", "Broken")->Serialize()},
  };
  // The look is not reset between cases, so damage done by one blob would also fail the cases
  // after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(PlayerSkin::Dress(*player, c.blob));
    EXPECT_EQ(Worn(WorkshopItemType::ModelFull), "builtin:Body");
    EXPECT_EQ(Worn(WorkshopItemType::ModelHead), "builtin:Hat");
  }
  bool logged = false;
  for (const auto& e : log.Entries()) logged |= e.text.find("look could not be worn: Incorrect file size: x") != std::string::npos;
  EXPECT_TRUE(logged);
  // This player has no figure under it, so even the good blob is refused.
  engine::Object& nobody = engine.CreateObject("Player 8");
  EXPECT_FALSE(PlayerSkin::Dress(nobody, blob));
  EXPECT_EQ(PlayerSkin::CustomizationOf(nobody), nullptr);
}

}  // namespace
