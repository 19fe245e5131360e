/*
 * Gathers the video items below its object on activation and filters them by campaign progress and
 * by input device. `items` holds plain pointers, so CollectItems has to run again when the items
 * below change.
 */
#include "menus/VideoRepository.h"

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "core/save/GameSave.h"
#include "engine/scene/Object.h"

VideoRepository* VideoRepository::instance = nullptr;

bool VideoRepositoryItem::IsVisible() const {
  // The first player found without mouse control decides; with no players at all the mouse flag
  // applies.
  for (const auto& f : Floppet::all) {
    if (f && f->controls && !f->controls->mouseControl) return showController;
  }
  return showMouse;
}

bool VideoRepositoryItem::IsPassed(int progressLevel, int progressCheckpoint) const {
  // An item at level 3, checkpoint 2 is passed at (3, 3) and at (4, 0), but not at (3, 2).
  return level < progressLevel || (level == progressLevel && checkpoint < progressCheckpoint);
}

void VideoRepository::OnActivated() {
  instance = this;
  CollectItems();
}

void VideoRepository::OnDeactivated() {
  // A repository activated later may have taken over, and it must stay registered.
  if (instance == this) instance = nullptr;
}

void VideoRepository::CollectItems() {
  items.clear();
  GetObject().GetComponentsInChildren(items, false);
}

std::vector<VideoRepositoryItem*> VideoRepository::ListAvailableItems() const {
  int level = 0;
  int checkpoint = 0;
  GameSave::GetProgress(level, checkpoint);
  return ListAvailableItems(level, checkpoint);
}

std::vector<VideoRepositoryItem*> VideoRepository::ListAvailableItems(int progressLevel, int progressCheckpoint) const {
  std::vector<VideoRepositoryItem*> out;
  for (VideoRepositoryItem* item : items) {
    if (item->IsPassed(progressLevel, progressCheckpoint) && item->IsVisible()) out.push_back(item);
  }
  return out;
}

// Can be true while ListAvailableItems is empty, when the passed items are all hidden for the
// current input device.
bool VideoRepository::HasAvailableItems() const {
  int level = 0;
  int checkpoint = 0;
  GameSave::GetProgress(level, checkpoint);
  for (const VideoRepositoryItem* item : items) {
    if (item->IsPassed(level, checkpoint)) return true;
  }
  return false;
}
