// The level browser's list on a real (virtual) display: three user levels read from a temporary
// "lvl:" folder, each thumbnail a colour with a white band along its top, drawn in a row with the
// focused level in the middle of the screen and its picture the right way up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/FileTools.h"
#include "content/WorkshopRepository.h"
#include "core/save/SaveSystem.h"
#include "engine/platform/StorageFolders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "menus/MenuTypes.h"
#include "tests/menus/ListFixture.h"
#include "tests/support/GlFixture.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kW = 640, kH = 480;

struct Rgb {
  uint8_t r, g, b;
};

class LevelListScreenshot : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::StorageFolders::SetDataRoot(data.Path());
    SaveSystem::ResetManager();
    engine::RegisterUiTypes();
    RegisterMenuTypes();
    window.Open(engine, {.title = "level list", .width = kW, .height = kH, .background = engine::Color{0, 0, 0, 1}});
    if (IsSkipped()) return;
    canvas = &engine.CreateObject("Menus").AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    window.Close();
    SaveSystem::ResetManager();
    engine::StorageFolders::SetDataRoot(std::nullopt);
  }
  /// A 64 x 36 thumbnail of one colour whose top 9 rows are white.
  static void UserLevel(const char* name, Rgb colour) {
    FileTools::WriteAllText(std::string("lvl:") + name + "/metadata.json", std::string(R"({"type":"LevelV1","title":")") + name + "\"}");
    auto t = ContentTexture::Create(64, 36, static_cast<int32_t>(TextureFormatNumber::RGBA32));
    std::vector<uint8_t> px;
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool band = y < 9;  // rows run from the top
        px.insert(px.end(), {band ? uint8_t{255} : colour.r, band ? uint8_t{255} : colour.g, band ? uint8_t{255} : colour.b, 255});
      }
    ASSERT_TRUE(t->LoadRawData(px));
    ASSERT_TRUE(FileTools::WriteTexture(std::string("lvl:") + name + "/thumbnail.png", t.get()));
  }
  /// The shot's pixel at a point given from the screen centre, y up.
  static engine::Color At(const engine::Texture2D& shot, int dx, int dy) { return shot.GetPixel(kW / 2 + dx, kH / 2 + dy); }
  static bool Near(const engine::Color& c, Rgb want) {
    return std::abs(c.r - want.r / 255.0f) < 0.08f && std::abs(c.g - want.g / 255.0f) < 0.08f && std::abs(c.b - want.b / 255.0f) < 0.08f;
  }

  floppet_test::TempFolder data;
  engine::Engine engine;
  gltest::GlWindow window;
  engine::Canvas* canvas = nullptr;
};

TEST_F(LevelListScreenshot, ThumbnailsOfUserLevelsInARowWithTheFocusedOneCentred) {
  const Rgb red{220, 30, 30}, green{30, 200, 40}, blue{40, 60, 230};
  UserLevel("A", red);
  UserLevel("B", green);
  UserLevel("C", blue);
  WorkshopRepository& repo = engine.CreateObject("Repositories").AddComponent<WorkshopRepository>();
  repo.ReloadLocalLevels();
  std::vector<std::shared_ptr<WorkshopLevelMetadata>> levels = repo.levelRepo.BySource(WorkshopItemSource::LocalWorkshop);
  std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a->folder < b->folder; });
  ASSERT_EQ(levels.size(), 3u);

  floppet_test::BuiltList built = floppet_test::BuildList<WorkshopMenuItem>(engine, canvas->GetObject(), true);
  built.list->GetObject().GetComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  built.list->Bind(levels, true);
  built.list->InitialFocus(1);
  engine.Frame(0.02f);
  std::shared_ptr<engine::Texture2D> shot = window.Shot("level-list.png");
  ASSERT_NE(shot, nullptr);
  // Entries are 100 px wide, 110 px apart; each picture fills its entry.
  struct Probe {
    int dx;
    Rgb colour;
  } probes[] = {{-110, red}, {0, green}, {110, blue}};
  for (const Probe& p : probes) {
    EXPECT_TRUE(Near(At(*shot, p.dx, -20), p.colour)) << "the picture's body at " << p.dx;
    EXPECT_TRUE(Near(At(*shot, p.dx, 45), Rgb{255, 255, 255})) << "its white band on top at " << p.dx;
  }
  EXPECT_TRUE(Near(At(*shot, 55, -20), Rgb{0, 0, 0})) << "the gap between two entries";
}

}  // namespace
