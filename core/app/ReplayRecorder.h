#pragma once
// The replay recorder's switches as the simulated components read them. Nothing in ordinary play
// starts a recording; the recorder itself is a developer facility built on the state frames.
class ReplayRecorder {
 public:
  static bool isRecording;
  static bool isPlaying;
  /// Ends a recording (or a playback).
  static void Stop() { isRecording = isPlaying = false; }
};
