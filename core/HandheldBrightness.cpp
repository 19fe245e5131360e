/*
 * Maps a level to a shared brightness power, and separately manages the component's own shader and
 * material.
 */
#include "core/HandheldBrightness.h"

#include <charconv>

#include "engine/core/Log.h"

float HandheldBrightness::brightnessPower = 1.0f;

void HandheldBrightness::SetHandheldBrightness(int level) {
  // The formula also gives 1 for level 10 (0.25 + 1.5 * 10 / 20), so the shortcut only skips the
  // log line there. Level 5 gives 0.625.
  if (level < kMinBrightness || level > kMaxBrightness || level == kMidBrightness) {
    brightnessPower = kMidBrightnessPower;
    return;
  }
  brightnessPower = kMinBrightnessCoef +
                    (kMaxBrightnessCoef - kMinBrightnessCoef) * static_cast<float>(level) / kMaxBrightnessFloat;
  char buf[32];
  // to_chars writes no terminator, so the text is cut at res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, brightnessPower);
  engine::Log::Info("SetHandheldBrightness: " + std::to_string(level) + " " + std::string(buf, res.ptr));
}

bool HandheldBrightness::CheckResources() {
  if (!materialBrightness) materialBrightness = std::make_shared<engine::Material>(shaderBrightness, "BrightnessMaterial");
  return true;
}

void HandheldBrightness::SetShaderName(const std::string& name) {
  if (name.empty()) {
    shaderBrightness.reset();
    return;
  }
  if (auto shader = engine::Shader::Find(name)) {
    shaderBrightness = std::move(shader);
  } else {
    engine::Log::Error("no shader '" + name + "'", GetObject().Name());
  }
}
