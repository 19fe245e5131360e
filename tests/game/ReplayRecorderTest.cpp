// The replay recorder over a small replicated scope: frame numbering of a recording, forward and
// backward playback with the events of the frames shown, the scrubbing keys, everything that
// ends a replay, the memory limit, and the overlay's bar, fade and key-frame markers.
#include <gtest/gtest.h>

#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "game/ReplayRecorder.h"
#include "game/ReplayUI.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"

namespace {

using Multiplayer::NetGame;
using Multiplayer::NetReplaySeam;
using Multiplayer::TestUtil::ScopeRig;

// The members are public because the table of endings further down calls them through a Replay
// reference from lambdas in a derived test class, where protected access would not compile. The
// engine is declared before the rig, so the rig is destroyed first, while the engine that holds
// its objects still exists.
class Replay : public testing::Test {
 public:
  void SetUp() override {
    // The network state is static, so it is reset before and after each test to keep one test's
    // client flag or recording switch out of the next.
    NetGame::ResetStatics();
    NetGame::isLocal = true;
    root = &engine.CreateObject("GameRoot");
    game = &root->AddComponent<Game>();
    Game::instance = game;
    game->state = GameState::PlayingLevel;
    recorder = &root->AddComponent<ReplayRecorder>();
    // The tests find this scope's recording again as capture.at(3).
    rig = std::make_unique<ScopeRig>(engine, "Scope", 3, 1, 1);
    rig->scope->StartNetwork(true);
  }
  void TearDown() override {
    // The game component belongs to the engine, which is destroyed with the fixture after this, so
    // the static pointer must not outlive it.
    Game::instance = nullptr;
    NetGame::ResetStatics();
  }

  /// One physics step as the network game runs it: the recorder's count first, then the scope's
  /// collection of the value it holds now.
  void Step(float value) {
    // The value is written before the collection, so it belongs to the step being counted.
    // PostSimulate has to come before CollectFrame, because the state is stored under the frame
    // the recorder has just counted to.
    rig->floats[0]->value = value;
    NetReplaySeam::PostSimulate();
    ++steps;
    rig->scope->CollectFrame(steps, steps);
  }
  /// One rendered frame: the controls with these keys, then the scope shows its frame.
  void Frame(const ReplayKeys& keys = {}) {
    // The keys are handled before the scope applies its state, so a frame chosen by a key is
    // visible in the same rendered frame.
    recorder->Controls(keys);
    rig->scope->Apply();
  }
  void Record(int n) {
    recorder->BeginRecording();
    // Step i holds i / 100, so neighbouring frames differ by 0.01. The checks allow 0.001, which
    // is fine enough to notice a frame that is off by one.
    for (int i = 1; i <= n; ++i) Step(static_cast<float>(i % 1000) / 100.0f);
    recorder->StopRecording();
  }
  float Shown() const { return rig->floats[0]->value; }

