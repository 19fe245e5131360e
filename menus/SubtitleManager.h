#pragma once
// The HUD's text layer: a subtitle line, an instruction line and a progress notice with its
// spinning ring, the recording light, and the source narration clips play on. Any subsystem
// sets a line, optionally with a time after which it clears itself; the lines live here (one
// layer per run) and the manager component on the HUD counts their time-outs down each frame.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SubtitleManager : public engine::Component {
 public:
  /// The time-out value that means "never".
  static constexpr float kNever = 2147483648.0f;

  /// The manager that became active last; it runs the time-outs and plays narration.
  static SubtitleManager* instance;

  /// Where the lines show (any may be none); the ring beside the progress line and the
  /// recording light are shown and hidden with their state.
  engine::Ref<engine::Text> subtitleText, instructionText, progressText;
  engine::Ref<engine::Object> progressRing, recordingLight;

  void OnActivated() override;
  void OnDeactivated() override;
  void OnFirstFrame() override;
  void FrameTick() override;

  /// Subtitle line without time-out; with one (0: none).
  static void SetSubtitle(const std::string& text);
  static void SetSubtitle(const std::string& text, float dismissTime);
  static void ClearSubtitle() { SetSubtitle(std::string()); }
  /// Instruction line; without a time the pending time-out stays as it was.
  static void SetInstruction(const std::string& text);
  static void SetInstruction(const std::string& text, float dismissTime);
  /// The instruction clears after dismissTime (0 or less: at the next step).
  static void ClearInstruction(float dismissTime);
  /// Empties the instruction at once; its time-out is left as it was.
  static void ClearInstruction();
  /// Progress line and ring without time-outs; with them (0: never; a negative ring time hides
  /// the ring at the next step). The ring's time-out runs only while the text has one.
  static void SetProgress(const std::string& text);
  static void SetProgress(const std::string& text, float dismissTime, float ringTime);
  static void ClearProgress();
  static bool CheckProgressText(const std::string& cmp) { return progress == cmp; }
  static bool GetRingState() { return ringShown; }

  /// The menus hide the subtitle and instruction lines while they are up; Show brings back the
  /// instruction, and the subtitle only when subtitles are enabled.
  static void Hide();
  static void Show();
  static bool IsShown() { return instructionShown; }
  static bool IsSubtitleShown() { return subtitleShown; }
  /// Takes effect at the next Show.
  static void EnableSubtitles(bool enable) { subtitlesEnabled = enable; }
  static bool SubtitlesEnabled() { return subtitlesEnabled; }

  /// Plays a narration clip once on the active manager's source, over any clip playing.
  static void PlayNarrative(std::shared_ptr<const engine::AudioClip> clip);
  static const std::shared_ptr<const engine::AudioClip>& LastNarrative() { return lastNarrative; }

  static const std::string& SubtitleText() { return subtitle; }
  static const std::string& InstructionText() { return instruction; }
  static const std::string& ProgressText() { return progress; }
  static float SubtitleDismissTime() { return subtitleDismiss; }
  static float InstructionDismissTime() { return instructionDismiss; }
  static float ProgressDismissTime() { return progressDismiss; }
  static float RingDismissTime() { return ringDismiss; }
  /// A dismiss countdown is pending (started by an operation with a time-out).
  static bool IsDismissRunning() { return dismissRunning; }

  /// The recording light: on while a replay is being recorded.
  static void ShowRecording() { recording = true; }
  static void ClearRecording() { recording = false; }
  static bool IsRecordingShown() { return recording; }

  /// One step of the dismiss countdown over `dt` seconds; ends the countdown once no line has
  /// a time-out. The active manager calls it each frame.
  static void DismissStep(float dt);
  /// Empties every line and hides ring and light (a new run's HUD).
  static void ResetLines();
  /// Puts the lines' state on the labels, the ring and the light.
  void Present();

 private:
  static float TimeOut(float dismissTime) { return dismissTime == 0 ? kNever : dismissTime; }
  static void StartDismiss() { dismissRunning = true; }

  static std::string subtitle, instruction, progress;
  static float subtitleDismiss, instructionDismiss, progressDismiss, ringDismiss;
  static bool ringShown, recording, subtitleShown, instructionShown, subtitlesEnabled, dismissRunning;
  static std::shared_ptr<const engine::AudioClip> lastNarrative;
};
