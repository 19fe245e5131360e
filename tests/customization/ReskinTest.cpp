// Re-skinning a model part's mesh: the weight cache's resource path and size check, cached bone
// indices the figure does not have, override volumes (and their absence on the customisation
// screen), the template's layered rig weights, and clipping only triangles wholly inside.
#include "tests/customization/DressingFixture.h"

#include <fstream>

#include "core/AppSate.h"
#include "customization/RagdollModelSkinnedMesh.h"
#include "customization/Shaders.h"
#include "engine/render/MaskedColorShader.h"
#include "customization/RigVolume.h"
#include "customization/SkinOverrideVolume.h"
#include "engine/core/Log.h"
#include "engine/render/BoneWeightCache.h"
#include "engine/scene/Resources.h"
#include "tests/support/TempFolder.h"

using namespace dressing_test;

namespace {

// Binds model parts to the fixture's figure and reads back the resulting skinned mesh: its bones,
// bind poses, weights and triangles. Weights come from a cache file under a temporary assets root
// or, when that file is absent or names bones out of range, are computed. The assets root, the
// application state and the current template and shader instances are shared by the whole process,
// so they have to be put back or cleared after use.
class ReskinTest : public DressingTest {
 protected:
  void SetUp() override {
    DressingTest::SetUp();
    // Read before the root is replaced, since TearDown needs the old value to restore it.
    oldRoot = engine::Resources::AssetsRoot();
    engine::Resources::SetAssetsRoot(assets.Path());
    std::filesystem::create_directories(assets.Path() / "SkinWeights");
  }
  void TearDown() override {
    engine::Resources::SetAssetsRoot(oldRoot);
    // Tests here switch the state, and it decides whether override volumes add bones, so a
    // leftover value would change later bindings.
    AppStatus::Set(AppSate::Startup, false);
    DressingTest::TearDown();
  }
  // A positive extraBytes pads the encoded records with zeros and a negative one cuts bytes off
  // the end. The stream is a temporary, so the file is flushed and closed when the statement ends,
  // before any binding reads it.
  void WriteCache(const std::string& file, const std::vector<engine::BoneWeight>& w, int extraBytes = 0) {
    std::vector<uint8_t> bytes = engine::BoneWeightCache::Encode(w);
    bytes.resize(static_cast<size_t>(static_cast<long>(bytes.size()) + extraBytes));
    std::ofstream(assets.Path() / "SkinWeights" / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The reference points into the mesh of the part worn now. Fetch it again after each
  // ApplyPreset, and call this only while a main part is worn.
  const std::vector<engine::BoneWeight>& MainWeights() const {
    return customization->main->GetObject().GetComponentInChildren<engine::SkinnedMeshRenderer>()->SharedMesh()->BoneWeights();
  }
  // One record for each of the six vertices of the test mesh, all giving their full weight to a
  // single bone.
  static std::vector<engine::BoneWeight> Six(int bone) {
    engine::BoneWeight w;
    w.boneIndex = {bone, 0, 0, 0};
    w.weight = {1, 0, 0, 0};
    return std::vector<engine::BoneWeight>(6, w);
  }
  floppet_test::TempFolder assets;
  std::filesystem::path oldRoot;
};

TEST_F(ReskinTest, CachePathAndExactSizeCache) {
  // Each colon becomes an underscore, not just the first, as the second name shows.
  EXPECT_EQ(RagdollModelSkinnedMesh::WeightCachePath("builtin:Body0"), "SkinWeights/builtin_Body0");
  EXPECT_EQ(RagdollModelSkinnedMesh::WeightCachePath("mdl:a:b12"), "SkinWeights/mdl_a_b12");
  AddPart("Body", {WorkshopItemType::ModelFull});
  WriteCache("builtin_Body0", Six(7));
  engine::LogCapture log;
  customization->ApplyPreset(Preset("Body"), false);
  EXPECT_EQ(MainWeights(), Six(7));  // used unchanged
  bool read = false;
  for (const auto& e : log.Entries()) read |= e.text == "Read weights from: SkinWeights/builtin_Body0";
  EXPECT_TRUE(read);
  auto* sm = customization->main->GetObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
  // With no override volumes there are just the figure's 16 bones, and the bind poses must match
  // them one for one.
  EXPECT_EQ(sm->Bones().size(), 16u);
  EXPECT_EQ(sm->SharedMesh()->Bindposes().size(), 16u);
  EXPECT_EQ(sm->RootBone(), ragdoll->partHead.transform.Get());
}

TEST_F(ReskinTest, WrongSizeCacheStopsTheBindingAndLeavesNoPart) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  // One byte too many and one too few must both be refused, so a check for a minimum size would
  // not be enough.
  for (int extra : {1, -1}) {
    WriteCache("builtin_Body0", Six(2), extra);
    try {
      customization->ApplyPreset(Preset("Body"), true);
      ADD_FAILURE() << "accepted " << extra;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Incorrect file size: SkinWeights/builtin_Body0");
    }
    // The exception must not leave a half-bound part behind, either in the customization or as a
    // component under the figure.
    EXPECT_FALSE(customization->main);
    EXPECT_TRUE(figure->GetComponentsInChildren<RagdollModel>().empty());
  }
}

TEST_F(ReskinTest, CacheNamingMissingBonesIsComputedInstead) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  // The valid indices are 0 to 15, so 16 is the first one past the end and -1 lies just below the
  // start. The file size is right in both cases, so the size check passes and the index check has
  // to catch them.
  for (int bad : {16, -1}) {
    WriteCache("builtin_Body0", Six(bad));
    engine::LogCapture log;
    customization->ApplyPreset(Preset("Body"), true);
    for (const engine::BoneWeight& w : MainWeights())
      for (int b : w.boneIndex) EXPECT_TRUE(b >= 0 && b < 16) << b;
    bool logged = false;
    for (const auto& e : log.Entries()) logged |= e.text.find("names bones the figure does not have") != std::string::npos;
    EXPECT_TRUE(logged) << bad;
  }
}

TEST_F(ReskinTest, OverrideVolumesAddBonesOutsideTheCustomisationScreen) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  WriteCache("builtin_Body0", Six(3));
  // Takes the place of the factory from AddPart. The mesh has one triangle at the origin, within
  // reach of the override volumes, and another ten units away that they cannot touch.
  RagdollModelTemplates::Register("Body", [this] {
    engine::Object& root = engine.CreateObject("Body");
    root.AddComponent<RagdollModel>();
    engine::Object& meshObject = engine.CreateObject("Mesh", &root);
    auto mesh = engine::Mesh::Make("Quad");
    mesh->SetVertices(std::vector<engine::Vector3>{{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {10, 0, 0}, {10.1f, 0, 0}, {10, 0.1f, 0}});
    mesh->SetTriangles(std::vector<int>{0, 1, 2, 3, 4, 5});
    meshObject.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
    meshObject.AddComponent<engine::MeshRenderer>();
    // Two full spheres around the origin: the vertex there has mix 2 and takes them alone.
    for (int i = 0; i < 2; ++i) engine.CreateObject("Override", &meshObject).AddComponent<SkinOverrideVolume>();
    return &root;
  });
  // Must be set before ApplyPreset, because the choice to add override bones is made while the
  // part is being bound.
  AppStatus::Set(AppSate::PlayLevel, false);
  customization->ApplyPreset(Preset("Body"), true);
  auto* sm = customization->main->GetObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
  // The 16 figure bones come first and the two volumes are appended, so the volumes get indices 16
  // and 17 and the cached indices keep their meaning.
  ASSERT_EQ(sm->Bones().size(), 18u);
  EXPECT_EQ(sm->SharedMesh()->Bindposes().size(), 18u);
  const engine::BoneWeight& atOrigin = MainWeights()[0];
  EXPECT_EQ(atOrigin.boneIndex[0], 16);
  EXPECT_EQ(atOrigin.boneIndex[1], 17);
  EXPECT_NEAR(atOrigin.weight[0] + atOrigin.weight[1], 1.0f, 1e-5f);
  EXPECT_EQ(MainWeights()[3], Six(3)[0]);  // far from both: the cached record
  // On the customisation screen the same part is shown without the extra bones.
  AppStatus::Set(AppSate::Customize, false);
  customization->ApplyPreset(Preset("Body"), true);
  EXPECT_EQ(customization->main->GetObject().GetComponentInChildren<engine::SkinnedMeshRenderer>()->Bones().size(), 16u);
  EXPECT_EQ(MainWeights(), Six(3));
}

TEST_F(ReskinTest, WithoutCacheTheTemplatesVolumesGiveTheWeightsLaterOnesFirst) {
  // The reference figure: a hips volume covering everything, then a head volume covering the
  // origin only; the later one takes precedence.
  RagdollTemplate& tmpl = engine.CreateObject("Template").AddComponent<RagdollTemplate>();
  tmpl.ragdoll = ragdoll;
  // Size 0 leaves both meshes unset, and such a volume weighs every point 1. Otherwise the outer
  // cube has side `size` and the inner one half that, with its normals turned inward because the
  // volume builds its inner mesh with the sign reversed. The engine owns the objects, so the
  // returned reference outlives the lambda.
  auto volume = [this](const char* bone, float size) -> RigVolume& {
    RigVolume& v = engine.CreateObject(bone).AddComponent<RigVolume>();
    v.boneName = bone;
    if (size > 0) {
      engine::Object& in = engine.CreateObject("Inner");
      auto m = engine::Mesh::CreateCube(size * 0.5f);
      std::vector<engine::Vector3> n = m->Normals();
      for (auto& x : n) x = x * -1.0f;
      m->SetNormals(n);
      in.AddComponent<engine::MeshFilter>().SetSharedMesh(m);
      v.inner = &in.AddComponent<RigVolumeMesh>();
      engine::Object& out = engine.CreateObject("Outer");
      out.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::Mesh::CreateCube(size));
      v.outer = &out.AddComponent<RigVolumeMesh>();
    }
    return v;
  };
  tmpl.rigVolumes = {&volume("Part3", 0), &volume("Part0", 1.0f)};
  // Resolves the bone names and prepares the volumes, so it has to run again whenever rigVolumes
  // changes, as it does further down.
  tmpl.Initialize();
  EXPECT_EQ(RagdollTemplate::instance, &tmpl);
  ASSERT_EQ(tmpl.bindposes.size(), 16u);
  // Index 5 is the left forearm. The product takes a point from the figure's space to world space
  // and then into the bone's space.
  EXPECT_EQ(tmpl.bindposes[5], ragdoll->partLeftForearm.transform->GetTransform().WorldToLocalMatrix() *
                                   figure->GetTransform().LocalToWorldMatrix());
  std::vector<float> w(16, 0.0f);
  tmpl.PaintWeights({0, 0, 0}, w);
  EXPECT_EQ(w[0], 1.0f);  // the head fully, leaving no coverage for the hips
  EXPECT_EQ(w[3], 0.0f);
  // Ten units out is far beyond the head's outer cube, so the head weighs 0 and the hips volume,
  // having no meshes, takes the whole weight.
  const engine::BoneWeight far = tmpl.Map({10, 0, 0});
  EXPECT_EQ(far.boneIndex[0], 3);
  EXPECT_EQ(far.weight[0], 1.0f);

