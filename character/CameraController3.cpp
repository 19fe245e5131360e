/*
 * Moves the player camera in two stages. PostSimulate smooths the head after a physics step and
 * leaves the result in fixedupdateSmooth; AfterFrameTick picks it up once a frame, or calls
 * SmoothCamera itself on a client or in a replay. A mode method supplies angles, distance and
 * lens, the FOV setting and menu effects alter them, CompensateForWallsNearPlane finds the wall
 * limit, SpringArm updates offset and ApplyCamera writes the pose. The order counts: the wall
 * probe reads the lens already set, and offset decides how much lag the next smoothing may have.
 */
#include "character/CameraController3.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetHooks.h"
#include "character/GameCamera.h"
#include "character/MenuCameraEffects.h"
#include "character/Ragdoll.h"
#include "character/WaterSensor.h"
#include "core/Console.h"
#include "core/save/Options.h"
#include "engine/core/Text.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetGame.h"

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;

float CameraController3::fovAdjust = 0;
float CameraController3::smoothingAmount = 0.5f;
std::function<long long()> CameraController3::shownFrame;

namespace {

// Equals 100 physics steps at ten sub-steps each; SmoothCamera and SpringArm snap rather than
// integrate a longer gap.
constexpr int kMaxSubSteps = 1000;
constexpr float kSnapDistance = 10.0f;
constexpr float kModeFov = 70.0f;
constexpr float kMinDist = 0.025f;
constexpr float kCeilingRay = 1.0f;
constexpr float kCeilingGap = 0.05f;
constexpr float kNoWallLimit = 10000.0f;

bool ReplayPlaying() { return FloppetHooks::isReplayPlaying && FloppetHooks::isReplayPlaying(); }

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// A whole argument that reads as a number.
std::optional<float> ParseNumber(const std::string& text) {
  float v = 0;
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and accepts no leading blanks, hence the trim in Argument. It
  // stops at the first unreadable character, so "5x" fails the end check, and it reads "inf" and
  // "nan", which the isfinite test turns into no value.
  auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A missing argument becomes an empty string, which is neither a number nor a keyword, so "smooth"
// and "fov" then just print.
std::string Argument(const std::optional<std::string>& arg) {
  return arg ? engine::ToLowerAscii(engine::Trim(*arg)) : std::string();
}

// x truncated toward zero, clamped to lo..hi (large values clamp before the conversion).
int TruncClamp(float x, int lo, int hi) {
  return static_cast<int>(std::clamp(x, static_cast<float>(lo), static_cast<float>(hi)));
}

void Print(const std::string& text) {
  if (CommandRegistry::current) CommandRegistry::Print(text);
  else Console::Print(text);
}

}  // namespace

// ---------------------------------------------------------------- console

void CameraController3::OnSmooth(const std::optional<std::string>& arg) {
  const std::string a = Argument(arg);
  // 0.5 gives the setting 10, and 0.07 gives 1.4, cut to 1. Negative numbers end at 0, and 2 or
  // more at 40.
  if (auto x = ParseNumber(a)) Options::SetCameraSmoothing(TruncClamp(*x * 20.0f, 0, 40));
  else if (a == "off") Options::SetCameraSmoothing(0);
  else if (a == "on") Options::SetCameraSmoothing(20);
  Print("Camera smoothing " + Number(smoothingAmount));
}

void CameraController3::OnFov(const std::optional<std::string>& arg) {
  // The inverse of SetFov, with the setting as v x 20: an adjust of 10 gives 10, and (10 - 5) x 2
  // is 10 again. Whole settings mean steps of 2 degrees, so 3 gives 6.5, cut to 6, which stands
  // for 2.
  if (auto x = ParseNumber(Argument(arg))) Options::SetCameraFov(TruncClamp(*x * 0.5f + 5.0f, 0, 20));
  Print("FOV adjust " + Number(fovAdjust));
}

void CameraController3::OnHdr(const std::optional<std::string>& arg) {
  const std::string a = Argument(arg);
  // Tests arg rather than a, so a missing argument toggles while an unknown word leaves the
  // setting alone. The video settings are applied and the state printed in either case.
  if (!arg) Options::SetAdvancedVideoHDR(Options::advancedVideoHDR() < 1 ? 1 : 0);
  else if (a == "off") Options::SetAdvancedVideoHDR(0);
  else if (a == "on") Options::SetAdvancedVideoHDR(1);
  Options::ApplyAdvancedVideo();
  Print(std::string("HDR ") + (Options::advancedVideoHDR() < 1 ? "off" : "on"));
}

void CameraController3::RegisterCommands() {
  // All three handlers are static: a command stays registered after the rig that registered it
  // is gone.
  Console::RegisterCommand("smooth", CommandRegistry::ActionStr(&OnSmooth),
                         "smooth <smoothing>\r\nSet camera smoothing amount (0-none, 0.5-default, 1-max)");
  Console::RegisterCommand("fov", CommandRegistry::ActionStr(&OnFov),
                         "fov <fov_adjust>\r\nSet FOV adjust (-10 - narrow, 0 - default, 30 - wide)");
  Console::RegisterCommand("hdr", CommandRegistry::ActionStr(&OnHdr), "hdr\r\nToggle high dynamic range");
}

// Repeats the initial values of the definitions above, so a new default has to be entered in both
// places.
void CameraController3::ResetStatics() {
  fovAdjust = 0;
  smoothingAmount = 0.5f;
  shownFrame = nullptr;
}

// ---------------------------------------------------------------- hooks

void CameraController3::OnFirstFrame() {
  // Without a figure here the reference stays empty, and the frame and physics hooks look up
  // floppet->ragdoll on each call instead.
  if (floppet) ragdoll = floppet->ragdoll;
  waterSensor = &GetObject().AddComponent<WaterSensor>();
  RegisterCommands();
}

// Skips clients and replays because AfterFrameTick runs SmoothCamera for them; doing both would
// advance the shared smoothing state twice. Without a head part the figure's own position is
// followed.
void CameraController3::PostSimulate() {
  if (!IsActiveAndEnabled() || Multiplayer::NetGame::isClient || ReplayPlaying() || !floppet) return;
  const Ragdoll* body = ragdoll ? ragdoll.Get() : floppet->ragdoll.Get();
  const Vector3 head =
      body && body->partHead.transform ? body->partHead.transform->GetTransform().Position() : floppet->GetTransform().Position();
  fixedupdateSmooth = SmoothCamera(head, engine::Time::FixedDeltaTime());
}

// Left unshifted, oldTarget would make the next smoothing take the shift for motion, or snap if it
// exceeds 10 units. A running transition needs no shift, since its start is kept as a rotation, a
// field of view and a screen position.
void CameraController3::Scroll(const Vector3& shift) {
  oldTarget = oldTarget + shift;
  smoothTarget = smoothTarget + shift;
  fixedupdateSmooth = fixedupdateSmooth + shift;
  GetTransform().SetPosition(GetTransform().Position() + shift);
}

Quaternion CameraController3::ViewRotation(float pitch, float yaw) { return Quaternion::Euler(pitch, yaw, 0); }

void CameraController3::AfterFrameTick() {
  if (!floppet) return;
  // Has to match the client and replay test in PostSimulate; otherwise the frame would read a
  // fixedupdateSmooth that nobody advances.
  const bool useFixed = !Multiplayer::NetGame::isClient && !ReplayPlaying();
  ModeView v = mode == CameraMode::Far           ? CalculateFarCam()
               : mode == CameraMode::FirstPerson ? CalculateFirstPersonCam()
                                                 : CalculateCloseCam();
  // At 70 degrees and an adjust of 10 the factor is tan 35 / tan 40, about 0.83, so an arm of 6
  // becomes about 5.
  if (fovAdjust != 0) {
    // A wider view moves the camera in, so the figure keeps its size on screen.
    v.camDist *= std::tan(v.fov * 0.5f * Mathf::Deg2Rad) / std::tan((v.fov + fovAdjust) * 0.5f * Mathf::Deg2Rad);
    // Added after the distance ratio, which needs the mode's own angle.
    v.fov += fovAdjust;
  }
  const MenuCameraEffects* effects = MenuCameraEffects::instance;
  // A zoom of 2 halves the arm; the test also keeps a zoom of 0 out of the division.
  if (effects && effects->cameraZoom > 0) v.camDist /= effects->cameraZoom;
  v.camDist = std::max(v.camDist, v.minDist);
  // At full credits a pitch of 10 becomes 10 + 0.7 x 80 = 66, the arm gains 20 units and the view
  // narrows to 40 degrees. This has to come before lookRot is built from the pitch.
  if (const float c = effects ? effects->creditsAdjust : 0.0f; c > 0) {
    v.pitch = Mathf::Lerp(v.pitch, 90.0f, 0.7f * c);
    v.camDist += 20.0f * c;
    v.fov = Mathf::Lerp(v.fov, 40.0f, c);
  }
  const Quaternion lookRot = ViewRotation(v.pitch, v.yaw);
  const Vector3 forward = lookRot * Vector3::forward();

  const Ragdoll* body = ragdoll ? ragdoll.Get() : floppet->ragdoll.Get();
  const Vector3 head =
      body && body->partHead.transform ? body->partHead.transform->GetTransform().Position() : floppet->GetTransform().Position();
  engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
  const uint32_t walls = static_cast<uint32_t>(wallLayers);
  // A ceiling 0.15 above the head lowers an offset of 0.2 to 0.1; one nearer than the gap puts the
  // look-at point below the head. The offset is never raised.
  if (world && world->Raycast(head, Vector3::up(), raycastHit, kCeilingRay, walls, engine::QueryTriggers::Ignore))
    v.targetOffset.y = std::min(v.targetOffset.y, raycastHit.distance - kCeilingGap);

  // In the second case SmoothCamera replaces the time passed here with one taken from the shown
  // frames.
  const Vector3 smoothed = useFixed ? fixedupdateSmooth : SmoothCamera(head, engine::Time::UnscaledDeltaTime());
  const Vector3 targetPos = smoothed + v.targetOffset;

  // Far from the origin the near plane moves out (up to double at 1000 units), for depth precision.
  const Vector3 camPos = gameCam ? gameCam->GetTransform().Position() : GetTransform().Position();
  // The pose is not applied yet, so this measures the camera's previous position: at 750 units a
  // near plane of 0.05 becomes 0.075.
  const float nc = v.nearClip * std::clamp(camPos.Magnitude() / 500.0f, 1.0f, 2.0f);
  if (gameCam) {
    // Both lens values must be set before the wall probe, which reads the near plane back and
    // casts from corners that depend on the field of view.
    gameCam->SetNearClipPlane(nc);
    gameCam->SetFieldOfView(v.fov);
  }

  // Even with no wall in reach the probe ends at 1.2 x farRange, 7.2 by default, so this also caps
  // the arm in every mode unless ignoreWalls is set.
  const float limit = ignoreWalls ? kNoWallLimit : CompensateForWallsNearPlane(targetPos, lookRot, farRange * 1.2f, v.minDist);
  const float dt = engine::Time::UnscaledDeltaTime();
  offset = SpringArm(offset, v.camDist, limit, dt);
  if (limit < offset) {
    // With a free path back to the wall limit the arm jumps there; with something in the way
    // the sprung length stands for this frame.
    engine::RaycastHit sweep;
    // Sweeps from the sprung camera position forward over the excess length: 2 units for an arm of
    // 5 and a limit of 3. Without a physics world nothing blocks, and the arm jumps.
    const bool blocked = world && world->SphereCast(targetPos - forward * offset, 2.0f * nc, forward, sweep,
                                                    offset - limit, walls, engine::QueryTriggers::Ignore);
    if (!blocked) {
      offset = limit;
      offsetSpeed = 0;
    }
  }
  ApplyCamera(targetPos, targetPos - forward * offset, lookRot, v.fov);
}

// ---------------------------------------------------------------- modes

CameraController3::ModeView CameraController3::CalculateCloseCam() {
  ModeView v;
  v.fov = kModeFov;
  v.nearClip = nearClip;
  const FloppetControls* c = floppet ? floppet->controls.Get() : nullptr;
  const float controlPitch = c ? c->cameraPitchAngle : 0.0f;
  v.yaw = c ? c->cameraYawAngle : 0.0f;
  v.pitch = controlPitch + 10.0f;
  // Softens upward views: a control pitch of -60 gives -50 with the tilt, then -40.
  if (v.pitch < 0) v.pitch *= 0.8f;
  v.targetOffset = ViewRotation(v.pitch, v.yaw) * closeTargetOffset;
  // The height of the unit look direction: 0 when level and 1 straight up. A control pitch of -30
  // gives 0.5, so the default arm is halfway between 2.5 and 1.5, at 2.
  const float up = (ViewRotation(controlPitch, v.yaw) * Vector3::forward()).y;
  v.camDist = Mathf::Lerp(closeRange, closeRangeLookUp, up);
  v.minDist = kMinDist;
  return v;
}

CameraController3::ModeView CameraController3::CalculateFirstPersonCam() {
  ModeView v = CalculateCloseCam();
  v.targetOffset = ViewRotation(v.pitch, v.yaw) * fpsTargetOffset;
  // minDist has to be 0 as well, or the lower bound in AfterFrameTick would push the camera back
  // out of the head.
  v.camDist = 0;
  v.minDist = 0;
  return v;
}

CameraController3::ModeView CameraController3::CalculateFarCam() {
  ModeView v;
  v.fov = kModeFov;
  v.nearClip = nearClip;
  // The phases move by the game time of the frame: at one physics step a frame that is the fixed
  // step, and a slow frame moves them as far as all its steps together, so the view settles in
  // the same game time at any frame rate (and holds while the game is paused).
  const float step = engine::Time::DeltaTime();
  const FloppetControls* c = floppet ? floppet->controls.Get() : nullptr;
  const float controlPitch = c ? c->cameraPitchAngle : 0.0f;
  v.yaw = c ? c->cameraYawAngle : 0.0f;
  cameraPitchAngle = controlPitch;
  const float look = Mathf::InverseLerp(0, 80, std::fabs(controlPitch));
  // 1 at rest, falling to 0 at a walk speed of 0.5; missing controls count as standing still.
  const float still = Mathf::InverseLerp(0.5f, 0, c ? c->walkSpeed : 0.0f);
  if (c && c->holding) {
    const bool climbing = floppet && floppet->state == FloppetState::Climb;
    // Fills in one second while holding and standing still, more slowly while walking, and keeps
    // its value during a climb.
    holdPhase = Mathf::MoveTowards(holdPhase, 1, climbing ? 0.0f : step * still);
  } else {
    // Letting go empties the phase in half a second, twice as fast as it fills.
    holdPhase = Mathf::MoveTowards(holdPhase, 0, 2 * step);
  }
  // Standing still and looking level aims at 0.5, looking 80 degrees up or down at 1, and walking
  // with empty hands at 0. A full holdPhase cancels the effect of walking.
  standPhase = Mathf::MoveTowards(standPhase, (0.5f * look + 0.5f) * Mathf::Lerp(still, 1, holdPhase), step);
  const float b = cameraPitchAngle / 80.0f;
  // The phase decides how strongly the view follows the control pitch. At 40 degrees the range is
  // 20 (walking) to 40; standing still settles at phase 0.75, which gives 35.
  v.pitch = Mathf::Lerp(10 + 20 * b, 10 + 60 * b, standPhase);
  v.targetOffset = ViewRotation(v.pitch, v.yaw) * farTargetOffset;
  const bool grabbing = c && (c->leftGrab || c->rightGrab);
  // With default ranges the three lengths passed below are 2.4, 4 and 6; a grabbing hand turns the
  // 6 into 2.5.
  const float far = grabbing ? closeRange : farRange;
  v.camDist = Options::LogMap(v.pitch, -50, 0, 80, 0.6f * farRangeAction, farRangeAction, far);
  // A control pitch of -80 at full standPhase gives the pitch -50 and thus 80 degrees; -25 gives
  // 75.
  v.fov = Mathf::Lerp(70, 80, Mathf::InverseLerp(0, -50, v.pitch));
  v.minDist = kMinDist;
  return v;
}

// ---------------------------------------------------------------- smoothing and springs

int CameraController3::SubSteps(float deltaTime) {
  // Ten sub-steps per physics step, rounded half to even; anything past the limit is a stall.
  const double n = std::nearbyint(static_cast<double>(deltaTime) / (engine::Time::FixedDeltaTime() / 10.0));
  // Written as a negated test so that NaN also counts as a stall, and so that a huge value never
  // reaches the conversion to int.
  if (!(n < kMaxSubSteps + 1.0)) return kMaxSubSteps + 1;
  // Callers divide the time by this count, so it must not be 0 for a very short frame.
  return std::max(1, static_cast<int>(n));
}

Vector3 CameraController3::SmoothCamera(const Vector3& target, float deltaTime) {
  if (ReplayPlaying() || Multiplayer::NetGame::isClient) {
    // Advance by the simulation frames actually shown, not by wall time.
    const long long frame = shownFrame ? shownFrame() : oldFrame;
    // A step back in the counter, as when a replay is rewound, counts like a step forward.
    const long long frames = std::llabs(frame - oldFrame);
    oldFrame = frame;
    deltaTime = static_cast<float>(frames) * engine::Time::FixedDeltaTime();
    // Returns before the test below, where a zero deltaTime would snap the point to the head and
    // drop its lag.
    if (deltaTime == 0) return smoothTarget;
  }
  const int steps = SubSteps(deltaTime);
  // An arm of 4 with the default smoothing allows a lag of 0.2 units.
  const float maxLag = offset * 0.1f * smoothingAmount;
  // A first sample has nothing to lag behind.
  if (steps > kMaxSubSteps || deltaTime == 0 || smoothingAmount == 0 || !sampled_ ||
      (target - oldTarget).Magnitude() > kSnapDistance) {
    sampled_ = true;
    oldTarget = smoothTarget = target;
    return target;
  }
  // Lets oldTarget travel to target in a straight line over the sub-steps, so the lag builds up
  // gradually even in a slow frame. After the loop oldTarget has arrived, up to rounding, ready
  // for the next call.
  const Vector3 velocity = (target - oldTarget) / deltaTime;
  const float h = deltaTime / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    oldTarget = oldTarget + velocity * h;
    const Vector3 s = oldTarget + Vector3::ClampMagnitude(smoothTarget - oldTarget, maxLag);
    // The catch-up speed rises from 0.05 units per second near the head to 2 at the full lag.
    const float speed = Mathf::SmoothStep(0.05f, 2.0f, (s - oldTarget).Magnitude() / maxLag);
    smoothTarget = Vector3::MoveTowards(s, oldTarget, h * speed);
  }
  return smoothTarget;
}

