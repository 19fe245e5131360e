/*
 * Holds the HUD's texts, flags and time-outs in static members, so they can be set while no
 * manager is active; the component copies them onto its labels each frame. Operations with a time
 * start one shared countdown. FrameTick runs DismissStep before Present, so an expired line
 * disappears in that same frame. Hide masks the lines, while their texts and time-outs carry on
 * underneath.
 */
#include "menus/SubtitleManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/scene/Time.h"

SubtitleManager* SubtitleManager::instance = nullptr;
std::string SubtitleManager::subtitle;
std::string SubtitleManager::instruction;
std::string SubtitleManager::progress;
float SubtitleManager::subtitleDismiss = SubtitleManager::kNever;
float SubtitleManager::instructionDismiss = SubtitleManager::kNever;
float SubtitleManager::progressDismiss = SubtitleManager::kNever;
float SubtitleManager::ringDismiss = SubtitleManager::kNever;
bool SubtitleManager::ringShown = false;
bool SubtitleManager::recording = false;
bool SubtitleManager::subtitleShown = true;
bool SubtitleManager::instructionShown = true;
bool SubtitleManager::subtitlesEnabled = true;
bool SubtitleManager::dismissRunning = false;
std::shared_ptr<const engine::AudioClip> SubtitleManager::lastNarrative;

void SubtitleManager::OnActivated() { instance = this; }

void SubtitleManager::OnDeactivated() {
  // A newer manager may have taken over already; clearing the pointer regardless would stop its
  // countdown.
  if (instance == this) instance = nullptr;
}

void SubtitleManager::OnFirstFrame() {
  ResetLines();
  Present();
}

void SubtitleManager::FrameTick() {
  // Several managers can present the same lines, but one alone may count, or the shared time-outs
  // would run down too fast.
  if (instance == this && dismissRunning) DismissStep(engine::Time::DeltaTime());
  Present();
}

void SubtitleManager::Present() {
  const auto line = [](const engine::Ref<engine::Text>& label, const std::string& text, bool shown) {
    engine::Text* t = label.Get();
    if (!t) return;
    t->SetText(text);
    t->GetObject().SetActive(shown && !text.empty());
  };
  line(subtitleText, subtitle, subtitleShown);
  line(instructionText, instruction, instructionShown);
  line(progressText, progress, true);
  if (engine::Object* ring = progressRing.Get()) ring->SetActive(ringShown);
  if (engine::Object* light = recordingLight.Get()) light->SetActive(recording);
}

void SubtitleManager::ResetLines() {
  subtitle.clear();
  instruction.clear();
  progress.clear();
  ringShown = false;
  recording = false;
}

void SubtitleManager::SetSubtitle(const std::string& text) {
  subtitle = text;
  // Drops a pending time-out, which would otherwise wipe the new text when the old one's time ran
  // out.
  subtitleDismiss = kNever;
}

void SubtitleManager::SetSubtitle(const std::string& text, float dismissTime) {
  subtitle = text;
  subtitleDismiss = TimeOut(dismissTime);
  StartDismiss();
}

void SubtitleManager::SetInstruction(const std::string& text) { instruction = text; }

void SubtitleManager::SetInstruction(const std::string& text, float dismissTime) {
  instruction = text;
  instructionDismiss = TimeOut(dismissTime);
  StartDismiss();
}

void SubtitleManager::ClearInstruction(float dismissTime) {
  // Stored without TimeOut, so 0 stays 0 and means the next step, where the setters turn 0 into
  // "never".
  instructionDismiss = dismissTime;
  StartDismiss();
}

void SubtitleManager::ClearInstruction() { instruction.clear(); }

void SubtitleManager::SetProgress(const std::string& text) {
  progress = text;
  progressDismiss = kNever;
  ringDismiss = kNever;
  ringShown = true;
}

void SubtitleManager::SetProgress(const std::string& text, float dismissTime, float ringTime) {
  progress = text;
  progressDismiss = TimeOut(dismissTime);
  ringDismiss = TimeOut(ringTime);
  ringShown = true;
  StartDismiss();
}

void SubtitleManager::ClearProgress() {
  SetProgress(std::string());
  // Has to follow SetProgress, which switches the ring on.
  ringShown = false;
}

void SubtitleManager::Hide() {
  instructionShown = false;
  subtitleShown = false;
}

void SubtitleManager::Show() {
  instructionShown = true;
  subtitleShown = subtitlesEnabled;
}

void SubtitleManager::PlayNarrative(std::shared_ptr<const engine::AudioClip> clip) {
  // Remembered even when nothing can play it, so LastNarrative gives the latest request, null
  // included.
  lastNarrative = clip;
  if (!instance || !clip) return;
  engine::AudioSource* source = instance->GetObject().GetComponent<engine::AudioSource>();
  if (!source) source = &instance->GetObject().AddComponent<engine::AudioSource>();
  source->PlayOneShot(std::move(clip));
}

void SubtitleManager::DismissStep(float dt) {
  if (!dismissRunning) return;
  if (subtitleDismiss == kNever && instructionDismiss == kNever && progressDismiss == kNever) {
    dismissRunning = false;
    return;
  }
  if (subtitleDismiss != kNever) {
    subtitleDismiss -= dt;
    if (subtitleDismiss <= 0) {
      subtitleDismiss = kNever;
      ClearSubtitle();
    }
  }
  if (instructionDismiss != kNever) {
    instructionDismiss -= dt;
    if (instructionDismiss <= 0) {
      // ClearInstruction() empties the text but not the time-out; left at or below 0, it would
      // wipe the next instruction one step later.
      instructionDismiss = kNever;
      ClearInstruction();
    }
  }
  if (progressDismiss != kNever) {
    // The ring's value may be kNever here. Floats just below 2^31 lie 128 apart, so taking off a
    // frame's fraction of a second rounds back to 2^31 and the ring stays up.
    ringDismiss -= dt;
    progressDismiss -= dt;
    if (ringDismiss <= 0) ringShown = false;
    if (progressDismiss <= 0) {
      progressDismiss = kNever;
      // Takes the ring down with the text, however long its own time: with a dismiss time of 2 and
      // a ring time of 5, both go after 2 seconds.
      ClearProgress();
    }
  }
}
