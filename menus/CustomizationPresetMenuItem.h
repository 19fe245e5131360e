#pragma once
// One entry of the preset list: a saved preset (its title and thumbnail) or the new slot. It
// holds one reference on its preset's shared thumbnail from binding until it is bound to another
// preset or destroyed.
#include <memory>

#include "content/RagdollPresetMetadata.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "menus/ListViewItem.h"

class CustomizationPresetMenuItem : public ListViewItem {
 public:
  engine::Ref<engine::Object> normalTemplate, newSlotTemplate, activeMarker;
  engine::Ref<engine::Text> label, newSlotLabel;
  engine::Ref<engine::RawImage> image;
  std::shared_ptr<RagdollPresetMetadata> boundData;

  /// `data` holds a std::shared_ptr<RagdollPresetMetadata>; null (or anything else) is the new slot.
  void Bind(int index, std::any data) override;
  void SetActive(bool active);
  void OnDestroyed() override;
  /// The preset shown; null for the new slot.
  std::shared_ptr<RagdollPresetMetadata> Preset() const { return boundData; }
};
