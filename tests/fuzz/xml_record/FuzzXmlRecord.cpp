// The build record is read from packaged XML: any text must give a record or a logged failure.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/VersionDisplay.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  VersionDisplay label;
  label.LoadBuildRecord(std::string_view(reinterpret_cast<const char*>(data), size), VersionDisplay::Phone::PhoneA);
  (void)label.DisplayText();
  return 0;
}
