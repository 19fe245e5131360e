/*
 * Runs a scripted film: a key press starts a clock, and each rendered frame turns the elapsed time
 * into clip starts and a camera pose. The markers and clips are gathered once from the objects
 * below this one, in tree order, and that order decides which marker wins or is blended. Start
 * resets the clock and the soundtrack, and Tick then does the work until the component goes.
 * Screenshots are independent of the clock and also work before the movie starts.
 */
#include "game/RecordingMovie.h"

#include <cstdio>
#include <filesystem>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "core/Ease.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/DeveloperKeys.h"
#include "game/RecordingManager.h"

using engine::Quaternion;
using engine::Vector3;

MovieKeys MovieKeys::FromKeyboard() {
  MovieKeys k;
  if (!engine::Input::HasInstance()) return k;
  const engine::Input& in = engine::Input::Instance();
  const DeveloperKeys& keys = DeveloperKeys::Shared();
  k.soundtrack = keys.Down(in, "Movie Soundtrack");
  k.start = keys.Down(in, "Movie Start");
  k.shot = keys.Down(in, "Movie Screenshot");
  return k;
}

// Walks the children depth first, a parent before its own children; this object itself is not
// searched. InterpolateCam gets its neighbours by list position, so the markers need to stand in
// the tree in the order of their times.
void RecordingMovie::OnFirstFrame() {
  playerCam = engine::Camera::Main();
  cameraPositions.clear();
  clips.clear();
  auto walk = [this](auto& self, engine::Object& o) -> void {
    for (engine::Object* c : o.Children()) {
      if (auto* m = c->GetComponent<RecordingMovieCamera>()) cameraPositions.push_back(m);
      if (auto* clip = c->GetComponent<RecordingMovieClip>()) clips.push_back(clip);
      self(self, *c);
    }
  };
  walk(walk, GetObject());
  recordingManager = engine::Engine::Instance().FindObjectOfType<RecordingManager>();
}

void RecordingMovie::AfterFrameTick() { Tick(MovieKeys::FromKeyboard(), engine::Engine::Instance().Time()); }

// The number is padded to two digits but not cut: fileFrame 7 gives "CaptureA07.png" and 100 gives
// "CaptureA100.png".
std::string RecordingMovie::ShotPath() const {
  std::string name = "Screenshot.png";
  if (recordedAnimation) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "CaptureA%02d.png", fileFrame);
    name = buf;
  }
  return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

void RecordingMovie::Shot() {
  if (!engine::RenderSystem::HasInstance()) return;
  if (recordedAnimation) {
    // The file name uses fileFrame before it is raised, while the pose sampled after the capture
    // belongs to the raised animationFrame. The first shot therefore requests number 00 and then
    // samples 1/60 s for the next one.
    ++animationFrame;
    engine::RenderSystem::Instance().CaptureScreenshot(ShotPath());
    recordedAnimation->Sample(recordedAnimation->CurrentState(), static_cast<float>(animationFrame) / 60.0f);
    ++fileFrame;
    return;
  }
  engine::RenderSystem::Instance().CaptureScreenshot(ShotPath());
}

void RecordingMovie::Start(double now) {
  playbackStarted = now;
  lastTime = 0;
  if (engine::Camera* cam = engine::Camera::Main()) {
    cam->SetOrthographic(true);
    if (auto* rig = cam->GetObject().GetComponentInParent<CameraController3>()) rig->SetEnabled(false);
  }
  playing = true;
  currentFrame = startOffset;
  if (auto* source = GetObject().GetComponent<engine::AudioSource>()) {
    source->SetClip(soundtrack);
    // Widened to 64 bits before the product, which could overflow an int. At 44100 Hz an offset of
    // 90 sixtieths gives 44100 * 90 / 60 = 66150 samples, 1.5 s in.
    if (soundtrack) source->SetTimeSamples(static_cast<int64_t>(soundtrack->Frequency()) * startOffset / 60);
    source->Play();
  }
  if (disableFloppet)
    if (Floppet* f = Floppet::instance.Get()) f->GetObject().SetActive(false);
}