  engine::Engine engine;
  engine::Object* root = nullptr;
  Game* game = nullptr;
  ReplayRecorder* recorder = nullptr;
  std::unique_ptr<ScopeRig> rig;
  int steps = 0;
};

TEST_F(Replay, IdleRecorderLeavesEverythingAsItIs) {
  EXPECT_FALSE(ReplayRecorder::IsPlaying());
  EXPECT_FALSE(ReplayRecorder::IsRecording());
  engine.Frame(0.1f);
  // With no replay running, the recorder's clock is the engine's clock.
  EXPECT_DOUBLE_EQ(ReplayRecorder::Time(), engine.Time());
  Step(1.0f);
  EXPECT_TRUE(recorder->capture.empty()) << "offline and idle, nothing is collected";
}

TEST_F(Replay, ThreeHundredStepsStopOnFrame299AndPlayForwardTo299) {
  Record(300);
  EXPECT_EQ(recorder->state, ReplayState::Stop);
  EXPECT_TRUE(ReplayRecorder::IsPlaying());
  // The first step is stored as frame 1, so 300 steps fill frames 1 to 300, and stopping goes back
  // one to 299. That is why the value shown is 2.99 and not 3.00, and why the queue holds 300
  // entries.
  EXPECT_EQ(recorder->lastFrame, 299);
  EXPECT_EQ(recorder->currentFrame, 299);
  Frame();
  EXPECT_NEAR(Shown(), 2.99f, 1e-3f) << "frame n holds the state collected at step n";
  // Replay time follows the frame at 0.02 s each: frame 299 is 5.98 s after the recording began.
  EXPECT_NEAR(ReplayRecorder::Time(), recorder->recordingStartTime + 299 * 0.02, 1e-6);

  recorder->currentFrame = 0;
  // No recorded value is 42, so finding it unchanged proves that nothing was written for frame 0.
  rig->floats[0]->value = 42.0f;
  Frame();
  EXPECT_EQ(Shown(), 42.0f) << "frame 0 has no stored state";

  ReplayKeys space;
  space.space = true;
  Frame(space);
  ASSERT_EQ(recorder->state, ReplayState::PlayForward);
  // 400 steps are more than the 299 frames there are, so playback must hold at the last frame
  // instead of running past it. The zeros passed in would show up in the value or the queue size
  // if playing still collected.
  for (int i = 0; i < 400; ++i) {
    Step(0.0f);  // nothing is collected into the capture while playing
    Frame();
  }
  EXPECT_EQ(recorder->currentFrame, 299);
  EXPECT_NEAR(Shown(), 2.99f, 1e-3f);
  EXPECT_EQ(recorder->capture.at(3)->frameQueue.size(), 300u);

  ReplayKeys back;
  back.space = back.shift = true;
  // Space stops a running playback. That this press gives Stop shows the replay was still in
  // PlayForward while it held at the last frame.
  Frame(space);
  EXPECT_EQ(recorder->state, ReplayState::Stop);
  Frame(back);
  EXPECT_EQ(recorder->state, ReplayState::PlayBackward);
  // Steps alone move playback, one frame each: ten of them go from 299 to 289 without a rendered
  // frame.
  for (int i = 0; i < 10; ++i) Step(0.0f);
  EXPECT_EQ(recorder->currentFrame, 289);
}

TEST_F(Replay, ScrubbingKeysMoveTheFrameWithinTheRecording) {
  struct Case {
    const char* what;
    int start;
    ReplayKeys keys;
    // Scrubbing goes by rendered frames, not physics steps. With shift a held arrow moves 10
    // frames at a time, without it 1: from 100, five frames give 150 or 105. From 280 the sum
    // would be 330 and is held at 299; from 20 to the left it would be -30 and is held at 0.
    int frames;
    int expected;
  };
  ReplayKeys shiftRight, right, shiftLeft, less, greater;
  shiftRight.shift = shiftRight.rightHeld = true;
  right.rightHeld = true;
  shiftLeft.shift = shiftLeft.leftHeld = true;
  less.backOne = true;
  greater.forwardOne = true;
  const Case cases[] = {
      {"shift+right, 5 frames", 100, shiftRight, 5, 150},
      {"shift+right clamps at the last frame", 280, shiftRight, 5, 299},
      {"right, 5 frames", 100, right, 5, 105},
      {"shift+left clamps at 0", 20, shiftLeft, 5, 0},
      {"< steps back one", 100, less, 1, 99},
      {"> steps forward one", 100, greater, 1, 101},
  };
  Record(300);
  for (const Case& c : cases) {
    // The frame is set directly, so a single recording serves all the cases.
    recorder->currentFrame = c.start;
    for (int i = 0; i < c.frames; ++i) Frame(c.keys);
    EXPECT_EQ(recorder->currentFrame, c.expected) << c.what;
    EXPECT_EQ(recorder->state, ReplayState::Stop) << c.what;
  }
}

TEST_F(Replay, EventsArriveOnlyInForwardPlay) {
  recorder->BeginRecording();
  for (int i = 1; i <= 200; ++i) {
    // Raised before step 120 is collected, so the event is stored with frame 120.
    if (i == 120) rig->floats[0]->Raise(rig->floats[0]->eventIds[0], 7);
    Step(0.0f);
  }
  recorder->StopRecording();
  auto& received = rig->floats[0]->received;
  // Drops whatever arrived during the recording, so that only events from the replay are counted.
  received.clear();

  // Scrubbing over frame 120 and playing backward across it show states only.
  recorder->currentFrame = 118;
  ReplayKeys greater;
  greater.forwardOne = true;
  // Four single steps go from 118 to 122 and pass frame 120.
  for (int i = 0; i < 4; ++i) Frame(greater);
  EXPECT_TRUE(received.empty());
  ReplayKeys back;
  back.space = back.shift = true;
  Frame(back);
  // Five steps backward go from 122 to 117 and cross frame 120 again.
  for (int i = 0; i < 5; ++i) {
    Step(0.0f);
    Frame();
  }
  EXPECT_TRUE(received.empty());

  ReplayKeys space;
  space.space = true;
  Frame(space);  // stop
  // Ten steps forward from 115 reach 125 and cross frame 120 once, so the event must arrive
  // exactly once.
  recorder->currentFrame = 115;
  Frame(space);  // forward
  for (int i = 0; i < 10; ++i) {
    Step(0.0f);
    Frame();
  }
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].second, 7);
}

