/*
 * Drives one video panel through opening, playing and closing. Show and Hide only set the state,
 * sounds, music and a signed transitionSpeed; Step does the work each frame, binding the video
 * texture, picking the subtitle line and rebuilding quad and collider from transitionPhase. Two
 * statics are shared between screens: playingScreen admits one at a time and is held until the
 * fold is complete, while lockedVOAndSubtitles claims the subtitle line and is given up as soon as
 * closing starts. After closing, the movie is prepared afresh, and a new opening does not move
 * until that is done.
 */
#include "levels/TutorialScreen.h"

#include <algorithm>
#include <cmath>

#include "core/Ease.h"
#include "core/LocalizationManager.h"
#include "core/QovResources.h"
#include "audio/MusicManager.h"
#include "audio/Sound2.h"
#include "character/GrabManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/VideoTexture.h"
#include "engine/physics/Collider.h"
#include "engine/platform/StorageFolders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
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
  // Four corners for the front, then the same four in the opposite winding, so each face has its
  // own normals and texture coordinates.
  meshVerts = {engine::Vector3{xMin, yMin, 0}, {xMin, yMax, 0}, {xMax, yMax, 0}, {xMax, yMin, 0},
               {xMax, yMin, 0},                {xMax, yMax, 0}, {xMin, yMax, 0}, {xMin, yMin, 0}};
  uvs = {engine::Vector2{uMin, vMin}, {uMin, vMax}, {uMax, vMax}, {uMax, vMin},
         {uMin, vMin},                {uMin, vMax}, {uMax, vMax}, {uMax, vMin}};
  ApplyMesh();
}

void TutorialScreen::ApplyMesh() {
  if (!mesh) return;
  mesh->SetVertices(meshVerts);
  mesh->SetUV(uvs);
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  if (filter) filter->SetSharedMesh(mesh);
}

void TutorialScreen::ShowOnRenderer(const std::shared_ptr<engine::Material>& material) {
  if (renderer && material) renderer->SetSharedMaterial(material);
}

void TutorialScreen::LoadMovie(const std::string& file) {
  engine::Object& o = GetObject();
  if (!audiosource) {
    audiosource = o.GetComponent<engine::AudioSource>();
    if (!audiosource) audiosource = &o.AddComponent<engine::AudioSource>();
  }
  if (!movie) {
    movie = o.GetComponent<engine::VideoTexture>();
    if (!movie) movie = &o.AddComponent<engine::VideoTexture>();
    // Subscribed only where the movie is first set up, so a second LoadMovie does not add another
    // handler.
    movie->PrepareCompleted().Subscribe([this] {
      movie->SetLooping(false);
      videoLoaded = true;
    });
  }
  // The sound goes to the screen's source before the player prepares, so it is decoded at the
  // mixer's rate.
  movie->SetAudioOutput(audiosource);
  movie->SetUrl(engine::StorageFolders::AssetsPath() / "Videos" / (file + "Video.mp4"));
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
  engine::Object& o = GetObject();
  collider = o.GetComponent<engine::BoxCollider>();
  renderer = o.GetComponent<engine::Renderer>();
  filter = o.GetComponent<engine::MeshFilter>();
  if (renderer) blankMaterial = renderer->SharedMaterial();
  mesh = std::make_shared<engine::Mesh>();
  mesh->SetName(videoName + "Screen");
  Create2SidedMesh(0, -4.5f, 0, 4.5f, 0, 0, 1, 1);
  // The indices refer to the eight vertices, so those go in first; ApplyMesh then runs again to
  // compute normals and bounds with the triangles present.
  mesh->SetTriangles(kTriangles);
  ApplyMesh();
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
  // Phase units per second: opening takes 1 / 0.8 = 1.25 s, closing at -2 half a second.
  transitionSpeed = 0.8f;
  PauseMusic();
  if (onSound) onSound->PlayOneShot(1, 1, 0);
  lockedVOAndSubtitles = true;
  currentLine = nullptr;
  SubtitleManager::ClearSubtitle();
}

void TutorialScreen::Hide() {
  // Cleared before the ownership test, so letting go also cancels a Show still waiting for its
  // turn.
  pendingPlay = -1;
  if (playingScreen != this) return;
  isVisible = false;
  if (offSound) offSound->PlayOneShot(1, 1, 0);
  inTransition = true;
  transitionSpeed = -2;
  ResumeMusic();
  RemoveSubtitles();
}

