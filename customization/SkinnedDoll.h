#pragma once
// A posable figure in a level, dressed by a skin name from a list of built-in part sets, which can
// be nailed in place by its left hand (the gift event's progress display).
#include <memory>
#include <string>
#include <string_view>

#include "content/RagdollPresetMetadata.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class FixedJoint;
}
class Ragdoll;
class RagdollCustomization;

/// One skin of a doll: the built-in part names (after "builtin:"), empty for none.
class SkinnedDollPreset : public engine::Component {
 public:
  std::string full, head, upper, lower;
};

class SkinnedDoll : public engine::Component {
 public:
  engine::Ref<Ragdoll> ragdoll;
  /// Its children are named after the skins (lower case) and carry a SkinnedDollPreset.
  engine::Ref<engine::Object> skins;
  engine::Ref<RagdollCustomization> customization;
  engine::Ref<engine::FixedJoint> joint;

  /// The doll neither grabs nor reports contacts: its contact sensors go.
  void OnFirstFrame() override;
  /// Hides the figure for an empty or unknown name; otherwise dresses it with that skin's parts
  /// (a whole body "FloppetDefaultBody" and a head "FloppetHardHat" when the skin names none).
  void ApplySkin(std::string_view skin);
  /// Forced rebuild, then the whole body clipped by every clip volume under the doll.
  void ApplyPreset(std::shared_ptr<RagdollPresetMetadata> preset, bool bake);
  void ReapplySkin();
  bool nailed() const;
  /// Respawns the doll's group in place and holds its left hand to the world; twice adds one
  /// joint only. Nail(false) lets go.
  void Nail(bool nail);
};
