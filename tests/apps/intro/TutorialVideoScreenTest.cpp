// The first level's video screen in a window: the player walks to the remote on its post and
// holds it, the screen beside the path unfolds, and the picture read back from the window shows
// the grab video on it (its dark backdrop with the orange figure and the blue crate inside it).
// Walking past without taking the remote leaves the screen folded away and the picture without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/support/TempFolder.h"

namespace {

using floppet_test::TempFolder;

// The video's colours as the lit screen shows them: its backdrop (0x1c2a3a) dark and bluish, its
// figure (0xf08c33) orange, its crate (0x4d80d9) a deep blue darker than the sky.
bool Backdrop(const engine::Color& c) { return c.r + c.g + c.b < 0.45f && c.b > c.r + 0.03f && c.b >= c.g; }
bool Orange(const engine::Color& c) { return c.r > 0.25f && c.r > 1.3f * c.g && c.g > 1.3f * c.b; }
bool Crate(const engine::Color& c) { return c.b > 0.2f && c.b > 1.5f * c.r && c.b > 1.2f * c.g && c.r + c.g + c.b < 1.2f; }

struct Picture {
  int backdrop = 0;  // backdrop pixels
  int inside = 0;    // figure or crate pixels with the backdrop on both sides in their row
};

/// Counts the video's pixels in the window's last picture: a coloured pixel counts as on the
/// screen only with backdrop pixels close by to its left and to its right, which keeps the
/// player's own orange figure in front of the sky and the path out.
Picture Count(const engine::Texture2D& shot) {
  constexpr int kReach = 24;
  Picture p;
  const int w = shot.Width(), h = shot.Height();
  for (int y = 0; y < h; ++y) {
    std::vector<bool> dark(w);
    for (int x = 0; x < w; ++x) {
      dark[x] = Backdrop(shot.GetPixel(x, y));
      if (dark[x]) ++p.backdrop;
    }
    for (int x = 0; x < w; ++x) {
      const engine::Color c = shot.GetPixel(x, y);
      if (!Orange(c) && !Crate(c)) continue;
      bool left = false, right = false;
      for (int d = 1; d <= kReach; ++d) {
        left = left || (x - d >= 0 && dark[x - d]);
        right = right || (x + d < w && dark[x + d]);
      }
      if (left && right) ++p.inside;
    }
  }
  return p;
}

/// Plays Intro in a window with `keys` and reads the last picture back.
std::shared_ptr<engine::Texture2D> PlayIntro(TempFolder& folder, const std::string& name, const std::string& keys) {
  const auto script = folder.Path() / (name + ".keys");
  std::ofstream(script) << keys;
  const auto shot = folder.Path() / (name + ".png");
  const auto dump = folder.Path() / (name + ".dump");
  // In a window the system's GL driver keeps allocations past exit that a sanitizer build's leak
  // checker would report as the game's.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string cmd = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' FLOPPET_DATA_DIR='" +
                          (folder.Path() / name).string() + "' " + FLOPPET_EXE +
                          " --scene Intro --frames 3000 --script '" + script.string() + "' --screenshot '" + shot.string() +
                          "' --dump '" + dump.string() + "' > '" + (folder.Path() / (name + ".log")).string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << name;
  std::ifstream file(shot, std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(png.empty()) << "no screenshot of " << name;
  auto picture = engine::Texture2D::Create(2, 2);
  if (png.empty() || !picture->LoadImage(png)) return nullptr;
  return picture;
}

// The road to the post: land, step aside to the right, walk up to the post (with both hands out
// when the remote is taken) and stand there; the picture is taken some seconds later.
const char* kRoad = "0 level Intro\n0 spawn\n280 down D\n340 up D\n341 down W\n";
const char* kHands = "341 down Left Mouse Button\n341 down Right Mouse Button\n";
const char* kThere = "0 reach z 6.0\n0 up W\n400 quit\n";

TEST(TutorialVideoScreen, TheHeldRemotesScreenShowsTheVideoInTheWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  TempFolder folder;
  const auto open = PlayIntro(folder, "open", std::string(kRoad) + kHands + kThere);
  const auto closed = PlayIntro(folder, "closed", std::string(kRoad) + kThere);
  ASSERT_TRUE(open && closed);
  const Picture withVideo = Count(*open), without = Count(*closed);
  const int pixels = open->Width() * open->Height();
  // The open screen covers a good part of the window with the video's backdrop, and the video's
  // figure and crate show inside it; the folded screen leaves neither.
  EXPECT_GT(withVideo.backdrop, pixels / 50) << "backdrop pixels " << withVideo.backdrop;
  EXPECT_GT(withVideo.inside, 200) << "figure and crate pixels on the screen " << withVideo.inside;
  EXPECT_LT(without.backdrop, withVideo.backdrop / 4) << without.backdrop << " against " << withVideo.backdrop;
  EXPECT_LT(without.inside, 20) << without.inside;
}

}  // namespace
