/*
 * Runs one ragdoll figure: its state, its standing, climbing and falling, its knock-outs and its
 * respawns. PhysicsTick first settles the hits, then lets the motion act on the input, then reads
 * sensors and managers to choose the state, and last limits how fast velocities may change.
 * Initialize relies on the components OnActivated found and gathers the bodies that mass, Velocity
 * and the limiters work on. Respawns and teleports end in Scroll, which also tells camera, clouds
 * and the scroll event. On a client or during replay playback the tick stops before it judges
 * ground and state.
 */
#include "character/Floppet.h"

#include <algorithm>
#include <cmath>

#include "character/CollisionSensor.h"
#include "character/FloppetControls.h"
#include "character/FloppetHooks.h"
#include "character/FloppetMotion2.h"
#include "character/GrabManager.h"
#include "character/GroundManager.h"
#include "character/Ragdoll.h"
#include "character/SafeForces.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetStream.h"

using engine::Vector3;

std::vector<engine::Ref<Floppet>> Floppet::all;
// The figure activated last; OnDeactivated leaves it as it is.
engine::Ref<Floppet> Floppet::instance;

namespace {

constexpr float kScrollRange = 500.0f;
constexpr int kScrollBits = 12;
constexpr float kScrollSteps = 2048.0f;  // 2^(bits - 1)

Vector3 Gravity() {
  engine::PhysicsWorld* w = engine::PhysicsWorld::Find();
  return w ? w->Gravity() : Vector3{0, -9.81f, 0};
}

// How thick the body's thinnest solid shape is about its centre (a sphere's or capsule's radius,
// half a box's shortest side, scaled): what its continuous collision may sweep without stopping
// the part short of what it would touch. 0 when the body has no such collider of its own.
float InnerRadius(const engine::RigidBody& body) {
  const engine::Vector3 s = body.GetTransform().LossyScale();
  const float scale = std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  float radius = 0;
  for (const engine::Collider* c : body.GetObject().GetComponents<engine::Collider>()) {
    if (c->IsTrigger()) continue;
    float r = 0;
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(c)) r = sphere->Radius();
    else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(c)) r = capsule->Radius();
    else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c)) r = 0.5f * std::min({box->Size().x, box->Size().y, box->Size().z});
    // A shape of another kind leaves r at 0 and is passed over, so it cannot pull the result down
    // to 0.
    if (r <= 0) continue;
    radius = radius > 0 ? std::min(radius, r * scale) : r * scale;
  }
  return radius;
}

// Maps -500..500 units to the signed 12-bit range -2048..2047, so one step is about 0.24 units. An
// offset of 10 becomes 40.96, is sent as 40 and reads back as 9.77; larger offsets than the range
// saturate. NaN is caught first because casting it to an integer is undefined.
int32_t QuantizeScroll(float value) {
  if (std::isnan(value)) return 0;
  const float q = std::clamp(value / kScrollRange * kScrollSteps, -kScrollSteps, kScrollSteps - 1.0f);
  return static_cast<int32_t>(q);  // truncates toward 0
}

}  // namespace

// ---------------------------------------------------------------- hooks

void Floppet::OnActivated() {
  // Dropping this figure's own entry along with the dead ones keeps a repeated activation from
  // listing it twice.
  std::erase_if(all, [this](const engine::Ref<Floppet>& f) { return !f || f.Get() == this; });
  all.emplace_back(this);
  instance = this;
  grabManager = GetObject().GetComponent<GrabManager>();
  groundManager = GetObject().GetComponent<GroundManager>();
  motionControl2 = GetObject().GetComponent<FloppetMotion2>();
  controls = GetObject().GetComponentInParent<FloppetControls>(true);
}

void Floppet::OnDeactivated() {
  std::erase_if(all, [this](const engine::Ref<Floppet>& f) { return !f || f.Get() == this; });
}

void Floppet::OnFirstFrame() {
  // Stays false without the hook or when it declines, and Scroll then raises no event.
  identity = FloppetHooks::registerScrollEvent && FloppetHooks::registerScrollEvent(*this, evtScroll);
}

