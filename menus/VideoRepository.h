#pragma once
// The catalogue of tutorial videos for the video log: one item per video, named like its video,
// thumbnail and subtitle resources, unlocked once the campaign has passed the item's place.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class VideoRepositoryItem : public engine::Component {
 public:
  int level = 0;
  int checkpoint = 0;
  std::string title;
  bool showMouse = true;
  bool showController = true;

  /// With any player on a controller the controller flag decides, otherwise the mouse flag.
  bool IsVisible() const;
  /// Passed by the stored progress (level, checkpoint).
  bool IsPassed(int progressLevel, int progressCheckpoint) const;
  void LocalizeTitle(const std::string& value) { title = value; }
};

class VideoRepository : public engine::Component {
 public:
  static VideoRepository* instance;
  std::vector<VideoRepositoryItem*> items;

  void OnActivated() override;
  void OnDeactivated() override;
  void CollectItems();
  /// The passed and visible items at the stored progress, in item order.
  std::vector<VideoRepositoryItem*> ListAvailableItems() const;
  std::vector<VideoRepositoryItem*> ListAvailableItems(int progressLevel, int progressCheckpoint) const;
  /// Any item passed (visibility not considered).
  bool HasAvailableItems() const;
};
