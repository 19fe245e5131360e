// The game in a window from "Boot" through the title into the main menu, a new game into "Intro"
// and Escape: the pause menu stands over the level, which shows blurred and dimmed behind it; and
// the figure behind the main menu is lit the same when the player comes back from the level as on
// the first visit. (The way out through the quit confirmation is the same code headless:
// tests/menus/run.)
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "tests/menus/run/MenuScript.h"
#include "tests/support/TempFolder.h"

namespace floppet_test {
namespace {

struct WindowRun {
  int status = -1;
  std::string log;
};

WindowRun RunWindowed(const TempFolder& folder, int frames, const std::filesystem::path& shot) {
  const std::filesystem::path script = folder.Path() / "menus.keys";
  std::ofstream(script) << kMenuScript;
  const std::filesystem::path log = folder.Path() / "log.txt";
  // In a window the system's GL driver and D-Bus keep allocations past exit that the leak checker
  // of a sanitizer build would report as the game's; the headless runs keep checking our own.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string cmd = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' FLOPPET_DATA_DIR='" +
                          (folder.Path() / "data").string() + "' " FLOPPET_EXE " --frames " + std::to_string(frames) +
                          " --script '" + script.string() + "' --screenshot '" + shot.string() + "' > '" +
                          log.string() + "' 2>&1";
  WindowRun r;
  const int st = std::system(cmd.c_str());
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream in(log);
  r.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

float Brightness(const engine::Color& c) { return (c.r + c.g + c.b) / 3.0f; }

std::shared_ptr<engine::Texture2D> LoadShot(const std::filesystem::path& shot) {
  std::ifstream file(shot, std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::shared_ptr<engine::Texture2D> picture = engine::Texture2D::Create(2, 2);
  if (png.empty() || !picture->LoadImage(png)) return nullptr;
  return picture;
}

/// The figure behind the main menu: the pixels below the menu's buttons that are not the blue
/// sky (an unlit figure's black silhouette counts as the figure too), with their mean colour.
struct FigurePixels {
  int count = 0;
  engine::Color mean{0, 0, 0, 1};
};

FigurePixels FigureBelowTheButtons(const engine::Texture2D& shot) {
  FigurePixels f;
  const int w = shot.Width(), h = shot.Height();
  for (int y = 0; y < h * 30 / 100; ++y)  // the texture's rows start at the bottom
    for (int x = 0; x < w; ++x) {
      const engine::Color c = shot.GetPixel(x, y);
      if (c.b > c.r + 0.05f) continue;  // the sky
      ++f.count;
      f.mean.r += c.r, f.mean.g += c.g, f.mean.b += c.b;
    }
  if (f.count > 0) f.mean.r /= f.count, f.mean.g /= f.count, f.mean.b /= f.count;
  return f;
}

TEST(MenuWindow, EscapeInTheFirstLevelShowsThePauseMenuOverTheDimmedLevel) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  TempFolder folder;
  const auto shot = folder.Path() / "pause.png";
  // Escape goes down at frame 700; by 760 the pause screen and its effects have settled.
  WindowRun r = RunWindowed(folder, 760, shot);
  ASSERT_EQ(r.status, 0) << r.log;
  ASSERT_NE(r.log.find("OnSceneLoaded: Intro"), std::string::npos) << "New game starts the first level\n" << r.log;
  EXPECT_EQ(r.log.find("OnSceneUnloaded: Intro"), std::string::npos) << "the pause menu does not leave it";

  std::ifstream file(shot, std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(png.empty()) << "no screenshot";
  std::shared_ptr<engine::Texture2D> picture = engine::Texture2D::Create(2, 2);
  ASSERT_TRUE(picture->LoadImage(png));
  const int w = picture->Width(), h = picture->Height();
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  // The buttons: a column of white boxes down the middle (half the height with its gaps).
  int white = 0;
  for (int y = 0; y < h; ++y) white += Brightness(picture->GetPixel(w / 2 - w / 8, y)) > 0.9f;
  EXPECT_GT(white, h * 35 / 100) << "the pause menu's buttons";
  // The level behind it is dimmed and darkened toward the edges (the sky alone is brighter than
  // this in play), yet still drawn: the picture is not one flat colour.
  float darkest = 1, brightest = 0;
  for (int y = h / 20; y < h; y += h / 10) {
    const engine::Color c = picture->GetPixel(w / 40, y);
    darkest = std::min(darkest, Brightness(c));
    brightest = std::max(brightest, Brightness(c));
  }
  EXPECT_LT(brightest, 0.45f) << "the left edge of the level behind the menu is dimmed";
  EXPECT_GT(brightest - darkest, 0.02f) << "the level is still drawn behind the menu";
}

// The title's drop puts the main menu up at about frame 310; the menus script goes into the first
// level and, through the pause menu's Exit level and its confirmation (frame 880), back to the
// main menu, which stands until Escape at frame 1000.
TEST(MenuWindow, TheFigureBehindTheMainMenuIsLitAfterALevelAsOnTheFirstVisit) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  TempFolder firstFolder, againFolder;
  const auto firstShot = firstFolder.Path() / "first.png", againShot = againFolder.Path() / "again.png";
  WindowRun first = RunWindowed(firstFolder, 380, firstShot);
  ASSERT_EQ(first.status, 0) << first.log;
  WindowRun again = RunWindowed(againFolder, 990, againShot);
  ASSERT_EQ(again.status, 0) << again.log;
  ASSERT_NE(again.log.find("OnSceneUnloaded: Intro"), std::string::npos) << "the level was left\n" << again.log;

  auto a = LoadShot(firstShot), b = LoadShot(againShot);
  ASSERT_TRUE(a && b) << "no screenshot";
  const FigurePixels before = FigureBelowTheButtons(*a), after = FigureBelowTheButtons(*b);
  // The figure lies in another pose each time, so its pixels are compared as a whole: about as
  // many, as bright, and of its own warm colour rather than a dark shape.
  ASSERT_GT(before.count, 2000) << "the figure behind the menu on the first visit";
  ASSERT_GT(after.count, 2000) << "the figure behind the menu after the level";
  EXPECT_GT(before.mean.r - before.mean.b, 0.25f) << "lit on the first visit";
  EXPECT_GT(after.mean.r - after.mean.b, 0.25f) << "lit after the level, not a silhouette";
  EXPECT_NEAR(Brightness(after.mean), Brightness(before.mean), 0.12f);
}

}  // namespace
}  // namespace floppet_test