  // No cache file is written in this test, so the binding has to take its weights from the
  // template.
  AddPart("Body", {WorkshopItemType::ModelFull});
  customization->ApplyPreset(Preset("Body"), false);
  EXPECT_EQ(MainWeights()[3].boneIndex[0], 3);
  EXPECT_EQ(MainWeights()[0].boneIndex[0], 0);  // (-0.1, 0, 0) lies inside the head's inner cube
  // A volume may also paint its mirror bone, the head (bone 0) included: at (0.4, 0, 0) of a
  // volume centred on the body's middle both sides weigh 0.4, the mirror with the coverage left.
  RigVolume& middle = volume("Part5", 1.0f);
  middle.mirrorBoneName = "Part0";
  tmpl.rigVolumes = {&middle};
  tmpl.Initialize();
  EXPECT_EQ(middle.mirrorBoneIndex, 0);
  std::vector<float> both(16, 0.0f);
  tmpl.PaintWeights({0.4f, 0, 0}, both);
  // The inner cube ends at 0.25 and the outer at 0.5, so the point is 0.15 outside one and 0.1
  // inside the other: 0.1 / (0.1 + 0.15) = 0.4. That leaves 0.6 of the coverage, and the mirror
  // side gets 0.4 * 0.6 = 0.24.
  EXPECT_NEAR(both[5], 0.4f, 1e-5f);
  EXPECT_NEAR(both[0], 0.4f * 0.6f, 1e-5f);
  tmpl.GetObject().SetActive(false);
  engine.DestroyImmediate(tmpl.GetObject());
  EXPECT_EQ(RagdollTemplate::instance, nullptr);
}

