/*
 * Forwards each read and write to the store of whatever manager SaveSystem::Manager() returns at
 * that moment. No reference is kept here, so even a first read makes and initialises the manager,
 * and calls after SaveSystem::ResetManager reach the new one.
 */
#include "core/save/SavePrefs.h"

#include "core/save/SaveSystem.h"

int32_t SavePrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return SaveSystem::Manager().GetInt(key, defaultValue);
}
float SavePrefs::GetFloat(std::string_view key, float defaultValue) {
  return SaveSystem::Manager().GetFloat(key, defaultValue);
}
std::string SavePrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return SaveSystem::Manager().GetString(key, defaultValue);
}
void SavePrefs::SetInt(std::string_view key, int32_t value) { SaveSystem::Manager().SetInt(key, value); }
void SavePrefs::SetFloat(std::string_view key, float value) { SaveSystem::Manager().SetFloat(key, value); }
void SavePrefs::SetString(std::string_view key, std::string_view value) { SaveSystem::Manager().SetString(key, value); }
