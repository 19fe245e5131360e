// Dressing a figure from presets with made-up model templates: what is rebound and re-clipped
// when, the order the allow flags are checked in, clearing, a forced rebuild, the part lookup
// going only through the repository, and the model's mask, bones and clip of its whole body.
#include "tests/customization/DressingFixture.h"

#include <stdexcept>

#include "core/AppSate.h"
#include "customization/RagdollPaddedModel.h"
#include "customization/TextureTracker.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"

using namespace dressing_test;

namespace {

TEST_F(DressingTest, SamePresetTwiceKeepsThePartsAndANewBodyIsClippedOnce) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  AddPart("Body2", {WorkshopItemType::ModelFull});
  AddPart("Hat", {WorkshopItemType::ModelHead, true, true, true, true, 1.0f});
  customization->ApplyPreset(Preset("Body", "Hat"), false);
  ASSERT_TRUE(customization->main && customization->head);
  EXPECT_EQ(customization->main->meta->folder, "builtin:Body");
  EXPECT_EQ(customization->main->GetObject().Parent(), figure);
  EXPECT_EQ(VisibleMainTriangles(), 1);  // the triangle inside the hat's volume is gone
  ASSERT_EQ(customization->cachedClipVolumes.size(), 1u);
  RagdollModel* body = customization->main.Get();
  RagdollModel* hat = customization->head.Get();

  customization->ApplyPreset(Preset("Body", "Hat"), false);
  EXPECT_EQ(customization->main.Get(), body);
  EXPECT_EQ(customization->head.Get(), hat);
  EXPECT_EQ((made == std::map<std::string, int>{{"Body", 1}, {"Hat", 1}}), true);

  customization->ApplyPreset(Preset("Body2", "Hat"), false);
  EXPECT_EQ(made["Body2"], 1);  // bound once, and not bound again to clip
  EXPECT_EQ(made["Hat"], 1);
  EXPECT_EQ(customization->main->meta->folder, "builtin:Body2");
  EXPECT_EQ(VisibleMainTriangles(), 1);
  EXPECT_EQ(customization->GetModel(WorkshopItemType::ModelFull), customization->main.Get());
  EXPECT_EQ(customization->GetModel(WorkshopItemType::ModelHead), hat);
  EXPECT_EQ(customization->GetModel(WorkshopItemType::ModelUpperBody), nullptr);
  EXPECT_THROW(customization->GetModel(WorkshopItemType::RagdollPreset), std::logic_error);
  EXPECT_THROW(customization->GetModel(WorkshopItemType::Level), std::logic_error);
}

TEST_F(DressingTest, ChangedClipVolumesRebindTheBodyBeforeClipping) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  AddPart("Hat", {WorkshopItemType::ModelHead, true, true, true, true, 1.0f});
  customization->ApplyPreset(Preset("Body"), false);
  EXPECT_EQ(VisibleMainTriangles(), 2);
  EXPECT_TRUE(customization->cachedClipVolumes.empty());
  customization->ApplyPreset(Preset("Body", "Hat"), false);
  EXPECT_EQ(made["Body"], 2);  // a fresh, unclipped body to clip
  EXPECT_EQ(VisibleMainTriangles(), 1);
  // Taking the hat off brings the whole body back, again from a fresh copy.
  customization->ApplyPreset(Preset("Body"), false);
  EXPECT_EQ(made["Body"], 3);
  EXPECT_EQ(VisibleMainTriangles(), 2);
  // Emptying the cache makes the next dressing clip again even with the same parts.
  customization->ApplyPreset(Preset("Body", "Hat"), false);
  EXPECT_EQ(made["Body"], 4);
  customization->ClearOutCachedClipVolumes();
  customization->ApplyPreset(Preset("Body", "Hat"), false);
  EXPECT_EQ(made["Body"], 5);
}

TEST_F(DressingTest, HeadIsCheckedAgainstTheUpperBodyStillWorn) {
  AddPart("Hood", {WorkshopItemType::ModelUpperBody, false, /*allowHead*/ false});
  AddPart("Shirt", {WorkshopItemType::ModelUpperBody});
  AddPart("Hat", {WorkshopItemType::ModelHead});
  customization->ApplyPreset(Preset("", "Hat", "Hood"), false);
  customization->ApplyPreset(Preset("", "Hat", "Hood"), false);  // now the hood forbids the hat
  EXPECT_FALSE(customization->head);
  EXPECT_FALSE(customization->allowHead());
  customization->ApplyPreset(Preset("", "Hat", "Shirt"), false);
  EXPECT_EQ(customization->upper->meta->folder, "builtin:Shirt");
  EXPECT_FALSE(customization->head);  // checked against the hood, still worn at that moment
  customization->ApplyPreset(Preset("", "Hat", "Shirt"), false);
  ASSERT_TRUE(customization->head);
  EXPECT_TRUE(customization->allowHead());
}

