/*
 * Keeps a process-wide list of purges and runs them in the order they were added, from a global
 * routine that first waits for NextFrame. The operation turns done after the last purge returns.
 */
#include "engine/scene/UnusedAssets.h"

#include <vector>

#include "engine/scene/Engine.h"

namespace engine {
namespace {

// Built on first use, so registering works even during static initialisation.
std::vector<std::function<void()>>& Purges() {
  static std::vector<std::function<void()>> purges;
  return purges;
}

Routine RunPurges(std::shared_ptr<AssetOperation> op) {
  co_await NextFrame();
  for (auto& p : Purges()) p();
  op->isDone = true;
}

}  // namespace

std::shared_ptr<AssetOperation> UnusedAssets::Unload() {
  auto op = std::make_shared<AssetOperation>();
  Engine::Instance().StartGlobalRoutine(RunPurges(op));
  return op;
}

void UnusedAssets::AddPurge(std::function<void()> purge) { Purges().push_back(std::move(purge)); }
int UnusedAssets::PurgeCount() { return static_cast<int>(Purges().size()); }

}  // namespace engine
