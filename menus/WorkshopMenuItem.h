#pragma once
// One entry of the level browser: a level's title and thumbnail, and a marker while it is the
// chosen entry. The entry holds one reference on its level's shared thumbnail from binding until
// it is bound to another level or destroyed. Main thread only.
#include <memory>

#include "content/WorkshopItemMetadata.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "menus/ListViewItem.h"

class WorkshopMenuItem : public ListViewItem {
 public:
  /// The object carrying the title text (on itself or below).
  engine::Ref<engine::Object> label;
  engine::Ref<engine::RawImage> image;
  /// Shown while this is the chosen entry (optional).
  engine::Ref<engine::Object> activeMarker;

  std::shared_ptr<WorkshopLevelMetadata> level;
  /// The level whose thumbnail reference this entry holds.
  std::shared_ptr<WorkshopLevelMetadata> boundData;
  /// The text widget found under `label`.
  engine::Ref<engine::Text> labelComponent;
  bool labelIsUIText = false;

  /// Finds the text widget under `label`.
  void OnActivated() override;
  /// `data` must hold a std::shared_ptr<WorkshopLevelMetadata> (std::logic_error otherwise).
  /// With a level: shown, titled, its thumbnail on the image (one reference taken before the old
  /// one is released, so rebinding to the same level never drops the texture); without one
  /// (null): hidden.
  void Bind(int index, std::any data) override;
  /// Shows or hides the marker and sets the button's "on" mark.
  void SetActive(bool active);
  /// Gives back the thumbnail reference.
  void OnDestroyed() override;

  /// The picture of a content texture as a texture the UI can draw (rows flipped to bottom-up);
  /// null for null or a destroyed texture.
  static std::shared_ptr<engine::Texture2D> ToUiTexture(const ContentTexture* texture);
};
