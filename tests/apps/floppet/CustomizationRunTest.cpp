// The customisation screens as a player reaches them: from the title into the main menu, Customise
// opens the customisation scene, Save puts the figure's look into the new preset slot, Back
// returns to the main menu; the preset and its 512 x 512 picture are on disk afterwards, and a
// second run in the same data folder loads it from the load screen as the player's skin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/PngCodec.h"
#include "tests/apps/floppet/GameRun.h"
#include "tests/apps/floppet/RunTrace.h"
#include "tests/support/TempFolder.h"

using floppet_test::ReadFile;
using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;

namespace {

/// Title to the main menu, then Customise (one down from Play) into the customisation root.
const char* kToCustomisation =
    "100 down Return\n102 up Return\n250 down Return\n252 up Return\n400 menu MainMenu\n"
    "20 down Down Arrow\n22 up Down Arrow\n40 down Return\n42 up Return\n200 menu CustomizationRootMenuMobile\n";

std::filesystem::path Find(const std::filesystem::path& root, const std::string& tail) {
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.path().generic_string().ends_with(tail)) return e.path();
  return {};
}

}  // namespace

TEST(CustomizationRun, ASavedPresetWithItsPictureSurvivesLeavingAndTheNextRunWearsIt) {
  TempFolder folder, data;
  const auto keys = folder.Path() / "save.keys";
  // Edit, Save: down once; the new slot is the only entry and has the focus; Return saves it.
  std::ofstream(keys) << kToCustomisation
                      << "60 down Down Arrow\n62 up Down Arrow\n80 down Return\n82 up Return\n100 menu CustomizationPresetMenu\n"
                         "40 down Return\n42 up Return\n100 menu CustomizationRootMenuMobile\n"
                         "40 down Escape\n42 up Escape\n300 menu MainMenu\n60 quit\n";
  const std::string env = "FLOPPET_DATA_DIR='" + data.Path().string() + "' ";
  RunResult run = RunGame("--headless --frames 6000 --script '" + keys.string() + "'", env);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_NE(run.output.find("OnSceneLoaded: Customization"), std::string::npos) << run.output;
  const auto preset = Find(data.Path(), "Presets/0/metadata.json");
  ASSERT_FALSE(preset.empty()) << run.output;
  EXPECT_NE(ReadFile(preset).find("\"Description\""), std::string::npos) << ReadFile(preset);
  // Its picture, drawn by the thumbnail camera when it was saved.
  const std::string png = ReadFile(preset.parent_path() / "thumbnail.png");
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(engine::renderpng::Decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()), 4096, w, h, rgba));
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 512);
  // Saving a preset leaves the skin as it was: nothing stored for it yet.
  EXPECT_TRUE(Find(data.Path(), "MainCharacter/metadata.json").empty());

  // The next run: Load (two down from Edit) focuses the chosen preset, which was saved last;
  // Return wears it, and the skin is stored from it.
  const auto again = folder.Path() / "load.keys";
  std::ofstream(again) << kToCustomisation
                       << "60 down Down Arrow\n62 up Down Arrow\n80 down Down Arrow\n82 up Down Arrow\n"
                          "100 down Return\n102 up Return\n100 menu CustomizationPresetMenu\n"
                          "40 down Return\n42 up Return\n100 menu CustomizationRootMenuMobile\n60 quit\n";
  RunResult second = RunGame("--headless --frames 6000 --script '" + again.string() + "'", env);
  ASSERT_EQ(second.status, 0) << second.output;
  const auto skin = Find(data.Path(), "MainCharacter/metadata.json");
  ASSERT_FALSE(skin.empty()) << second.output;
  EXPECT_NE(ReadFile(skin).find("\"Description\""), std::string::npos) << ReadFile(skin);
}
