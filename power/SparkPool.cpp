/*
 * Recycles spark objects so that a burst makes new copies only when no idle spark is left. Emit
 * takes one from the front of the idle queue or copies the template, then Ignite starts its
 * flight; each frame the spark ages and cools until it hides itself and calls Return. A flying
 * spark is not in the queue, so it comes back only through that call. Instance finds a pool only
 * after its OnActivated has registered it.
 */
#include "power/SparkPool.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

namespace {
engine::Ref<SparkPool> gInstance;
}

// ---------------------------------------------------------------------------------------------
// Spark

void Spark::OnBuilt() {
  engine::Object& o = GetObject();
  if (auto* renderer = o.GetComponent<engine::Renderer>()) {
    if (auto shared = renderer->SharedMaterial()) {
      // The colour changes in AfterFrameTick must reach this spark alone; on the shared material,
      // one cooling spark would recolour the others.
      material_ = std::make_shared<engine::Material>(*shared);
      renderer->SetSharedMaterial(material_);
    }
  }
  if (auto* light = o.GetComponent<engine::Light>()) light->SetEnabled(false);
  // A spark flies through everything: a body without collisions.
  if (auto* collider = o.GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

void Spark::Ignite(const engine::Vector3& pos, const engine::Vector3& speed) {
  engine::Object& o = GetObject();
  o.SetActive(true);
  o.GetTransform().SetPosition(pos);
  engine::Random& random = engine::Random::Shared();
  if (auto* body = o.GetComponent<engine::RigidBody>()) {
    body->SetVelocity(speed);
    body->SetAngularVelocity(random.InsideUnitSphere() * 360.0f);
  }
  // With kHideAt at 0.2, a spark is seen for about 0.6 to 1.0 s.
  lifetime_ = random.Range(0.8f, 1.2f);
}

void Spark::AfterFrameTick() {
  lifetime_ -= engine::Engine::Instance().DeltaTime();
  if (lifetime_ <= kHideAt) {
    GetObject().SetActive(false);
    if (SparkPool* pool = SparkPool::Instance()) pool->Return(*this);
    return;
  }
  if (!material_) return;
  // At the default intensity of 2 the glow factor falls from 2.4 at 1.2 s left to 0.4 at 0.2 s.
  const float k = lifetime_ * emitIntensity_;
  material_->SetColor("_EmissionColor", emitColor_ * k);
  // Fully hot while 1 s or more is left, halfway at 0.5 s.
  const float t = engine::Mathf::Clamp01(lifetime_);
  material_->SetColor("_Color", coldColor_ + (hotColor_ - coldColor_) * t);
}

// ---------------------------------------------------------------------------------------------
// SparkPool

SparkPool* SparkPool::Instance() { return gInstance.Get(); }

void SparkPool::OnActivated() {
  SparkPool* registered = gInstance.Get();
  // The registered pool itself, switched off and on again, is not a second pool.
  if (registered && registered != this) {
    engine::Engine::Instance().Destroy(GetObject());
    return;
  }
  gInstance = this;
  // Only the first activation fills the queue; otherwise each reactivation would add another
  // batch.
  if (prepared_) return;
  prepared_ = true;
  for (int i = 1; i < minItems_; ++i) {
    if (Spark* s = MakeSpark()) available_.emplace_back(s);
  }
}

void SparkPool::OnDestroyed() {
  // A duplicate pool destroyed by OnActivated must not unregister the live one.
  if (gInstance.Get() == this) gInstance = nullptr;
}

Spark* SparkPool::MakeSpark() {
  engine::Object* source = template_.Get();
  if (!source) return nullptr;
  // Copies the template by saving it and loading the result; null means no copy, and Emit then
  // throws nothing.
  std::vector<engine::Object*> made = engine::SceneFile::Load(engine::SceneFile::Save({source}), "spark", &GetObject());
  if (made.empty()) return nullptr;
  Spark* spark = made.front()->GetComponent<Spark>();
  if (!spark) spark = &made.front()->AddComponent<Spark>();
  ++made_;
  return spark;
}

void SparkPool::Emit(const engine::Vector3& position, float speedMult) {
  Spark* spark = nullptr;
  while (!spark && !available_.empty()) {
    spark = available_.front().Get();  // a spark destroyed meanwhile is skipped
    available_.pop_front();
  }
  if (!spark) spark = MakeSpark();
  if (!spark) return;
  engine::Random& random = engine::Random::Shared();
  const engine::Vector3 velocity = random.InsideUnitSphere() * speedMult;
  const engine::Vector3 start = position + random.InsideUnitSphere() * 0.1f;
  spark->Ignite(start, velocity);
}

void SparkPool::Emit(int count, const engine::Vector3& position, float speedMult) {
  for (int i = 0; i < count; ++i) Emit(position, speedMult);
}

// Call once per flight: a spark queued twice could be ignited again in mid-air.
void SparkPool::Return(Spark& spark) { available_.emplace_back(&spark); }
