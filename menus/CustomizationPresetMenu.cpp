/*
 * Lists presets to load or to save into and passes the choice to CustomizationController.
 * OnGotFocus carries out a pending delete, rebuilds the entries unless told to keep them, binds
 * them to the list and restores the selection. In Load mode selecting an entry loads it as a
 * preview, which LoadClick applies and BackClick rolls back; in Save mode the selection is only
 * the target to write to. A null entry in items stands for the new slot, so a null selectedItem
 * means either that slot or no selection.
 */
#include "menus/CustomizationPresetMenu.h"

#include <algorithm>
#include <stdexcept>

#include "content/PresetRepository.h"
#include "content/WorkshopRepository.h"
#include "core/LocalizationManager.h"
#include "customization/CustomizationCameraController.h"
#include "customization/CustomizationController.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "menus/CustomizationConfirmDeleteMenu.h"
#include "menus/CustomizationPresetMenuItem.h"
#include "menus/CustomizationRootMenuMobile.h"
#include "menus/ListView.h"
#include "menus/MenuSystem.h"

namespace {

void Show(engine::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}
void Show(engine::Selectable* s, bool shown) {
  if (s) s->GetObject().SetActive(shown);
}

// The pointer form of any_cast gives null instead of throwing when the entry holds another type.
// The new slot holds a null preset, so it gives null too.
std::shared_ptr<RagdollPresetMetadata> PresetOf(ListViewItem* item) {
  if (!item) return nullptr;
  const auto* held = std::any_cast<std::shared_ptr<RagdollPresetMetadata>>(&item->Data());
  return held ? *held : nullptr;
}

}  // namespace

// One preset below the maximum still offers a slot; at the maximum there is none.
bool CustomizationPresetMenu::OffersNewSlot(size_t presetCount) {
  return presetCount < static_cast<size_t>(PresetRepository::kMaxPresets);
}

// Builds the preset in memory, without the repository: a default body as the main part with its
// three colours white, and no other part set.
std::shared_ptr<RagdollPresetMetadata> CustomizationPresetMenu::EmptyPreset() {
  auto preset = std::make_shared<RagdollPresetMetadata>();
  preset->folder = kEmptySkinFolder;
  preset->SetItemType(WorkshopItemType::RagdollPreset);
  auto body = std::make_shared<RagdollPresetPartMetadata>();
  body->modelPath = kDefaultBody;
  body->color1 = body->color2 = body->color3 = "FFFFFF";
  preset->main = body;
  return preset;
}

bool CustomizationPresetMenu::UseController() const {
  return MenuSystem::instance && MenuSystem::instance->UseControllerInput();
}

void CustomizationPresetMenu::AppendNewSlot() {
  // Counts real presets only. For {A, B, null} this is 3 - 1 = 2, so the slot itself does not use
  // up room.
  const size_t presets = items.size() - ((!items.empty() && !items.back()) ? 1 : 0);
  if (!items.empty() && !items.back()) {
    // The slot is already there, so it is kept or removed but never doubled.
    if (!OffersNewSlot(presets)) items.pop_back();
    return;
  }
  if (OffersNewSlot(presets)) items.push_back(nullptr);
}

void CustomizationPresetMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  CustomizationController* c = CustomizationController::instance;
  CustomizationCameraController* cam = c ? c->cameraController.Get() : nullptr;
  if (cam) {
    cam->ClearIgnoreRects();
    if (buttonGroupRect)
      if (auto* r = buttonGroupRect->GetComponent<engine::RectTransform>()) cam->AddIgnoreRectTransform(*r);
    if (list)
      if (auto* r = list->GetObject().GetComponent<engine::RectTransform>()) cam->AddIgnoreRectTransform(*r);
  }
  const bool save = mode == CustomizationPresetMenuMode::Save;

  if (deleteSelectedOnLoad) {
    // Lowered at once, so one confirmation deletes one preset. Skipping the reload then keeps the
    // remaining entries in their order for the neighbour selection below.
    deleteSelectedOnLoad = false;
    dontReload = true;
    const auto at = std::find(items.begin(), items.end(), selectedItem);
    // The test of selectedItem matters as well: a null selection would match the new slot in the
    // search above, and that slot must not be erased.
    if (selectedItem && at != items.end()) {
      if (c) c->DeletePreset(selectedItem);
      // Taken before erase, which invalidates the iterator.
      int position = static_cast<int>(at - items.begin());
      items.erase(at);
      // The next entry takes over the selection, or the previous one if the last was deleted.
      // Deleting index 2 of three leaves size 2 and gives 1; deleting the only entry gives -1, so
      // nothing is selected and the index becomes 0.
      if (position >= static_cast<int>(items.size())) position = static_cast<int>(items.size()) - 1;
      selectedItem = position >= 0 ? items[static_cast<size_t>(position)] : nullptr;
      selectedIndex = std::max(position, 0);
    }
    // A full list had no new slot; after the delete there is room for one again.
    if (save) AppendNewSlot();
  }

  Show(loadMyTitle.Get(), !save && !showSubscribed);
  Show(loadSubscribedTitle.Get(), !save && showSubscribed);
  Show(showMyButton.Get(), !save && showSubscribed);
  Show(openWorkshopButton.Get(), !save && showSubscribed);
  Show(showSubscribedButton.Get(), false);
  Show(saveTitle.Get(), save);
  Show(noSubscriptionsMessage.Get(), false);
  Show(noPresetsMessage.Get(), false);
  if (errorMessage) errorMessage->GetObject().SetActive(false);

  if (ListView* l = list.Get()) {
    // Assigned rather than subscribed, so repeated focus does not stack handlers. Both are set
    // before the list is bound and focused below.
    l->onSelect = [this](ListViewItem* item) { OnSelect(item); };
    l->onSubmit = [this](ListViewItem* item) { OnSubmit(item); };
  }

  if (!dontReload) {
    items.clear();
    if (WorkshopRepository* repo = WorkshopRepository::instance) {
      repo->ReloadLocalPresets();
      // Saving always lists the local presets, even when the subscribed ones were shown last.
      const auto source = save || !showSubscribed ? WorkshopItemSource::LocalWorkshop : WorkshopItemSource::Subscription;
      const auto& listed = repo->presetRepo.BySource(source);
      items.assign(listed.begin(), listed.end());
    }
    if (save && OffersNewSlot(items.size())) items.push_back(nullptr);
    selectedItem = nullptr;
    // Preselects the preset the figure refers to, matched by folder. An empty reference matches
    // nothing, and the null slot is skipped.
    const std::string chosen = c ? c->GetSkinPresetReference() : std::string();
    for (const auto& p : items)
      if (p && !chosen.empty() && p->folder == chosen) selectedItem = p;
  }
  if (cam) cam->FocusCharacterCenter();
  // Valid for one focus only; the next one reads the presets again unless the flag is raised anew.
  dontReload = false;

  if (ListView* l = list.Get()) l->Bind(items, true);
  if (!items.empty()) {
    // With nothing selected this search finds the new slot: for {A, B, null} the index is 2, so
    // saving starts on the new slot. Without a slot the search fails and the index falls back to
    // 0.
    const auto at = std::find(items.begin(), items.end(), selectedItem);
    selectedIndex = at != items.end() ? static_cast<int>(at - items.begin()) : 0;
  } else {
    Show(showSubscribed ? noSubscriptionsMessage.Get() : noPresetsMessage.Get(), true);
    // With no entries there is no selection to trigger the binding, so the buttons are bound here
    // and one of them takes the focus instead of the list.
    BindButtons(UseController());
    engine::Selectable* target = save ? saveButton.Get() : loadEmptyButton.Get();
    if (engine::EventSystem* events = engine::EventSystem::Current(); events && target)
      events->SetSelectedGameObject(&target->GetObject());
  }
  if (!selectedItem && !items.empty()) {
    // Adopts the entry at the fallback index. If that is the new slot, selectedItem stays null and
    // only the buttons are refreshed.
    selectedItem = items[static_cast<size_t>(selectedIndex)];
    BindButtons(UseController());
  }
  if (ListView* l = list.Get(); l && !items.empty()) l->InitialFocus(selectedIndex);
}

void CustomizationPresetMenu::OnTansitionedIn() {
  MenuTransition::OnTansitionedIn();
  MenuSystem::FocusOnMouseOver(false);
  // The flag keeps this to one subscription at a time. The handler captures this screen, so
  // OnLostFocus has to unsubscribe it with the stored token.
  if (MenuSystem::instance && !subscribed_) {
    inputModeToken_ = MenuSystem::instance->onInputModeUpdated.Subscribe([this](bool useController) { BindButtons(useController); });
    subscribed_ = true;
  }
}

void CustomizationPresetMenu::OnLostFocus() {
  // Empties the view only. The entries and selectedItem survive, which is what lets a return with
  // dontReload bind them again.
  if (ListView* l = list.Get()) l->Clear();
  selectedMenuItem = nullptr;
  if (MenuSystem::instance && subscribed_) MenuSystem::instance->onInputModeUpdated.Unsubscribe(inputModeToken_);
  subscribed_ = false;
  MenuTransition::OnLostFocus();
}

void CustomizationPresetMenu::OnSelect(ListViewItem* item) {
  // The old highlight goes off before the new one goes on, so selecting the same entry again
  // leaves it highlighted.
  if (CustomizationPresetMenuItem* old = selectedMenuItem.Get()) old->SetActive(false);
  auto* entry = dynamic_cast<CustomizationPresetMenuItem*>(item);
  selectedMenuItem = entry;
  if (entry) entry->SetActive(true);
  selectedItem = PresetOf(item);
  // Only Load mode previews. While saving, loading the selected preset would replace the look that
  // is about to be saved.
  if (mode == CustomizationPresetMenuMode::Load)
    if (CustomizationController* c = CustomizationController::instance) c->LoadPreset(selectedItem);
  BindButtons(UseController());
}

