/*
 * Drives a developer camera that flies free of the player, plays back stored camera keys and
 * captures level thumbnails. FrameTick gathers the keys and mouse into one input record, and Tick
 * acts on it. Tick handles the switches first, then lets one mover set the pose: the replay path,
 * the two-key animation or free flight. The keyframes are shared by all of this, and a negative
 * frame marks a slot that the replay path treats as unused.
 */
#include "game/FreeRoamCam.h"

#include <algorithm>
#include <cmath>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/LocalPlayer.h"
#include "character/MenuCameraEffects.h"
#include "content/FileTools.h"
#include "content/WorkshopItemMetadata.h"
#include "core/LocalizationManager.h"
#include "core/save/GameSave.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/DeveloperKeys.h"
#include "game/Game.h"
#include "game/ReplayRecorder.h"
#include "game/ReplayUI.h"
#include "character/GameCamera.h"
#include "menus/MultiplayerLobbyController.h"
#include "menus/SubtitleManager.h"
#include "multiplayer/NetGame.h"

using engine::KeyCode;
using engine::Quaternion;
using engine::Vector3;
using Multiplayer::NetGame;

// Without an input system the record keeps its defaults. Since the record is all Tick reads of the
// controls, Tick can also be driven with a record filled by hand.
FreeRoamInput FreeRoamInput::FromInput() {
  FreeRoamInput in;
  if (!engine::Input::HasInstance()) return in;
  const engine::Input& input = engine::Input::Instance();
  const DeveloperKeys& keys = DeveloperKeys::Shared();
  in.f6 = keys.Down(input, "Time Scale");
  in.f8 = keys.Down(input, "Free Roam");
  in.f9 = keys.Down(input, "Thumbnail");
  // Only the main key can be rebound; the two modifiers are fixed to the left Shift and left
  // Control.
  in.slowMotion = keys.Down(input, "Slow Motion") && input.GetKey(KeyCode::LeftShift) && input.GetKey(KeyCode::LeftControl);
  in.fogLess = keys.Down(input, "Fog Less");
  in.fogMore = keys.Down(input, "Fog More");
  // Builds the same names that DeveloperKeys lists, Camera Key 0 to Camera Key 9. A change to the
  // wording on one side alone would make these lookups find no keys.
  for (int i = 0; i < 10; ++i) in.digit[static_cast<size_t>(i)] = keys.Down(input, "Camera Key " + std::to_string(i));
  in.space = keys.Down(input, "Camera Play");
  in.shift = keys.Held(input, "Camera Target");
  in.figureKey = keys.Held(input, "Camera Follow Figure");
  in.forward = keys.Held(input, "Fly Forward");
  in.back = keys.Held(input, "Fly Back");
  in.right = keys.Held(input, "Fly Right");
  in.left = keys.Held(input, "Fly Left");
  in.up = keys.Held(input, "Fly Up");
  in.down = keys.Held(input, "Fly Down");
  const engine::Mouse& mouse = input.GetMouse();
  in.scroll = mouse.ScrollDelta().y;
  in.middle = mouse.GetButton(engine::MouseButton::Middle);
  in.mouseX = mouse.AxisX();
  in.mouseY = mouse.AxisY();
  return in;
}

namespace {

// Takes the first local player that has a game camera, skipping empty entries and players without
// one.
engine::Camera* FirstPlayerCamera() {
  for (const auto& p : LocalPlayer::all)
    if (p && p->cameraController)
      if (engine::Camera* c = p->cameraController->gameCam.Get()) return c;
  return nullptr;
}

// Falls back to the world origin when there is no figure, so offsets stored relative to it then
// equal world positions.
Vector3 FigurePosition() {
  for (const auto& f : Floppet::all)
    if (f) return f->GetTransform().Position();
  return Vector3::zero();
}

}  // namespace

void FreeRoamCam::OnActivated() { ResetKeyFrames(); }

void FreeRoamCam::FrameTick() {
  // Unscaled time lets the camera keep moving while the time scale is 0 and the game stands still.
  const float dt = engine::Engine::Instance().UnscaledDeltaTime();
  Tick(FreeRoamInput::FromInput(), dt);
}

void FreeRoamCam::ResetKeyFrames() {
  // A recorded frame is not negative, so -1 cannot be mistaken for one, and FollowReplayPath stops
  // its search there.
  for (CameraKeyFrame& k : keyframes) k.frame = -1.0f;
  if (ReplayUI::instance) ReplayUI::instance->HideCameras();
}

