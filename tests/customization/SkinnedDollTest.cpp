// The display doll: dressed by skin name in any letter case, hidden for an empty or unknown one,
// defaults for skins that name no body or head, and nailed by one joint however often asked.
#include "tests/customization/DressingFixture.h"

#include "character/CollisionSensor.h"
#include "core/IRespawnable.h"
#include "core/RespawnRoot.h"
#include "customization/SkinnedDoll.h"
#include "engine/physics/Joint.h"

using namespace dressing_test;

namespace {

// Dresses a display doll by skin name and nails it in place, checking the parts worn, how often
// they are built and how many joints exist. The fixture puts the figure and a set of named presets
// under one doll object, and the doll looks up the requested name among those presets. The spy
// records each respawn offset, which shows whether nailing reset the group and by how much.
struct RespawnSpy : engine::Component, IRespawnable {
  std::vector<engine::Vector3> offsets;
  void Respawn(const engine::Vector3& offset) override { offsets.push_back(offset); }
};

class SkinnedDollTest : public DressingTest {
 protected:
  void SetUp() override {
    DressingTest::SetUp();
    AddPart("Body", {WorkshopItemType::ModelFull});
    AddPart("FloppetDefaultBody", {WorkshopItemType::ModelFull});
    AddPart("FloppetHardHat", {WorkshopItemType::ModelHead});
    AddPart("Crown", {WorkshopItemType::ModelHead});
    engine::Object& root = engine.CreateObject("Doll");
    figure->SetParent(&root);
    doll = &root.AddComponent<SkinnedDoll>();
    doll->ragdoll = ragdoll;
    engine::Object& skins = engine.CreateObject("Skins", &root);
    doll->skins = &skins;
    // The object's name is the skin's name, and empty strings mean that the preset names no such
    // part.
    auto skin = [&](const char* name, const char* full, const char* head) {
      auto& p = engine.CreateObject(name, &skins).AddComponent<SkinnedDollPreset>();
      p.full = full;
      p.head = head;
    };
    skin("gold", "Body", "");
    skin("plain", "", "");
    skin("royal", "", "Crown");
  }
  std::string Worn(WorkshopItemType t) const {
    RagdollModel* m = customization->GetModel(t);
    return m ? m->meta->folder : "";
  }
  SkinnedDoll* doll = nullptr;
};

TEST_F(SkinnedDollTest, SkinNamesPickThePartsOrHideTheFigure) {
  struct Case {
    const char* skin;
    bool shown;
    const char* full;
    const char* head;
  };
  const Case cases[] = {
      {"GOLD", true, "builtin:Body", ""},  // a set body and no head: no head
      {"plain", true, "builtin:FloppetDefaultBody", "builtin:FloppetHardHat"},
      {"Royal", true, "builtin:FloppetDefaultBody", "builtin:Crown"},
      {"", false, nullptr, nullptr},
      {"nobody", false, nullptr, nullptr},
  };
  // One doll goes through all the cases in order, so parts from the previous skin must be replaced
  // or removed. "GOLD" runs first, and "plain" then has to add a hat.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    doll->ApplySkin(c.skin);
    EXPECT_EQ(figure->ActiveSelf(), c.shown);
    // A hidden figure has null expectations in the table, so its parts must not be compared.
    if (!c.shown) continue;
    EXPECT_EQ(doll->customization.Get(), customization);  // the figure's own, reused
    EXPECT_EQ(Worn(WorkshopItemType::ModelFull), c.full);
    EXPECT_EQ(Worn(WorkshopItemType::ModelHead), c.head);
  }
  const int bodies = made["FloppetDefaultBody"];
  doll->ApplySkin("plain");
  doll->ReapplySkin();  // always a full rebuild
  // Both calls ask for the skin already worn, yet each must run the body's factory once more.
  EXPECT_EQ(made["FloppetDefaultBody"], bodies + 2);
}

TEST_F(SkinnedDollTest, NailedOnceAndSensorsRemoved) {
  ragdoll->partHead.transform->AddComponent<CollisionSensor>();
  doll->OnFirstFrame();
  // Passing true includes inactive objects, so a sensor left on one would be found too.
  EXPECT_TRUE(doll->GetObject().GetComponentsInChildren<CollisionSensor>(true).empty());
  EXPECT_FALSE(doll->nailed());
  // Nailing first puts the doll's group back where it started, in place.
  doll->GetObject().AddComponent<RespawnRoot>();
  engine::Object& spyObject = engine.CreateObject("Spy", &doll->GetObject());
  // The spy stays inactive, so the respawn is shown to reach inactive children of the group as
  // well.
  spyObject.SetActive(false);
  RespawnSpy& spy = spyObject.AddComponent<RespawnSpy>();
  doll->Nail(true);
  // Checked before the second Nail call, so the single entry belongs to the first one.
  ASSERT_EQ(spy.offsets.size(), 1u);
  EXPECT_EQ(spy.offsets[0], engine::Vector3(0, 0, 0));
  doll->Nail(true);
  EXPECT_TRUE(doll->nailed());
  // A repeated Nail(true) must not add a second joint to the left hand.
  EXPECT_EQ(ragdoll->partLeftHand.transform->GetComponents<engine::FixedJoint>().size(), 1u);
  doll->Nail(false);
  EXPECT_FALSE(doll->nailed());
  EXPECT_TRUE(ragdoll->partLeftHand.transform->GetComponents<engine::FixedJoint>().empty());
}

}  // namespace
