#include "core/HandheldBrightness.h"

#include <charconv>

#include "engine/core/Log.h"

float HandheldBrightness::brightnessPower = 1.0f;

void HandheldBrightness::SetHandheldBrightness(int level) {
  if (level < kMinBrightness || level > kMaxBrightness || level == kMidBrightness) {
    brightnessPower = kMidBrightnessPower;
    return;
  }
  brightnessPower = kMinBrightnessCoef +
                    (kMaxBrightnessCoef - kMinBrightnessCoef) * static_cast<float>(level) / kMaxBrightnessFloat;
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, brightnessPower);
  engine::Log::Info("SetHandheldBrightness: " + std::to_string(level) + " " + std::string(buf, res.ptr));
}
