#pragma once
// The extras screen's video log: the unlocked tutorial videos as a list, the chosen one's
// thumbnail, and its playback with sound and subtitles (shown only with the subtitles option on).
// The end of a video, another entry, the back action or losing focus bring the thumbnail back.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/MenuTransition.h"
#include "menus/SrtSubtitles.h"

namespace engine {
class AudioSource;
class Texture;
class VideoTexture;
}  // namespace engine

class VideoLogButton;
class VideoRepositoryItem;

class VideoLogMenu : public MenuTransition {
 public:
  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Selectable> playButton;
  engine::Ref<engine::Text> subtitleText;
  VideoLogButton* selectedItem = nullptr;
  /// The playing video (on the screen's object); none while the thumbnail shows.
  engine::VideoTexture* video = nullptr;
  std::optional<SrtSubtitles> subtitles;
  std::shared_ptr<engine::Texture> thumbnailTexture;
  bool videoStarted = false;
  const SrtSubtitles::SrtLine* currentLine = nullptr;
  double audiosourceStart = 0;
  /// A play was asked for and not stopped since: the prepared video may start.
  bool loading = false;

  void OnGotFocus() override;
  void OnLostFocus() override;
  void OnBack() override;
  void ApplyMenuEffects() override;
  void OnDeactivated() override;
  void FrameTick() override;

  /// Binds the entries to `items` in order, each linked down to the next (the last to the first),
  /// hides the entries beyond them and selects the first.
  void Fill(const std::vector<VideoRepositoryItem*>& items);
  void SelectItem(VideoLogButton* item);
  void PlayClick();
  void PlayVideo(VideoLogButton* item);
  void StopVideo();
  void LoadMovie();
  void BackClick();
  /// Seconds of the video played (its clock, else unscaled time since it started).
  float AudiosourceTime() const;
  /// The subtitle step of one frame at playback time `t`.
  void ShowSubtitleAt(float t);

  /// The unscaled clock; tests set their own.
  static double (*clock)();
};
