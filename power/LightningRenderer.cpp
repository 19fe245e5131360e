/*
 * Draws a jagged stroke from Perlin noise and hangs child strokes on it. In a frame the points are
 * rebuilt and handed to the line, the noise row scrolls on, and once the interval has run out the
 * stroke jumps to another row, which shows in the line a frame later. The children are then moved
 * onto the points just built. RandomiseTendrils gives a child its parent link, which GetAlpha
 * follows to multiply in the parent's width.
 */
#include "power/LightningRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Perlin.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

void LightningRenderer::OnFirstFrame() {
  if (auto* line = GetObject().GetComponent<engine::LineRenderer>()) {
    line_ = line;
    line->SetUseWorldSpace(false);
    line->SetPositionCount(std::max(points_, 0));
    widthMultiplier_ = line->WidthMultiplier();
  }
  perlinY_ = engine::Random::Shared().Range(0.0f, 2000.0f);
  tendrilAttachPoints_.assign(tendrils_.size(), 0);
  RandomiseTendrils(false);
}

void LightningRenderer::OnActivated() { disableCounter_ = 0; }

float LightningRenderer::GetAlpha() const {
  float a = 1.0f;
  // The width shrinks linearly from full at a jump to nothing when the next is due. With a full
  // width of 0.5 and an interval of 0.08 s, 0.02 s after the jump gives 0.5 * 0.06 / 0.08 = 0.375.
  if (randomSkipMax_ != 0.0f) {
    // Before the first jump there is no interval yet: the stroke shows at full width rather
    // than dividing by a zero interval.
    a = currentSkip_ > 0.0f ? widthMultiplier_ * (currentSkip_ - skipCount_) / currentSkip_ : widthMultiplier_;
  }
  if (const LightningRenderer* p = parentLightning_.Get()) a *= p->GetAlpha();
  return a;
}

void LightningRenderer::RandomiseTendrils(bool skipChildren) {
  engine::Random& random = engine::Random::Shared();
  if (tendrilAttachPoints_.size() != tendrils_.size()) tendrilAttachPoints_.resize(tendrils_.size(), 0);
  const int last = std::max(points_ - 1, 0);
  for (size_t k = 0; k < tendrils_.size(); ++k) {
    // With 60 points and the default 0.5 to 0.9 the draw runs from 29.5 to 53.1, which truncates
    // to an index from 29 to 53.
    const float at = random.Range(tendrilStart_ * last, tendrilEnd_ * last);
    tendrilAttachPoints_[k] = engine::Mathf::Clamp(static_cast<int>(at), 0, last);
    const float x = random.Range(-tendrilAngleRange_.x, tendrilAngleRange_.x);
    const float y = random.Range(-tendrilAngleRange_.y, tendrilAngleRange_.y);
    const float z = random.Range(-tendrilAngleRange_.z, tendrilAngleRange_.z);
    LightningRenderer* t = tendrils_[k].Get();
    if (!t) continue;
    t->GetObject().GetTransform().SetRotation(GetObject().GetTransform().Rotation() * engine::Quaternion::Euler(x, y, z));
    t->parentLightning_ = this;
    // Passing true carries a jump down the tree, since SkipAhead calls back here for the child's
    // own tendrils.
    if (skipChildren) t->SkipAhead();
  }
}

void LightningRenderer::SkipAhead() {
  engine::Random& random = engine::Random::Shared();
  currentSkip_ = random.Range(randomSkipMin_, randomSkipMax_);
  perlinY_ += random.Range(1.0f, 10.0f);
  skipCount_ = 0.0f;
  ++disableCounter_;
  if (disableCounter_ == disableAfterSkips_) GetObject().SetActive(false);
  RandomiseTendrils(true);
}

engine::Vector3 LightningRenderer::LocalPoint(int i) const {
  if (i < 0 || i >= static_cast<int>(shape_.size())) return {0, 0, i * step_};
  return shape_[static_cast<size_t>(i)];
}

void LightningRenderer::BuildLine() {
  const int n = std::max(points_, 0);
  shape_.resize(static_cast<size_t>(n));
  float X = 0.0f, Y = 0.0f;
  for (int i = 0; i < n; ++i) {
    float Z = 0.0f;
    if (i == 0 || (anchorEndPoint_ && i == n - 1)) {
      if (i == 0) X = Y = 0.0f;
      shape_[static_cast<size_t>(i)] = {0, 0, i * step_};
      continue;
    }
    const float u = i * perlinScale_;
    const float nx = 2.0f * engine::Perlin::Noise(u, perlinY_) - 1.0f;
    const float ny = 2.0f * engine::Perlin::Noise(u, perlinY_ + 17.0f) - 1.0f;
    const float nz = 2.0f * engine::Perlin::Noise(u, perlinY_ + 27.0f) - 1.0f;
    // Unanchored offsets add up into a walk: noise of 0.3 then 0.2 puts X at 0.3, then 0.5.
    // Anchored ones stay 0.3 and 0.2, so the line does not stray far from its pinned end. Z is not
    // summed in either case.
    X = (anchorEndPoint_ ? 0.0f : X) + nx;
    Y = (anchorEndPoint_ ? 0.0f : Y) + ny;
    Z = nz;
    shape_[static_cast<size_t>(i)] = {X * scaleX_, Y * scaleY_, Z * scaleZ_ + i * step_};
  }
  if (engine::LineRenderer* line = line_.Get()) {
    line->SetPositions(shape_);
    line->SetWidthMultiplier(GetAlpha());
  }
}

void LightningRenderer::FrameTick() {
  const float dt = engine::Engine::Instance().DeltaTime();
  BuildLine();
  perlinY_ += perlinScroll_ * dt;
  skipCount_ += dt;
  if (randomSkipMax_ != 0.0f && skipCount_ > currentSkip_) SkipAhead();
  UpdateTendrils();
}

void LightningRenderer::UpdateTendrils() {
  for (size_t k = 0; k < tendrils_.size(); ++k) {
    LightningRenderer* t = tendrils_[k].Get();
    if (!t) continue;
    const int at = k < tendrilAttachPoints_.size() ? tendrilAttachPoints_[k] : 0;
    t->GetObject().GetTransform().SetPosition(GetObject().GetTransform().TransformPoint(LocalPoint(at)));
    // The child has to be placed first, because its own tendrils are positioned through its
    // transform. The links must not form a loop, or this recursion would not end.
    t->UpdateTendrils();
  }
}
