// The customisation screens as a player goes through them: into the scene from the main menu and
// back out, the edit screen's part buttons, previewing and choosing models, and saving, loading
// and deleting presets in temporary storage.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/FileTools.h"
#include "content/PresetRepository.h"
#include "tests/menus/CustomizationScreensFixture.h"

namespace floppet_test {
namespace {

using Part = WorkshopItemType;

// ---- entering and leaving ----------------------------------------------------------------------

TEST_F(CustomizationScreensFixture, CustomiseLoadsTheSceneAndFadesInOnceTheControllerIsUp) {
  // Takes the steps of EnterFromMainMenu by hand in order to stop between the click and the
  // finished load.
  MenuSystem::state = MenuSystemState::MainMenu;
  menus->FadeInForward(*mainMenu, 0);
  Frame();
  PassInvokeGap();
  mainMenu->CustomizeClick();
  Frames(40);
  ASSERT_EQ(Active(), root);
  EXPECT_EQ(enters, 1);
  // Already true while the scene loads; it turns false only after the fade further down.
  EXPECT_TRUE(root->goingBack);
  // Nothing can be opened before the figure exists.
  PassInvokeGap();
  root->EditClick();
  root->SaveClick();
  root->BackClick();
  Frames(10);
  EXPECT_EQ(Active(), root);
  // Back was clicked too, so zero leaves shows that it is ignored during the load just like Edit
  // and Save.
  EXPECT_EQ(leaves, 0);
  EXPECT_EQ(Calls("FadeFromBlack(0.25)"), 0);

  Loaded();
  ASSERT_EQ(CustomizationController::instance, controller);
  EXPECT_EQ(Worn(Part::ModelFull), "builtin:FloppetDefaultBody");
  EXPECT_EQ(Calls("FadeFromBlack(0.25)"), 0);
  // Loaded has run one frame itself and two more pass here without a fade; the next frame starts
  // it, exactly once.
  Frames(2);
  EXPECT_EQ(Calls("FadeFromBlack(0.25)"), 0);
  Frame();
  EXPECT_EQ(Calls("FadeFromBlack(0.25)"), 1);
  Frames(30);
  EXPECT_FALSE(root->goingBack);
  EXPECT_NEAR(root->current, 0, 1e-3f);
  // The camera looks at the figure from the right side.
  EXPECT_EQ(camera->targetTo, camera->characterRightSide->GetTransform().Position());
}

TEST_F(CustomizationScreensFixture, BackLeavesOnceAndWaitsForTheEmptyScene) {
  EnterFromMainMenu();
  PassInvokeGap();
  root->BackClick();
  PassInvokeGap();
  root->OnBack();  // a second Back while leaving is ignored
  Frames(20);
  // One fade and one leave for two Backs.
  EXPECT_EQ(Calls("FadeToBlack(0.1)"), 1);
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(CustomizationController::instance, nullptr);
  // However long the empty scene takes, the main menu waits for it.
  Frames(50);
  EXPECT_EQ(Active(), root);
  // The wait does not end at once: after three frames the root is still active, and within the
  // next two the main menu takes over.
  emptySceneLoaded = true;
  Frames(3);
  EXPECT_EQ(Active(), root);
  Frames(2);
  EXPECT_EQ(Active(), mainMenu);
  EXPECT_FALSE(root->goingBack);
  // More frames after the change show that the leave is not repeated.
  Frames(20);
  EXPECT_EQ(leaves, 1);
}

TEST_F(CustomizationScreensFixture, ReturningToTheRootKeepsTheSceneAndTheFigure) {
  EnterFromMainMenu();
  PassInvokeGap();
  root->EditClick();
  Settle();
  ASSERT_EQ(Active(), edit);
  PassInvokeGap();
  edit->BackClick();
  Settle();
  EXPECT_EQ(Active(), root);
  // Still one load and one fade, both from the first entry; coming back from the edit screen must
  // not start the scene again.
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(Calls("FadeFromBlack(0.25)"), 1);
  EXPECT_EQ(CustomizationController::instance, controller);
  // The root shows both, while the edit screen switches this off, so returning has to restore it.
  EXPECT_TRUE(controller->showBoth);
  EXPECT_EQ(camera->targetTo, camera->characterRightSide->GetTransform().Position());
}

// ---- the edit screen ---------------------------------------------------------------------------

TEST_F(CustomizationScreensFixture, PartButtonsNeedAnotherModelAndAPartTheFigureAllows) {
  EnterFromMainMenu();
  struct Case {
    const char* name;
    const char* body;
    bool model, head, upper, lower;
  };
  // Three bodies, four heads, no upper bodies and a single lower body.
  const Case cases[] = {
      {"default body", "builtin:FloppetDefaultBody", true, true, false, false},
      {"a body that has its own head", "builtin:KnightBody", true, false, false, false},
  };
  // Every round starts and ends on the root screen, so the cases can share one entry into the
  // scene.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller->SetPart(Part::ModelFull, [&] {
      auto p = std::make_shared<RagdollPresetPartMetadata>();
      p->modelPath = c.body;
      return p;
    }());
    // The body is committed before the edit screen opens, since that screen decides its buttons on
    // entry from the body in use.
    controller->CommitParts();
    PassInvokeGap();
    root->EditClick();
    Settle();
    ASSERT_EQ(Active(), edit);
    EXPECT_EQ(edit->modelButton->ActiveSelf(), c.model);
    // Four heads exist in both cases, so only the body's allowHead makes the difference: true for
    // the default body, false for KnightBody.
    EXPECT_EQ(edit->headButton->ActiveSelf(), c.head);
    EXPECT_EQ(edit->upperBodyButton->ActiveSelf(), c.upper);
    EXPECT_EQ(edit->lowerBodyButton->ActiveSelf(), c.lower);
    EXPECT_FALSE(edit->paintButton->ActiveSelf());
    EXPECT_FALSE(controller->showBoth);
    PassInvokeGap();
    edit->BackClick();
    Settle();
  }
}

