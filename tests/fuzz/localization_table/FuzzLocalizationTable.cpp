// The translation table is read from a packaged text resource: any text must parse, and any
// lookup on the result must answer, without crashing or hanging.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/LocalizationManager.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  LocalizationManager::StartupLanguage(text);
  LocalizationManager::LocalisationFile file = LocalizationManager::Load(text);
  size_t n = 0;
  for (const auto& [term, row] : file.mRows) {
    LocalizationManager::GetTermTranslation(term);
    if (++n > 64) break;
  }
  if (file.hasHeader) {
    for (const std::string& column : file.mColumns) LocalizationManager::SetCurrentLanguage(column);
  }
  LocalizationManager::GetTermTranslation("XTRA/Tilt");
  return 0;
}
