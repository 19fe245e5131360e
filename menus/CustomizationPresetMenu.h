#pragma once
// The player's saved looks: in load mode each focused entry dresses the figure as a preview and
// Load makes it the skin; in save mode the figure's look is stored into the focused preset's
// folder or, on the new slot, into a new one. Deleting asks first (the delete confirmation).
// Every way out returns to the customisation root.
//
// The new slot is offered only while the repository has a preset folder left, so that a save
// never runs out of room silently; should one still fail, the message is shown and the screen
// stays.
#include <memory>
#include <string>
#include <vector>

#include "content/RagdollPresetMetadata.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/MenuTransition.h"

class ListView;
class ListViewItem;
class CustomizationPresetMenuItem;

enum class CustomizationPresetMenuMode { Load = 0, Save = 1 };

class CustomizationPresetMenu : public MenuTransition {
 public:
  static inline CustomizationPresetMenuMode mode = CustomizationPresetMenuMode::Load;
  /// One-shot: the next focus deletes selectedItem.
  static inline bool deleteSelectedOnLoad = false;
  /// One-shot: the next focus keeps items as they are.
  static inline bool dontReload = false;
  static constexpr const char* kEmptySkinFolder = "pr:MainCharacter";
  static constexpr const char* kDefaultBody = "builtin:FloppetDefaultBody";
  static constexpr const char* kSaveDescription = "Description";

  engine::Ref<ListView> list;
  engine::Ref<engine::Object> buttonGroupRect;
  engine::Ref<engine::Selectable> loadButton, loadEmptyButton, saveButton, deleteButton;
  engine::Ref<engine::Object> showMyButton, showSubscribedButton, openWorkshopButton, loadMyTitle, loadSubscribedTitle,
      saveTitle, noSubscriptionsMessage, noPresetsMessage;
  /// Shown (with the reason) when a save could not be made.
  engine::Ref<engine::Text> errorMessage;

  bool showSubscribed = false;
  /// The listed presets; a null entry at the end is the new slot (save mode).
  std::vector<std::shared_ptr<RagdollPresetMetadata>> items;
  std::shared_ptr<RagdollPresetMetadata> selectedItem;
  int selectedIndex = 0;
  engine::Ref<CustomizationPresetMenuItem> selectedMenuItem;

  /// Whether a list of `presetCount` presets gets a new slot: while a preset folder is left.
  static bool OffersNewSlot(size_t presetCount);
  /// The default body in white, without head, upper or lower part, filed as the skin.
  static std::shared_ptr<RagdollPresetMetadata> EmptyPreset();

  void OnGotFocus() override;
  void OnLostFocus() override;
  void OnTansitionedIn() override;
  void OnBack() override { BackClick(); }

  void LoadClick();
  void SaveClick();
  void LoadEmptyClick();
  void DeleteClick();
  void BackClick();
  void ShowMyClick();
  void ShowSubscribedClick();
  void OnSelect(ListViewItem* item);
  void OnSubmit(ListViewItem* item);
  void BindButtons(bool useController);
  void InitializeNavigation(bool useController);

 private:
  bool UseController() const;
  void AppendNewSlot();
  uint64_t inputModeToken_ = 0;
  bool subscribed_ = false;
};