// ---- model selection ---------------------------------------------------------------------------

class ModelSelection : public CustomizationScreensFixture {
 protected:
  // A failed ASSERT in here ends only this helper, not the test that called it.
  void OpenHeads() {
    EnterFromMainMenu();
    PassInvokeGap();
    root->EditClick();
    Settle();
    PassInvokeGap();
    edit->HeadClick();
    Settle();
    ASSERT_EQ(Active(), models);
  }
  int HeadsMade() const {
    int n = 0;
    // Looks a name up with count before at, because a head that was never built has no entry and
    // at would throw.
    for (const char* h : {"FloppetHardHat", "Cap", "Crown", "FloppetNoHat"}) n += made.count(h) ? made.at(h) : 0;
    return n;
  }
};

TEST_F(ModelSelection, FocusLandsOnTheWornModelWithoutDressingAgain) {
  EnterFromMainMenu();
  // Entering has already dressed the figure, so the builds are counted from here; an unchanged
  // number later means that focusing the worn head built nothing.
  const int before = made["FloppetHardHat"];
  PassInvokeGap();
  root->EditClick();
  Settle();
  PassInvokeGap();
  edit->HeadClick();
  Settle();
  ASSERT_EQ(models->list->Count(), 4);
  // FloppetHardHat is the first head registered and the one the default skin wears.
  EXPECT_EQ(models->list->focusIndex, 0);
  ASSERT_TRUE(models->selectedItem);
  EXPECT_EQ(models->selectedItem->folder, "builtin:FloppetHardHat");
  EXPECT_EQ(made["FloppetHardHat"], before);
  EXPECT_TRUE(models->headTitle->ActiveSelf());
  EXPECT_FALSE(models->characterTitle->ActiveSelf());
  // Entries are named by their template's term; no term table here gives the term back.
  auto* first = dynamic_cast<CustomizationSelectModelMenuItem*>(models->list->Items()[0]);
  ASSERT_TRUE(first && first->label);
  EXPECT_NE(first->label->GetText().find("FloppetHardHat"), std::string::npos);
}

