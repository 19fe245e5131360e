#include "power/PowerSocket.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "multiplayer/NetIdentity.h"

namespace {
// Refs, so that a socket torn down with its engine (no hooks run then) is simply skipped.
std::vector<engine::Ref<PowerSocket>>& Registry() {
  static std::vector<engine::Ref<PowerSocket>> all;
  return all;
}

void Unlist(PowerSocket* socket) {
  auto& all = Registry();
  std::erase_if(all, [socket](const engine::Ref<PowerSocket>& r) { return !r || r.Get() == socket; });
}
}  // namespace

std::vector<PowerSocket*> PowerSocket::All() {
  std::vector<PowerSocket*> out;
  for (const auto& r : Registry())
    if (r) out.push_back(r.Get());
  return out;
}

void PowerSocket::Debug(std::string_view label) const {
  if (showDebug_) engine::Log::Info(label, GetObject().Name());
}

float PowerSocket::Score(const engine::Vector3& pos) const {
  // A zero radius reaches nothing (and divides nothing by zero).
  if (!(radius_ > 0.0f)) return -1.0f;
  const float d = (pos - GetObject().GetTransform().Position()).Magnitude();
  const float s = 1.0f - d / radius_;
  if (s < 0.0f) return s;
  return std::pow(s, power_);
}

PowerSocket* PowerSocket::Scan(const engine::Vector3& pos) {
  PowerSocket* best = nullptr;
  float bestScore = 0.0f;
  for (const auto& r : Registry()) {
    PowerSocket* s = r.Get();
    if (!s) continue;
    const float score = s->Score(pos);
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

PowerSocket* PowerSocket::FindById(unsigned sceneId) {
  if (sceneId == 0) return nullptr;
  for (const auto& r : Registry())
    if (r && r->sceneId_ == sceneId) return r.Get();
  return nullptr;
}

void PowerSocket::OnActivated() {
  Debug(" Enable ");
  auto* identity = GetObject().GetComponent<Multiplayer::NetIdentity>();
  sceneId_ = identity ? identity->sceneId : 0;
  // A plug in this socket would replicate as "no socket": clients would pull it out.
  if (sceneId_ == 0) engine::Log::Error("Power socket has no scene id; plugs in it cannot be replicated", GetObject().Name());
  Unlist(this);
  Registry().emplace_back(this);
}

void PowerSocket::OnDeactivated() {
  Debug(" Disable ");
  Unlist(this);
}

void PowerSocket::OnDestroyed() {
  Unlist(this);
  CircuitConnector::OnDestroyed();
}
