// The touch HUD in a window, with the mouse as the finger on the walking stick: on a phone-dense
// screen the controls are drawn larger (in pixels) than on a tablet's, so that both keep a thumb's
// size; the stick is drawn where the finger went down. A tap on the HUD's pause button opens the
// pause menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/TempFolder.h"

namespace {

using floppet_test::TempFolder;

// The HUD's white rings and knobs; the level has no white of its own there.
bool HudPixel(const engine::Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }

/// White pixels in the lower-left quarter of a windowed run's last frame at that density.
int StickPixels(const TempFolder& folder, const std::string& name, int dpi) {
  const auto script = folder.Path() / (name + ".keys");
  std::ofstream(script) << "300 point 300 200\n300 down Left Mouse Button\n305 point 300 300\n";
  const auto shot = folder.Path() / (name + ".png");
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string sanitizer = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
  const std::string cmd = sanitizer + "FLOPPET_DATA_DIR='" + (folder.Path() / name).string() + "' " + FLOPPET_EXE +
                          " --touch --screen-dpi " + std::to_string(dpi) +
                          " --scene Intro --frames 340 --set FloatingJoystick=1 --script '" + script.string() +
                          "' --screenshot '" + shot.string() + "' > '" + (folder.Path() / (name + ".log")).string() +
                          "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream file(shot, std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (png.empty()) return -1;
  std::shared_ptr<engine::Texture2D> picture = engine::Texture2D::Create(2, 2);
  if (!picture->LoadImage(png)) return -1;
  int count = 0;
  for (int y = 0; y < picture->Height() / 2; ++y)  // rows from the bottom
    for (int x = 0; x < picture->Width() / 2; ++x)
      if (HudPixel(picture->GetPixel(x, y))) ++count;
  return count;
}

TEST(TouchScreen, PhoneControlsAreDrawnLargerThanATabletsAndTheStickSitsUnderTheFinger) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  TempFolder folder;
  const int phone = StickPixels(folder, "phone", 440);   // 1280 x 720 at 440 dpi: 3.3 inches
  const int tablet = StickPixels(folder, "tablet", 100);  // 14.7 inches
  ASSERT_GT(tablet, 200) << "the walking stick is drawn on a tablet too";
  EXPECT_GT(phone, 2 * tablet) << "a phone's stick covers more of its screen";
}

/// A windowed run of the first level with `options` and a key script; its log.
std::string RunWithScript(const TempFolder& folder, const std::string& name, const std::string& options,
                          const std::string& keys) {
  const auto script = folder.Path() / (name + ".keys");
  std::ofstream(script) << keys;
  const auto log = folder.Path() / (name + ".log");
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string cmd = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' FLOPPET_DATA_DIR='" +
                          (folder.Path() / name).string() + "' " + FLOPPET_EXE + " " + options +
                          " --scene Intro --frames 420 --script '" + script.string() + "' > '" + log.string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream file(log);
  std::stringstream s;
  s << file.rdbuf();
  return s.str();
}

// A phone player pauses the level with a tap on the pause button in the top right corner: the
// pause menu opens, and the script, which waits for it, ends the run early. Without --touch the
// same click is no tap on a button and the level plays on to the last frame.
TEST(TouchScreen, ATapOnThePauseButtonOpensThePauseMenu) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  struct Case {
    const char* name;
    const char* options;
    bool paused;
  } cases[] = {{"touch", "--touch", true}, {"mouse", "", false}};
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window is 1280 x 720; the button's middle is 72 pixels in from the top right corner.
    const std::string log = RunWithScript(folder, c.name, c.options,
                                          "300 point 1208 648\n300 down Left Mouse Button\n304 up Left Mouse Button\n"
                                          "1 menu PauseMenu\n1 quit\n");
    ASSERT_NE(log.find("ran "), std::string::npos) << log;
    EXPECT_EQ(log.find("ran 420 frames") == std::string::npos, c.paused) << log;
  }
}

}  // namespace
