/*
 * Finds a socket for a hose connector that a player holds, keeps it there on two springs, and lets
 * go once it is pulled out far enough. Active sockets sit in one shared registry, searched by
 * position on the simulating peer and by scene id when a replicated state arrives. Both paths end
 * in Connect and Disconnect, so connectedSocket_ is the one piece of state sent to other peers.
 * HoseSignal polls it through the hose's two plugs.
 */
#include "power/Hose.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "character/GrabManager.h"
#include "levelkit/NodeClock.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"

namespace {
bool Simulates() { return !Multiplayer::NetReplaySeam::isPlaying && !Multiplayer::NetGame::isClient; }

std::vector<engine::Ref<HoseSocket>>& Registry() {
  static std::vector<engine::Ref<HoseSocket>> all;
  return all;
}

void Unlist(HoseSocket* socket) {
  std::erase_if(Registry(), [socket](const engine::Ref<HoseSocket>& r) { return !r || r.Get() == socket; });
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// HoseSocket

float HoseSocket::Score(const engine::Vector3& pos) const {
  if (!(radius_ > 0.0f)) return -1.0f;
  // Negative beyond the radius, and returned before pow, which gives NaN for a negative base with
  // a fractional power. With radius 2, power 2 and a distance of 0.5, s is 0.75 and the score
  // 0.5625.
  const float s = 1.0f - (pos - GetObject().GetTransform().Position()).Magnitude() / radius_;
  return s < 0.0f ? s : std::pow(s, power_);
}

HoseSocket* HoseSocket::Scan(const engine::Vector3& pos) {
  HoseSocket* best = nullptr;
  // Starting at 0 with a strict comparison rejects sockets out of range, and of equal scores the
  // earlier registered socket wins.
  float bestScore = 0.0f;
  for (const auto& r : Registry()) {
    if (!r) continue;
    const float score = r->Score(pos);
    if (score > bestScore) {
      bestScore = score;
      best = r.Get();
    }
  }
  return best;
}

HoseSocket* HoseSocket::FindById(unsigned sceneId) {
  // Id 0 stands for no socket, and sockets without a NetIdentity hold it too, so it must not match
  // one of them.
  if (sceneId == 0) return nullptr;
  for (const auto& r : Registry())
    if (r && r->sceneId_ == sceneId) return r.Get();
  return nullptr;
}

void HoseSocket::OnActivated() {
  auto* identity = GetObject().GetComponent<Multiplayer::NetIdentity>();
  sceneId_ = identity ? identity->sceneId : 0;
  // Unlisting first keeps a socket that is activated again from being listed twice.
  Unlist(this);
  Registry().emplace_back(this);
}

void HoseSocket::OnDeactivated() { Unlist(this); }
void HoseSocket::OnDestroyed() { Unlist(this); }

// ---------------------------------------------------------------------------------------------
// HoseConnector

engine::Vector3 HoseConnector::AlignmentPosition() const {
  const engine::Object* a = alignmentTransform_.Get();
  return (a ? *a : GetObject()).GetTransform().Position();
}

engine::Vector3 HoseConnector::AlignmentForward() const {
  const engine::Object* a = alignmentTransform_.Get();
  return (a ? *a : GetObject()).GetTransform().Forward();
}

bool HoseConnector::Connect(HoseSocket& socket) {
  connectedSocket_ = &socket;
  springs_.Attach(GetObject(), socket.GetObject(), AlignmentPosition(), AlignmentForward(),
                  {torque_, tensionDistance_, spring_, damper_});
  return true;
}

void HoseConnector::Disconnect() {
  springs_.Drop();
  // Remembered before connectedSocket_ is cleared: it bars PhysicsTick from snapping a connector
  // still in the player's hand straight back into the socket it just left.
  ignoreSocketConnect_ = connectedSocket_;
  connectedSocket_ = nullptr;
}

void HoseConnector::OnFirstFrame() {
  if (!alignmentTransform_) alignmentTransform_ = &GetObject();
  // Keeps the configured socket so that PostResetState can plug the connector back in.
  startSocket_ = connectedSocket_;
  if (HoseSocket* s = startSocket_.Get()) Connect(*s);
}

void HoseConnector::PhysicsTick() {
  if (!Simulates()) return;
  bool grabbed = false;
  for (const auto& o : grablist_)
    if (o && GrabManager::IsGrabbedAny(o.Get())) grabbed = true;
  // The bar lasts until nothing in the grab list is held.
  if (!grabbed) ignoreSocketConnect_ = nullptr;
  if (grabbed && !connectedSocket_) {
    HoseSocket* s = HoseSocket::Scan(AlignmentPosition());
    // A socket takes any number of hoses: only a barred one is passed over.
    if (s && s != ignoreSocketConnect_.Get()) {
      Connect(*s);
      breakableIn_ = breakDelay_;
      return;
    }
  }
  // After a player plugs in, the pull-out test is skipped for breakDelay_ seconds; with a delay of
  // 3 and steps of 0.02 s that is about 150 steps.
  if (breakableIn_ > 0.0f) {
    breakableIn_ -= FloppetAPI::NodeClock::StepTime();
    return;
  }
  HoseSocket* socket = connectedSocket_.Get();
  if (!socket) return;
  springs_.Hold(grabbed, spring_);
  if (springs_.PulledOut(AlignmentPosition(), AlignmentForward(), socket->GetObject().GetTransform().Position(),
                         dispacementTolerance_, breakTreshold_))
    Disconnect();
}

void HoseConnector::PostResetState(int) {
  if (connectedSocket_) Disconnect();
  if (HoseSocket* s = startSocket_.Get()) Connect(*s);
}

void HoseConnector::StartNetwork(Multiplayer::NetIdentity& identity) {
  identity_.Reset(&identity);
  // Registered as a wire plug registers its event, so that the event ids of the components
  // beside it match; no peer sends it for a hose, and a hose stays silent if one ever came.
  evtPlug_ = identity.RegisterEvent([](Multiplayer::NetStream& s) { s.ReadUInt32(3); });
}

void HoseConnector::CollectState(Multiplayer::NetStream& stream) {
  HoseSocket* s = connectedSocket_.Get();
  stream.WriteNetId(s ? s->SceneId() : 0u);
}

void HoseConnector::CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                                   Multiplayer::NetStream& delta) {
  // A missing base state counts as unplugged here and in AddDelta, and the two must agree. Going
  // from 5 to 5 writes one false bit; from 5 to 0 writes true and then 0.
  const uint32_t before = state0 ? state0->ReadNetId() : 0u;
  const uint32_t after = state1.ReadNetId();
  delta.Write(before != after);
  if (before != after) delta.WriteNetId(after);
}

void HoseConnector::AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta,
                             Multiplayer::NetStream& result) {
  uint32_t id = state0 ? state0->ReadNetId() : 0u;
  if (delta.ReadBool()) id = delta.ReadNetId();
  result.WriteNetId(id);
}

