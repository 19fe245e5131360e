/*
 * Converts colours between byte channels, packed integers and hex text, with alpha in the top byte
 * or the first two digits.
 */
#include "core/HexConverter.h"

using engine::Color32;

uint32_t HexConverter::ColorToInt(Color32 c) {
  // Each channel is widened first, because a byte would be promoted to signed int and 255 << 24
  // does not fit there.
  return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

Color32 HexConverter::IntToColor(uint32_t hex) {
  return {static_cast<uint8_t>(hex >> 16), static_cast<uint8_t>(hex >> 8), static_cast<uint8_t>(hex),
          static_cast<uint8_t>(hex >> 24)};
}

std::string HexConverter::ColorToHex(Color32 c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  auto put = [&](uint8_t v) {
    out.push_back(kDigits[v >> 4]);
    out.push_back(kDigits[v & 15]);
  };
  // Red 255, green 128, blue 0 gives "FF8000"; with alpha 128 it gives "80FF8000".
  if (c.a != 255) put(c.a);
  put(c.r);
  put(c.g);
  put(c.b);
  return out;
}

int HexConverter::ParseChar(char ch) {
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return static_cast<unsigned char>(ch) - 48;
}

Color32 HexConverter::HexToColor(std::string_view hex) {
  // Unchecked digits can give values outside a byte; they wrap as a byte cast does.
  auto byteAt = [&](size_t i) { return static_cast<uint8_t>(ParseChar(hex[i]) * 16 + ParseChar(hex[i + 1])); };
  if (hex.size() == 6) return {byteAt(0), byteAt(2), byteAt(4), 255};
  if (hex.size() == 8) return {byteAt(2), byteAt(4), byteAt(6), byteAt(0)};
  return {0, 0, 0, 0};
}

Color32 HexConverter::HexToColor(std::string_view hex, const engine::Color& defaultColor) {
  if (hex.size() != 6 && hex.size() != 8) return Color32::FromColor(defaultColor);
  return HexToColor(hex);
}
