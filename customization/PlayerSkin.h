#pragma once
// Dresses a session player's figure from the look exchanged between peers (the preset blob).
// Whatever a peer sends, a look that cannot be read or worn is logged and the figure keeps what
// it wore: a bad look never takes the session down.
#include <cstdint>
#include <memory>
#include <span>

#include "content/RagdollPresetMetadata.h"

namespace engine {
class Object;
}
class RagdollCustomization;

class PlayerSkin {
 public:
  /// The figure's dresser under `playerRoot` (made on the ragdoll's object when missing); null
  /// when there is no figure.
  static RagdollCustomization* CustomizationOf(engine::Object& playerRoot);
  /// Reads `blob` and dresses the figure with a full rebuild; false (logged) for an empty or
  /// unreadable look, a figure missing, or a part that could not be bound.
  static bool Dress(engine::Object& playerRoot, std::span<const uint8_t> blob);
  static bool Dress(engine::Object& playerRoot, const std::shared_ptr<RagdollPresetMetadata>& preset);
};