TEST_F(ModelSelection, ThreeMovesDressThreeTimesAndBackRestoresTheStoredSkin) {
  OpenHeads();
  // Taken once the list is open, so that only the moves below are counted.
  const int before = HeadsMade();
  // Cap, Crown, Cap: the second Cap is built anew, which is why three moves give three builds.
  for (int i : {1, 2, 1}) models->list->FocusItem(i);
  EXPECT_EQ(HeadsMade() - before, 3);
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:Cap");
  // Moving the focus changes only the figure; the stored skin keeps its head until Apply, and that
  // is what Back restores from.
  EXPECT_EQ(Stored(Part::ModelHead), "builtin:FloppetHardHat");
  PassInvokeGap();
  models->BackClick();
  Settle();
  EXPECT_EQ(Active(), edit);
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:FloppetHardHat");
  // Leaving the screen empties the list, so it is filled afresh on the next opening.
  EXPECT_EQ(models->list->Count(), 0);
}

TEST_F(ModelSelection, ApplyStoresTheChoiceAndTheEmptyModelRemovesThePart) {
  OpenHeads();
  models->list->FocusItem(2);
  PassInvokeGap();
  models->ApplyClick();
  Settle();
  EXPECT_EQ(Active(), edit);
  EXPECT_EQ(Stored(Part::ModelHead), "builtin:Crown");

  PassInvokeGap();
  edit->HeadClick();
  Settle();
  // The focus follows the stored choice, Crown at index 2, rather than starting at the top.
  EXPECT_EQ(models->list->focusIndex, 2);
  models->list->FocusItem(3);  // "no hat"
  // FloppetNoHat is a real list entry but takes the head part away instead of dressing one.
  EXPECT_EQ(Worn(Part::ModelHead), "(none)");
  PassInvokeGap();
  // Submitting an entry has the same result as Apply: the choice is stored and the edit screen
  // returns.
  models->OnSubmit(models->list->Items()[3]);
  Settle();
  EXPECT_EQ(Stored(Part::ModelHead), "(none)");
  EXPECT_EQ(Active(), edit);
}

TEST(CustomizationSelectModelMenuItem, AModelWithoutTemplateIsNamedByItsTitle) {
  RagdollModelMetadata local;
  // No template is registered for this folder, so the label has to fall back to the title.
  local.folder = "mdl:Mine";
  local.title = "My hat";
  EXPECT_EQ(CustomizationSelectModelMenuItem::LabelOf(local), "My hat");
}

// Paths are compared exactly, case included. A null part and a part without a model path both mean
// that nothing is worn, and they match the FloppetNoHat entry but not a real head such as Cap.
TEST(CustomizationSelectModelMenu, MatchingAWornPart) {
  auto model = [](const char* folder) {
    auto m = std::make_shared<RagdollModelMetadata>();
    m->folder = folder;
    return m;
  };
  RagdollPresetPartMetadata cap;
  cap.modelPath = "builtin:Cap";
  RagdollPresetPartMetadata none;
  EXPECT_TRUE(CustomizationSelectModelMenu::MatchesPart(&cap, *model("builtin:Cap")));
  EXPECT_FALSE(CustomizationSelectModelMenu::MatchesPart(&cap, *model("builtin:cap")));
  EXPECT_TRUE(CustomizationSelectModelMenu::MatchesPart(nullptr, *model("builtin:FloppetNoHat")));
  EXPECT_TRUE(CustomizationSelectModelMenu::MatchesPart(&none, *model("builtin:FloppetNoHat")));
  EXPECT_FALSE(CustomizationSelectModelMenu::MatchesPart(nullptr, *model("builtin:Cap")));
}