TEST_F(DressingTest, NullPresetClearsAndForcedRebuildClipsWithEveryPart) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  AddPart("Cap", {WorkshopItemType::ModelHead, false, true, true, true, 1.0f});
  AddPart("Boots", {WorkshopItemType::ModelLowerBody});
  customization->ApplyPreset(Preset("Body", "Cap", "", "Boots"), false);
  EXPECT_EQ(VisibleMainTriangles(), 2);  // the cap only clips in a full rebuild
  customization->ApplyPreset(Preset("Body", "Cap", "", "Boots"), true);
  EXPECT_EQ((made == std::map<std::string, int>{{"Body", 2}, {"Boots", 2}, {"Cap", 2}}), true);
  EXPECT_EQ(VisibleMainTriangles(), 1);
  EXPECT_EQ(customization->cachedClipVolumes.size(), 1u);
  EXPECT_EQ(figure->GetComponentsInChildren<RagdollModel>().size(), 3u);  // the old parts are gone

  customization->ApplyPreset(nullptr, false);
  EXPECT_FALSE(customization->main || customization->head || customization->upper || customization->lower);
  EXPECT_TRUE(customization->cachedClipVolumes.empty());
  EXPECT_TRUE(figure->GetComponentsInChildren<RagdollModel>().empty());
}

TEST_F(DressingTest, PartPathsAreOnlyLookedUpInTheRepository) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  // A path that is a file (or anything else a received preset may carry) names no item.
  auto preset = Preset("Body");
  preset->head = std::make_shared<RagdollPresetPartMetadata>();
  preset->head->modelPath = "/etc/passwd";
  preset->upperBody = std::make_shared<RagdollPresetPartMetadata>();
  preset->upperBody->modelPath = "builtin:Body";  // a whole-body item is not an upper body
  customization->ApplyPreset(preset, false);
  EXPECT_TRUE(customization->main);
  EXPECT_FALSE(customization->head);
  EXPECT_FALSE(customization->upper);
  EXPECT_EQ(made["Body"], 1);
  // An item that is not a model part binds nothing.
  EXPECT_EQ(customization->BindToSkin(std::make_shared<WorkshopItemMetadata>()), nullptr);
}

TEST_F(DressingTest, ModelMaskAndRenderersAfterBinding) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  customization->ApplyPreset(Preset("Body"), false);
  RagdollModel& body = *customization->main;
  ASSERT_EQ(body.TexturedRenderers().size(), 1u);
  auto* r = body.TexturedRenderers()[0].Get();
  EXPECT_NE(dynamic_cast<engine::SkinnedMeshRenderer*>(r), nullptr);  // the re-skinned one took its place
  // No cache and no reference figure: every vertex follows the first bone wholly.
  for (const engine::BoneWeight& w : static_cast<engine::SkinnedMeshRenderer*>(r)->SharedMesh()->BoneWeights()) {
    EXPECT_EQ(w.boneIndex[0], 0);
    EXPECT_EQ(w.weight[0], 1.0f);
  }
  EXPECT_FALSE(body.GetObject().GetComponentInChildren<engine::MeshRenderer>()->Enabled());
  struct Case {
    int mask;
    float m1, m2, m3;
  };
  for (const Case& c : {Case{5, 1, 0, 1}, Case{2, 0, 1, 0}, Case{7, 1, 1, 1}, Case{0, 0, 0, 0}}) {
    body.SetMask(c.mask);
    auto m = r->SharedMaterial();
    EXPECT_EQ(m->GetFloat("_Mask1"), c.m1) << c.mask;
    EXPECT_EQ(m->GetFloat("_Mask2"), c.m2) << c.mask;
    EXPECT_EQ(m->GetFloat("_Mask3"), c.m3) << c.mask;
  }
  // The mask display swaps the shader, but not on a transparent material with its own shader.
  auto transparent = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
  transparent->SetFloat("_Mode", 3);
  auto opaque = r->SharedMaterial();
  body.ShowMask(true);
  EXPECT_NE(opaque->GetShader()->Name(), "Standard");
  body.ShowMask(false);
  EXPECT_EQ(opaque->GetShader()->Name(), "Standard");
  r->SetSharedMaterial(transparent);
  body.ShowMask(true);
  EXPECT_EQ(transparent->GetShader()->Name(), "Unlit/Transparent");
}

