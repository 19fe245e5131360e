// Camera frames in YUYV (two pixels per four bytes) turned into RGB pictures, every pixel and
// every channel, into a fresh picture or one left from a frame of another size.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Webcam.h"

namespace engine {
namespace {

TEST(WebcamYuyv, EveryPixelOfTheRowGetsItsOwnThreeChannels) {
  // A white/black pair, then a saturated blue pair (blue last in each pixel, so a channel written
  // one place off shows).
  const uint8_t yuyv[] = {235, 128, 16, 128, 41, 240, 41, 110};
  const std::vector<uint8_t> rgb = {255, 255, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255};
  const struct {
    const char* name;
    Picture before;
  } kCases[] = {
      {"fresh", Picture()},
      {"narrower", Picture(2, 1, PixelFormat::RGB24)},
      {"shorter", Picture(4, 2, PixelFormat::RGB24)},
      {"other format", Picture(4, 1, PixelFormat::RGBA32)},
  };
  for (const auto& c : kCases) {
    Picture out = c.before;
    Webcam::YuyvToRgb(yuyv, 4, 1, sizeof yuyv, out);
    EXPECT_EQ(out.width, 4) << c.name;
    EXPECT_EQ(out.height, 1) << c.name;
    EXPECT_EQ(out.format, PixelFormat::RGB24) << c.name;
    EXPECT_EQ(out.pixels, rgb) << c.name;
  }
}

}  // namespace
}  // namespace engine