void HoseConnector::ApplyState(Multiplayer::NetStream& state) {
  const uint32_t id = state.ReadNetId();
  HoseSocket* s = id ? HoseSocket::FindById(id) : nullptr;
  // An unchanged socket ends here, so repeated states do not rebuild the springs. An id with no
  // listed socket gives null and unplugs.
  if (s == connectedSocket_.Get()) return;
  if (connectedSocket_) Disconnect();
  if (s) Connect(*s);
}

void HoseConnector::ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float) {
  // Read just to move past the field: a socket id cannot be blended, so the newer state wins.
  state0.ReadNetId();
  ApplyState(state1);
}

// ---------------------------------------------------------------------------------------------
// HoseSignal

void HoseSignal::OnFirstFrame() {
  Node::OnFirstFrame();
  if (!hosePipe_) hosePipe_ = GetObject().GetComponent<HosePipe>();
}

void HoseSignal::FrameTick() {
  const HosePipe* hose = hosePipe_.Get();
  if (!hose) return;
  const HoseConnector* start = hose->StartPlug().Get();
  const HoseConnector* end = hose->EndPlug().Get();
  startConnected.SetValue(start && start->Socket() ? 1.0f : 0.0f);
  endConnected.SetValue(end && end->Socket() ? 1.0f : 0.0f);
  // Built from the two outputs set above, so it must come last.
  bothConnected.SetValue(startConnected.value >= 0.5f && endConnected.value >= 0.5f ? 1.0f : 0.0f);
}
