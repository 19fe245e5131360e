// A user level's bundle is outside input: any bytes must either open as a bundle whose every
// scene and template loads without a crash, or be refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/scene/AssetBundle.h"
#include "engine/scene/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  engine::Engine engine;
  auto bundle = engine::AssetBundle::FromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!bundle) return 0;
  const auto paths = bundle->GetAllScenePaths();
  for (const auto& p : paths) bundle->LoadScene(p);
  bundle->Instantiate("Crate");
  bundle->Unload(true);
  engine.Frame();
  return 0;
}
