/*
 * Carries a wire's end through seating, holding and pulling out. PhysicsTick looks for a socket
 * while the plug is held, joins it through Connect, then watches the springs until Disconnect.
 * Outcomes go through SendPlug as one-off effects, while the connection itself travels separately
 * as a socket id in the state stream. The circuit link, the springs and connectedSocket_ must
 * change together, which is why resets and replicated states also go through Connect and
 * Disconnect.
 */
#include "power/PowerPlug.h"

#include <array>
#include <span>

#include "character/Floppet.h"
#include "character/GrabManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levelkit/NodeClock.h"
#include "levelkit/ScriptNodes.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "power/Circuit.h"
#include "power/CircuitSounds.h"
#include "power/ICircuitComponent.h"
#include "power/PowerSocket.h"
#include "power/SparkPool.h"

namespace {
// Clients and replays take their connections from ApplyState, so they must not scan for sockets or
// break joints themselves.
bool Simulates() { return !Multiplayer::NetReplaySeam::isPlaying && !Multiplayer::NetGame::isClient; }

void Sparks(int count, const engine::Vector3& pos, float speed) {
  if (SparkPool* pool = SparkPool::Instance()) pool->Emit(count, pos, speed);
}
}  // namespace

void PowerPlug::Debug(std::string_view label) const {
  if (showDebug_) engine::Log::Info(label, GetObject().Name());
}

float PowerPlug::WireCurrent() const { return parent ? parent->Current() : 0.0f; }

engine::Vector3 PowerPlug::AlignmentPosition() const {
  const engine::Object* a = alignmentTransform_.Get();
  return (a ? *a : GetObject()).GetTransform().Position();
}

engine::Vector3 PowerPlug::AlignmentForward() const {
  const engine::Object* a = alignmentTransform_.Get();
  return (a ? *a : GetObject()).GetTransform().Forward();
}

bool PowerPlug::Connect(PowerSocket& socket) {
  Debug(" Connect ");
  if (auto* script = GetObject().GetComponent<FloppetAPI::SignalScriptNode1>()) script->SendSignal(1.0f);
  if (!Circuit::Connect(*this, socket)) {
    // A refused socket is ignored until the plug is let go; otherwise a held plug would retry, and
    // short, on every physics step. No springs are attached, and connectedSocket_ is left as it
    // was.
    ignoreSocketConnect_ = &socket;
    return false;
  }
  connectedSocket_ = &socket;
  springs_.Attach(GetObject(), socket.GetObject(), AlignmentPosition(), AlignmentForward(),
                  {torque_, tensionDistance_, spring_, damper_});
  return true;
}

void PowerPlug::Disconnect() {
  Debug(" Disconnect ");
  if (connected) Circuit::Disconnect(*this);
  if (auto* script = GetObject().GetComponent<FloppetAPI::SignalScriptNode1>()) script->SendSignal(2.0f);
  springs_.Drop();
  // Remembered so that a plug still in the hand does not jump straight back into the socket it was
  // just pulled from.
  ignoreSocketConnect_ = connectedSocket_;
  connectedSocket_ = nullptr;
}

void PowerPlug::Short() {
  const engine::Vector3 at = AlignmentPosition();
  if (engine::PhysicsWorld* world = engine::PhysicsWorld::Find()) {
    std::array<engine::Collider*, 256> hits{};
    // The fixed buffer bounds the work: at most 256 colliders are handled per short.
    const int n = world->OverlapSphere(at, kShortRadius, std::span<engine::Collider*>(hits));
    // Each collider is taken in turn, so a body with several colliders is pushed once for each
    // of them, as level makers have tuned their power puzzles to.
    for (int i = 0; i < n; ++i) {
      auto* body = hits[i]->GetObject().GetComponentInParent<engine::RigidBody>();
      if (!body || body->IsKinematic()) continue;
      body->AddExplosionForce(kShortForce, at, kShortRadius);
      if (auto* figure = body->GetObject().GetComponentInParent<Floppet>(true)) figure->MakeUnconscious();
    }
  }
  SendPlug(PlugEventType::Short);
}

void PowerPlug::PhysicsTick() {
  if (!Simulates()) return;
  bool grabbed = false;
  // Holding one entry of the list, the plug or a listed bone, is enough to count as grabbed.
  for (const auto& o : grablist_)
    if (o && GrabManager::IsGrabbedAny(o.Get())) grabbed = true;
  if (!grabbed) ignoreSocketConnect_ = nullptr;
  if (grabbed && !connectedSocket_) {
    PowerSocket* s = PowerSocket::Scan(AlignmentPosition());
    if (s && s != ignoreSocketConnect_.Get() && !s->connected) {
      if (Connect(*s)) {
        // Read after Connect, so the current is that of the newly closed circuit.
        SendPlug(WireCurrent() == 0.0f ? PlugEventType::PlugNoPower : PlugEventType::PlugPower);
        breakableIn_ = breakDelay_;
        return;
      }
      Short();
    }
  }
  // During the delay the step ends here, so the springs keep full strength even in a hand and the
  // plug cannot break loose. Joins made by a reset or a replicated state do not start this delay.
  if (breakableIn_ > 0.0f) {
    breakableIn_ -= FloppetAPI::NodeClock::StepTime();
    return;
  }
  PowerSocket* socket = connectedSocket_.Get();
  if (!socket) return;
  springs_.Hold(grabbed, spring_);
  if (springs_.PulledOut(AlignmentPosition(), AlignmentForward(), socket->GetObject().GetTransform().Position(),
                         dispacementTolerance_, breakTreshold_)) {
    // Sent before Disconnect, because opening the circuit would stop the current and hide whether
    // the plug was live.
    SendPlug(WireCurrent() == 0.0f ? PlugEventType::UnplugNoPower : PlugEventType::UnplugPower);
    Disconnect();
  }
}

