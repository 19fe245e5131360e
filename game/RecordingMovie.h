#pragma once
// A developer tool for filming a scripted shot: key 5 starts the movie, which starts recorded
// clips at their times and places the main camera at marked positions or glides between them;
// key 1 plays the soundtrack once; key 6 takes a screenshot ("Screenshot.png", or with a recorded
// animation the numbered "CaptureA00.png", "CaptureA01.png", ... stepping the animation).
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class AudioClip;
class Camera;
}  // namespace engine
class RecordingManager;

/// A camera placement, by its own position and rotation, for a stretch of movie time.
class RecordingMovieCamera : public engine::Component {
 public:
  float startTime = 0, endTime = 0;
  float ortographicsSize = 5, dist = 10, nearClip = 1, farClip = 50;
};

/// A recorded clip the movie starts at `beginOnTime`, from `startTime` into the recording.
class RecordingMovieClip : public engine::Component {
 public:
  std::vector<uint8_t> bytes;
  float beginOnTime = 0;
  float startTime = 0;
};

struct MovieKeys {
  bool soundtrack = false, start = false, shot = false;
  static MovieKeys FromKeyboard();
};

class RecordingMovie : public engine::Component {
 public:
  bool disableFloppet = false;
  std::shared_ptr<engine::AudioClip> soundtrack;
  RecordingManager* recordingManager = nullptr;
  engine::Camera* playerCam = nullptr;
  std::vector<RecordingMovieCamera*> cameraPositions;
  std::vector<RecordingMovieClip*> clips;
  bool playing = false;
  int currentFrame = 0;
  /// In sixtieths of a second.
  int startOffset = 0;
  double playbackStarted = 0;
  float lastTime = 0, currentTime = 0;
  engine::Animator* recordedAnimation = nullptr;
  int animationFrame = 0, fileFrame = 0;
  /// Where the screenshots go (empty: the working directory).
  std::string folder;

  void OnFirstFrame() override;
  void AfterFrameTick() override;
  void Tick(const MovieKeys& keys, double now);

  void PlaceCam(const RecordingMovieCamera& m);
  void InterpolateCam(const RecordingMovieCamera* a, const RecordingMovieCamera* b);
  /// The file the next key-6 shot is written to.
  std::string ShotPath() const;

 private:
  void Start(double now);
  void Shot();
};