void FreeRoamCam::SyncOverlay() {
  if (!ReplayUI::instance) return;
  // The array has the overlay's size, so kKeyFrames must not exceed kMarkers. Markers beyond the
  // stored keys stay at their default values.
  std::array<ReplayCameraMarker, ReplayUI::kMarkers> markers{};
  for (int i = 0; i < kKeyFrames; ++i) {
    const CameraKeyFrame& k = keyframes[static_cast<size_t>(i)];
    markers[static_cast<size_t>(i)] = {k.frame, k.targetFocus, k.floppetRelative};
  }
  ReplayUI::instance->SyncCameras(markers);
}

void FreeRoamCam::Tick(const FreeRoamInput& in, float unscaledDt) {
  if (!Game::instance) return;
  engine::Engine& eng = engine::Engine::Instance();
  // Any speed other than 0 freezes, so a game in slow motion at 0.5 goes to 0, and the next press
  // brings it back to 1, not 0.5.
  if (in.f6 && NetGame::isLocal) eng.SetTimeScale(eng.TimeScale() == 0.0f ? 1.0f : 0.0f);
  if (in.f8) {
    // Asks for progress up to the start of the following level: on level 3 the player must have
    // reached level 4, checkpoint 0. A refusal also ends this tick, so other keys pressed in the
    // same frame are ignored.
    if (!GameSave::ProgressMoreOrEqual(Game::instance->currentLevelNumber + 1, 0)) {
      SubtitleManager::SetProgress(ScriptLocalization::TUTORIAL::CAMERADISABLED(), 5, -1);
      return;
    }
    ResetKeyFrames();
    ToggleFlight();
  }
  // Switches between 1 and 0.5. From any other speed, a freeze at 0 included, it returns to 1.
  if (in.slowMotion && NetGame::isLocal) eng.SetTimeScale(eng.TimeScale() == 1.0f ? 0.5f : 1.0f);
  // Comma and Period change the cave fog's density while flying; the cave fog renderer is not
  // in the game yet, so they have nothing to act on.
  if (in.f9 && Game::instance->workshopLevel && Game::instance->workshopLevelIsCustom) Thumbnail();
  // The time, flight and thumbnail keys above also work with the flight off; everything below
  // needs it on.
  if (!allowFreeRoam) return;
  if (in.digit[0]) ResetKeyFrames();
  // Key 1 fills slot 0, and key 0 has already been used for clearing. Storing comes before the
  // movers, so the key records the pose the camera had at the start of the tick.
  for (int i = 1; i <= kKeyFrames; ++i)
    if (in.digit[static_cast<size_t>(i)]) SetKey(i - 1, in);
  // The first mover that returns true owns the camera for this tick. Letting two run would have
  // the later one overwrite or shift the pose of the earlier.
  if (FollowReplayPath()) return;
  if (RunTwoKeyAnimation(in, unscaledDt)) return;
  Fly(in, unscaledDt);
}

void FreeRoamCam::ToggleFlight() {
  if (allowFreeRoam) {
    allowFreeRoam = false;
    cam = nullptr;
    if (MenuCameraEffects::instance) MenuCameraEffects::instance->RemoveOverride();
    engine::Log::Info("Free-roam camera off");
    return;
  }
  // Starts the flight from the player's view, so the picture does not jump. Without a player
  // camera it starts from wherever this object stands.
  if (engine::Camera* player = FirstPlayerCamera()) {
    GetTransform().SetPosition(player->GetTransform().Position());
    GetTransform().SetRotation(player->GetTransform().Rotation());
  }
  allowFreeRoam = true;
  // The result may be null, so Fly tests cam before zooming, and Thumbnail falls back to another
  // camera.
  cam = MenuCameraEffects::instance ? MenuCameraEffects::instance->OverrideCamera(GetObject(), true) : nullptr;
  engine::Log::Info("Free-roam camera on");
}