// False where the poses come from elsewhere: on a network client and while a replay plays. Code
// that decides state or moves the root asks this first.
bool Floppet::Authoritative() {
  return !Multiplayer::NetGame::isClient && !(FloppetHooks::isReplayPlaying && FloppetHooks::isReplayPlaying());
}

// Positive pitch points down: pitch 0, yaw 0 gives +z, yaw 90 gives +x, and pitch 90 gives
// straight down.
Vector3 Floppet::Direction(float pitch, float yaw) {
  const float p = pitch * engine::Mathf::Deg2Rad, y = yaw * engine::Mathf::Deg2Rad;
  return {std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
}

void Floppet::PhysicsTick() {
  const float dt = engine::Time::FixedDeltaTime();

  // The hits of a step arrive from contact hooks during the integration, so the latest step's
  // largest hit is summed with the one before.
  if (thisFrameHit + lastFrameHit > kKnockoutHit) {
    unconsciousTime = maxUnconsciousTime;
    state = FloppetState::Unconscious;
    ReleaseGrab(3.0f);
  }
  // A knock-out hit moves into lastFrameHit here, so it passes the test again on the next tick and
  // restarts the timer once more.
  lastFrameHit = thisFrameHit;
  thisFrameHit = 0;

  jumpDelay -= dt;
  groundDelay -= dt;
  // The motion runs in here, before this tick's ground and direction values are worked out, so
  // what it reads of onGround, groundAngle or targetDirection dates from the tick before.
  if (!disableInput) ProcessInput();
  LimitFallSpeed();
  const float pitch = controls ? controls->targetPitchAngle : 0.0f, yaw = controls ? controls->targetYawAngle : 0.0f;
  targetDirection = Direction(pitch, yaw);
  targetLiftDirection = Direction(std::clamp(pitch, -70.0f, 80.0f), yaw);
  if (!Authoritative()) return;

  if (Limp() && controls) controls->leftGrab = controls->rightGrab = false;

  Ragdoll* body = ragdoll.Get();
  // Before Initialize has found a ragdoll, the sensor on the figure's own object stands in for the
  // ball's and the feet count as absent.
  CollisionSensor* ballSensor = body ? body->partBall.sensor.Get() : GetObject().GetComponent<CollisionSensor>();
  CollisionSensor* leftFoot = body ? body->partLeftFoot.sensor.Get() : nullptr;
  CollisionSensor* rightFoot = body ? body->partRightFoot.sensor.Get() : nullptr;
  // The sensors can only lower their angle as contacts arrive. The flattest of the three is taken
  // here, and each is set back to 90 below so that the next integration starts afresh; without
  // that an old flat contact would count for good.
  groundAngle = 90.0f;
  for (CollisionSensor* s : {ballSensor, leftFoot, rightFoot})
    if (s) groundAngle = std::min(groundAngle, s->groundAngle);

  const bool wasGrabbing = hasGrabbed;
  // For a while after a jump groundDelay hides the ground, since the feet may still be touching
  // it.
  onGround = groundDelay <= 0 && groundManager && groundManager->onGround();
  hasGrabbed = grabManager && grabManager->hasGrabbed();
  for (CollisionSensor* s : {ballSensor, leftFoot, rightFoot})
    if (s) s->groundAngle = 90.0f;

  const Vector3 root = GetTransform().Position();
  isClimbing = false;
  if (hasGrabbed) {
    // The reference sinks with the figure: after a grab at height 2 that sags to 1.6, climbing
    // starts above 2.1, not 2.5.
    if (root.y < grabStartPosition.y) grabStartPosition = root;
    if (root.y - grabStartPosition.y > 0.5f) isClimbing = true;
  }
  if (!wasGrabbing && hasGrabbed) grabStartPosition = root;

  if (state == FloppetState::Spawning && onGround) {
    // A spawned figure lands limp.
    unconsciousTime = maxUnconsciousTime;
    state = FloppetState::Unconscious;
  }
  // Must come before the Limp() test, so that a figure whose time runs out is handled as falling
  // in this same tick.
  ProcessUnconscious(dt);

  if (!Limp()) {
    // Must come before the jump test: on a slope that is too steep it clears onGround, which rules
    // out a jump and keeps Walk or Idle from replacing Slide.
    ProcessFall(dt);
    if (onGround) {
      if (controls && controls->jump && jumpDelay <= 0) {
        state = FloppetState::Jump;
        jump = true;
        groundDelay = kGroundDelayAfterJump;
        jumpDelay = kJumpDelay;
        if (hasGrabbed && controls->jumpToReleaseArms) {
          ReleaseGrab(0.0f);
          controls->ResetArmKnob();
        }
      } else {
        state = controls && controls->walkSpeed > 0 ? FloppetState::Walk : FloppetState::Idle;
      }
    } else {
      // Asks for the noted object and not for a joint, so a hand whose grab the climbing rule
      // refused still counts as holding while its button is down.
      const bool holding = body && ((body->partLeftHand.sensor && body->partLeftHand.sensor->grabObject) ||
                                    (body->partRightHand.sensor && body->partRightHand.sensor->grabObject));
      if (holding) state = FloppetState::Climb;
    }
    if (controls && controls->releaseArms) {
      ReleaseGrab(0.0f);
      controls->ResetArmKnob();
    }
  }

  if (skipLimiting) {
    // The step after a jump impulse is not limited.
    skipLimiting = false;
    return;
  }
  LimitVelocities(dt);
}

void Floppet::ProcessInput() {
  if (!Authoritative()) return;
  if (controls && controls->unconscious) {
    unconsciousTime = maxUnconsciousTime;
    state = FloppetState::Unconscious;
  }
  if (motionControl2 && motionControl2->Enabled()) motionControl2->OnFixedUpdate();
}

void Floppet::ProcessUnconscious(float dt) {
  if (state != FloppetState::Unconscious) return;
  unconsciousTime -= dt;
  if (unconsciousTime <= 0) {
    state = FloppetState::Fall;
    unconsciousTime = 0;
  }
}

// Keeps a ring of the latest slope samples and their running sum, changing the sum by new minus
// old instead of adding up the ring each tick. In the air, or at 80 degrees and more, the last
// good sample is repeated, so a short loss of contact does not shift the average.
void Floppet::PushGroundAngle() {
  const float sample = onGround && groundAngle < 80.0f ? groundAngle : lastGroundAngle;
  lastGroundAngle = sample;
  groundAnglesSum += sample - groundAngles[static_cast<size_t>(groundAnglesIdx)];
  groundAngles[static_cast<size_t>(groundAnglesIdx)] = sample;
  groundAnglesIdx = (groundAnglesIdx + 1) % kGroundAngleSamples;
}

void Floppet::ProcessFall(float dt) {
  PushGroundAngle();
  const float average = groundAnglesSum / kGroundAngleSamples;
  // Judging the average and not the present angle keeps a single steep contact, such as a step's
  // edge, from starting a slide.
  if (average > kSlideAngle) {
    slideTimer = 0;
    onGround = false;
    state = FloppetState::Slide;
    fallTimer = 0;
    return;
  }
  if (state == FloppetState::Slide && average < 37.0f) {
    engine::RigidBody* ball = ragdoll && ragdoll->partBall.rigidbody ? ragdoll->partBall.rigidbody.Get()
                                                                      : GetObject().GetComponent<engine::RigidBody>();
    if (!ball || ball->Velocity().y > -1.0f) {
      slideTimer += dt;
      if (slideTimer < 0.003f) onGround = false;
    }
  }
  if (!onGround) {
    // Up to 1 s off the ground the state is left alone, so a hop keeps its Jump or Walk; then
    // comes Fall, and after 3 s FreeFall. Climbing sets the time back to 0, so a fall is counted
    // from letting go.
    if (fallTimer < 5.0f) fallTimer += dt;
    if (state == FloppetState::Climb) {
      fallTimer = 0;
      return;
    }
    if (fallTimer > 3.0f) state = FloppetState::FreeFall;
    else if (fallTimer > 1.0f) state = FloppetState::Fall;
    return;
  }
  fallTimer = 0;
}

// Caps each body's change of velocity since the previous tick, which tames spikes from joints and
// collisions. The index ties rigidbodies to velocities, so both must keep the same length and
// order; a destroyed body is skipped and not removed.
void Floppet::LimitVelocities(float dt) {
  const float limit = kMaxAcceleration * dt;
  for (size_t i = 0; i < rigidbodies.size(); ++i) {
    engine::RigidBody* b = rigidbodies[i].Get();
    if (!b) continue;
    const Vector3 last = velocities[i];
    Vector3 v = b->Velocity();
    Vector3 change = v - last;
    if (Vector3::Dot(last, change) < 0) {
      // Braking along the previous motion, up to a full stop, is exempt from the limit.
      const Vector3 n = last.Normalized();
      // With last = 10 and v = -5 the change is -15; the 10 that only stops the body is taken out,
      // leaving -5. At a limit of 3 the body then keeps -3.
      change = change + n * std::clamp(-Vector3::Dot(n, change), 0.0f, last.Magnitude());
    }
    if (change.SqrMagnitude() > limit * limit) {
      v = v - (change - Vector3::ClampMagnitude(change, limit));
      b->SetVelocity(v);
    }
    velocities[i] = v;
  }
}

// ---------------------------------------------------------------- set-up

void Floppet::Initialize() {
  ragdoll = GetObject().GetComponentInChildren<Ragdoll>(true);
  // The head's hook first: it may name the parts' materials, and the legs copy the feet's and the
  // ball's materials when they are set up.
  if (ragdoll && ragdoll->partHead.transform && FloppetHooks::attachHead)
    FloppetHooks::attachHead(*this, *ragdoll->partHead.transform);
  // The bodies are gathered last, so that any the hook or the motion adds are counted too.
  if (motionControl2) motionControl2->Initialize();
  InitializeBodies();
}

// Takes a snapshot of the bodies under the figure. One added later is missing from mass, Velocity
// and the limiters until this runs again, and starting from zero velocities makes the next limit
// check measure from rest.
void Floppet::InitializeBodies() {
  rigidbodies.clear();
  mass = 0;
  for (engine::RigidBody* b : GetObject().GetComponentsInChildren<engine::RigidBody>(true)) {
    rigidbodies.emplace_back(b);
    b->SetMaxAngularVelocity(kMaxAngularVelocity);
    // A fast part (a fall, a throw, a catapult) would pass a whole floor slab in one step and
    // end inside or under it: a step longer than the part is thick is swept first.
    const float r = InnerRadius(*b);
    b->SetCcdMotionThreshold(r * kCcdThresholdShare);
    b->SetCcdSweptSphereRadius(r * kCcdRadiusShare);
    mass += b->Mass();
  }
  velocities.assign(rigidbodies.size(), Vector3::zero());
  weight = mass * 9.81f;
}

Vector3 Floppet::Momentum() const {
  Vector3 m;
  for (const auto& b : rigidbodies)
    if (b) m = m + b->Velocity() * b->Mass();
  return m;
}

// The velocity of the centre of mass: a part of mass 3 at speed 4 and one of mass 1 at rest give
// 3. Zero until the bodies have been gathered.
Vector3 Floppet::Velocity() const { return mass > 0 ? Momentum() / mass : Vector3::zero(); }

// ---------------------------------------------------------------- operations

void Floppet::ReceiveHit(const Vector3& impulse) { thisFrameHit = std::max(thisFrameHit, impulse.Magnitude()); }

void Floppet::MakeUnconscious() { MakeUnconscious(maxUnconsciousTime); }

void Floppet::MakeUnconscious(float time) {
  unconsciousTime = time;
  state = FloppetState::Unconscious;
}

void Floppet::ReleaseGrab(float blockTime) {
  if (!ragdoll) return;
  if (auto* s = ragdoll->partLeftHand.sensor.Get()) s->ReleaseGrab(blockTime);
  if (auto* s = ragdoll->partRightHand.sensor.Get()) s->ReleaseGrab(blockTime);
}

void Floppet::ReleaseGrab(const engine::Object* item, float blockTime) {
  if (!ragdoll) return;
  // The hands are asked one by one, so a hand that holds something else keeps its grip and is not
  // blocked.
  for (CollisionSensor* s : {ragdoll->partLeftHand.sensor.Get(), ragdoll->partRightHand.sensor.Get()})
    if (s && s->IsGrabbed(item)) s->ReleaseGrab(blockTime);
}

void Floppet::Reset() {
  if (groundManager) groundManager->Reset();
  if (grabManager) grabManager->Reset();
  // The samples and their sum must be cleared together, or the running average would stay off by
  // the difference.
  groundAngles.fill(0.0f);
  groundAnglesSum = 0;
}

// Velocities are settled before the move because the start height is worked out from them. From
// rest under gravity of -9.81 the figure starts 19.62 units above pos. The Spawning state lasts
// until the first ground contact, when PhysicsTick turns it into Unconscious.
void Floppet::SpawnAt(const Vector3& pos) {
  state = FloppetState::Spawning;
  KillHorizontalVelocity();
  // A figure that fell into a fall volume would bring its whole fall speed along and land at
  // twice it; it keeps only a capped part of it, so every respawn lands the way a spawn from rest
  // about does.
  const Vector3 v{0, LimitVerticalVelocity(kMaxSpawnSpeed).y, 0};
  // From here a body moving with v under gravity passes pos after 2 s.
  SetPosition(pos - 2.0f * v - 2.0f * Gravity());
  // Compares squares: the spin is added below a speed of 5.
  if (v.SqrMagnitude() < 25.0f) AddRandomTorque(1.0f);
  Reset();
  if (isLocalPlayer && controls) controls->ResetArmKnob();
}

void Floppet::SpawnAt(const engine::Transform& spawnPoint, const Vector3& offset) {
  SpawnAt(spawnPoint.Position() + offset);
}

void Floppet::SetPosition(const Vector3& pos) {
  // Without authority nothing moves and no camera or event is told; there the shift arrives
  // through OnScroll.
  if (!Authoritative()) return;
  Scroll(pos - GetTransform().Position());
}

void Floppet::Scroll(const Vector3& offset) {
  // The parts are the root's descendants and move with it; the world takes the new poses before
  // its next step.
  if (Authoritative()) GetTransform().SetPosition(GetTransform().Position() + offset);
  // Runs without authority too, so the local player's camera and clouds follow a shift received
  // from the server even though the root is left alone above.
  if (isLocalPlayer) {
    if (FloppetHooks::scrollClouds) FloppetHooks::scrollClouds(offset);
    if (FloppetHooks::scrollCamera) FloppetHooks::scrollCamera(*this, offset);
    if (FloppetHooks::fadeInCloudBoxes) FloppetHooks::fadeInCloudBoxes();
  }
  const bool recording = FloppetHooks::isReplayRecording && FloppetHooks::isReplayRecording();
  if (identity && (Multiplayer::NetGame::isServer || recording) && FloppetHooks::raiseScrollEvent) {
    Multiplayer::NetStream* payload = Multiplayer::NetStream::AllocStream(0);
    WriteScroll(*payload, offset);
    FloppetHooks::raiseScrollEvent(*this, evtScroll, *payload);
    payload->Release();
  }
}

void Floppet::OnScroll(Multiplayer::NetStream& stream) { Scroll(ReadScroll(stream)); }

// ReadScroll must take the axes in this order and with this bit count, or the values after the
// first mismatch are garbage.
void Floppet::WriteScroll(Multiplayer::NetStream& stream, const Vector3& offset) {
  stream.Write(QuantizeScroll(offset.x), kScrollBits);
  stream.Write(QuantizeScroll(offset.y), kScrollBits);
  stream.Write(QuantizeScroll(offset.z), kScrollBits);
}

Vector3 Floppet::ReadScroll(Multiplayer::NetStream& stream) {
  const float x = static_cast<float>(stream.ReadInt32(kScrollBits));
  const float y = static_cast<float>(stream.ReadInt32(kScrollBits));
  const float z = static_cast<float>(stream.ReadInt32(kScrollBits));
  return Vector3{x, y, z} * (kScrollRange / kScrollSteps);
}

// Takes the same velocity off every part, so the limbs keep their motion relative to each other
// while the centre of mass stops moving sideways. The limiters below work the same way.
Vector3 Floppet::KillHorizontalVelocity() {
  const Vector3 v = Velocity();
  const Vector3 h{v.x, 0, v.z};
  for (const auto& b : rigidbodies)
    if (b) b->SetVelocity(b->Velocity() - h);
  return {0, v.y, 0};
}

Vector3 Floppet::LimitVerticalVelocity(float max) {
  const Vector3 v = Velocity();
  const float y = std::clamp(v.y, -max, max);
  if (y != v.y)
    for (const auto& b : rigidbodies)
      if (b) b->SetVelocity(b->Velocity() + Vector3{0, y - v.y, 0});
  return {v.x, y, v.z};
}

Vector3 Floppet::LimitHorizontalVelocity(float max) {
  const Vector3 v = Velocity();
  const Vector3 h{v.x, 0, v.z};
  if (h.SqrMagnitude() < max * max) return v;
  const Vector3 excess = h - Vector3::ClampMagnitude(h, max);
  for (const auto& b : rigidbodies)
    if (b) b->SetVelocity(b->Velocity() - excess);
  return v - excess;
}

// Unlike the limiters above, it returns the velocity from before the change.
Vector3 Floppet::ControlVelocity(float maxVelocity, bool killHorizontal) {
  const Vector3 v = Velocity();
  const Vector3 target = Vector3::ClampMagnitude(killHorizontal ? Vector3{0, v.y, 0} : v, maxVelocity);
  for (const auto& b : rigidbodies)
    if (b) b->SetVelocity(b->Velocity() + (target - v));
  return v;
}

void Floppet::AddRandomTorque(float multiplier) {
  // One axis is drawn for all parts, so the figure tumbles as a whole instead of being twisted
  // apart.
  const Vector3 d = engine::Random::Shared().OnUnitSphere();
  for (const auto& b : rigidbodies)
    if (b) SafeForces::SafeAddTorque(*b, d * 100.0f * multiplier, engine::ForceMode::VelocityChange);
}

void Floppet::SetDrag(float drag, bool external) {
  // A drag set from outside holds until ResetDrag; the figure's own settings are ignored
  // meanwhile.
  if (!external && overridenDrag) return;
  overridenDrag = external;
  for (const auto& b : rigidbodies)
    if (b) b->SetDrag(drag);
}

void Floppet::ResetDrag() {
  overridenDrag = false;
  // LimitFallSpeed notes a change of level state even while an outside drag blocks its setting, so
  // it must be made to apply the value again.
  isFallSpeedInitialized = false;
  LimitFallSpeed();
}

void Floppet::LimitFallSpeed() {
  const bool playing = FloppetHooks::isPlayingLevel && FloppetHooks::isPlayingLevel();
  // Called every tick, but goes on only at the first call and when playing starts or stops, so the
  // bodies are not rewritten each time.
  if (isFallSpeedInitialized && isFallSpeedLimited == !playing) return;
  isFallSpeedInitialized = true;
  isFallSpeedLimited = !playing;
  SetDrag(playing ? 0.05f : 0.1f, false);
}

void Floppet::Hide() {
  SetPosition({0, 500, 0});
  // A fixed joint without a connected body pins the head to the world, so the figure hangs there
  // instead of falling.
  if (ragdoll && ragdoll->partHead.transform) hook = &ragdoll->partHead.transform->AddComponent<engine::FixedJoint>();
}

void Floppet::Show() {
  // The joint has to go before the move, or it would hold the head at the hiding place.
  if (engine::FixedJoint* j = hook.Get()) engine::Engine::Instance().Destroy(*j);
  hook.Reset();
  SetPosition({0, 50, 0});
}

// Null when no active figure belongs to the local player, so callers must check.
Floppet* Floppet::GetLocalFloppet() {
  for (const auto& f : all)
    if (f && f->isLocalPlayer) return f.Get();
  return nullptr;
}
