/*
 * Switches one list entry between a preset's look and the new slot's, and swaps the thumbnail
 * reference held through boundData, which Bind replaces and OnDestroyed gives up.
 */
#include "menus/CustomizationPresetMenuItem.h"

#include "menus/MenuButton.h"
#include "menus/WorkshopMenuItem.h"

void CustomizationPresetMenuItem::Bind(int index, std::any data) {
  ListViewItem::Bind(index, data);
  // The pointer form of any_cast yields null for another type instead of throwing, which leads to
  // the new slot's branch.
  const auto* held = std::any_cast<std::shared_ptr<RagdollPresetMetadata>>(&data);
  std::shared_ptr<RagdollPresetMetadata> preset = held ? *held : nullptr;
  if (preset) {
    if (engine::Text* t = label.Get()) t->SetText(preset->title);
    if (engine::RawImage* raw = image.Get()) raw->SetTexture(WorkshopMenuItem::ToUiTexture(preset->ThumbnailTexture().get()));
  }
  if (engine::Object* o = normalTemplate.Get()) o->SetActive(preset != nullptr);
  if (engine::Object* o = newSlotTemplate.Get()) o->SetActive(preset == nullptr);
  if (auto* mb = GetObject().GetComponent<MenuButton>()) mb->label = preset ? label.Get() : newSlotLabel.Get();
  // Released only after the new texture has been fetched, so binding the same preset again need
  // not let its texture go in between.
  if (boundData) boundData->ReleaseThumbnailReference();
  boundData = preset;
}

void CustomizationPresetMenuItem::SetActive(bool active) {
  if (engine::Object* marker = activeMarker.Get()) marker->SetActive(active);
  if (auto* mb = GetObject().GetComponent<MenuButton>()) mb->SetIsOn(active);
}

void CustomizationPresetMenuItem::OnDestroyed() {
  if (boundData) boundData->ReleaseThumbnailReference();
  boundData = nullptr;
}
