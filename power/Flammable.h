#pragma once
// An object with a heat between 0 and its maximum, put out as its signal. Each rendered frame it
// heads, at most `heatUpSpeed` a second, for the sum of what touches it (burning flames, the heat
// of touching flammable objects) less the cooling of touching extinguishers; above its ignition
// point it burns: it heads for its maximum on its own and lights every flame it touches. Not
// replicated: every peer runs it on what it sees.
#include <vector>

#include "core/IReset.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"
#include "power/Flame.h"
#include "power/FlammableExtinguisher.h"

class Flammable : public FloppetAPI::Node, public IReset {
 public:
  FloppetAPI::NodeOutput output;

  float IgnitionPoint() const { return ignitionPoint_; }
  void SetIgnitionPoint(float h) { ignitionPoint_ = h; }
  float MaximumHeat() const { return maximumHeat_; }
  void SetMaximumHeat(float h) { maximumHeat_ = h; }
  /// The current heat; its level value is the starting heat.
  float Heat() const { return heat_; }
  void SetHeat(float h) { heat_ = h; }
  float InitialHeat() const { return initialHeat_; }
  float HeatUpSpeed() const { return heatUpSpeed_; }
  void SetHeatUpSpeed(float s) { heatUpSpeed_ = s; }
  /// Strictly above the ignition point.
  bool Burns() const { return heat_ > ignitionPoint_; }

  // Touch lists; one entry per touching collider, so a thing may be listed several times.
  void AddFlammable(Flammable& f) { flammables_.emplace_back(&f); }
  void RemoveFlammable(Flammable& f);
  void AddFlame(Flame& f) { flames_.emplace_back(&f); }
  void RemoveFlame(Flame& f);
  /// Also takes its cooling off the heat at once.
  void AddExtinguisher(FlammableExtinguisher& e);
  /// The heat is not given back.
  void RemoveExtinguisher(FlammableExtinguisher& e);
  size_t FlammableCount() const { return flammables_.size(); }
  size_t FlameCount() const { return flames_.size(); }
  size_t ExtinguisherCount() const { return extinguishers_.size(); }

  void UpdateValue();
  void OnActivated() override;
  void FrameTick() override;
  void ResetState(int checkpoint) override;

 private:
  float ignitionPoint_ = 0.8f;
  float maximumHeat_ = 1.0f;
  float heat_ = 0.0f;
  float initialHeat_ = 0.0f;
  float heatUpSpeed_ = 0.5f;
  std::vector<engine::Ref<Flammable>> flammables_;
  std::vector<engine::Ref<Flame>> flames_;
  std::vector<engine::Ref<FlammableExtinguisher>> extinguishers_;
};

/// The trigger volume of a flammable object: tells it what touches it.
class FlammableCollider : public engine::Component {
 public:
  Flammable* Target() const { return flammable_.Get(); }
  void OnActivated() override;
  void OnZoneEnter(engine::Collider& other) override;
  void OnZoneExit(engine::Collider& other) override;

 private:
  engine::Ref<Flammable> flammable_;
};