void RecordingMovie::Tick(const MovieKeys& keys, double now) {
  if (keys.shot) Shot();
  if (keys.soundtrack && soundtrack)
    if (auto* source = GetObject().GetComponent<engine::AudioSource>()) source->PlayOneShot(soundtrack);
  if (keys.start) Start(now);
  if (!playing) return;
  currentTime = static_cast<float>(now - playbackStarted);
  // The window includes lastTime and excludes currentTime, so successive ticks neither skip a clip
  // nor start it twice. With ticks at 1.98, 2.00 and 2.02 s, a clip due at 2.00 starts on the
  // third. The bytes are passed by value, which leaves the clip intact for another run.
  for (RecordingMovieClip* clip : clips)
    if (recordingManager && lastTime <= clip->beginOnTime && clip->beginOnTime < currentTime)
      recordingManager->BeginPlayback(clip->bytes, clip->startTime);
  lastTime = currentTime;
  // Both ends of the stretch count, and where stretches overlap the first marker in the list wins.
  for (RecordingMovieCamera* m : cameraPositions) {
    if (m->startTime <= currentTime && currentTime <= m->endTime) {
      PlaceCam(*m);
      ++currentFrame;
      return;
    }
  }
  const RecordingMovieCamera* before = nullptr;
  const RecordingMovieCamera* after = nullptr;
  for (RecordingMovieCamera* m : cameraPositions)
    if (m->endTime < currentTime) before = m;
  for (RecordingMovieCamera* m : cameraPositions)
    if (m->startTime > currentTime) {
      after = m;
      break;
    }
  // Ahead of the first marker or past the last one a neighbour is null, and the camera then keeps
  // its pose.
  InterpolateCam(before, after);
  ++currentFrame;
}

void RecordingMovie::PlaceCam(const RecordingMovieCamera& m) {
  engine::Camera* cam = playerCam ? playerCam : engine::Camera::Main();
  if (!cam) return;
  engine::Transform& t = cam->GetTransform();
  // The rotation has to be set first, because Forward() on the next line must be the new view
  // direction along which the camera is moved back.
  t.SetRotation(m.GetTransform().Rotation());
  t.SetPosition(m.GetTransform().Position() - t.Forward() * m.dist);
  cam->SetOrthographicSize(m.ortographicsSize);
  cam->SetNearClipPlane(m.nearClip);
  cam->SetFarClipPlane(m.farClip);
}

void RecordingMovie::InterpolateCam(const RecordingMovieCamera* a, const RecordingMovieCamera* b) {
  engine::Camera* cam = playerCam ? playerCam : engine::Camera::Main();
  if (!a || !b || !cam) return;
  const float gap = b->startTime - a->endTime;
  // If one marker ends at 4 s and the next starts at 6 s, time 5 s enters the easing as 0.5. A gap
  // of zero or less takes 1 instead of dividing by it.
  const float t = Ease::easeInOutQuad(0, 1, gap > 0 ? (currentTime - a->endTime) / gap : 1.0f);
  engine::Transform& ct = cam->GetTransform();
  ct.SetRotation(Quaternion::Lerp(a->GetTransform().Rotation(), b->GetTransform().Rotation(), t));
  const float dist = a->dist + (b->dist - a->dist) * t;
  ct.SetPosition(Vector3::Lerp(a->GetTransform().Position(), b->GetTransform().Position(), t) - ct.Forward() * dist);
  cam->SetOrthographicSize(a->ortographicsSize + (b->ortographicsSize - a->ortographicsSize) * t);
  cam->SetNearClipPlane(a->nearClip + (b->nearClip - a->nearClip) * t);
  cam->SetFarClipPlane(a->farClip + (b->farClip - a->farClip) * t);
}