void PowerPlug::SendPlug(PlugEventType type) {
  Debug(" Send Plug ");
  PlayPlug(static_cast<uint32_t>(type));
  // The effect has already played locally; beyond that, only a server or a recording writes the
  // event.
  if (!Multiplayer::NetGame::isServer && !Multiplayer::NetReplaySeam::isRecording) return;
  Multiplayer::NetIdentity* id = identity_.Get();
  if (!id || !evtPlug_) return;
  Multiplayer::NetStream& s = id->BeginEvent(evtPlug_);
  s.Write(static_cast<uint32_t>(type), static_cast<uint16_t>(kEventBits));
  id->EndEvent();
}

// Plays the effect directly instead of through SendPlug, so a received event is not sent on again.
void PowerPlug::OnPlug(Multiplayer::NetStream& stream) { PlayPlug(stream.ReadUInt32(kEventBits)); }

void PowerPlug::PlayPlug(uint32_t type) {
  const engine::Vector3 at = GetObject().GetTransform().Position();
  switch (static_cast<PlugEventType>(type)) {
    case PlugEventType::PlugPower:
      Sparks(10, at, 3.0f);
      CircuitSounds::PlugWireCurrent(at);
      break;
    case PlugEventType::PlugNoPower:
      CircuitSounds::PlugWireNoCurrent(at);
      break;
    case PlugEventType::UnplugPower:
      Sparks(10, at, 3.0f);
      CircuitSounds::UplugWireCurrent(at);
      break;
    case PlugEventType::UnplugNoPower:
      CircuitSounds::UnplugWireNoCurrent(at);
      break;
    case PlugEventType::Short:
      Sparks(30, at, 10.0f);
      CircuitSounds::PlugWireShortCircuit(at);
      if (onShortCircuit) onShortCircuit();
      break;
    default:
      break;  // 5 to 7 come from nowhere we know
  }
}

void PowerPlug::OnFirstFrame() {
  if (!alignmentTransform_) alignmentTransform_ = &GetObject();
  startSocket_ = connectedSocket_;
  if (PowerSocket* s = startSocket_.Get()) {
    Debug(" Start Connected ");
    // The scene sets only the reference. It is cleared so that Connect makes the real join, and it
    // stays null if the circuit refuses.
    connectedSocket_ = nullptr;
    Connect(*s);
  }
}

void PowerPlug::OnDestroyed() {
  if (connected) Circuit::Disconnect(*this);
  CircuitConnector::OnDestroyed();
}

void PowerPlug::PostResetState(int) {
  Debug(" Post Reset State ");
  if (connectedSocket_) Disconnect();
  // Connect does not consult ignoreSocketConnect_, so a plug can return to the start socket that
  // Disconnect has just marked as ignored.
  if (PowerSocket* s = startSocket_.Get()) Connect(*s);
}

void PowerPlug::StartNetwork(Multiplayer::NetIdentity& identity) {
  identity_.Reset(&identity);
  evtPlug_ = identity.RegisterEvent([this](Multiplayer::NetStream& s) { OnPlug(s); });
}

void PowerPlug::CollectState(Multiplayer::NetStream& stream) {
  PowerSocket* s = connectedSocket_.Get();
  // Id 0 stands for an unplugged wire, and ApplyState reads it back as no socket.
  stream.WriteNetId(s ? s->SceneId() : 0u);
}

void PowerPlug::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                               Multiplayer::NetStream& delta) {
  // A missing base state counts as unplugged. From 0 to 7 the delta is true followed by 7; from 7
  // to 7 it is a single false.
  const uint32_t before = state0 ? state0->ReadNetId() : 0u;
  const uint32_t after = state1.ReadNetId();
  if (before == after) {
    delta.Write(false);
    return;
  }
  delta.Write(true);
  delta.WriteNetId(after);
}

void PowerPlug::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta,
                         Multiplayer::NetStream& result) {
  // The base id is read even when the delta replaces it, which keeps state0's read position in
  // step for whatever follows.
  uint32_t id = state0 ? state0->ReadNetId() : 0u;
  if (delta.ReadBool()) id = delta.ReadNetId();
  result.WriteNetId(id);
}

void PowerPlug::ApplyState(Multiplayer::NetStream& state) {
  Debug(" Apply State ");
  const uint32_t id = state.ReadNetId();
  PowerSocket* s = id ? PowerSocket::FindById(id) : nullptr;
  // An unchanged socket returns early, so repeated states do not rebuild the springs or send the
  // script signals again.
  if (s == connectedSocket_.Get()) return;
  if (connectedSocket_) Disconnect();
  if (s) Connect(*s);
}

void PowerPlug::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float) {
  // A connection has no halfway value, so the newer state applies at once; the older id is read
  // only to move its stream past it.
  state0.ReadNetId();
  ApplyState(state1);
}
