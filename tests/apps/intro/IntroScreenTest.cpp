// The first level in a window: after a scripted walk the player camera shows the figure in the
// middle of the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/TempFolder.h"

namespace {

using floppet_test::TempFolder;

// The figure's plain body colour, lit: strongly orange (red over green over blue).
bool FigurePixel(const engine::Color& c) { return c.r > 0.35f && c.r > 1.3f * c.g && c.g > 1.4f * c.b; }

TEST(IntroScreen, TheCameraShowsTheFigureInTheCentreThird) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  TempFolder folder;
  const auto script = folder.Path() / "walk.keys";
  std::ofstream(script) << "300 down W\n500 up W\n";
  const auto shot = folder.Path() / "shot.png";
  // In a window the system's GL driver and D-Bus keep allocations past exit that the leak checker
  // of a sanitizer build would report as the game's; the headless runs keep checking our own.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string sanitizer = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
  const std::string cmd = sanitizer + "FLOPPET_DATA_DIR='" + folder.Path().string() + "' " + FLOPPET_EXE +
                          " --scene Intro --frames 600 --script '" + script.string() + "' --screenshot '" +
                          shot.string() + "' > '" + (folder.Path() / "log.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream file(shot, std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(png.empty()) << "no screenshot";
  std::shared_ptr<engine::Texture2D> picture = engine::Texture2D::Create(2, 2);
  ASSERT_TRUE(picture->LoadImage(png));
  const int w = picture->Width(), h = picture->Height();
  int centre = 0, all = 0;
  double sumX = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!FigurePixel(picture->GetPixel(x, y))) continue;
      ++all;
      sumX += x;
      if (x >= w / 3 && x < 2 * w / 3 && y >= h / 3 && y < 2 * h / 3) ++centre;
    }
  }
  EXPECT_GT(centre, w * h / 900) << "figure pixels in the centre third";
  ASSERT_GT(all, 0);
  // The camera looks at the head from behind: the figure stands in the middle column (its legs
  // may reach below the centre third).
  const double meanX = sumX / all;
  EXPECT_GT(meanX, w / 3.0);
  EXPECT_LT(meanX, 2 * w / 3.0);
}

}  // namespace