// ---- presets -----------------------------------------------------------------------------------

class Presets : public CustomizationScreensFixture {
 protected:
  // Expects the root screen to be active, since both buttons belong to it.
  void Open(CustomizationPresetMenuMode mode) {
    PassInvokeGap();
    if (mode == CustomizationPresetMenuMode::Save) root->SaveClick();
    else root->LoadClick();
    Settle();
    ASSERT_EQ(Active(), presets);
  }
  // Saves a preset that differs from the player's skin only in its head. It works on a clone so
  // the skin itself stays as it was, and passes no existing preset, so each call takes a new
  // folder: first Presets/0, then Presets/1. It hides the base class's Stored, which tests here
  // must call by its qualified name.
  std::shared_ptr<RagdollPresetMetadata> Stored(const char* head, const char* title) {
    auto skin = PresetRepository::ClonePreset(*repo.presetRepo.GetPlayerSkin(0));
    skin->head = std::make_shared<RagdollPresetPartMetadata>();
    skin->head->modelPath = head;
    return repo.presetRepo.SaveSkinAsPreset(0, *skin, nullptr, title, "");
  }
  void Back() {
    PassInvokeGap();
    presets->BackClick();
    Settle();
  }
};

TEST_F(Presets, SaveModeOffersANewSlotWhileAFolderIsLeft) {
  EnterFromMainMenu();
  Open(CustomizationPresetMenuMode::Save);
  // With no presets stored the list holds the new slot alone, represented by a null item.
  ASSERT_EQ(presets->items.size(), 1u);
  EXPECT_EQ(presets->items[0], nullptr);
  EXPECT_EQ(presets->list->Count(), 1);
  EXPECT_TRUE(presets->saveButton->GetObject().ActiveSelf());
  EXPECT_FALSE(presets->loadButton->GetObject().ActiveSelf());
  EXPECT_TRUE(presets->saveTitle->ActiveSelf());
  EXPECT_FALSE(presets->loadMyTitle->ActiveSelf());
  auto* slot = dynamic_cast<CustomizationPresetMenuItem*>(presets->list->Items()[0]);
  ASSERT_TRUE(slot);
  EXPECT_TRUE(slot->newSlotTemplate->ActiveSelf());
  EXPECT_FALSE(slot->normalTemplate->ActiveSelf());
  struct Case {
    size_t presets;
    bool slot;
  };
  // The limit is 100: with 99 presets the slot is still offered, with 100 it is gone, and it stays
  // gone above that.
  for (const Case c : {Case{0, true}, Case{99, true}, Case{100, false}, Case{127, false}, Case{128, false}}) {
    SCOPED_TRACE(c.presets);
    EXPECT_EQ(CustomizationPresetMenu::OffersNewSlot(c.presets), c.slot);
  }
}

TEST_F(Presets, SavingIntoTheNewSlotAndOverAPreset) {
  EnterFromMainMenu();
  // The head is set without CommitParts, yet the saved preset below contains it.
  controller->SetPart(Part::ModelHead, [] {
    auto p = std::make_shared<RagdollPresetPartMetadata>();
    p->modelPath = "builtin:Cap";
    return p;
  }());
  Open(CustomizationPresetMenuMode::Save);
  PassInvokeGap();
  presets->SaveClick();
  Settle();
  EXPECT_EQ(Active(), root);
  auto saved = WorkshopItemMetadata::Load<RagdollPresetMetadata>("pr:Presets/0");
  ASSERT_TRUE(saved);
  // A preset saved into the new slot gets an empty title and a fixed description.
  EXPECT_EQ(saved->title, "");
  EXPECT_EQ(saved->description, "Description");
  EXPECT_EQ(saved->head->modelPath, "builtin:Cap");

  // Again, onto the preset just saved (focused, as the chosen one): same folder, no second one.
  controller->SetPart(Part::ModelHead, [] {
    auto p = std::make_shared<RagdollPresetPartMetadata>();
    p->modelPath = "builtin:Crown";
    return p;
  }());
  Open(CustomizationPresetMenuMode::Save);
  // The new slot and the preset just saved.
  ASSERT_EQ(presets->items.size(), 2u);
  ASSERT_TRUE(presets->selectedItem);
  EXPECT_EQ(presets->selectedItem->folder, "pr:Presets/0");
  PassInvokeGap();
  presets->SaveClick();
  Settle();
  auto over = WorkshopItemMetadata::Load<RagdollPresetMetadata>("pr:Presets/0");
  ASSERT_TRUE(over);
  EXPECT_EQ(over->head->modelPath, "builtin:Crown");
  // No second folder: saving over a selected preset reuses its own.
  EXPECT_FALSE(FileTools::TestExists("pr:Presets/1/metadata.json"));
}