TEST_F(Replay, EndsOnPlayerChangesLeavingPlayAndOnAClient) {
  struct Case {
    const char* what;
    // Each action gets the fixture, so it can change the game's state and then run either a
    // rendered frame or a physics step. Both paths have to notice the end by themselves.
    std::function<void(Replay&)> act;
  };
  const Case cases[] = {
      {"a player added or removed", [](Replay&) { NetReplaySeam::Abort(); }},
      {"pause, at the next frame", [](Replay& t) {
         t.game->state = GameState::Paused;
         t.Frame();
       }},
      {"pause, at the next step", [](Replay& t) {
         t.game->state = GameState::Paused;
         NetReplaySeam::PostSimulate();
       }},
      {"a network client", [](Replay& t) {
         NetGame::isClient = true;
         t.Frame();
       }},
  };
  for (const Case& c : cases) {
    // Every ending is tried while recording and while the finished recording is shown, since a
    // stopped replay counts as playing too.
    for (bool recording : {false, true}) {
      // The previous case may have left the game paused or marked as a client, and either would
      // end the new recording at once.
      game->state = GameState::PlayingLevel;
      NetGame::isClient = false;
      recorder->BeginRecording();
      Step(1.0f);
      Step(2.0f);
      if (!recording) recorder->StopRecording();
      c.act(*this);
      EXPECT_EQ(recorder->state, ReplayState::None) << c.what << (recording ? " while recording" : " while playing");
      EXPECT_FALSE(ReplayRecorder::IsPlaying()) << c.what;
      EXPECT_FALSE(ReplayRecorder::IsRecording()) << c.what;
      EXPECT_FALSE(SubtitleManager::IsRecordingShown()) << c.what;
      EXPECT_FALSE(recorder->capture.empty()) << c.what << ": the frames stay until the next recording";
    }
  }
}

TEST_F(Replay, FallOutOfAPassedLevelStopsARecordingButNotPlayback) {
  recorder->BeginRecording();
  Step(1.0f);
  Step(2.0f);
  // The static Stop ends a recording and keeps it for viewing. Called again during playback it
  // changes nothing, so falling out of the level in a replay doesn't interrupt it.
  ReplayRecorder::Stop();
  EXPECT_EQ(recorder->state, ReplayState::Stop);
  ReplayKeys space;
  space.space = true;
  Frame(space);
  ReplayRecorder::Stop();
  EXPECT_EQ(recorder->state, ReplayState::PlayForward);
}

TEST_F(Replay, F7RecordsOnlyInAPassedLevel) {
  // The save state is global: it is cleared here for a known start and again at the end for the
  // tests that follow.
  GameSave::savedState = {};
  game->currentLevelNumber = 2;
  ReplayKeys f7;
  f7.toggleRecord = true;
  Frame(f7);
  EXPECT_EQ(recorder->state, ReplayState::None);
  EXPECT_EQ(SubtitleManager::ProgressText(), ScriptLocalization::TUTORIAL::RECORDERDISABLED());
  // Without this check, a missing translation would pass the comparison above as two empty texts.
  EXPECT_NE(SubtitleManager::ProgressText(), "");
  EXPECT_EQ(SubtitleManager::ProgressDismissTime(), 5.0f);

  // Level 2 counts as passed only when progressLevel is greater than 2. Checkpoint 9 within level
  // 2 is not enough, while level 3 at checkpoint 0 is.
  GameSave::savedState.progressLevel = 2;
  GameSave::savedState.progressCheckpoint = 9;
  Frame(f7);
  EXPECT_EQ(recorder->state, ReplayState::None) << "reaching a checkpoint is not passing the level";
  GameSave::savedState.progressLevel = 3;
  GameSave::savedState.progressCheckpoint = 0;
  Frame(f7);
  EXPECT_EQ(recorder->state, ReplayState::Record);
  EXPECT_TRUE(SubtitleManager::IsRecordingShown());
  Step(1.0f);
  Step(2.0f);
  Frame(f7);
  EXPECT_EQ(recorder->state, ReplayState::Stop);
  EXPECT_FALSE(SubtitleManager::IsRecordingShown());
  GameSave::savedState = {};
}

