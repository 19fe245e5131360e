#include "menus/LevelPicture.h"

#include "engine/ui/RectTransform.h"
#include "menus/WorkshopMenuItem.h"

engine::Rect LevelPicture::FitRect(float w, float h, float W, float H) {
  if (!(w > 0 && h > 0 && W > 0 && H > 0)) return {0, 0, 1, 1};
  const float sx = w / W, sy = h / H;
  float width = 1, height = 1;
  // The relatively wider texture keeps its full height and shows the middle of its width.
  if (sx > sy) width = sy / sx;
  else height = sx / sy;
  return {0.5f - width / 2, 0.5f - height / 2, width, height};
}

void LevelPicture::BindImage(engine::RawImage& image, std::shared_ptr<engine::Texture> texture) {
  // Without a picture the frame stays empty rather than drawing a blank white rectangle.
  image.SetEnabled(texture != nullptr);
  if (!texture) {
    image.SetTexture(nullptr);
    return;
  }
  engine::Vector2 frame{0, 0};
  if (auto* rect = image.GetObject().GetComponent<engine::RectTransform>()) frame = rect->Size();
  image.SetUvRect(FitRect(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()), frame.x, frame.y));
  image.SetTexture(std::move(texture));
}

void LevelPicture::Show(std::shared_ptr<WorkshopLevelMetadata> level, engine::RawImage* image, engine::Text* title) {
  if (level) {
    std::shared_ptr<engine::Texture2D> texture = WorkshopMenuItem::ToUiTexture(level->ThumbnailTexture().get());
    if (image) BindImage(*image, std::move(texture));
    if (title) title->SetText(level->title);
  } else {
    if (image) BindImage(*image, nullptr);
    if (title) title->SetText("");
  }
  // The same level shown again keeps its texture: the new reference came first.
  Release();
  level_ = std::move(level);
}

void LevelPicture::Release() {
  if (level_) level_->ReleaseThumbnailReference();
  level_ = nullptr;
}
