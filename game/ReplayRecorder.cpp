/*
 * Keeps per-scope histories of network frames and steps a shared frame counter through them.
 * Activation hooks the recorder into the network seam, through which the scopes submit frames
 * while recording and ask for them while playing. PostSimulate moves the counter once per physics
 * step, and Controls changes the state and scrubs once per rendered frame. Recording ends in the
 * paused state, from which playback runs either way between frame 0 and lastFrame.
 */
#include "game/ReplayRecorder.h"

#include <algorithm>

#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "game/DeveloperKeys.h"
#include "game/Game.h"
#include "game/ReplayUI.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetFrames.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"

using Multiplayer::NetFrames;
using Multiplayer::NetGame;
using Multiplayer::NetReplaySeam;
using Multiplayer::NetScope;
using Multiplayer::NetStream;

ReplayRecorder* ReplayRecorder::instance = nullptr;

ReplayKeys ReplayKeys::FromKeyboard() {
  ReplayKeys k;
  if (!engine::Input::HasInstance()) return k;
  const engine::Input& in = engine::Input::Instance();
  const DeveloperKeys& keys = DeveloperKeys::Shared();
  k.shift = keys.Held(in, "Replay Fast");
  k.leftHeld = keys.Held(in, "Replay Back");
  k.rightHeld = keys.Held(in, "Replay Forward");
  k.backOne = keys.Down(in, "Replay Step Back");
  k.forwardOne = keys.Down(in, "Replay Step Forward");
  k.space = keys.Down(in, "Replay Play");
  k.toggleRecord = keys.Down(in, "Replay Record");
  return k;
}

ReplayRecorder::ReplayRecorder() = default;

// Clears the flags only if this is still the current recorder, so the end of a replaced one does
// not disturb its successor.
ReplayRecorder::~ReplayRecorder() {
  if (instance == this) {
    instance = nullptr;
    NetReplaySeam::isPlaying = NetReplaySeam::isRecording = false;
  }
}

void ReplayRecorder::OnActivated() {
  instance = this;
  // The hooks capture nothing and look up `instance` at each call, so one that outlives the
  // recorder does nothing.
  NetReplaySeam::SubmitFrame = [](NetScope& scope, int32_t, NetStream* full, NetStream* events) {
    if (instance) instance->SubmitFrame(scope, full, events);
  };
  NetReplaySeam::Play = [](NetScope& scope) {
    if (instance) instance->Play(scope);
  };
  NetReplaySeam::PostSimulate = [] {
    if (instance) instance->PostSimulate();
  };
  NetReplaySeam::Abort = [] { ReplayRecorder::Abort(); };
  // Publishes the flags for the state the component already holds.
  SetState(state);
}

void ReplayRecorder::OnDeactivated() {
  if (instance != this) return;
  // Without the recorder nothing may keep the components standing still.
  SetState(ReplayState::None);
  SubtitleManager::ClearRecording();
  NetReplaySeam::SubmitFrame = nullptr;
  NetReplaySeam::Play = nullptr;
  NetReplaySeam::PostSimulate = nullptr;
  NetReplaySeam::Abort = nullptr;
  instance = nullptr;
}

// The state and the seam's flags have to change together. Stop counts as playing, because a paused
// replay still shows its stored frame.
void ReplayRecorder::SetState(ReplayState s) {
  state = s;
  NetReplaySeam::isRecording = s == ReplayState::Record;
  NetReplaySeam::isPlaying = s == ReplayState::Stop || s == ReplayState::PlayForward || s == ReplayState::PlayBackward;
}

double ReplayRecorder::Time() {
  const double now = engine::Engine::HasInstance() ? engine::Engine::Instance().Time() : 0.0;
  if (!instance || instance->state == ReplayState::None) return now;
  const double step = engine::Engine::HasInstance() ? engine::Engine::Instance().fixedDeltaTime : 0.0;
  // With a start at 100 s, frame 150 and steps of 0.02 s this gives 103 s, and it stands still
  // while the replay is paused.
  return instance->recordingStartTime + instance->currentFrame * step;
}

void ReplayRecorder::ClearCapture() {
  capture.clear();  // each history releases the references it holds
  capturedBytes = 0;
}

void ReplayRecorder::BeginRecording() {
  SetState(ReplayState::Record);
  currentFrame = 0;
  recordingStartTime = engine::Engine::HasInstance() ? engine::Engine::Instance().Time() : 0.0;
  lastFrame = 0;
  ClearCapture();
  SubtitleManager::ShowRecording();
  engine::Log::Info("Replay recording");
}

void ReplayRecorder::StopRecording() {
  SubtitleManager::ClearRecording();
  SetState(ReplayState::Stop);
  // Steps back from the frame still being collected to the last one playback may show.
  currentFrame = lastFrame;
  engine::Log::Info("Replay paused on frame " + std::to_string(currentFrame) + " of " + std::to_string(capture.size()) +
                    " recorded scopes");
}

void ReplayRecorder::Stop() {
  if (instance) {
    if (instance->state == ReplayState::Record) instance->StopRecording();
    return;
  }
  NetReplaySeam::isRecording = false;
}

void ReplayRecorder::Abort() {
  if (!instance) {
    NetReplaySeam::isRecording = NetReplaySeam::isPlaying = false;
    return;
  }
  // StopRecording leaves the state at Stop, which counts as playing, so the next line then takes
  // it to None. The order matters: the other way round, an aborted recording would end up paused.
  if (instance->state == ReplayState::Record) instance->StopRecording();
  if (IsPlaying()) instance->SetState(ReplayState::None);
}