TEST_F(Replay, ALongRecordingStopsAtItsMemoryLimitAndStaysPlayable) {
  recorder->BeginRecording();
  Step(1.0f);
  Step(2.0f);
  // Stand in for a long recording: the capture reports itself full.
  recorder->capturedBytes = ReplayRecorder::kMaxRecordingBytes;
  // The limit is checked before storing, so the third step ends the recording and is not kept. Two
  // states are stored, and stopping goes back one, to frame 1.
  Step(3.0f);
  EXPECT_EQ(recorder->state, ReplayState::Stop);
  EXPECT_EQ(recorder->currentFrame, 1);
  EXPECT_EQ(recorder->capture.at(3)->frameQueue.size(), 2u) << "nothing more is stored";

  // A new recording drops the old capture and starts its byte count again from 0; otherwise it
  // would stop at its first step.
  recorder->BeginRecording();
  EXPECT_EQ(recorder->capturedBytes, 0u);
  EXPECT_TRUE(recorder->capture.empty());
  for (int i = 0; i < 3; ++i) Step(1.0f);
  // Three frames must cost more than three times the fixed overhead, which shows that the recorded
  // data itself is added to the count.
  EXPECT_GT(recorder->capturedBytes, 3 * ReplayRecorder::kFrameOverheadBytes) << "the streams are counted";
  // The byte count is still small here, so the stop can come only from the limit on frames.
  recorder->currentFrame = ReplayRecorder::kMaxRecordingFrames;
  Step(1.0f);
  EXPECT_EQ(recorder->state, ReplayState::Stop) << "and so is the number of steps";
}

// ---- the overlay ----

class ReplayOverlay : public Replay {
 protected:
  // The base setup has to run first, because the overlay is created under its root object. The UI
  // and app types are registered before the template that uses them is loaded.
  void SetUp() override {
    Replay::SetUp();
    engine::RegisterUiTypes();
    RegisterAppTypes();
    // The subscription covers only the creation of the overlay. It ends before the assertion
    // below, which returns on failure and would otherwise leave a handler that points into this
    // fixture.
    const auto token = engine::Log::Subscribe([this](const engine::LogEntry& e) {
      if (e.level != engine::LogLevel::Info) problems.push_back(e.text);
    });
    ui = ReplayUI::Create(*root);
    engine::Log::Unsubscribe(token);
    ASSERT_NE(ui, nullptr) << "the overlay's template";
  }
  std::vector<std::string> problems;  ///< what loading the template logged
  // Runs a whole engine frame, which updates the bar and the fade. The inherited Frame handles
  // keys and applies the recorded state without advancing the overlay.
  void UiFrame(float dt) {
    engine.Frame(dt);
  }
  ReplayUI* ui = nullptr;
};

