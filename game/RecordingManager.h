#pragma once
// A developer tool that records the local transforms of the figure's object tree into
// "Recording.bytes" (key 1 begins, key 2 ends and writes) and plays such a recording back onto
// the same tree (key 3 plays, key 4 ends) after stripping the tree of its behaviour. A frame is
// written every second physics step; a recording fits only a tree with the same transforms in
// the same order.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class RecordingStream;

/// The digit keys the tool reads in one rendered frame (went down).
struct RecordingKeys {
  bool begin = false, end = false, play = false, stop = false;
  static RecordingKeys FromKeyboard();
};

class RecordingManager : public engine::Component {
 public:
  static constexpr int transformFrameBytes = 28;
  static constexpr const char* kFileName = "Recording.bytes";
  /// A recording left running stops growing here (over an hour of a figure); key 2 still writes it.
  static constexpr size_t kMaxRecordingBytes = size_t{128} << 20;
  enum class RecorderState { Idle = 0, Recording = 1, Playing = 2 };

  /// Roots whose subtrees are recorded; the figure is added when the tool starts.
  std::vector<engine::Ref<engine::Object>> roots;
  /// Every object under the roots, depth first.
  std::vector<engine::Ref<engine::Object>> transforms;
  RecorderState state = RecorderState::Idle;
  std::unique_ptr<RecordingStream> stream;
  int frame = 0;
  float time = 0.0f;
  /// Where "Recording.bytes" lives (empty: the working directory).
  std::string folder;

  RecordingManager();
  ~RecordingManager() override;

  /// Recorded frames per second of play at the engine's step length.
  static float FramesPerSecond();
  /// Byte offset of the frame `startingTime` seconds into a recording of `transformCount`
  /// transforms.
  static size_t FrameOffset(float startingTime, size_t transformCount);

  void OnFirstFrame() override;
  void PhysicsTick() override;
  void AfterFrameTick() override;
  void Keys(const RecordingKeys& keys);

  /// Collects `transforms` from `roots`.
  void CollectTransforms();
  /// Without a live root, the player's figure of the moment becomes the root.
  void EnsureTransforms();
  void BeginRecording();
  void EndRecording();
  /// Plays "Recording.bytes"; a missing file starts nothing.
  bool BeginPlayback();
  /// Plays `data` from `startingTime` seconds in; false (nothing changes) when that lies beyond
  /// the recording or the data holds no version.
  bool BeginPlayback(std::vector<uint8_t> data, float startingTime);
  void EndPlayback();
  void ReadFrame();
  void Serialize(RecordingStream& rs);
  /// Leaves transforms, renderers, mesh filters and (now kinematic) bodies; the figure is
  /// switched off; every other component goes.
  void StripBehaviors();
  std::string FilePath() const;

 private:
  bool StartPlaying(std::vector<uint8_t> data);
  void SetFigureEnabled(bool on);
};
