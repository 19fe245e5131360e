#pragma once
// Counts who uses each shared texture, so that one is released only when its last owner lets it
// go. Owners are objects or components; one that is destroyed without letting go stops counting
// at the next removal. Operations are serialised by the tracker's own lock, and a record's
// clean-up runs while it is held.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Ref.h"

class TextureTracker {
 public:
  using CleanUpFunc = std::function<void(const std::shared_ptr<engine::Texture>&)>;

  struct TrackedResource {
    std::shared_ptr<engine::Texture> resource;
    CleanUpFunc cleanUp;
    std::vector<engine::Ref<engine::Lifetime>> owners;
    void AddOwner(engine::Lifetime* newOwner);
    /// Removes `oldOwner` and every destroyed owner; the owners left.
    int RemoveOwner(engine::Lifetime* oldOwner);
    /// Removes destroyed owners only; the owners left.
    int Prune();
  };

  /// The one tracker, made on first use.
  static TextureTracker& instance();

  /// Frees the engine resource unless it is already gone.
  static void UnloadAsset(const std::shared_ptr<engine::Texture>& resource);
  /// Leaves the resource as it is (for textures something else keeps).
  static void DontUnloadAsset(const std::shared_ptr<engine::Texture>& resource);

  /// Nothing for a missing resource. A tracked one gains `owner` (unless missing or already
  /// there; `cleanUp` is then ignored); an untracked one gets a record with that one owner.
  void AddMapping(engine::Lifetime* owner, const std::shared_ptr<engine::Texture>& resource, CleanUpFunc cleanUp);
  /// Walks the records in order: one whose resource was destroyed elsewhere is dropped and its
  /// clean-up run; the record of `resource` loses `owner` (and destroyed owners), and when none
  /// is left it is dropped, its clean-up run, and the walk stops.
  void RemoveMapping(engine::Lifetime* owner, const std::shared_ptr<engine::Texture>& resource);
  /// Owners of the resource's record; 0 for a missing or untracked resource.
  int GetNumOwners(const std::shared_ptr<engine::Texture>& resource);

 private:
  std::recursive_mutex lock_;
  std::vector<TrackedResource> resourceList_;
};