TEST_F(ReskinTest, ShadersFallBackToTheEngineOnes) {
  // No Shaders component exists yet, so the static accessor must work without an instance.
  EXPECT_EQ(Shaders::Opaque()->Name(), "Standard");
  Shaders& shaders = engine.CreateObject("Shaders").AddComponent<Shaders>();
  EXPECT_EQ(Shaders::instance, &shaders);
  EXPECT_EQ(shaders.applyMaskedColors, engine::MaskedColorShader::Get());
  shaders.showMaskShader = engine::Shader::Find("Unlit/Color");
  EXPECT_EQ(Shaders::ShowMask()->Name(), "Unlit/Color");
  Shaders& own = engine.CreateObject("Own").AddComponent<Shaders>();
  EXPECT_EQ(own.applyMaskedColors, engine::MaskedColorShader::Get());
  engine.DestroyImmediate(own.GetObject());
  // Destroying the second component clears the instance. It does not go back to the first, which
  // still exists.
  EXPECT_EQ(Shaders::instance, nullptr);
}

TEST_F(ReskinTest, ClipCollapsesOnlyTrianglesWithAllThreeVerticesInside) {
  AddPart("Body", {WorkshopItemType::ModelFull});
  customization->ApplyPreset(Preset("Body"), false);
  auto* mesh = customization->main->GetObject().GetComponentInChildren<RagdollModelSkinnedMesh>();
  engine::Object& clipObject = engine.CreateObject("Clip");
  // Holds (-0.1, 0, 0) and (0, 0.1, 0) of the first triangle, not (0.1, 0, 0).
  clipObject.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::Mesh::CreateCube(0.28f));
  // The cube now spans -0.19 to 0.09 in x and -0.09 to 0.19 in y, so the vertex at x = 0.1 is just
  // outside.
  clipObject.GetTransform().SetLocalPosition({-0.05f, 0.05f, 0.0f});
  RigClipVolume& clip = clipObject.AddComponent<RigClipVolume>();
  // Held by value, so that clipping cannot alter the list it is compared with.
  const std::vector<int> before = mesh->reskinnedRenderer->SharedMesh()->Triangles();
  mesh->Clip({&clip});
  EXPECT_EQ(mesh->reskinnedRenderer->SharedMesh()->Triangles(), before);
  mesh->Clip({});
  // Side 0.28 grows to 1.12, so the cube reaches from -0.61 to 0.51 in x and holds the whole first
  // triangle, while the second stays outside.
  clipObject.GetTransform().SetLocalScale({4, 4, 4});
  mesh->Clip({&clip});
  const std::vector<int> after = mesh->reskinnedRenderer->SharedMesh()->Triangles();
  ASSERT_EQ(after.size(), 6u);  // the count stays
  // Three equal indices make a triangle with no area, which hides it without moving the indices
  // that follow.
  EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(std::vector<int>(after.begin() + 3, after.end()), (std::vector<int>{3, 4, 5}));
}

}  // namespace
