#pragma once
// Lists every model of one part type, dresses the figure with the highlighted one at once as a
// preview, and on Apply stores the figure's look as the skin; Back drops the preview. Always
// returns to the edit screen.
#include <memory>

#include "content/RagdollPresetMetadata.h"
#include "content/WorkshopItemMetadata.h"
#include "content/WorkshopItemType.h"
#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class ListView;
class ListViewItem;
class CustomizationSelectModelMenuItem;

class CustomizationSelectModelMenu : public MenuTransition {
 public:
  /// The part type listed; set by the edit screen before it opens this one.
  static inline WorkshopItemType part = WorkshopItemType::ModelFull;

  engine::Ref<ListView> list;
  engine::Ref<engine::Object> buttonGroup, characterTitle, headTitle, upperBodyTitle, lowerBodyTitle;
  std::shared_ptr<RagdollPresetPartMetadata> partBackup;
  std::shared_ptr<RagdollModelMetadata> selectedItem;
  engine::Ref<CustomizationSelectModelMenuItem> selectedMenuItem;

  /// An empty worn part matches exactly the models whose folder names an empty part; any other
  /// matches the model whose folder is its model path.
  static bool MatchesPart(const RagdollPresetPartMetadata* partRef, const RagdollModelMetadata& model);

  void OnGotFocus() override;
  void OnLostFocus() override;
  void OnTansitionedIn() override;
  void OnBack() override { BackClick(); }

  void OnSelect(ListViewItem* item);
  void OnSubmit(ListViewItem* item);
  void ApplyClick();
  void BackClick();
};
