#pragma once
// The key/value facade every setting, the campaign progress and a few switches of other
// subsystems are stored through. Writes change only the in-memory saved game; the cloud copy is
// written when somebody asks SaveSystem::Manager() to Save.
#include <cstdint>
#include <string>
#include <string_view>

struct SavePrefs {
  static int32_t GetInt(std::string_view key, int32_t defaultValue);
  static float GetFloat(std::string_view key, float defaultValue);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
};
