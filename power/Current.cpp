/*
 * Registers currents while they are active and blends their flows at a point, walking a snapshot
 * that the next sample takes afresh after one comes or goes.
 */
#include "power/Current.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"

std::vector<engine::Ref<Current>> Current::all;
std::optional<std::vector<engine::Ref<Current>>> Current::allArray_;

void Current::OnActivated() {
  all.emplace_back(this);
  globalFlow = GetTransform().TransformVector(flow);
  allArray_.reset();
}

void Current::OnDeactivated() {
  std::erase_if(all, [this](const engine::Ref<Current>& c) { return c.Get() == this || !c; });
  allArray_.reset();
}

engine::Vector3 Current::Sample(const engine::Vector3& pos, float& weight) {
  if (!allArray_) allArray_ = all;
  weight = 0;
  engine::Vector3 sum = engine::Vector3::zero();
  for (const auto& ref : *allArray_) {
    const Current* c = ref.Get();
    if (!c || !(c->radius > 0)) continue;
    float e = 1 - engine::Vector3::Distance(pos, c->GetTransform().Position()) / c->radius;
    // Must come before the power: a negative base with a fractional exponent gives NaN.
    if (e < 0) continue;
    e = std::pow(e, c->power);
    weight += e;
    sum = sum + c->globalFlow * e;
  }
  // Two currents at e = 0.75 each weigh 1.5; dividing makes the sum their weighted average.
  if (weight > 1) {
    sum = sum / weight;
    weight = 1;
  }
  return sum;
}