void ReplayRecorder::PostSimulate() {
  if (!Game::instance) return;
  if (Game::instance->state != GameState::PlayingLevel) {
    SetState(ReplayState::None);
    SubtitleManager::ClearRecording();
  }
  switch (state) {
    case ReplayState::None:
      return;
    case ReplayState::Record:
      if (capturedBytes >= kMaxRecordingBytes || currentFrame >= kMaxRecordingFrames) {
        // Kept without limit, a forgotten recording would eat the machine's memory step by
        // step; what was recorded so far stays playable.
        engine::Log::Warning("Replay recording stopped: it reached its limit of " +
                             std::to_string(kMaxRecordingBytes >> 20) + " MB or " +
                             std::to_string(kMaxRecordingFrames) + " steps");
        StopRecording();
        break;
      }
      // lastFrame trails the counter by one. The first step sets lastFrame to 0 and the counter to
      // 1, under which the scopes then submit; only the next step makes frame 1 playable. This
      // case returns before the clamp, which would pull the counter back to lastFrame.
      lastFrame = currentFrame;
      ++currentFrame;
      return;
    case ReplayState::PlayForward:
      ++currentFrame;
      break;
    case ReplayState::PlayBackward:
      --currentFrame;
      break;
    case ReplayState::Stop:
      break;
  }
  // Playback that reaches either end holds there without changing state.
  currentFrame = std::clamp(currentFrame, 0, lastFrame);
}

void ReplayRecorder::SubmitFrame(NetScope& scope, NetStream* full, NetStream* events) {
  // The counter is 0 from BeginRecording until the next physics step, and nothing is stored under
  // that number.
  if (state != ReplayState::Record || currentFrame < 1) return;
  std::unique_ptr<NetFrames>& frames = capture[scope.netId];
  if (!frames) frames = std::make_unique<NetFrames>();
  std::lock_guard lock(frames->framesLock);
  if (full) {
    // The history takes a reference of its own, so the stream outlives the scope's use of it;
    // ClearCapture gives it up.
    frames->PushState(currentFrame, full->AddRef());
    // Bits are rounded up to whole bytes: 1001 bits count as 126 bytes, plus the overhead of 96.
    capturedBytes += static_cast<size_t>(full->LengthBits() + 7) / 8 + kFrameOverheadBytes;
  }
  if (events) {
    frames->PushEvents(currentFrame, events->AddRef());
    capturedBytes += static_cast<size_t>(events->LengthBits() + 7) / 8 + kFrameOverheadBytes;
  }
}

void ReplayRecorder::Play(NetScope& scope) {
  if (scope.exitingLevel) return;
  auto it = capture.find(scope.netId);
  if (it == capture.end() || currentFrame < 1) return;  // frame 0 was never stored
  NetFrames& frames = *it->second;
  scope.RenderState(frames, currentFrame, 0.0f);
  // Events are replayed only when running forward; paused, scrubbed and backward frames show the
  // state alone.
  if (state == ReplayState::PlayForward) scope.PlaybackEvents(frames, currentFrame - 1, currentFrame);
}

// Needs a live Game, which Controls has checked. In level 4 the saved progress must have reached
// at least level 5, checkpoint 0; otherwise a message appears and any earlier capture is kept.
void ReplayRecorder::TryBeginRecording() {
  Game& game = *Game::instance;
  if (!GameSave::ProgressMoreOrEqual(game.currentLevelNumber + 1, 0)) {
    SubtitleManager::SetProgress(ScriptLocalization::TUTORIAL::RECORDERDISABLED(), 5, -1);
    return;
  }
  BeginRecording();
}

void ReplayRecorder::Controls(const ReplayKeys& keys) {
  if (!Game::instance) return;
  // Clients cannot record or replay, and leaving the level ends either one.
  if (Game::instance->state != GameState::PlayingLevel || NetGame::isClient) {
    Abort();
    return;
  }
  if (keys.toggleRecord) {
    // Pressed during playback or pause, the key starts a new recording, which discards the old
    // one.
    if (state == ReplayState::Record) StopRecording();
    else TryBeginRecording();
  }
  // Done before the early return below, so the overlay is also hidden when idle or recording.
  if (ReplayUI::instance) {
    if (state == ReplayState::Stop) ReplayUI::instance->Show(lastFrame);
    else ReplayUI::instance->Hide();
  }
  // While recording, the counter numbers the stored frames and must not be scrubbed.
  if (state == ReplayState::None || state == ReplayState::Record) return;
  const int step = keys.shift ? 10 : 1;
  if (keys.leftHeld) currentFrame -= step;
  if (keys.rightHeld) currentFrame += step;
  if (keys.backOne) --currentFrame;
  if (keys.forwardOne) ++currentFrame;
  if (keys.space) {
    if (state == ReplayState::Stop) SetState(keys.shift ? ReplayState::PlayBackward : ReplayState::PlayForward);
    else SetState(ReplayState::Stop);
    engine::Log::Info(std::string("Replay ") + (state == ReplayState::Stop ? "paused" : "playing") + " from frame " +
                      std::to_string(currentFrame));
  }
  // The steps above add up freely and are limited once here: from frame 5, ten back gives -5 and
  // lands on 0.
  currentFrame = std::clamp(currentFrame, 0, lastFrame);
}

void ReplayRecorder::FrameTick() { Controls(ReplayKeys::FromKeyboard()); }
