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
#include "engine/scene/Ref.h"
#include "menus/SrtSubtitles.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Material;
class Mesh;
class MeshFilter;
class Renderer;
class VideoTexture;
}  // namespace engine

class MusicManager;
class Sound2;

namespace FloppetAPI {

class TutorialScreen : public engine::Component {
 public:
  TutorialScreen();
  ~TutorialScreen() override;

  std::string videoName;
  /// Played when the screen opens and closes.
  engine::Ref<Sound2> onSound, offSound;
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
  /// The object's video (picture into a texture, sound into its audio source); none before
  /// LoadMovie.
  engine::VideoTexture* Movie() const { return movie; }
  /// The material the video shows on: a copy of the screen's own, made once the video exists.
  const std::shared_ptr<engine::Material>& MovieMaterial() const { return movieMaterialInstance; }
  /// The screen's mesh, refilled at each change of the opening.
  const std::shared_ptr<engine::Mesh>& ScreenMesh() const { return mesh; }

  /// One frame of `dt` seconds at time scale `timeScale`.
  void Step(float dt, float timeScale);

  void OnFirstFrame() override;
  void FrameTick() override;
  void OnDeactivated() override { InstantKill(); }
  void OnDestroyed() override { InstantKill(); }

  /// The game clock (seconds); tests set their own.
  static double (*clock)();

 private:
  /// Hands the vertices and coordinates to the mesh and the mesh to the object's mesh holder.
  void ApplyMesh();
  void ShowOnRenderer(const std::shared_ptr<engine::Material>& material);
  /// The music rests while a video plays: paused on opening, resumed on closing.
  void PauseMusic();
  void ResumeMusic();

  engine::VideoTexture* movie = nullptr;
  engine::AudioSource* audiosource = nullptr;
  engine::Renderer* renderer = nullptr;
  engine::BoxCollider* collider = nullptr;
  engine::MeshFilter* filter = nullptr;
  std::shared_ptr<engine::Mesh> mesh;
  /// What the closed screen shows: the renderer's material from the scene.
  std::shared_ptr<engine::Material> blankMaterial;
  std::shared_ptr<engine::Material> movieMaterialInstance;
  bool reinitMaterial = false;
  /// The music player this screen paused, until it resumes it.
  engine::Ref<MusicManager> pausedMusic_;
};

}  // namespace FloppetAPI
