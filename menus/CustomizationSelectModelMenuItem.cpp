/*
 * Fills one entry of the model list with a name and thumbnail, and swaps the thumbnail reference
 * held through boundData, which Bind replaces and OnDestroyed gives up.
 */
#include "menus/CustomizationSelectModelMenuItem.h"

#include "core/LocalizationManager.h"
#include "menus/WorkshopMenuItem.h"

std::string CustomizationSelectModelMenuItem::LabelOf(const RagdollModelMetadata& model) {
  // The prefab name decides which name is shown: "Robot" looks up the term "SKINS/Robot", while an
  // empty one skips the lookup.
  if (model.modelPrefab.empty()) return model.title;
  return LocalizationManager::GetTermTranslation("SKINS/" + model.modelPrefab);
}

void CustomizationSelectModelMenuItem::Bind(int index, std::any data) {
  ListViewItem::Bind(index, data);
  const auto* held = std::any_cast<std::shared_ptr<RagdollModelMetadata>>(&data);
  // Null data leaves the label and image as they were but still gives up the old reference below.
  std::shared_ptr<RagdollModelMetadata> model = held ? *held : nullptr;
  if (model) {
    if (engine::Text* t = label.Get()) t->SetText(LabelOf(*model));
    if (engine::RawImage* raw = image.Get()) raw->SetTexture(WorkshopMenuItem::ToUiTexture(model->ThumbnailTexture().get()));
  }
  // The old reference goes only now: the same model bound again keeps its texture throughout.
  if (boundData) boundData->ReleaseThumbnailReference();
  boundData = model;
}

void CustomizationSelectModelMenuItem::SetActive(bool active) {
  if (engine::Object* marker = activeMarker.Get()) marker->SetActive(active);
}

void CustomizationSelectModelMenuItem::OnDestroyed() {
  if (boundData) boundData->ReleaseThumbnailReference();
  boundData = nullptr;
}
