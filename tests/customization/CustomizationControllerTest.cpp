// The customisation controller: the turntable's turn toward the chosen player, the working copy
// of the skin (previews, rollback, commit), presets and their thumbnails in temporary storage.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/FileTools.h"
#include "content/PresetRepository.h"
#include "core/save/SaveGameManager.h"
#include "core/save/SavePrefs.h"
#include "tests/customization/CustomizationFixture.h"

namespace customization_test {
namespace {

using Part = WorkshopItemType;

TEST_F(CustomizationFixture, EnteringShowsACopyOfTheStoredSkinOnTheFigure) {
  Enter();
  ASSERT_EQ(CustomizationController::instance, controller);
  EXPECT_EQ(controller->activeCustomization(), customization);
  EXPECT_EQ(Worn(Part::ModelFull), "builtin:FloppetDefaultBody");
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:FloppetHardHat");
  // A copy: previews never touch the stored record.
  EXPECT_NE(customization->preset, repo.presetRepo.GetPlayerSkin(0));
  ASSERT_TRUE(customization->head);
}

struct TurnCase {
  const char* name;
  float startYaw;
  int player;
  float from, to;
};

TEST_F(CustomizationFixture, TheTurntableTurnsTowardIncreasingAnglesAndTheChoiceIsSaved) {
  const TurnCase cases[] = {
      {"player 1 from 0", 0, 1, 0, 180},
      {"player 0 from 180", 180, 0, -180, 0},
      {"player 0 from 90", 90, 0, -270, 0},
      {"player 3 from 200", 200, 3, -160, 180},
      {"negative index faces player 0", 10, -1, -350, 0},
      {"already facing player 0", 0, 0, 0, 0},
  };
  Enter();
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    turntable->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, c.startYaw, 0));
    controller->SetActivePlayer(c.player);
    EXPECT_EQ(controller->activePlayer, c.player);
    EXPECT_EQ(SavePrefs::GetInt(CustomizationController::kActivePlayerKey, -99), c.player);
    EXPECT_NEAR(controller->angleFrom, c.from, 1e-3f);
    EXPECT_NEAR(controller->angleTo, c.to, 1e-3f);
    EXPECT_EQ(controller->transitionPhase, 0);
    // Halfway through the 0.5 s turn the eased angle is halfway; at the end it rests on angleTo.
    for (int i = 0; i < 5; ++i) engine.Frame(0.05f);
    EXPECT_NEAR(controller->transitionPhase, 0.5f, 1e-4f);
    const float mid = std::fmod((c.from + c.to) / 2 + 720, 360.0f);
    EXPECT_NEAR(controller->TurntableYaw(), mid, 0.05f);
    for (int i = 0; i < 10; ++i) engine.Frame(0.05f);
    EXPECT_EQ(controller->transitionPhase, 1);
    EXPECT_NEAR(controller->TurntableYaw(), std::fmod(c.to + 360, 360.0f), 0.05f);
    // It turns about the vertical only.
    EXPECT_NEAR(engine::Quaternion::Angle(turntable->GetTransform().LocalRotation(), engine::Quaternion::Euler(0, c.to, 0)), 0,
                0.05f);
  }
}

TEST_F(CustomizationFixture, ThePlayerChoiceIsSavedAtOnce) {
  Enter();
  ASSERT_TRUE(SaveSystem::Manager().IsIdle());
  controller->SetActivePlayer(1);
  EXPECT_FALSE(SaveSystem::Manager().IsIdle());
}

