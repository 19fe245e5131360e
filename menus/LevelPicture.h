#pragma once
// A level's thumbnail and title on a screen (the hosting set-up, the lobby, a lobby-list entry):
// the picture cropped to fill its frame, and the one thumbnail reference the screen holds while
// it shows the level. Main thread only.
#include <memory>

#include "content/WorkshopItemMetadata.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class LevelPicture {
 public:
  LevelPicture() = default;
  LevelPicture(const LevelPicture&) = delete;
  LevelPicture& operator=(const LevelPicture&) = delete;
  ~LevelPicture() { Release(); }

  /// Shows `level`'s thumbnail on `image` and its title on `title` (either may be null); null
  /// clears both. The reference on the old level's thumbnail goes after the new one is taken.
  void Show(std::shared_ptr<WorkshopLevelMetadata> level, engine::RawImage* image, engine::Text* title);
  /// Gives back the thumbnail reference and forgets the level (the widgets keep what they show).
  void Release();
  const std::shared_ptr<WorkshopLevelMetadata>& Level() const { return level_; }

  /// The texture rectangle (in 0..1 texture coordinates) that makes a w x h texture fill a W x H
  /// frame: the longer side is cut equally at both ends. Degenerate sizes give the whole texture.
  static engine::Rect FitRect(float w, float h, float W, float H);
  /// Puts `texture` on `image` cropped to the image's frame; null clears only the texture.
  static void BindImage(engine::RawImage& image, std::shared_ptr<engine::Texture> texture);

 private:
  std::shared_ptr<WorkshopLevelMetadata> level_;
};