TEST_F(Presets, ASaveThatFindsNoFolderLeftIsShownAndStays) {
  EnterFromMainMenu();
  // Opened while there is still room, because with all folders taken the slot would not be offered
  // and this failure could not be reached.
  Open(CustomizationPresetMenuMode::Save);
  // Another way filled every folder meanwhile: the new slot is still listed.
  for (int i = 0; i < PresetRepository::kMaxPresets; ++i) {
    auto p = PresetRepository::ClonePreset(*repo.presetRepo.GetPlayerSkin(0));
    p->folder = "pr:Presets/" + std::to_string(i);
    repo.presetRepo.AddItem(WorkshopItemSource::LocalWorkshop, p);
  }
  // A null selection stands for the new slot, so the save has to look for a free folder and finds
  // none.
  presets->selectedItem = nullptr;
  PassInvokeGap();
  presets->SaveClick();
  Settle();
  EXPECT_EQ(Active(), presets);
  EXPECT_TRUE(presets->errorMessage->GetObject().ActiveSelf());
}

TEST_F(Presets, LoadModePreviewsEachFocusedEntryAndBackRestores) {
  Stored("builtin:Cap", "cap");
  Stored("builtin:Crown", "crown");
  PresetRepository::SetSkinPresetReference(0, "");  // saving chose the last one; none now
  EnterFromMainMenu();
  Open(CustomizationPresetMenuMode::Load);
  // Two presets and nothing else: load mode adds no new slot.
  ASSERT_EQ(presets->list->Count(), 2);
  EXPECT_TRUE(presets->loadMyTitle->ActiveSelf());
  EXPECT_FALSE(presets->saveTitle->ActiveSelf());
  auto* entry = dynamic_cast<CustomizationPresetMenuItem*>(presets->list->Items()[0]);
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->normalTemplate->ActiveSelf());
  EXPECT_FALSE(entry->newSlotTemplate->ActiveSelf());
  EXPECT_EQ(entry->label->GetText(), "cap");
  // None chosen yet: the first entry is focused and previewed.
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:Cap");
  presets->list->FocusItem(1);
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:Crown");
  EXPECT_TRUE(presets->deleteButton->GetObject().ActiveSelf());
  Back();
  EXPECT_EQ(Active(), root);
  // Both are checked because Back must undo the preview on the figure and must not have written it
  // to the stored skin.
  EXPECT_EQ(Worn(Part::ModelHead), "builtin:FloppetHardHat");
  EXPECT_EQ(CustomizationScreensFixture::Stored(Part::ModelHead), "builtin:FloppetHardHat");

  Open(CustomizationPresetMenuMode::Load);
  presets->list->FocusItem(1);
  PassInvokeGap();
  presets->LoadClick();
  Settle();
  EXPECT_EQ(CustomizationScreensFixture::Stored(Part::ModelHead), "builtin:Crown");
  // Loading also remembers which preset was chosen, and the next opening takes its focus from
  // that.
  EXPECT_EQ(controller->GetSkinPresetReference(), "pr:Presets/1");
  // The chosen preset is focused next time.
  Open(CustomizationPresetMenuMode::Load);
  EXPECT_EQ(presets->list->focusIndex, 1);
  ASSERT_TRUE(presets->selectedItem);
  EXPECT_EQ(presets->selectedItem->folder, "pr:Presets/1");
}

