#pragma once
// A model part the figure wears (a whole body, a head, an upper or a lower body), on the root of
// the part's template. Binding it moves its bones onto the figure's body parts and re-skins its
// meshes onto the figure's bones; unbinding puts the bones back under the part.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/WorkshopItemMetadata.h"
#include "content/WorkshopItemType.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ragdoll;
class RagdollPaddedModel;
struct FloppetSegment;

enum class Rigging : int32_t { AutoRig = 0, BoneMap = 1 };

class RagdollModel : public engine::Component {
 public:
  WorkshopItemType ragdollPart = WorkshopItemType::ModelFull;
  Rigging rigType = Rigging::AutoRig;
  bool replacesCharacter = false;
  bool clipInCustomize = false;
  bool allowHead = true, allowUpperBody = true, allowLowerBody = true;
  std::shared_ptr<engine::Texture> baseTexture, maskTexture;
  bool mask1 = false, mask2 = false, mask3 = false;
  engine::Color color1, color2, color3;
  engine::Ref<engine::Object> partHead, partChest, partWaist, partHips;
  engine::Ref<engine::Object> partLeftArm, partLeftForearm, partLeftHand, partLeftThigh, partLeftLeg, partLeftFoot;
  engine::Ref<engine::Object> partRightArm, partRightForearm, partRightHand, partRightThigh, partRightLeg, partRightFoot;
  std::shared_ptr<RagdollModelMetadata> meta;

  /// Parents the part under the figure, re-skins every mesh (weight cache names: the item's
  /// folder followed by the mesh's index), binds the sixteen bones.
  void BindToRagdoll(Ragdoll& ragdoll);
  void Unbind(Ragdoll& ragdoll);
  /// Puts `bone` under the segment at the segment's bind pose x the bone's world matrix: the
  /// translation from its fourth column, looking along its third with its second as up.
  static void BindBone(const FloppetSegment& segment, engine::Object* bone);
  /// Back under the part's root, its local placement kept.
  void UnbindBone(const FloppetSegment& segment, engine::Object* bone);

  /// The padded copies of the textured meshes, built on first use.
  RagdollPaddedModel& padded();
  const std::vector<engine::Ref<engine::Renderer>>& TexturedRenderers() const { return texturedRenderers_; }
  void SetTexture(const std::shared_ptr<engine::Texture>& texture);
  /// "_Mask1".."_Mask3" = bits 0, 1, 2 of `mask` on every textured renderer's material.
  void SetMask(int mask);
  /// The mask display shader on (or the opaque look back), with "_MaskTex" the mask texture; a
  /// transparent material ("_Mode" 3) with another shader is left alone.
  void ShowMask(bool show);

  void OnDestroyed() override;

 private:
  std::array<engine::Ref<engine::Object>*, 16> Parts();
  std::vector<engine::Ref<engine::Renderer>> texturedRenderers_;
  engine::Ref<RagdollPaddedModel> padded_;
};