void FreeRoamCam::SetKey(int index, const FreeRoamInput& in) {
  CameraKeyFrame k;
  // Without a recorder the frame is 0, which still counts as a used slot because only negative
  // values mean unused.
  k.frame = ReplayRecorder::instance ? static_cast<float>(ReplayRecorder::instance->currentFrame) : 0.0f;
  k.pos = GetTransform().Position();
  k.targetPos = FigurePosition();
  k.rot = GetTransform().Rotation();
  k.targetFocus = in.shift || in.figureKey;
  k.floppetRelative = in.figureKey;
  // Stores an offset instead of a world position. With the camera at (5, 2, 0) and the figure at
  // (3, 0, 0) it keeps (2, 2, 0), and SyncCamera adds the figure's position at playback, so the
  // camera travels along with it.
  if (k.floppetRelative) k.pos = k.pos - FigurePosition();
  keyframes[static_cast<size_t>(index)] = k;
  SyncOverlay();
}

bool FreeRoamCam::FollowReplayPath() {
  ReplayRecorder* rec = ReplayRecorder::instance;
  // Only a moving replay drives the camera. In other recorder states, flight stays possible and
  // new keys can be placed.
  if (!rec || (rec->state != ReplayState::PlayForward && rec->state != ReplayState::PlayBackward)) return false;
  const float current = static_cast<float>(rec->currentFrame);
  for (int i = 0; i < kKeyFrames; ++i) {
    const CameraKeyFrame& key = keyframes[static_cast<size_t>(i)];
    if (key.frame < 0.0f) break;
    // Finds the first key at or after the current frame, so the slots must be filled in rising
    // frame order without gaps. With keys at 100 and 200 and the replay at 150, it picks the
    // second and blends halfway from the first. Before the first key, both ends are the same key
    // and the camera holds its pose. Past the last one nothing is found and the other movers get
    // their turn.
    if (key.frame < current) continue;
    const CameraKeyFrame& prev = i > 0 ? keyframes[static_cast<size_t>(i - 1)] : key;
    SyncCamera(key, prev, engine::Mathf::InverseLerp(prev.frame, key.frame, current));
    return true;
  }
  return false;
}

bool FreeRoamCam::RunTwoKeyAnimation(const FreeRoamInput& in, float unscaledDt) {
  const ReplayState replay = ReplayRecorder::instance ? ReplayRecorder::instance->state : ReplayState::None;
  // A position of exactly zero stands for a key that was not set, so both of the first two slots
  // need a position away from the origin.
  if (replay != ReplayState::None || keyframes[0].pos == Vector3::zero() || keyframes[1].pos == Vector3::zero()) return false;
  const bool running = animationPhase < 1.0f;
  // Space during a run ends it: a phase of 1 means finished, and returning false hands this same
  // tick to Fly.
  if (in.space && running) {
    animationPhase = 1.0f;
    return false;
  }
  if (in.space) animationPhase = 0.0f;
  else if (!running) return false;
  // The phase grows by the share of the duration that has passed: a tick of 0.1 s with a duration
  // of 5 adds 0.02.
  animationPhase += unscaledDt / duration;
  SyncCamera(keyframes[1], keyframes[0], animationPhase);
  return true;
}

void FreeRoamCam::SyncCamera(const CameraKeyFrame& key, const CameraKeyFrame& prev, float t) {
  const Vector3 figure = FigurePosition();
  const Vector3 p0 = prev.floppetRelative ? prev.pos + figure : prev.pos;
  const Vector3 p1 = key.floppetRelative ? key.pos + figure : key.pos;
  const Vector3 pos = Vector3::Lerp(p0, p1, t);
  // Blends the figure positions stored with the two keys, whereas the figure variable is where it
  // stands now. Target keys look at the first, figure-relative keys at the second.
  const Vector3 target = Vector3::Lerp(prev.targetPos, key.targetPos, t);
  const Quaternion lookTarget = Quaternion::LookRotation(target - pos, Vector3::up());
  const Quaternion lookFigure = Quaternion::LookRotation(figure - pos, Vector3::up());
  // The relative flag is tested first because SetKey also sets targetFocus on such keys; in the
  // other order they would look at the stored position.
  auto rotationOf = [&](const CameraKeyFrame& k) {
    if (k.floppetRelative) return lookFigure;
    return k.targetFocus ? lookTarget : k.rot;
  };
  GetTransform().SetPosition(pos);
  // Each end gets its rotation by its own rule before the blend, so the camera can pass smoothly
  // from a fixed view to one that tracks the figure.
  GetTransform().SetRotation(Quaternion::Lerp(rotationOf(prev), rotationOf(key), t));
}

