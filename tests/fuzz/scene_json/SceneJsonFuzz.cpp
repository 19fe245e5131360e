// Scene and template files are data anyone can edit (and levels may come from players): any
// text must load without crashing, hanging or throwing, with every real component type
// registered; what loaded must save, load again and run a few frames, its signal graph reset as
// the level runner does it (from a hook, so a chain that never settles meets the same boundary
// as in the game).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/SignalManager.h"

namespace {

struct LevelReset : engine::Component {
  void OnFirstFrame() override {
    FloppetAPI::SignalManager::BeginReset();
    FloppetAPI::SignalManager::EndReset();
  }
};

bool Registered() {
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  FloppetAPI::RegisterLevelKitTypes();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = Registered();
  (void)registered;
  engine::Log::SetEcho(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  FloppetAPI::SignalManager::ResetScheduler();
  {
    engine::Engine engine;
    auto roots = engine::SceneFile::Load(text, "fuzz.json");
    // The same text as a template under a parent, as Instantiate makes it.
    engine::Object& holder = engine.CreateObject("Holder");
    engine::SceneFile::Load(text, "fuzz-template.json", &holder);
    std::string saved = engine::SceneFile::Save(roots);
    engine.ReplaceScene("Reloaded");
    engine::SceneFile::Load(saved, "saved.json");
    engine.CreateObject("Reset").AddComponent<LevelReset>();
    for (int i = 0; i < 3; ++i) engine.Frame();
  }
  FloppetAPI::SignalManager::ResetScheduler();
  return 0;
}