float CameraController3::SpringArm(float current, float target, float limit, float deltaTime) {
  const int steps = SubSteps(deltaTime);
  if (deltaTime == 0 || steps > kMaxSubSteps) return target;
  const float h = deltaTime / static_cast<float>(steps);
  if (target > limit) {
    // The arm is already past the wall limit, so it comes in without the spring, at 10 x gap + 5
    // units per second: 15 at a gap of 1. Clearing the speed lets the spring start from rest
    // later.
    if (current > limit) {
      offsetSpeed = 0;
      IntegrateDirect(limit, current, h, steps, 5.0f, 10.0f);
      return current;
    }
    target = limit;
  }
  // A gap of 1 pulls in with a force of 100 but out with 2. The default force limits take effect
  // at gaps of 5 inward and 3 outward.
  if (target < current) IntegrateSpring(target, current, offsetSpeed, h, steps, 100.0f, 10.0f, zoomInForce);
  else IntegrateSpring(target, current, offsetSpeed, h, steps, 2.0f, 1.0f, zoomOutForce);
  return current;
}

void CameraController3::IntegrateDirect(float target, float& pos, float stepTime, int steps, float minSpeed,
                                        float spring) {
  // minSpeed makes the arm arrive; the proportional part alone shrinks with the gap and would only
  // creep closer.
  for (int i = 0; i < steps; ++i)
    pos = Mathf::MoveTowards(pos, target, (std::fabs(target - pos) * spring + minSpeed) * stepTime);
}

