#pragma once
// A figure to dress without physics: sixteen body-part objects under a ragdoll whose records are
// taken the way the ragdoll takes them, the part repositories holding built-in items whose
// templates are made here (a quad mesh, optional clip volume and flags), and a count of how many
// instances each template made.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "character/Ragdoll.h"
#include "content/WorkshopRepository.h"
#include "customization/RagdollCustomization.h"
#include "customization/RagdollModel.h"
#include "customization/RagdollModelTemplates.h"
#include "customization/RagdollTemplate.h"
#include "customization/RigClipVolume.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"

namespace dressing_test {

struct PartSetup {
  WorkshopItemType type = WorkshopItemType::ModelFull;
  bool clipInCustomize = false;
  bool allowHead = true, allowUpper = true, allowLower = true;
  /// A clip volume (a cube of this side at the origin); 0 for none.
  float clipSize = 0;
};

class DressingTest : public testing::Test {
 protected:
  void SetUp() override {
    WorkshopRepository::instance = &repo;
    RagdollTemplate::instance = nullptr;
    figure = &engine.CreateObject("Figure");
    figure->SetActive(false);
    ragdoll = &figure->AddComponent<Ragdoll>();
    ragdoll->initialized = true;  // the parts are set by hand below, no physics build
    FloppetSegment* segs[] = {&ragdoll->partHead,      &ragdoll->partChest,      &ragdoll->partWaist,
                              &ragdoll->partHips,      &ragdoll->partLeftArm,    &ragdoll->partLeftForearm,
                              &ragdoll->partLeftHand,  &ragdoll->partLeftThigh,  &ragdoll->partLeftLeg,
                              &ragdoll->partLeftFoot,  &ragdoll->partRightArm,   &ragdoll->partRightForearm,
                              &ragdoll->partRightHand, &ragdoll->partRightThigh, &ragdoll->partRightLeg,
                              &ragdoll->partRightFoot};
    for (int i = 0; i < 16; ++i) {
      engine::Object& part = engine.CreateObject("Part" + std::to_string(i), figure);
      part.GetTransform().SetLocalPosition({0, static_cast<float>(i) * 0.1f, 0});
      *segs[i] = ragdoll->BindSegmanet(part);
    }
    figure->SetActive(true);
    customization = &figure->AddComponent<RagdollCustomization>();
  }
  void TearDown() override {
    RagdollModelTemplates::Clear();
    WorkshopRepository::instance = nullptr;
  }

  /// A built-in item "builtin:<name>" of the set-up's part type with a template that makes a part
  /// holding one quad mesh (and a clip volume when asked).
  void AddPart(const std::string& name, PartSetup setup) {
    auto meta = std::make_shared<RagdollModelMetadata>();
    meta->folder = "builtin:" + name;
    meta->modelPrefab = name;
    meta->SetItemType(setup.type);
    repo.GetPartRepository(setup.type)->AddItem(WorkshopItemSource::BuiltIn, meta);
    RagdollModelTemplates::Register(name, [this, name, setup] {
      ++made[name];
      engine::Object& root = engine.CreateObject(name);
      RagdollModel& m = root.AddComponent<RagdollModel>();
      m.ragdollPart = setup.type;
      m.clipInCustomize = setup.clipInCustomize;
      m.allowHead = setup.allowHead;
      m.allowUpperBody = setup.allowUpper;
      m.allowLowerBody = setup.allowLower;
      engine::Object& meshObject = engine.CreateObject("Mesh", &root);
      auto mesh = engine::Mesh::Make("Quad");
      // Two triangles: one around the origin, one far off at x = 10.
      mesh->SetVertices(std::vector<engine::Vector3>{{-0.1f, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}, {10, 0, 0}, {10.1f, 0, 0}, {10, 0.1f, 0}});
      mesh->SetUV(std::vector<engine::Vector2>{{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}});
      mesh->SetTriangles(std::vector<int>{0, 1, 2, 3, 4, 5});
      meshObject.AddComponent<engine::MeshFilter>().SetSharedMesh(mesh);
      meshObject.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Standard")));
      m.partHead = &engine.CreateObject("Bone", &root);
      if (setup.clipSize > 0) {
        engine::Object& clip = engine.CreateObject("Clip", &root);
        clip.AddComponent<engine::MeshFilter>().SetSharedMesh(engine::Mesh::CreateCube(setup.clipSize));
        clip.AddComponent<RigClipVolume>();
      }
      return &root;
    });
  }

  static std::shared_ptr<RagdollPresetMetadata> Preset(std::string full, std::string headPart = "", std::string upperPart = "",
                                                       std::string lowerPart = "") {
    auto p = std::make_shared<RagdollPresetMetadata>();
    auto part = [](const std::string& name) -> std::shared_ptr<RagdollPresetPartMetadata> {
      if (name.empty()) return nullptr;
      auto x = std::make_shared<RagdollPresetPartMetadata>();
      x->modelPath = "builtin:" + name;
      return x;
    };
    p->main = part(full);
    p->head = part(headPart);
    p->upperBody = part(upperPart);
    p->lowerBody = part(lowerPart);
    return p;
  }

  /// Triangles of the main part's re-skinned mesh that still cover an area.
  int VisibleMainTriangles() const {
    int n = 0;
    auto* sm = customization->main->GetObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    const std::vector<int> t = sm->SharedMesh()->Triangles();
    for (size_t i = 0; i < t.size(); i += 3) n += !(t[i] == t[i + 1] && t[i] == t[i + 2]);
    return n;
  }

  engine::Engine engine;
  WorkshopRepository repo;
  engine::Object* figure = nullptr;
  Ragdoll* ragdoll = nullptr;
  RagdollCustomization* customization = nullptr;
  std::map<std::string, int> made;
};

}  // namespace dressing_test