void TutorialScreen::PauseMusic() {
  // Kept so that Resume goes to the player that was paused, even if the shared instance has
  // changed since.
  pausedMusic_ = MusicManager::instance;
  if (MusicManager* music = pausedMusic_.Get()) music->Pause();
}

void TutorialScreen::ResumeMusic() {
  if (MusicManager* music = pausedMusic_.Get()) music->Resume();
  pausedMusic_.Reset(nullptr);
}

void TutorialScreen::StopMovie() {
  if (!movie) return;
  movie->Stop();
  if (videoLoaded) {
    videoLoaded = false;
    movie->Prepare();
  }
  reinitMaterial = true;
  RemoveSubtitles();
}

void TutorialScreen::RemoveSubtitles() {
  // With no line and no lock, the subtitle on the HUD may be someone else's and is left alone.
  if (currentLine || lockedVOAndSubtitles) SubtitleManager::ClearSubtitle();
  currentLine = nullptr;
  lockedVOAndSubtitles = false;
}

void TutorialScreen::InstantKill() {
  // A closed or waiting screen must not touch the shared lock or stop the video of the one
  // playing.
  if (playingScreen != this) return;
  StopMovie();
  RemoveSubtitles();
  // A screen that goes while open (a restart, the level unloading) gives the music back too,
  // or the level would stay silent until another video closed.
  ResumeMusic();
  playingScreen = nullptr;
  transitionSpeed = -2;
}

float TutorialScreen::AudiosourceTime() const {
  // The video's clock follows its sound while the sound plays, else the frame time.
  const double played = movie && movie->IsPlaying() ? movie->Time() : 0;
  // A time of 0 or a non-finite one falls through to the seconds since opening.
  if (std::isfinite(played) && played != 0) return static_cast<float>(played);
  return static_cast<float>(clock() - audiosourceStart);
}

void TutorialScreen::FrameTick() { Step(engine::Time::DeltaTime(), engine::Time::TimeScale()); }

void TutorialScreen::Step(float dt, float timeScale) {
  if (pendingPlay > 0) {
    const float before = pendingPlay;
    Show();
    // A refused Show sets pendingPlay back to 1, so the countdown continues from the saved value:
    // 1 becomes 0.98 after a 0.02 s frame. A successful Show leaves -1, which stays.
    pendingPlay = pendingPlay > 0 ? before - dt : pendingPlay;
  }
  if (!videoLoaded) return;
  if (movie && !movieMaterialInstance) {
    movieMaterialInstance = blankMaterial ? std::make_shared<engine::Material>(*blankMaterial)
                                          : engine::Material::Make("Standard");
    movieMaterialInstance->SetName(videoName + "Movie");
    // The picture itself shows, not tinted by the blank screen's colour.
    movieMaterialInstance->SetMainColor(engine::Color::white());
    reinitMaterial = true;
  }
  // StopMovie also asks for this, so the texture is bound again once the movie has been prepared
  // anew.
  if (reinitMaterial && movie && movieMaterialInstance) {
    reinitMaterial = false;
    movieMaterialInstance->SetMainTexture(movie->Texture());
    movieMaterialInstance->SetTexture("_EmissionMap", movie->Texture());
    ShowOnRenderer(movieMaterialInstance);
  }
  // inTransition stays true from Show until the fold is complete, so this covers the whole playing
  // time and not just the unfolding.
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
    ShowOnRenderer(movieMaterialInstance);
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
  // Keeps the panel at 16:9: the default width gives 16 * 0.0625 * 9 = 9.
  const float h = width * 0.0625f * 9;
  // The picture is uncovered from the middle, not squeezed: with a at 0.5 and width 16, x runs
  // from -4 to 4 and u from 0.25 to 0.75.
  Create2SidedMesh(-a * width / 2, -h / 2, a * width / 2, h / 2, 0.5f - a / 2, 0, 0.5f + a / 2, 1);
  colliderSize = a == 0 ? engine::Vector3{0, 0, 0} : engine::Vector3{a * width, h, 0.1f};
  if (collider) collider->SetSize(colliderSize);
  if (transitionPhase == 0 && transitionSpeed < 0) {
    // Given up here and not in Hide, which keeps another screen from opening while this one folds.
    if (playingScreen == this) playingScreen = nullptr;
    inTransition = false;
    StopMovie();
    RemoveSubtitles();
    ShowOnRenderer(blankMaterial);
    GrabManager::Release(&GetObject(), 0);
  }
}

}  // namespace FloppetAPI
