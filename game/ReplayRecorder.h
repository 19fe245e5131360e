#pragma once
// The replay recorder's switches as the simulated components read them. Nothing in ordinary play
// starts a recording; the recorder itself is a developer facility built on the state frames, and
// its flags are the ones the network scopes read.
#include "multiplayer/NetReplaySeam.h"

class ReplayRecorder {
 public:
  static bool IsRecording() { return Multiplayer::NetReplaySeam::isRecording; }
  static bool IsPlaying() { return Multiplayer::NetReplaySeam::isPlaying; }
  /// Ends a recording (or a playback).
  static void Stop() { Multiplayer::NetReplaySeam::isRecording = Multiplayer::NetReplaySeam::isPlaying = false; }
};
