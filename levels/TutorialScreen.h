#pragma once
// An in-level video screen: a flat panel that unfolds from its vertical centre line, plays a
// narrated tutorial video with subtitles on the HUD subtitle line and folds away again. One
// screen is open or opening at a time; while one is, it owns the subtitle line and holds back
// narration. A refused Show (another screen open) is retried for a second.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "menus/SrtSubtitles.h"

namespace engine {
class VideoPlayer;
}

namespace FloppetAPI {

class TutorialScreen : public engine::Component {
 public:
  TutorialScreen();
  ~TutorialScreen() override;

  std::string videoName;
  float width = 16;
  bool videoLoaded = false;
  /// The parsed track; none when the level has no "<videoName>Srt" resource.
  std::optional<SrtSubtitles> subtitles;
  std::array<engine::Vector3, 8> meshVerts{};
  std::array<engine::Vector2, 8> uvs{};
  static constexpr std::array<int, 12> kTriangles{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  /// The box collider's size, following the opening.
  engine::Vector3 colliderSize;
  float pendingPlay = -1;
  double audiosourceStart = 0;
  float transitionSpeed = 0;
  float transitionPhase = 0;
  bool inTransition = false;
  const SrtSubtitles::SrtLine* currentLine = nullptr;
  float time = 0;
  bool isVisible = false;

  static TutorialScreen* playingScreen;
  /// A tutorial video owns the subtitle line and holds narration back.
  static bool lockedVOAndSubtitles;

  void Show();
  void Hide();
  void StopMovie();
  void RemoveSubtitles();
  void InstantKill();
  /// Opens "<assets>/Videos/<file>Video.mp4" for playing (prepared in the background).
  void LoadMovie(const std::string& file);
  /// Loads the track from `srt` (none: no subtitles).
  void LoadSubtitles(const std::string* srt);
  /// The two-sided quad: the back's texture runs against x so the picture reads from both sides.
  void Create2SidedMesh(float xMin, float yMin, float xMax, float yMax, float uMin, float vMin, float uMax, float vMax);
  float AudiosourceTime() const;
  engine::VideoPlayer* Movie() const { return movie.get(); }

  /// One frame of `dt` seconds at time scale `timeScale`.
  void Step(float dt, float timeScale);

  void OnFirstFrame() override;
  void FrameTick() override;
  void OnDeactivated() override { InstantKill(); }
  void OnDestroyed() override { InstantKill(); }

  /// The game clock (seconds); tests set their own.
  static double (*clock)();

 private:
  std::unique_ptr<engine::VideoPlayer> movie;
};

}  // namespace FloppetAPI
