/*
 * Lets the player try on models for the part type in the static part and keep or drop the result.
 * OnGotFocus aims the camera, fills the list from that part's repository and finds the entry for
 * what the figure wears. From then on OnSelect puts each newly highlighted model on the figure
 * through SetPart. ApplyClick commits those previews and BackClick rolls them back, so one of the
 * two must run before the edit screen returns.
 */
#include "menus/CustomizationSelectModelMenu.h"

#include <algorithm>
#include <vector>

#include "content/WorkshopRepository.h"
#include "customization/CustomizationCameraController.h"
#include "customization/CustomizationController.h"
#include "menus/CustomizationEditMenu.h"
#include "menus/CustomizationSelectModelMenuItem.h"
#include "menus/ListView.h"
#include "menus/MenuSystem.h"

namespace {

// Yields null for a null item, for data of another type and for a held null pointer, so callers
// need a single test.
std::shared_ptr<RagdollModelMetadata> ModelOf(ListViewItem* item) {
  if (!item) return nullptr;
  const auto* held = std::any_cast<std::shared_ptr<RagdollModelMetadata>>(&item->Data());
  return held ? *held : nullptr;
}

}  // namespace

// With nothing worn, a null partRef matches a model whose folder counts as empty and no other.
// With modelPath "a" worn, only a model whose folder is exactly "a" matches.
bool CustomizationSelectModelMenu::MatchesPart(const RagdollPresetPartMetadata* partRef, const RagdollModelMetadata& model) {
  if (RagdollPresetPartMetadata::IsEmpty(partRef)) return RagdollPresetPartMetadata::IsEmpty(model.folder);
  return partRef->modelPath == model.folder;
}

void CustomizationSelectModelMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  CustomizationController* c = CustomizationController::instance;
  if (CustomizationCameraController* cam = c ? c->cameraController.Get() : nullptr) {
    cam->FocusPart(part);
    cam->ClearIgnoreRects();
    if (list)
      if (auto* r = list->GetObject().GetComponent<engine::RectTransform>()) cam->AddIgnoreRectTransform(*r);
    if (buttonGroup)
      if (auto* r = buttonGroup->GetComponent<engine::RectTransform>()) cam->AddIgnoreRectTransform(*r);
  }
  if (characterTitle) characterTitle->SetActive(part == WorkshopItemType::ModelFull);
  if (headTitle) headTitle->SetActive(part == WorkshopItemType::ModelHead);
  if (upperBodyTitle) upperBodyTitle->SetActive(part == WorkshopItemType::ModelUpperBody);
  if (lowerBodyTitle) lowerBodyTitle->SetActive(part == WorkshopItemType::ModelLowerBody);
  // The handlers are attached before the list is bound and focused, so a selection reported during
  // either step already reaches OnSelect.
  if (ListView* l = list.Get()) {
    l->onSelect = [this](ListViewItem* item) { OnSelect(item); };
    l->onSubmit = [this](ListViewItem* item) { OnSubmit(item); };
  }

  selectedItem = nullptr;
  selectedMenuItem = nullptr;
  // Read before any preview changes the figure, so it is the part worn on arrival; the loop below
  // looks for its model.
  partBackup = c ? c->GetPart(part) : nullptr;
  std::vector<std::shared_ptr<RagdollModelMetadata>> models;
  if (WorkshopRepository::instance)
    if (ModelPartRepository* repo = WorkshopRepository::instance->GetPartRepository(part))
      models.assign(repo->Items().begin(), repo->Items().end());
  std::shared_ptr<RagdollModelMetadata> emptyModel;
  for (const auto& model : models) {
    if (!model) continue;
    // There is no early exit, so if several models match, the last one is chosen. The loop must
    // run on anyway to find the empty model.
    if (MatchesPart(partBackup.get(), *model)) selectedItem = model;
    if (RagdollPresetPartMetadata::IsEmpty(model->folder)) emptyModel = model;
  }
  // A worn part that the repository does not list falls back to the empty entry.
  if (!selectedItem) selectedItem = emptyModel;
  ListView* l = list.Get();
  if (!l) return;
  l->Bind(models, true);
  // The index is taken from the same vector that was bound, null entries included, so it agrees
  // with the list's own positions. With models empty, a, b and a worn, the result is 1.
  const auto at = std::find(models.begin(), models.end(), selectedItem);
  // Nothing worn that the list holds and no empty model either: no entry is chosen, and the
  // focus stays where the list puts it.
  if (selectedItem && at != models.end()) l->InitialFocus(static_cast<int>(at - models.begin()));
}

void CustomizationSelectModelMenu::OnTansitionedIn() {
  MenuTransition::OnTansitionedIn();
  MenuSystem::FocusOnMouseOver(false);
}

void CustomizationSelectModelMenu::OnLostFocus() {
  MenuTransition::OnLostFocus();
  // The entries go, and with them the marked one, so selectedMenuItem is dropped too. selectedItem
  // stays until the next focus resets it.
  if (ListView* l = list.Get()) l->Clear();
  selectedMenuItem = nullptr;
}

void CustomizationSelectModelMenu::OnSelect(ListViewItem* item) {
  // The marker moves before the early returns below, so it follows the highlight even when the
  // model does not change.
  if (CustomizationSelectModelMenuItem* old = selectedMenuItem.Get()) old->SetActive(false);
  auto* entry = dynamic_cast<CustomizationSelectModelMenuItem*>(item);
  selectedMenuItem = entry;
  if (entry) entry->SetActive(true);
  std::shared_ptr<RagdollModelMetadata> model = ModelOf(item);
  if (!model) return;
  // Highlighting the model already chosen, as the initial focus does, leaves the figure alone.
  // Folders are compared rather than pointers, so two metadata objects for one folder count as the
  // same model.
  if (selectedItem && selectedItem->folder == model->folder) return;
  selectedItem = model;
  // Stays null for the empty model, and SetPart then receives null as the part.
  std::shared_ptr<RagdollPresetPartMetadata> data;
  if (!RagdollPresetPartMetadata::IsEmpty(model->folder)) {
    data = std::make_shared<RagdollPresetPartMetadata>();
    data->modelPath = model->folder;
  }
  if (CustomizationController* c = CustomizationController::instance) c->SetPart(part, data);
}

void CustomizationSelectModelMenu::OnSubmit(ListViewItem* item) {
  if (auto model = ModelOf(item)) selectedItem = model;
  ApplyClick();
}

void CustomizationSelectModelMenu::ApplyClick() {
  if (!MenuSystem::CanInvoke()) return;
  // CommitParts is given no model: what it stores is what the previews have put on the figure.
  if (CustomizationController* c = CustomizationController::instance) c->CommitParts();
  TransitionBack<CustomizationEditMenu>(0.3f, 0.3f);
}

void CustomizationSelectModelMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (CustomizationController* c = CustomizationController::instance) c->Rollback();
  TransitionBack<CustomizationEditMenu>(0.3f, 0.3f);
}
