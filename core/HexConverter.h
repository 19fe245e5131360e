#pragma once
// Colours as upper-case hex text and as packed 0xAARRGGBB ints (customisation presets, chat).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

struct HexConverter {
  /// 0xAARRGGBB.
  static uint32_t ColorToInt(engine::Color32 color);
  static engine::Color32 IntToColor(uint32_t hex);
  /// "RRGGBB" when alpha is 255, otherwise "AARRGGBB" (alpha first).
  static std::string ColorToHex(engine::Color32 color);
  /// "RRGGBB" (alpha 255) or "AARRGGBB"; any other length gives transparent black.
  static engine::Color32 HexToColor(std::string_view hex);
  /// As above, but `defaultColor` for text that is empty or not 6 or 8 characters long.
  static engine::Color32 HexToColor(std::string_view hex, const engine::Color& defaultColor);
  /// 'A'..'F' and 'a'..'f' give 10..15; any other character its code minus '0' (unchecked).
  static int ParseChar(char c);
};