TEST_F(Presets, DeletingTheLastEntrySelectsThePreviousOneAndBackKeepsTheList) {
  Stored("builtin:Cap", "cap");
  Stored("builtin:Crown", "crown");
  EnterFromMainMenu();
  Open(CustomizationPresetMenuMode::Load);
  // Picks the last entry, so no following one can take over the selection after the delete.
  presets->list->FocusItem(1);
  PassInvokeGap();
  presets->DeleteClick();
  Settle();
  ASSERT_EQ(Active(), confirmDelete);
  PassInvokeGap();
  confirmDelete->BackClick();
  Settle();
  ASSERT_EQ(Active(), presets);
  // Going back from the confirmation removes nothing.
  EXPECT_EQ(presets->items.size(), 2u);

  // The screen has been opened again, so the entry to delete is focused once more.
  presets->list->FocusItem(1);
  PassInvokeGap();
  presets->DeleteClick();
  Settle();
  PassInvokeGap();
  confirmDelete->ConfirmClick();
  Settle();
  ASSERT_EQ(Active(), presets);
  ASSERT_EQ(presets->items.size(), 1u);
  EXPECT_FALSE(FileTools::TestExists("pr:Presets/1/metadata.json"));
  ASSERT_TRUE(presets->selectedItem);
  // Index 1 is gone and the selection falls back to index 0, the preset titled cap.
  EXPECT_EQ(presets->selectedItem->title, "cap");
  EXPECT_EQ(presets->list->focusIndex, 0);

  // The only one left, deleted: an empty list with its message, Load Empty selected.
  PassInvokeGap();
  presets->DeleteClick();
  Settle();
  PassInvokeGap();
  confirmDelete->ConfirmClick();
  Settle();
  EXPECT_TRUE(presets->items.empty());
  EXPECT_TRUE(presets->noPresetsMessage->ActiveSelf());
  EXPECT_EQ(events->CurrentSelectedGameObject(), &presets->loadEmptyButton->GetObject());
  // Delete with nothing chosen does nothing.
  PassInvokeGap();
  presets->DeleteClick();
  Settle();
  EXPECT_EQ(Active(), presets);
}

TEST_F(Presets, LoadEmptyGivesTheWhiteDefaultBody) {
  // Gives the list an entry whose preview puts a Cap on the figure, so the bare head at the end
  // shows that Load Empty takes it off.
  Stored("builtin:Cap", "cap");
  EnterFromMainMenu();
  Open(CustomizationPresetMenuMode::Load);
  PassInvokeGap();
  presets->LoadEmptyClick();
  Settle();
  EXPECT_EQ(Active(), root);
  // The stored skin is read here, not only the figure, since Load Empty applies its result at once
  // and returns to the root.
  auto skin = repo.presetRepo.GetPlayerSkin(0);
  ASSERT_TRUE(skin && skin->main);
  EXPECT_EQ(skin->main->modelPath, "builtin:FloppetDefaultBody");
  EXPECT_EQ(skin->main->color1, "FFFFFF");
  EXPECT_EQ(skin->main->color2, "FFFFFF");
  EXPECT_EQ(skin->main->color3, "FFFFFF");
  // The other parts are absent altogether rather than present with an empty model.
  EXPECT_FALSE(skin->head);
  EXPECT_FALSE(skin->upperBody);
  EXPECT_FALSE(skin->lowerBody);
  EXPECT_EQ(Worn(Part::ModelHead), "(none)");
}

}  // namespace
}  // namespace floppet_test
