#pragma once
// The replay recorder as the scopes see it: whether a recording is being played or made, and
// where a recording peer hands each collected frame. The recorder sets these; until it exists
// they stay off and empty.
#include <cstdint>
#include <functional>

namespace Multiplayer {

class NetScope;
class NetStream;

struct NetReplaySeam {
  /// A recording is being played (stopped on a frame, forward or backward).
  static inline bool isPlaying = false;
  /// A recording is being made.
  static inline bool isRecording = false;
  /// Receives every collected frame while recording (state and events may be null); the
  /// recorder adds its own references to what it keeps.
  static inline std::function<void(NetScope&, int32_t frameId, NetStream* state, NetStream* events)> SubmitFrame;
  /// Shows a scope while a recording plays.
  static inline std::function<void(NetScope&)> Play;
  /// Runs first after every physics step, before the scopes collect (the recorder's frame count).
  static inline std::function<void()> PostSimulate;
  /// Ends recording and playback: the authority adds or removes a player.
  static inline std::function<void()> Abort;
};

}  // namespace Multiplayer
