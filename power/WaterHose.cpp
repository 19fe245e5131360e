#include "power/WaterHose.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

void WaterJetParticle::FrameTick() { particleAge += engine::Time::DeltaTime(); }

namespace FloppetAPI {

void WaterHose::EnableParticle(int i) {
  if (engine::RigidBody* b = waterBodies[i].Get()) b->GetObject().SetActive(true);
}

void WaterHose::DisableParticle(int i) {
  if (engine::RigidBody* b = waterBodies[i].Get()) b->GetObject().SetActive(false);
}

engine::Vector3 WaterHose::NozzlePoint() const { return GetTransform().TransformPoint(emitOffset_); }

void WaterHose::OnFirstFrame() {
  if (started_) return;  // the pool is fixed once
  started_ = true;
  waterBodies.clear();
  waterJetParticles.clear();
  if (engine::Object* group = waterBodyGroup_.Get())
    for (engine::RigidBody* b : group->GetComponentsInChildren<engine::RigidBody>(true)) waterBodies.emplace_back(b);
  else
    engine::Log::Error("WaterHose has no water body group", GetObject().Name());
  for (size_t i = 0; i < waterBodies.size(); ++i) {
    DisableParticle(static_cast<int>(i));
    WaterJetParticle* p = waterBodies[i]->GetObject().GetComponent<WaterJetParticle>();
    if (!p) engine::Log::Error("Water body missing WaterJetParticle component", waterBodies[i]->GetObject().Name());
    waterJetParticles.emplace_back(p);
  }
  if (engine::LineRenderer* l = line_.Get()) l->SetPositionCount(static_cast<int>(waterBodies.size()) + 1);
  emitTimer = 0;
  nextEmitIndex = 0;
  isEmitting = false;
}

void WaterHose::Launch() {
  const int k = nextEmitIndex;
  EnableParticle(k);
  if (engine::RigidBody* b = waterBodies[k].Get()) {
    b->GetTransform().SetPositionAndRotation(NozzlePoint(), GetTransform().Rotation());
    // The push of one physics step given as the speed it makes: a body that has only just
    // rejoined the world would drop a force added before its next step.
    const float mass = b->Mass() > 0 ? b->Mass() : 1.0f;
    b->SetVelocity(GetTransform().TransformDirection(forceVector_) * (engine::Time::FixedDeltaTime() / mass));
  }
  if (WaterJetParticle* p = waterJetParticles[k].Get()) p->particleAge = 0;
  nextEmitIndex = k + 1 == static_cast<int>(waterBodies.size()) ? 0 : k + 1;
}

void WaterHose::Emit(float dt) {
  if (!started_) OnFirstFrame();
  isEmitting = activate.value >= 0.5f;
  if (!isEmitting) return;  // the timer keeps what it owes
  if (waterBodies.empty()) return;  // an empty pool has nothing to launch
  emitTimer += dt;
  if (!(emitDelay_ > 0)) {
    // A delay of nothing would never leave the launch loop: one body per frame instead.
    Launch();
    emitTimer = 0;
    return;
  }
  while (emitTimer >= emitDelay_) {
    Launch();
    emitTimer -= emitDelay_;
  }
}

void WaterHose::FrameTick() { Emit(engine::Time::DeltaTime()); }

void WaterHose::UpdateLine() {
  engine::LineRenderer* line = line_.Get();
  if (!line) return;
  const int n = static_cast<int>(waterBodies.size());
  if (line->PositionCount() != n + 1) line->SetPositionCount(n + 1);
  engine::Vector3 p = isEmitting || n == 0 ? NozzlePoint() : line->GetPosition(1);
  for (int i = 1; i <= n + 1; ++i) {
    line->SetPosition(i - 1, p);
    if (i - 1 == n) break;
    const int j = (nextEmitIndex - i + n) % n;  // the i-th newest launch
    engine::RigidBody* b = waterBodies[j].Get();
    if (!b) continue;
    if (WaterJetParticle* part = waterJetParticles[j].Get(); part && part->particleAge > particleLifespan_)
      DisableParticle(j);
    if (b->GetObject().ActiveSelf()) p = b->GetTransform().Position();
  }
}

void WaterHose::AfterFrameTick() { UpdateLine(); }

}  // namespace FloppetAPI