void CustomizationPresetMenu::OnSubmit(ListViewItem* item) {
  // Set first, because SaveClick reads selectedItem as its target.
  selectedItem = PresetOf(item);
  if (mode == CustomizationPresetMenuMode::Save) SaveClick();
  else LoadClick();
}

void CustomizationPresetMenu::LoadClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<CustomizationRootMenuMobile>(0.3f, 0.3f);
  // Selecting the entry has already loaded the preset, so only applying it is left.
  if (CustomizationController* c = CustomizationController::instance) c->ApplyLoadedPreset();
}

void CustomizationPresetMenu::SaveClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (CustomizationController* c = CustomizationController::instance) {
    try {
      // A null pointer stands for the new slot; otherwise the selected preset is the target.
      c->SavePreset(selectedItem.get(), "", kSaveDescription);
    } catch (const std::logic_error& e) {
      engine::Log::Warning(std::string("Preset not saved: ") + e.what());
      if (engine::Text* t = errorMessage.Get()) {
        t->SetText(LocalizationManager::GetTermTranslation("CUSTOMIZATION/TooManyPresets"));
        t->GetObject().SetActive(true);
      }
      // Stays on this screen so that the message can be read and another entry chosen. Exceptions
      // other than logic_error are not caught here.
      return;
    }
  }
  TransitionBack<CustomizationRootMenuMobile>(0.3f, 0.3f);
}

void CustomizationPresetMenu::LoadEmptyClick() {
  if (!MenuSystem::CanInvoke()) return;
  if (CustomizationController* c = CustomizationController::instance) {
    // The empty preset is not a list entry, so OnSelect never loaded it; loading and applying
    // happen together here.
    c->LoadPreset(EmptyPreset());
    c->ApplyLoadedPreset();
  }
  TransitionBack<CustomizationRootMenuMobile>(0.3f, 0.3f);
}

void CustomizationPresetMenu::DeleteClick() {
  // The new slot has no preset behind it, so there is nothing to delete.
  if (!MenuSystem::CanInvoke() || !selectedItem) return;
  TransitionForward<CustomizationConfirmDeleteMenu>(0.3f, 0.3f);
}

void CustomizationPresetMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<CustomizationRootMenuMobile>(0.3f, 0.3f);
  // Undoes the previews made by OnSelect. Save mode loads nothing on selection and needs no
  // rollback.
  if (mode == CustomizationPresetMenuMode::Load)
    if (CustomizationController* c = CustomizationController::instance) c->Rollback();
}

void CustomizationPresetMenu::ShowMyClick() {
  showSubscribed = false;
  // Goes forward to this same screen, since OnGotFocus is where showSubscribed decides the source
  // and the titles.
  TransitionForward<CustomizationPresetMenu>(0.3f, 0.3f);
}

void CustomizationPresetMenu::ShowSubscribedClick() {
  showSubscribed = true;
  TransitionForward<CustomizationPresetMenu>(0.3f, 0.3f);
}

// Runs after each selection and on each change of input mode, as both affect which buttons show.
// With a controller the load button is hidden, and submitting an entry reaches LoadClick through
// OnSubmit instead. Subscribed presets get no delete button.
void CustomizationPresetMenu::BindButtons(bool useController) {
  const bool load = mode == CustomizationPresetMenuMode::Load;
  Show(loadButton.Get(), load && selectedItem && !useController);
  Show(loadEmptyButton.Get(), load);
  Show(saveButton.Get(), !load);
  Show(deleteButton.Get(), selectedItem && !showSubscribed);
  InitializeNavigation(useController);
}

void CustomizationPresetMenu::InitializeNavigation(bool useController) {
  const bool save = mode == CustomizationPresetMenuMode::Save;
  // The button reached by moving right from any entry. It follows the input mode because the load
  // button is hidden with a controller.
  engine::Selectable* right = save ? saveButton.Get() : (useController ? loadEmptyButton.Get() : loadButton.Get());
  std::vector<ListViewItem*> entries = list ? list->Items() : std::vector<ListViewItem*>{};
  for (ListViewItem* e : entries)
    if (engine::Button* b = e->button.Get()) b->navigation.selectOnRight = right;
  // The buttons lead left to the first entry, so without entries their navigation stays as it was.
  if (entries.empty()) return;
  engine::Selectable* first = entries.front()->button.Get();
  auto set = [first](engine::Selectable* s, engine::Selectable* up, engine::Selectable* down) {
    if (!s) return;
    s->navigation.selectOnLeft = first;
    s->navigation.selectOnUp = up;
    s->navigation.selectOnDown = down;
  };
  set(loadButton.Get(), deleteButton.Get(), loadEmptyButton.Get());
  set(loadEmptyButton.Get(), useController ? deleteButton.Get() : loadButton.Get(), deleteButton.Get());
  // The delete button is hidden for the new slot, so the save button then has no neighbour above
  // or below. Otherwise save and delete lead to each other.
  engine::Selectable* saveNeighbour = selectedItem ? deleteButton.Get() : nullptr;
  set(saveButton.Get(), saveNeighbour, saveNeighbour);
  set(deleteButton.Get(), save ? saveButton.Get() : loadEmptyButton.Get(), right);
}
