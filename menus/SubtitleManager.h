#pragma once
// The subtitle layer's progress line as the rest of the game uses it: a text shown for a while
// (the cheat notice, saving, loading). The layer's screen comes with the menus; the line's text
// and time-outs are kept here so the HUD can show them.
#include <string>

class SubtitleManager {
 public:
  /// Shows `text` in the progress line; it is cleared after dismissTime seconds (0: never), and
  /// the ring hidden after ringTime seconds (0: never; negative: at the next countdown).
  static void SetProgress(const std::string& text, float dismissTime, float ringTime);
  static void ClearProgress();
  /// The menus hide the subtitle text while they are up and show it again when they close.
  static void Hide() { shown = false; }
  static void Show() { shown = true; }
  static bool IsShown() { return shown; }
  static const std::string& ProgressText() { return progress; }
  /// The recording light: on while a replay is being recorded.
  static void ShowRecording() { recording = true; }
  static void ClearRecording() { recording = false; }
  static bool IsRecordingShown() { return recording; }
  static float ProgressDismissTime() { return dismiss; }

 private:
  static std::string progress;
  static float dismiss;
  static bool shown;
  static bool recording;
};
