// The run's resource catalogue as a component: filled from packaged assets, kept across scene
// loads, its folders set through scene files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/QovResources.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/ImageCodec.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/TempFolder.h"

using engine::Color32;

namespace {

// A packaged assets folder of its own, for as long as the test runs.
class PackagedAssets {
 public:
  PackagedAssets() : saved_(engine::Resources::AssetsRoot()) { engine::Resources::SetAssetsRoot(root_.Path()); }
  ~PackagedAssets() { engine::Resources::SetAssetsRoot(saved_); }
  void Picture(const std::string& name, std::vector<uint8_t> rgba, int width) {
    engine::Picture image(width, static_cast<int>(rgba.size()) / (4 * width), engine::PixelFormat::RGBA32);
    image.pixels = std::move(rgba);
    ASSERT_TRUE(engine::FileStorage::WriteAllBytes(root_.Path() / name, engine::ImageCodec::EncodePng(image)));
  }
  void Text(const std::string& name, const std::string& text) {
    ASSERT_TRUE(engine::FileStorage::WriteAllText(root_.Path() / name, text));
  }

 private:
  floppet_test::TempFolder root_;
  std::filesystem::path saved_;
};

}  // namespace

// The game's catalogue: made once, kept across scene loads, filled from the packaged assets.
TEST(QovResources, TheRunsCatalogueLoadsPackagedAssetsAndOutlivesSceneLoads) {
  PackagedAssets assets;
  assets.Picture("textures/SkinTextures/BodyColor.png", {10, 20, 30, 255, 40, 50, 60, 128}, 2);
  assets.Picture("textures/LevelImages/Intro.png", {1, 2, 3, 4}, 1);
  assets.Text("subtitles/CarryTutorial.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
  assets.Text("localization/Localization.csv", "Key,English\nHELLO,Hello\n");
  engine::Engine engine;
  QovResources& catalogue = QovResources::EnsureInstance();
  EXPECT_EQ(&QovResources::EnsureInstance(), &catalogue);
  EXPECT_EQ(QovResources::instance, &catalogue);
  EXPECT_EQ(catalogue.GetObject().Name(), "QovResources");

  auto skin = catalogue.FindTextureResource("SkinTextures/bodycolor");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->Width(), 2);
  EXPECT_EQ(skin->GetPixels32(), (std::vector<Color32>{{10, 20, 30, 255}, {40, 50, 60, 128}}));
  ASSERT_NE(catalogue.FindTextureResource("LevelImages/Intro"), nullptr);
  EXPECT_EQ(catalogue.FindTextureResource("LevelImages/Intro")->GetPixels32(), (std::vector<Color32>{{1, 2, 3, 4}}));
  ASSERT_NE(catalogue.GetVideoSrt("Videos/CarryTutorial"), nullptr);
  ASSERT_NE(catalogue.QovMasterLocalisationFile, nullptr);
  EXPECT_EQ(catalogue.QovMasterLocalisationFile->Text(), "Key,English\nHELLO,Hello\n");

  engine::Ref<engine::Object> kept(&catalogue.GetObject());
  engine.ReplaceScene("Next");
  EXPECT_TRUE(kept);
  EXPECT_EQ(QovResources::instance, &catalogue);
}

// A scene may bring its own catalogue; its folders are fields set through the scene file.
TEST(QovResources, SceneFilesSetTheCatalogueFolders) {
  PackagedAssets assets;
  assets.Picture("art/skins/Hat.png", {9, 9, 9, 9}, 1);
  QovResources::RegisterType();
  engine::Engine engine;
  auto roots = engine::SceneFile::Load(
      R"({"objects":[{"name":"Catalogue","components":[{"type":"QovResources","fields":{"skinTexturesFolder":"art/skins","levelImagesFolder":""}}]}]})",
      "catalogue.json");
  ASSERT_EQ(roots.size(), 1u);
  QovResources* catalogue = roots[0]->GetComponent<QovResources>();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(QovResources::instance, catalogue);
  EXPECT_EQ(catalogue->SkinTexturesFolder(), "art/skins");
  EXPECT_EQ(catalogue->LevelImagesFolder(), "");
  EXPECT_EQ(catalogue->SkinTexturesCount(), 1);
  EXPECT_NE(catalogue->FindTextureResource("SkinTextures/hat"), nullptr);
  EXPECT_EQ(&QovResources::EnsureInstance(), catalogue);
  EXPECT_EQ(roots[0]->GetScene(), &engine.PersistentScene());
}


// The content layer recolours packaged skins by writing pixels back: every channel lands where
// it was written, whatever the picture's stored format.
TEST(QovResources, PixelsWrittenBackReadTheSame) {
  PackagedAssets assets;
  assets.Picture("textures/SkinTextures/Stripes.png", {10, 20, 30, 255, 40, 50, 60, 128, 1, 2, 3, 4}, 3);
  engine::Engine engine;
  auto skin = QovResources::EnsureInstance().FindTextureResource("SkinTextures/Stripes");
  ASSERT_NE(skin, nullptr);
  const std::vector<Color32> painted = {{200, 100, 50, 25}, {7, 8, 9, 10}, {0, 255, 1, 254}};
  skin->SetPixels32(painted);
  EXPECT_EQ(skin->GetPixels32(), painted);
  EXPECT_EQ(skin->Width(), 3);
  EXPECT_EQ(skin->Height(), 1);
  // Fewer pixels than the picture holds: the rest come back cleared, nothing is written past.
  skin->SetPixels32(std::vector<Color32>{{1, 1, 1, 1}});
  EXPECT_EQ(skin->GetPixels32(), (std::vector<Color32>{{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
}