void CameraController3::IntegrateSpring(float target, float& pos, float& speed, float stepTime, int steps,
                                        float spring, float damper, float maxForce) {
  for (int i = 0; i < steps; ++i) {
    // Drops speed left over from a target that has since changed sides, which would otherwise
    // carry the arm the wrong way.
    if (speed * (target - pos) <= 0) speed = 0;
    const float force = std::clamp((target - pos) * spring, -maxForce, maxForce);
    speed += force * stepTime;
    speed = Mathf::MoveTowards(speed, 0, std::fabs(speed * damper * stepTime));
    // MoveTowards stops at the target, so even a long step cannot carry pos beyond it.
    pos = Mathf::MoveTowards(pos, target, std::fabs(speed * stepTime));
  }
}

float CameraController3::CompensateForWallsNearPlane(const Vector3& targetPos, const Quaternion& lookRot,
                                                     float desiredDist, float minDist) {
  const Vector3 forward = lookRot * Vector3::forward();
  const float n = gameCam ? gameCam->NearClipPlane() : nearClip;
  // A probe pose: ApplyCamera sets the final one later in the frame.
  GetTransform().SetPositionAndRotation(targetPos - forward * (n + minDist), lookRot);
  if (gameCam) {
    // The corners follow the rig because the camera is its child, so the probe pose has to be set
    // first. They lie minDist behind the look-at point.
    rayStarts = {gameCam->ViewportToWorldPoint({0, 0, n}), gameCam->ViewportToWorldPoint({0, 1, n}),
                 gameCam->ViewportToWorldPoint({1, 0, n}), gameCam->ViewportToWorldPoint({1, 1, n})};
  } else {
    rayStarts.fill(GetTransform().Position());
  }
  // Each hit shortens d for the rays that follow, so the nearest wall among the four corners
  // decides.
  float d = desiredDist - n;
  if (engine::PhysicsWorld* world = engine::PhysicsWorld::Find())
    for (const Vector3& start : rayStarts)
      if (d > 0 && world->Raycast(start, -forward, raycastHit, d, static_cast<uint32_t>(wallLayers)) &&
          raycastHit.distance < d)
        d = raycastHit.distance;
  // Adds back the minDist at which the rays started, then keeps 1.5 near-plane distances clear of
  // the wall. With n 0.05 and minDist 0.025, a hit at 2 gives 2.025 - 0.075 = 1.95.
  return std::max(d + minDist, 2 * minDist) - 1.5f * n;
}