void FreeRoamCam::Fly(const FreeRoamInput& in, float dt) {
  engine::Transform& tr = GetTransform();
  // The shift input gives fine control at a tenth of the speed: a 0.02 s tick moves 0.02 units
  // instead of 0.2.
  const float speed = in.shift ? 1.0f : 10.0f;
  const Vector3 forward = tr.Forward() * (dt * speed), right = tr.Right() * (dt * speed), up = tr.Up() * (dt * speed);
  Vector3 p = tr.Position();
  if (in.forward) p = p + forward;
  if (in.back) p = p - forward;
  if (in.left) p = p - right;
  if (in.right) p = p + right;
  if (in.up) p = p + up;
  if (in.down) p = p - up;
  tr.SetPosition(p);

  if (cam) {
    if (in.scroll != 0.0f) {
      // Each scroll step changes the view angle by a factor of 1.1: from 66 degrees, one step up
      // gives 60, within the limits.
      const float fov = std::clamp(cam->FieldOfView() * std::pow(1.1f, -in.scroll), kMinFov, kMaxFov);
      cam->SetFieldOfView(fov);
      // The near plane moves out as the view narrows, so half the default angle gives twice the
      // default distance.
      cam->SetNearClipPlane(kDefaultNear * kDefaultFov / fov);
    }
    if (in.middle) {
      cam->SetFieldOfView(kDefaultFov);
      cam->SetNearClipPlane(kDefaultNear);
    }
  }

  if (in.mouseX != 0.0f || in.mouseY != 0.0f) {
    const float sensitivity = in.shift ? 0.1f : 0.2f;
    Vector3 e = tr.Rotation().EulerAngles();
    float pitch = e.x;
    // Brings the angle into -180 to 180 before clamping. A pitch of 350 means -10; clamped as 350
    // it would snap to the upper limit at the first mouse movement.
    if (pitch > 180.0f) pitch -= 360.0f;
    if (pitch < -180.0f) pitch += 360.0f;
    pitch = std::clamp(pitch - sensitivity * in.mouseY, -kMaxPitch, kMaxPitch);
    tr.SetRotation(Quaternion::Euler(pitch, e.y + sensitivity * in.mouseX, e.z));
  }
}

bool FreeRoamCam::CaptureThumbnail(engine::Camera& camera, const std::string& path) {
  auto target = engine::RenderTexture::Make(kThumbnailWidth, kThumbnailHeight, 16);
  const auto previous = camera.TargetTexture();
  camera.SetTargetTexture(target);
  camera.Render();
  // ReadPixels copies from the active render target, so the picture's target is made active for
  // the read. The earlier active target and the camera's own target are both put back before
  // encoding, so a failure to encode or write leaves rendering as it was.
  engine::RenderTexture* active = engine::RenderTexture::Active();
  engine::RenderTexture::SetActive(target.get());
  auto picture = engine::Texture2D::Create(kThumbnailWidth, kThumbnailHeight, engine::TextureFormat::RGB24, false);
  picture->ReadPixels(engine::Rect(0, 0, kThumbnailWidth, kThumbnailHeight), 0, 0, false);
  engine::RenderTexture::SetActive(active);
  camera.SetTargetTexture(previous);
  const std::vector<uint8_t> png = picture->EncodeToPNG();
  // An empty encoding counts as failure and is not written, so it does not replace an existing
  // file.
  return !png.empty() && FileTools::WriteAllBytes(path, png);
}

void FreeRoamCam::Thumbnail() {
  engine::Camera* camera = cam ? cam : FirstPlayerCamera();
  // When the chosen camera is missing, inactive or disabled, the lobby's overview camera takes its
  // place if there is one. Otherwise the first choice is kept, and only a null camera ends the
  // capture.
  if (!camera || !camera->GetObject().ActiveInHierarchy() || !camera->Enabled()) {
    auto* lobby = engine::Engine::Instance().FindObjectOfType<MultiplayerLobbyController>();
    if (lobby && lobby->gameCamera) {
      if (engine::Camera* overview = lobby->gameCamera->GetObject().GetComponent<engine::Camera>()) camera = overview;
    }
  }
  if (!camera) return;
  // Uses workshopLevel without a test, because Tick calls this only after checking that the level
  // is set and custom.
  const std::string path = FileTools::Combine(Game::instance->workshopLevel->folder, "thumbnail.png");
  if (!CaptureThumbnail(*camera, path)) {
    engine::Log::Error("Thumbnail not written: " + path);
    return;
  }
  SubtitleManager::SetProgress("Thumbnail captured.", 2, 0.5f);
}
