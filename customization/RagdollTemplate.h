#pragma once
// The reference figure every model part is weighted against: its bones' bind poses and its rig
// volumes. A re-skinned vertex without cached weights gets the four bones whose volumes cover it
// most. Started by App through the registry after the content repositories, before the level
// runner.
#include <span>
#include <vector>

#include "core/IDependency.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ragdoll;
class RigVolume;

class RagdollTemplate : public engine::Component, public IDependency {
 public:
  static RagdollTemplate* instance;

  engine::Ref<Ragdoll> ragdoll;
  std::vector<engine::Ref<RigVolume>> rigVolumes;
  /// One per bone of the reference figure: the bone's world-to-local x the figure root's
  /// local-to-world, at start.
  std::vector<engine::Matrix4x4> bindposes;

  /// The figure's bones in the order bone weights index them: head, chest, waist, hips, left arm,
  /// forearm, hand, thigh, leg, foot, then the right side the same way. A missing part is null.
  static std::vector<engine::Object*> Bones(const Ragdoll& ragdoll);

  void Initialize() override;
  void OnDestroyed() override;
  /// The four best bones for a world position (weights from PaintWeights).
  engine::BoneWeight Map(const engine::Vector3& position);
  /// Layers the rig volumes, the last first: each paints with the coverage left by the later
  /// ones (and its mirror bone after it), so later volumes take precedence.
  void PaintWeights(const engine::Vector3& position, std::vector<float>& weights) const;

 private:
  std::vector<float> weights_;
};