TEST_F(DressingTest, BindBoneTakesTranslationLookAndUpFromTheMatrix) {
  FloppetSegment seg = ragdoll->partChest;
  seg.bindPose = engine::Matrix4x4::TRS({1, 2, 3}, engine::Quaternion::Euler({0, 90, 0}), {1, 1, 1});
  engine::Object& bone = engine.CreateObject("Bone");
  bone.GetTransform().SetLocalPosition({0, 1, 0});
  bone.GetTransform().SetLocalRotation(engine::Quaternion::Euler({30, 0, 0}));
  const engine::Matrix4x4 m = seg.bindPose * bone.GetTransform().LocalToWorldMatrix();
  RagdollModel::BindBone(seg, &bone);
  EXPECT_EQ(bone.Parent(), seg.transform.Get());
  const engine::Vector3 p = bone.GetTransform().LocalPosition();
  EXPECT_NEAR(p.x, m(0, 3), 1e-5f);
  EXPECT_NEAR(p.y, m(1, 3), 1e-5f);
  EXPECT_NEAR(p.z, m(2, 3), 1e-5f);
  const engine::Quaternion q = bone.GetTransform().LocalRotation();
  const engine::Vector3 fwd = q * engine::Vector3::forward(), up = q * engine::Vector3::up();
  EXPECT_NEAR(fwd.x, m(0, 2), 1e-4f);
  EXPECT_NEAR(fwd.z, m(2, 2), 1e-4f);
  EXPECT_NEAR(up.y, m(1, 1), 1e-4f);
  EXPECT_NEAR(up.z, m(2, 1), 1e-4f);
  RagdollModel::BindBone(seg, nullptr);  // a missing bone is skipped
}

TEST_F(DressingTest, PaddedCopiesBonesAndMaskGoWithThePart) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  customization->ApplyPreset(Preset("Body"), false);
  RagdollModel& body = *customization->main;
  // The part's bone went under the head segment; unbinding brings it back under the part.
  engine::Object* bone = body.partHead.Get();
  EXPECT_EQ(bone->Parent(), ragdoll->partHead.transform.Get());
  body.Unbind(*ragdoll);
  EXPECT_EQ(bone->Parent(), &body.GetObject());

  RagdollPaddedModel& padded = body.padded();
  EXPECT_EQ(&body.padded(), &padded);  // made once
  ASSERT_EQ(padded.renderers.size(), 1u);
  engine::MeshRenderer* r = padded.renderers[0].Get();
  EXPECT_EQ(r->GetObject().Name(), "UnwrapMesh");
  EXPECT_EQ(r->GetObject().Layer(), 31);
  EXPECT_FALSE(r->Enabled());
  // Two separate triangles: three open edges each.
  EXPECT_EQ(r->GetObject().GetComponent<engine::MeshFilter>()->SharedMesh()->VertexCount(), 6u + 6u);
  padded.Enable(true);
  EXPECT_TRUE(r->Enabled());
  auto paint = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
  padded.SetMaterial(paint);
  EXPECT_EQ(r->SharedMaterial(), paint);
  auto tex = engine::Texture2D::Create(4, 4);
  body.SetTexture(tex);
  EXPECT_EQ(body.TexturedRenderers()[0]->SharedMaterial()->MainTexture(), tex);
  padded.Teardown();
  EXPECT_TRUE(padded.renderers.empty());

  // A tracked mask is let go when the part goes.
  auto mask = engine::Texture2D::Create(4, 4);
  body.maskTexture = mask;
  TextureTracker::instance().AddMapping(&body, mask, TextureTracker::UnloadAsset);
  EXPECT_EQ(TextureTracker::instance().GetNumOwners(mask), 1);
  customization->ApplyPreset(nullptr, false);
  EXPECT_EQ(TextureTracker::instance().GetNumOwners(mask), 0);
  EXPECT_TRUE(mask->IsDestroyed());
}

}  // namespace
