/*
 * Keeps one record per shared texture, listing its owners, and runs the record's clean-up when the
 * last one leaves. Owners are held once each, so adding the same owner twice still takes a single
 * removal. The mapping calls take the lock, while the record's own methods rely on their caller to
 * hold it.
 */
#include "customization/TextureTracker.h"

#include <algorithm>

TextureTracker& TextureTracker::instance() {
  // The language guarantees a single initialisation even when several threads make the first call
  // together.
  static TextureTracker tracker;
  return tracker;
}

void TextureTracker::UnloadAsset(const std::shared_ptr<engine::Texture>& resource) {
  if (resource && !resource->IsDestroyed()) resource->Destroy();
}

void TextureTracker::DontUnloadAsset(const std::shared_ptr<engine::Texture>&) {}

void TextureTracker::TrackedResource::AddOwner(engine::Lifetime* newOwner) {
  if (!newOwner) return;
  for (const auto& o : owners)
    if (o.Get() == newOwner) return;
  owners.emplace_back(newOwner);
}

int TextureTracker::TrackedResource::RemoveOwner(engine::Lifetime* oldOwner) {
  std::erase_if(owners, [oldOwner](const engine::Ref<engine::Lifetime>& o) { return !o || o.Get() == oldOwner; });
  return static_cast<int>(owners.size());
}

int TextureTracker::TrackedResource::Prune() {
  std::erase_if(owners, [](const engine::Ref<engine::Lifetime>& o) { return !o; });
  return static_cast<int>(owners.size());
}

void TextureTracker::AddMapping(engine::Lifetime* owner, const std::shared_ptr<engine::Texture>& resource,
                                CleanUpFunc cleanUp) {
  if (!resource) return;
  std::lock_guard guard(lock_);
  for (TrackedResource& r : resourceList_)
    if (r.resource == resource) {
      r.AddOwner(owner);
      return;
    }
  // A null owner still creates a record, with an empty owner list; the next RemoveMapping for that
  // texture then drops it.
  TrackedResource record{resource, std::move(cleanUp), {}};
  record.AddOwner(owner);
  resourceList_.push_back(std::move(record));
}

void TextureTracker::RemoveMapping(engine::Lifetime* owner, const std::shared_ptr<engine::Texture>& resource) {
  // The mutex is recursive, so a clean-up may call the tracker again on this thread without
  // deadlock.
  std::lock_guard guard(lock_);
  for (size_t i = 0; i < resourceList_.size();) {
    TrackedResource& r = resourceList_[i];
    if (!r.resource || r.resource->IsDestroyed()) {
      // The record is moved out and erased before its clean-up runs, because a clean-up that calls
      // back may change the list and leave r dangling.
      TrackedResource gone = std::move(r);
      resourceList_.erase(resourceList_.begin() + static_cast<long>(i));
      if (gone.cleanUp) gone.cleanUp(gone.resource);
      // No increment here: the erase has moved the next record into slot i.
      continue;
    }
    if (resource && r.resource == resource && r.RemoveOwner(owner) == 0) {
      TrackedResource gone = std::move(r);
      resourceList_.erase(resourceList_.begin() + static_cast<long>(i));
      if (gone.cleanUp) gone.cleanUp(resource);
      return;
    }
    ++i;
  }
}

int TextureTracker::GetNumOwners(const std::shared_ptr<engine::Texture>& resource) {
  if (!resource) return 0;
  std::lock_guard guard(lock_);
  for (const TrackedResource& r : resourceList_)
    if (r.resource == resource) return static_cast<int>(r.owners.size());
  return 0;
}
