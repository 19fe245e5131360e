#pragma once
// Frees what only a cache still holds between two scenes. Assets are shared and go with their last
// user; a cache that keeps them by name (fonts, glyph atlases, decoded clips) registers a purge
// that drops the entries nobody else holds. The level runner awaits it between "Empty" and the
// next level, so two levels are never in memory together.
#include <atomic>
#include <functional>
#include <memory>

namespace engine {

struct AssetOperation {
  std::atomic<bool> isDone{false};
};

class UnusedAssets {
 public:
  /// Runs every registered purge at the end of the coming frame; done then.
  static std::shared_ptr<AssetOperation> Unload();
  /// Registers a purge; it runs on the main thread.
  static void AddPurge(std::function<void()> purge);
  static int PurgeCount();
};

}  // namespace engine
