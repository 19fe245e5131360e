#pragma once
// One entry of the model list: the model's name and thumbnail, and a marker on the chosen entry.
// It holds one reference on its model's shared thumbnail from binding until it is bound to
// another model or destroyed.
#include <memory>

#include "content/WorkshopItemMetadata.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "menus/ListViewItem.h"

class CustomizationSelectModelMenuItem : public ListViewItem {
 public:
  engine::Ref<engine::Text> label;
  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::Object> activeMarker;
  std::shared_ptr<WorkshopItemMetadata> boundData;

  /// `data` holds a std::shared_ptr<RagdollModelMetadata>. A built-in model is named by the
  /// "SKINS/" term of its template; a model read from a folder has no template and shows its
  /// title.
  void Bind(int index, std::any data) override;
  void SetActive(bool active);
  void OnDestroyed() override;
  /// What the entry of `model` reads.
  static std::string LabelOf(const RagdollModelMetadata& model);
};