TEST_F(CustomizationFixture, RollbackDropsPreviewsAndCommitStoresThem) {
  Enter();
  controller->SetPart(Part::ModelHead, PartOf("builtin:Cap"));
  controller->SetColor(Part::ModelFull, 1, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:Cap");
  EXPECT_EQ(Stored(Part::ModelHead), "builtin:FloppetHardHat");
  controller->Rollback();
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:FloppetHardHat");
  EXPECT_EQ(controller->GetColor(Part::ModelFull, 1), engine::Color(0, 0, 0, 0));

  controller->SetPart(Part::ModelHead, PartOf("builtin:Crown"));
  controller->SetColor(Part::ModelFull, 1, engine::Color(1, 0, 0, 1));
  controller->CommitParts();
  EXPECT_EQ(Stored(Part::ModelHead), "builtin:Crown");
  EXPECT_EQ(repo.presetRepo.GetPlayerSkin(0)->main->color1, "FF0000");
  // Stored on disk as the player's skin, and the figure shows a fresh copy of it.
  EXPECT_TRUE(FileTools::TestExists("pr:MainCharacter/metadata.json"));
  EXPECT_NE(customization->preset, repo.presetRepo.GetPlayerSkin(0));
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:Crown");
  controller->Rollback();
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:Crown");
}

TEST_F(CustomizationFixture, APickedPartTakesTheModelColoursAndDropsThePaintedTexture) {
  Enter();
  auto cap = PartOf("builtin:Cap");
  // The template's colours come from the made part: give the head template colours first.
  controller->SetPart(Part::ModelHead, cap);
  ASSERT_TRUE(customization->head);
  customization->head->color1 = engine::Color(0, 1, 0, 1);
  customization->head->color2 = engine::Color(0, 0, 1, 1);
  customization->head->color3 = engine::Color(1, 1, 1, 1);
  auto again = PartOf("builtin:Cap");
  controller->SetPart(Part::ModelHead, again);
  EXPECT_TRUE(again->suppressCustomTexture);
  EXPECT_EQ(again->color1, "00FF00");
  EXPECT_EQ(again->color2, "0000FF");
  EXPECT_EQ(again->color3, "FFFFFF");
  controller->SetPart(Part::ModelHead, nullptr);
  EXPECT_EQ(Worn(Part::ModelHead), "(none)");
  EXPECT_FALSE(customization->head);
}

TEST_F(CustomizationFixture, ALoadedPresetBecomesTheSkinAndTheChosenPreset) {
  Enter();
  controller->SetPart(Part::ModelFull, PartOf("builtin:SlimBody"));
  auto saved = controller->SavePreset(nullptr, "", "Description");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->folder, "pr:Presets/0");
  EXPECT_EQ(saved->description, "Description");
  // Saving shows the stored skin again, which the preset did not change.
  EXPECT_EQ(Worn(Part::ModelFull), "builtin:FloppetDefaultBody");
  EXPECT_EQ(Stored(Part::ModelFull), "builtin:FloppetDefaultBody");

  controller->LoadPreset(saved);
  EXPECT_EQ(Worn(Part::ModelFull), "builtin:SlimBody");
  controller->ApplyLoadedPreset();
  EXPECT_EQ(Stored(Part::ModelFull), "builtin:SlimBody");
  EXPECT_EQ(controller->GetSkinPresetReference(), "pr:Presets/0");
  controller->DeletePreset(saved);
  EXPECT_FALSE(FileTools::TestExists("pr:Presets/0/metadata.json"));
}

TEST_F(CustomizationFixture, MissingThumbnailsAreRenderedAtEntryAndTheSkinShownAgain) {
  auto skin = repo.presetRepo.GetPlayerSkin(0);
  auto slim = PresetRepository::ClonePreset(*skin);
  slim->main = PartOf("builtin:SlimBody");
  auto first = repo.presetRepo.SaveSkinAsPreset(0, *slim, nullptr, "one", "");
  auto second = repo.presetRepo.SaveSkinAsPreset(0, *skin, nullptr, "two", "");
  ASSERT_TRUE(first && second);
  // The second already has its picture; only the first is drawn.
  ASSERT_TRUE(FileTools::WriteAllBytes(second->ThumbPath(), std::vector<uint8_t>{1, 2, 3}));
  engine::LogCapture capture;
  Enter();
  EXPECT_TRUE(capture.Contains("[THUMB] Rebuilding thumbnail pr:Presets/0/thumbnail.png from preset..."));
  EXPECT_FALSE(capture.Contains("[THUMB] Rebuilding thumbnail pr:Presets/1/thumbnail.png"));
  // Headless there is no renderer: the picture is left for a windowed visit (the windowed
  // tests draw one), and the preset is asked for again next time.
  EXPECT_FALSE(FileTools::TestExists(first->ThumbPath()));
  EXPECT_EQ(Worn(Part::ModelFull), "builtin:FloppetDefaultBody");
  EXPECT_TRUE(controller->showBoth);
  EXPECT_EQ(controller->EnsureThumbnails({first, second}), 1);
  EXPECT_EQ(controller->EnsureThumbnails({second}), 0);
}

TEST_F(CustomizationFixture, ShowActiveHidesTheFigureForTheSecondPlayer) {
  Enter();
  controller->SetActivePlayer(1);
  controller->ShowActive();
  EXPECT_FALSE(customization->GetObject().ActiveSelf());
  controller->ShowBoth();
  EXPECT_TRUE(customization->GetObject().ActiveSelf());
  controller->SetActivePlayer(0);
  controller->ShowActive();
  EXPECT_TRUE(customization->GetObject().ActiveSelf());
  EXPECT_FALSE(controller->showBoth);
}

TEST_F(CustomizationFixture, TeardownForgetsTheController) {
  Enter();
  // A newer scene's controller takes over; the old one going away afterwards leaves it alone.
  engine::Object& newer = engine.CreateObject("NewerScene");
  auto* next = &newer.AddComponent<CustomizationController>();
  engine.Frame(0.02f);
  ASSERT_EQ(CustomizationController::instance, next);
  engine.Destroy(*scene);
  engine.Frame(0.02f);
  EXPECT_EQ(CustomizationController::instance, next);
  CustomizationController::Teardown();
  EXPECT_EQ(CustomizationController::instance, nullptr);
}

}  // namespace
}  // namespace customization_test
