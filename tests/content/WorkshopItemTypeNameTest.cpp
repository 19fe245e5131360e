// The type names stored in item records, both ways.
#include <gtest/gtest.h>

#include "content/WorkshopItemType.h"

namespace {

// Each row is checked in both directions, so a name changed on one side alone fails. The two
// failures differ: a number without a type gives an empty text, while an unknown name gives
// nullopt, not the Level that a record falls back to.
TEST(WorkshopItemTypeName, EveryTypeReadsBackAndAnUnknownNumberHasNoName) {
  const struct {
    WorkshopItemType type;
    const char* name;
  } kCases[] = {
      {WorkshopItemType::Level, "Level"},
      {WorkshopItemType::ModelFull, "ModelFull"},
      {WorkshopItemType::ModelHead, "ModelHead"},
      {WorkshopItemType::ModelUpperBody, "ModelUpperBody"},
      {WorkshopItemType::ModelLowerBody, "ModelLowerBody"},
      {WorkshopItemType::RagdollPreset, "RagdollPreset"},
      {WorkshopItemType::LevelV1, "LevelV1"},
      {WorkshopItemType::Lobby, "Lobby"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WorkshopItemTypeName(c.type), c.name);
    EXPECT_EQ(ParseWorkshopItemTypeName(c.name), c.type) << c.name;
  }
  for (int32_t n : {8, 9, -1}) EXPECT_EQ(WorkshopItemTypeName(static_cast<WorkshopItemType>(n)), "") << n;
  EXPECT_EQ(ParseWorkshopItemTypeName("Spaceship"), std::nullopt);
}

}  // namespace
