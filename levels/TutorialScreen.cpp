#include "levels/TutorialScreen.h"

#include <algorithm>
#include <cmath>

#include "core/Ease.h"
#include "core/LocalizationManager.h"
#include "core/QovResources.h"
#include "engine/platform/StorageFolders.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/scene/Time.h"
#include "menus/SubtitleManager.h"

namespace FloppetAPI {

TutorialScreen* TutorialScreen::playingScreen = nullptr;
bool TutorialScreen::lockedVOAndSubtitles = false;
double (*TutorialScreen::clock)() = [] { return engine::Time::TimeSinceStart(); };

TutorialScreen::TutorialScreen() = default;
TutorialScreen::~TutorialScreen() {
  if (playingScreen == this) playingScreen = nullptr;
}

void TutorialScreen::Create2SidedMesh(float xMin, float yMin, float xMax, float yMax, float uMin, float vMin, float uMax,
                                      float vMax) {
  meshVerts = {engine::Vector3{xMin, yMin, 0}, {xMin, yMax, 0}, {xMax, yMax, 0}, {xMax, yMin, 0},
               {xMax, yMin, 0},                {xMax, yMax, 0}, {xMin, yMax, 0}, {xMin, yMin, 0}};
  uvs = {engine::Vector2{uMin, vMin}, {uMin, vMax}, {uMax, vMax}, {uMax, vMin},
         {uMin, vMin},                {uMin, vMax}, {uMax, vMax}, {uMax, vMin}};
}

void TutorialScreen::LoadMovie(const std::string& file) {
  if (!movie) movie = std::make_unique<engine::VideoPlayer>();
  movie->SetUrl(engine::StorageFolders::AssetsPath() / "Videos" / (file + "Video.mp4"));
  movie->PrepareCompleted.Subscribe([this] {
    movie->SetLooping(false);
    videoLoaded = true;
  });
  movie->Prepare();
}

void TutorialScreen::LoadSubtitles(const std::string* srt) {
  if (!srt) {
    subtitles.reset();
    return;
  }
  subtitles.emplace();
  subtitles->Load(videoName, *srt);
}

void TutorialScreen::OnFirstFrame() {
  LoadMovie(videoName);
  const auto res = QovResources::instance ? QovResources::instance->GetVideoSrt(videoName + "Srt") : nullptr;
  // A level without the track plays its video without subtitles.
  if (res) {
    const std::string text = res->Text();
    LoadSubtitles(&text);
  } else {
    LoadSubtitles(nullptr);
  }
  Create2SidedMesh(0, -4.5f, 0, 4.5f, 0, 0, 1, 1);
}

void TutorialScreen::Show() {
  if (playingScreen || isVisible || inTransition) {
    pendingPlay = 1;
    return;
  }
  pendingPlay = -1;
  isVisible = true;
  playingScreen = this;
  inTransition = true;
  transitionSpeed = 0.8f;
  lockedVOAndSubtitles = true;
  currentLine = nullptr;
  SubtitleManager::ClearSubtitle();
}

void TutorialScreen::Hide() {
  pendingPlay = -1;
  if (playingScreen != this) return;
  isVisible = false;
  inTransition = true;
  transitionSpeed = -2;
  RemoveSubtitles();
}

void TutorialScreen::StopMovie() {
  if (!movie) return;
  movie->Stop();
  if (videoLoaded) {
    videoLoaded = false;
    movie->Prepare();
  }
  RemoveSubtitles();
}

void TutorialScreen::RemoveSubtitles() {
  if (currentLine || lockedVOAndSubtitles) SubtitleManager::ClearSubtitle();
  currentLine = nullptr;
  lockedVOAndSubtitles = false;
}

void TutorialScreen::InstantKill() {
  if (playingScreen != this) return;
  StopMovie();
  RemoveSubtitles();
  playingScreen = nullptr;
  transitionSpeed = -2;
}

float TutorialScreen::AudiosourceTime() const {
  const double played = movie && movie->IsPlaying() ? movie->Time() : 0;
  if (played != 0) return static_cast<float>(played);
  return static_cast<float>(clock() - audiosourceStart);
}

void TutorialScreen::FrameTick() {
  const float dt = engine::Time::DeltaTime();
  if (movie) movie->Update(movie->IsPlaying() ? engine::Time::UnscaledDeltaTime() : 0);
  Step(dt, engine::Time::TimeScale());
}

void TutorialScreen::Step(float dt, float timeScale) {
  if (pendingPlay > 0) {
    const float before = pendingPlay;
    Show();
    pendingPlay = pendingPlay > 0 ? before - dt : pendingPlay;
  }
  if (!videoLoaded) return;
  if (subtitles && transitionPhase != 0 && transitionSpeed > 0 && inTransition) {
    time = AudiosourceTime();
    bool still = false;
    if (currentLine) {
      if (!currentLine->ShouldShow(time)) {
        if (lockedVOAndSubtitles) SubtitleManager::ClearSubtitle();
        currentLine = nullptr;
      } else {
        still = true;
      }
    }
    if (!still) {
      currentLine = subtitles->GetLineToDisplay(time);
      if (currentLine && lockedVOAndSubtitles)
        SubtitleManager::SetSubtitle(ScriptLocalization::Get("SUBTITLES/" + currentLine->key + ".Mobile"));
    }
  }
  if (!inTransition) return;
  if (transitionPhase == 0 && transitionSpeed > 0) {
    audiosourceStart = clock();
    lockedVOAndSubtitles = true;
    if (movie) movie->Play();
  }
  if (movie) {
    if (timeScale > 0 && !movie->IsPlaying()) movie->Play();
    if (timeScale == 0 && movie->IsPlaying()) movie->Pause();
  }
  transitionPhase = std::clamp(transitionPhase + dt * transitionSpeed, 0.0f, 1.0f);
  const float a = Ease::easeInOutQuad(0, 1, transitionPhase);
  const float h = width * 0.0625f * 9;
  Create2SidedMesh(-a * width / 2, -h / 2, a * width / 2, h / 2, 0.5f - a / 2, 0, 0.5f + a / 2, 1);
  colliderSize = a == 0 ? engine::Vector3{0, 0, 0} : engine::Vector3{a * width, h, 0.1f};
  if (transitionPhase == 0 && transitionSpeed < 0) {
    if (playingScreen == this) playingScreen = nullptr;
    inTransition = false;
    StopMovie();
    RemoveSubtitles();
  }
}

}  // namespace FloppetAPI