TEST_F(ReplayOverlay, ShowsWhilePausedAndFadesAfterASecond) {
  EXPECT_FALSE(ui->GetObject().ActiveSelf());
  Record(300);
  Frame();
  EXPECT_TRUE(ui->GetObject().ActiveSelf());
  EXPECT_EQ(ui->totalFrames, 299);
  UiFrame(0.02f);
  EXPECT_FLOAT_EQ(ui->progress->FillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(ui->group->alpha, 1.0f);

  struct Case {
    double since;
    float alpha;
  };
  // The overlay stays opaque for half a second and then fades in a straight line until one second:
  // at 0.75 s half of the fade is over, so the opacity is 0.5. Later times stay at 0 and don't go
  // negative.
  for (const Case c : {Case{0.0, 1.0f}, Case{0.5, 1.0f}, Case{0.75, 0.5f}, Case{1.0, 0.0f}, Case{3.0, 0.0f}})
    EXPECT_FLOAT_EQ(ReplayUI::OpacityAfter(c.since), c.alpha) << c.since;

  // 60 frames of 0.02 s are 1.2 s without a change of position, which is past the end of the fade.
  for (int i = 0; i < 60; ++i) UiFrame(0.02f);
  EXPECT_FLOAT_EQ(ui->group->alpha, 0.0f);
  recorder->currentFrame = 150;
  UiFrame(0.02f);
  EXPECT_FLOAT_EQ(ui->group->alpha, 1.0f) << "a change of position shows it again";
  EXPECT_NEAR(ui->progress->FillAmount(), 150.0f / 299.0f, 1e-6f);

  ReplayKeys space;
  space.space = true;
  Frame(space);  // playing forward
  // The space key starts playback in the frame before; the overlay is checked after one more
  // frame, when it must be hidden.
  Frame();
  EXPECT_FALSE(ui->GetObject().ActiveSelf());
}

TEST_F(ReplayOverlay, AOneStepReplayDoesNotDivideByZero) {
  Record(1);
  Frame();
  // One step leaves 0 as the last frame, so the bar's share would be 0 / 0. It is shown full
  // instead, and a marker at frame 0 is hidden because it has no position to be computed.
  EXPECT_EQ(ui->totalFrames, 0);
  UiFrame(0.02f);
  EXPECT_FLOAT_EQ(ui->progress->FillAmount(), 1.0f);
  std::array<ReplayCameraMarker, ReplayUI::kMarkers> keys{};
  keys[0].frame = 0.0f;
  ui->SyncCameras(keys);
  EXPECT_FALSE(ui->cameraIndicators[0]->GetObject().ActiveSelf());
}

// An overlay put together by a level maker with fewer labels than markers, and its group left to
// be found on its own object: the markers past the labels still show, unlabelled.
TEST_F(ReplayOverlay, AnOverlayWithFewerLabelsThanMarkersShowsThemAll) {
  engine::Object& o = engine.CreateObject("HandMadeOverlay", root);
  auto& group = o.AddComponent<engine::CanvasGroup>();
  ReplayUI& own = o.AddComponent<ReplayUI>();
  for (int i = 0; i < ReplayUI::kMarkers; ++i) {
    engine::Object& m = engine.CreateObject("Camera" + std::to_string(i + 1), &o);
    own.cameraIndicators.emplace_back(&m.AddComponent<engine::RectTransform>());
    // Only the first three markers get a label, so code that goes through the markers must not
    // index the labels with the same number unchecked.
    if (i < 3) own.cameraLabels.emplace_back(&engine.CreateObject("Label", &m).AddComponent<engine::Text>());
  }
  // The group was never assigned to the overlay, so this call has to find it on the overlay's own
  // object.
  own.OnBuilt();
  EXPECT_EQ(own.group.Get(), &group) << "the group on the overlay's object";
  own.Show(1);
  std::array<ReplayCameraMarker, ReplayUI::kMarkers> keys{};
  keys[0].frame = 0.0f;  // a one-frame replay's only frame
  keys[2].frame = 1.0f;
  // Index 5 lies past the three labels. Its marker must still be placed, at 0.5 / 1 = 0.5, with
  // its text left out.
  keys[5].frame = 0.5f;
  own.SyncCameras(keys);
  EXPECT_TRUE(own.cameraIndicators[0]->GetObject().ActiveSelf()) << "frame 0 of a one-frame replay";
  EXPECT_FLOAT_EQ(own.cameraIndicators[0]->AnchorMin().x, 0.0f);
  EXPECT_FLOAT_EQ(own.cameraIndicators[2]->AnchorMin().x, 1.0f);
  EXPECT_EQ(own.cameraLabels[2]->GetText(), "3");
  EXPECT_TRUE(own.cameraIndicators[5]->GetObject().ActiveSelf()) << "a marker without a label";
  EXPECT_FLOAT_EQ(own.cameraIndicators[5]->AnchorMin().x, 0.5f);
}

// The shipped overlay: a filled bar growing from the left, a marker and its label for every key
// frame, all hidden until a replay pauses, and a group the fade drives.
TEST_F(ReplayOverlay, TheTemplateHoldsTheBarAMarkerPerKeyFrameAndTheGroup) {
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ASSERT_TRUE(ui->progress);
  EXPECT_EQ(ui->progress->Type(), engine::ImageType::Filled);
  EXPECT_EQ(ui->progress->GetFillMethod(), engine::FillMethod::Horizontal);
  // False stands for the left edge as the bar's origin.
  EXPECT_FALSE(ui->progress->FillOrigin());
  ASSERT_TRUE(ui->group);
  EXPECT_EQ(&ui->group->GetObject(), &ui->GetObject());
  ASSERT_EQ(ui->cameraIndicators.size(), static_cast<size_t>(ReplayUI::kMarkers));
  ASSERT_EQ(ui->cameraLabels.size(), static_cast<size_t>(ReplayUI::kMarkers));
  for (int i = 0; i < ReplayUI::kMarkers; ++i) {
    const auto& m = ui->cameraIndicators[static_cast<size_t>(i)];
    ASSERT_TRUE(m) << i;
    EXPECT_FALSE(m->GetObject().ActiveSelf()) << i;
    ASSERT_TRUE(ui->cameraLabels[static_cast<size_t>(i)]) << i;
    // As a child of its marker, a label moves and hides together with it and needs no handling of
    // its own.
    EXPECT_TRUE(ui->cameraLabels[static_cast<size_t>(i)]->GetObject().IsChildOf(m->GetObject()))
        << "label " << i << " rides on its marker";
  }
  EXPECT_FALSE(ui->GetObject().ActiveSelf()) << "hidden until a replay pauses";
}

TEST_F(ReplayOverlay, KeyFrameMarkersSitAtTheirFrameWithTheirLabel) {
  ui->Show(300);
  std::array<ReplayCameraMarker, ReplayUI::kMarkers> keys{};
  // The label is the index plus 1, followed by a letter taken from the two flags: none set gives
  // "1", both give "2h", the first alone gives "3t". The position is the frame divided by the
  // total, so 100 of 300 sits at a third.
  keys[0] = {100.0f, false, false};
  keys[1] = {200.0f, true, true};
  keys[2] = {150.0f, true, false};
  ui->SyncCameras(keys);
  struct Case {
    int index;
    bool shown;
    float x;
    const char* label;
  };
  for (const Case c : {Case{0, true, 1.0f / 3.0f, "1"}, Case{1, true, 2.0f / 3.0f, "2h"}, Case{2, true, 0.5f, "3t"},
                       Case{3, false, 0.0f, ""}, Case{8, false, 0.0f, ""}}) {
    engine::RectTransform* m = ui->cameraIndicators[static_cast<size_t>(c.index)].Get();
    EXPECT_EQ(m->GetObject().ActiveSelf(), c.shown) << c.index;
    // A hidden marker's position and text have no meaning, so only its being hidden is checked.
    // Slots 3 and 8 were never given a frame.
    if (!c.shown) continue;
    EXPECT_FLOAT_EQ(m->AnchorMin().x, c.x) << c.index;
    // Equal left and right anchors pin the marker to one point of the bar instead of stretching it
    // over a range.
    EXPECT_FLOAT_EQ(m->AnchorMax().x, c.x) << c.index;
    EXPECT_FLOAT_EQ(m->AnchorMin().y, 1.0f) << c.index;
    EXPECT_EQ(ui->cameraLabels[static_cast<size_t>(c.index)]->GetText(), c.label) << c.index;
  }
  ui->HideCameras();
  EXPECT_FALSE(ui->cameraIndicators[0]->GetObject().ActiveSelf());
}

}  // namespace

namespace {

TEST(ReplayWithoutRecorder, StopAndAbortStillClearTheSwitches) {
  // Uses no fixture, since the point is a game without a recorder. The static calls must then work
  // on the switches alone, without an instance to go through.
  ASSERT_EQ(ReplayRecorder::instance, nullptr);
  struct Case {
    const char* what;
    void (*call)();
    bool playingAfter;
  };
  for (const Case& c : {Case{"Stop", &ReplayRecorder::Stop, true}, Case{"Abort", &ReplayRecorder::Abort, false}}) {
    // Both switches are set for each call, so the results show which of them it clears: Stop only
    // the recording one, Abort both.
    NetReplaySeam::isRecording = NetReplaySeam::isPlaying = true;
    c.call();
    EXPECT_FALSE(ReplayRecorder::IsRecording()) << c.what;
    EXPECT_EQ(ReplayRecorder::IsPlaying(), c.playingAfter) << c.what << ": Stop ends a recording only";
  }
  // Stop leaves the playing switch on, and the switches are static, so they are put back for later
  // tests.
  NetReplaySeam::isRecording = NetReplaySeam::isPlaying = false;
}

}  // namespace
