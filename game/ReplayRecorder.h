#pragma once
// The replay recorder: records a stretch of play in memory and plays it back inside the running
// level. It keeps what the scopes already collect after every physics step (one full state and
// the step's events per scope) and, while it plays, hands the stored frames back to the same
// scopes in place of received ones. Its two switches live in the scopes' seam, so the many
// components that read them pay one load each.
//
// Nothing in ordinary play records: a developer starts a recording with F7 in a level they have
// passed, stops it with F7 again, and then scrubs with the arrows, "<" / ">" and Space.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/scene/Component.h"
#include "multiplayer/NetReplaySeam.h"

namespace Multiplayer {
class NetFrames;
class NetScope;
class NetStream;
}  // namespace Multiplayer

enum class ReplayState { None = 0, Record = 1, Stop = 2, PlayForward = 3, PlayBackward = 4 };

/// The keys the recorder reads in one rendered frame.
struct ReplayKeys {
  bool shift = false;      ///< left shift held: steps of 10 frames, Space plays backwards
  bool leftHeld = false;   ///< left arrow held: back one step per frame
  bool rightHeld = false;  ///< right arrow held: forward one step per frame
  bool backOne = false;    ///< "<" went down: one frame back
  bool forwardOne = false; ///< ">" went down: one frame forward
  bool space = false;      ///< went down: play or pause
  bool toggleRecord = false;  ///< F7 went down: begin or end a recording
  /// The keys of the live keyboard (all off without an input layer).
  static ReplayKeys FromKeyboard();
};

class ReplayRecorder : public engine::Component {
 public:
  /// A recording stops by itself once its frames take this much memory...
  static constexpr size_t kMaxRecordingBytes = size_t{256} << 20;
  /// ...or after this many steps (half an hour at 50 steps a second; frame ids stay well within
  /// the half cycle their ordering needs).
  static constexpr int kMaxRecordingFrames = 90000;
  /// What a stored frame costs beyond its stream's bytes (entry, stream object, buffer rounding).
  static constexpr size_t kFrameOverheadBytes = 96;

  static ReplayRecorder* instance;

  ReplayState state = ReplayState::None;
  /// The frame being recorded or shown.
  int currentFrame = 0;
  /// Engine time when the recording began.
  double recordingStartTime = 0.0;
  /// The last frame playback may show.
  int lastFrame = 0;
  /// The recorded frames of each scope, by the scope's network id.
  std::map<uint32_t, std::unique_ptr<Multiplayer::NetFrames>> capture;
  /// Bytes the capture holds (streams and their bookkeeping).
  size_t capturedBytes = 0;

  ReplayRecorder();
  ~ReplayRecorder() override;

  static bool IsPlaying() { return Multiplayer::NetReplaySeam::isPlaying; }
  static bool IsRecording() { return Multiplayer::NetReplaySeam::isRecording; }
  /// The engine time while idle; otherwise the recorded time of the frame shown, so animated
  /// surfaces replay their phase.
  static double Time();
  /// Ends a recording if one runs (a figure fell out of a passed level while recording).
  static void Stop();
  /// Ends a recording and leaves playback (a player added or removed, the level left).
  static void Abort();

  void BeginRecording();
  void StopRecording();
  /// First work after every physics step, before the scopes collect.
  void PostSimulate();
  /// A scope's collected frame while recording; either stream may be null.
  void SubmitFrame(Multiplayer::NetScope& scope, Multiplayer::NetStream* full, Multiplayer::NetStream* events);
  /// Shows a scope's stored frame while playing, in place of received frames.
  void Play(Multiplayer::NetScope& scope);
  /// One rendered frame of the controls with the given keys.
  void Controls(const ReplayKeys& keys);

  void OnActivated() override;
  void OnDeactivated() override;
  void FrameTick() override;

 private:
  void SetState(ReplayState s);
  void ClearCapture();
  void TryBeginRecording();
};