// ---------------------------------------------------------------- pose and transitions

void CameraController3::ApplyCamera(const Vector3& /*target*/, const Vector3& position, const Quaternion& rotation,
                                    float fov) {
  // Runs on game time, so a transition waits while the game is paused.
  cameraTransitionPhase += cameraTransitionSpeed * engine::Time::DeltaTime();
  engine::Transform& rig = GetTransform();
  if (cameraTransitionPhase >= 1 || !gameCam || !floppet) {
    rig.SetPositionAndRotation(position, rotation);
    if (gameCam) gameCam->SetFieldOfView(fov);
    return;
  }
  const float p = cameraTransitionPhase;
  const Vector3 figure = floppet->GetTransform().Position();
  // The final pose goes on first, just to read where the figure will end up on screen; the blended
  // rotation and view then replace it.
  rig.SetPositionAndRotation(position, rotation);
  gameCam->SetFieldOfView(fov);
  const Vector3 end = gameCam->WorldToViewportPoint(figure);
  const Vector3 onScreen = Vector3::Lerp(startFloppetCameraPos, end, p);
  rig.SetRotation(Quaternion::Lerp(startRotation, rotation, p).Normalized());
  gameCam->SetFieldOfView(Mathf::Lerp(startFov, fov, p));
  // Found with the blended rotation and view but the final position. Moving the rig by the
  // difference to the figure puts the figure on that screen point.
  const Vector3 w = gameCam->ViewportToWorldPoint(onScreen);
  // The figure stays where the blend puts it on screen while the camera turns and zooms.
  rig.SetPosition(position + (figure - w));
}

// No start position is stored: ApplyCamera derives it each frame from the rotation, the view and
// the figure's place on screen.
void CameraController3::StartTransition(float duration, const Quaternion& rotation, const engine::Camera* seenBy) {
  if (duration == 0) throw std::invalid_argument("duration can't be 0");
  cameraTransitionPhase = 0;
  cameraTransitionSpeed = 1.0f / duration;
  startFov = gameCam ? gameCam->FieldOfView() : 0.0f;
  startRotation = rotation;
  startFloppetCameraPos = seenBy && floppet ? seenBy->WorldToViewportPoint(floppet->GetTransform().Position()) : Vector3{};
}

void CameraController3::TransitionFromCurrent(float duration) {
  StartTransition(duration, GetTransform().Rotation(), gameCam.Get());
}

void CameraController3::TransitionFrom(GameCamera& gameCamera, float /*focusDist*/, float duration) {
  StartTransition(duration, gameCamera.GetTransform().Rotation(), gameCamera.gameCam.Get());
}
