#pragma once
// Short-lived glowing sparks thrown by plugs, shorts and spark nodes. One pool per scene hands
// idle sparks out oldest first and copies its template when none is idle; a spark flies as a
// body without collisions, cools from hot to cold and goes back to the pool when its life is
// nearly spent. Drawn by every peer for itself; nothing here is replicated. Main thread only.
#include <deque>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Material;
class Light;
}  // namespace engine

class Spark : public engine::Component {
 public:
  /// Below this remaining life a spark is hidden and handed back.
  static constexpr float kHideAt = 0.2f;

  engine::Color ColdColor() const { return coldColor_; }
  void SetColdColor(const engine::Color& c) { coldColor_ = c; }
  engine::Color HotColor() const { return hotColor_; }
  void SetHotColor(const engine::Color& c) { hotColor_ = c; }
  engine::Color EmitColor() const { return emitColor_; }
  void SetEmitColor(const engine::Color& c) { emitColor_ = c; }
  float EmitIntensity() const { return emitIntensity_; }
  void SetEmitIntensity(float k) { emitIntensity_ = k; }
  /// Seconds of life left.
  float Lifetime() const { return lifetime_; }
  void SetLifetime(float s) { lifetime_ = s; }
  /// The spark's own copy of its renderer's material (none without a renderer).
  engine::Material* SparkMaterial() const { return material_.get(); }

  /// Starts a flight: active, at `pos`, moving at `speed`, spinning at random, 0.8 to 1.2 s to live.
  void Ignite(const engine::Vector3& pos, const engine::Vector3& speed);

  /// Takes its own material copy and switches its light and collider off.
  void OnBuilt() override;
  /// Cools; hides itself and goes back to the pool at kHideAt.
  void AfterFrameTick() override;

 private:
  engine::Color coldColor_{1, 0, 0, 1};
  engine::Color hotColor_{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  engine::Color emitColor_{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  float emitIntensity_ = 2.0f;
  float lifetime_ = 1.0f;
  std::shared_ptr<engine::Material> material_;
};

class SparkPool : public engine::Component {
 public:
  /// The registered pool every emitter uses, or null (also once it is destroyed).
  static SparkPool* Instance();

  /// The spark object copied for every spark (a child of the pool, kept inactive by the level).
  engine::Ref<engine::Object> Template() const { return template_; }
  void SetTemplate(engine::Ref<engine::Object> o) { template_ = o; }
  /// The pool makes MinItems - 1 sparks ahead (none below 2).
  int MinItems() const { return minItems_; }
  void SetMinItems(int n) { minItems_ = n; }
  /// Kept for the level files; the pool grows as emissions need and never consults it.
  int MaxItems() const { return maxItems_; }
  void SetMaxItems(int n) { maxItems_ = n; }
  /// Idle sparks, oldest first.
  size_t AvailableCount() const { return available_.size(); }
  /// Every spark the pool has made, idle or flying.
  int MadeCount() const { return made_; }

  /// Throws `count` sparks from `position`, each at up to `speedMult` in a random direction.
  void Emit(int count, const engine::Vector3& position, float speedMult);
  void Emit(const engine::Vector3& position, float speedMult);
  /// Puts a spark back at the end of the idle queue.
  void Return(Spark& spark);

  /// Registers itself unless another live pool is registered (then destroys its own object);
  /// a pool activated again after a deactivation is still the registered one and stays.
  void OnActivated() override;
  void OnDestroyed() override;

 private:
  Spark* MakeSpark();

  engine::Ref<engine::Object> template_;
  int minItems_ = 0;
  int maxItems_ = 50;
  int made_ = 0;
  bool prepared_ = false;
  std::deque<engine::Ref<Spark>> available_;
};
