#pragma once
// UnhookChainOnStretch: when a chain is pulled longer than `maxLength` from its root, its object
// is pulled back toward the root by 0.2 units every rendered frame until the chain is short
// enough again. The pull is per frame, not per second: at a higher frame rate the chain comes back
// faster (kept so, since the levels were tuned on it).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class UnhookChainOnStretch : public engine::Component {
 public:
  static constexpr float kPullPerFrame = 0.2f;

  engine::Ref<engine::Object> chainRoot;
  float maxLength = 0.0f;

  engine::Ref<engine::Object> ChainRoot() const { return chainRoot; }
  void SetChainRoot(engine::Ref<engine::Object> o) { chainRoot = o; }
  float MaxLength() const { return maxLength; }
  void SetMaxLength(float v) { maxLength = v; }

  void FrameTick() override;
};
