/*
 * Shows a level in a list entry and converts its thumbnail into a texture for the UI. Activation
 * finds the text widget that Bind writes to. Bind moves the entry from the old level to the new
 * one, and `boundData` remembers whose thumbnail reference has to be given back, by the next Bind
 * or on destruction.
 */
#include "menus/WorkshopMenuItem.h"

#include <stdexcept>
#include <vector>

#include "content/ContentTexture.h"
#include "menus/MenuButton.h"

void WorkshopMenuItem::OnActivated() {
  ListViewItem::OnActivated();
  labelComponent = nullptr;
  labelIsUIText = false;
  if (engine::Object* o = label.Get()) {
    labelComponent = o->GetComponentInChildren<engine::Text>(true);
    labelIsUIText = labelComponent != nullptr;
  }
}

void WorkshopMenuItem::Bind(int index, std::any data) {
  ListViewItem::Bind(index, data);
  // The pointer form of any_cast gives null on a wrong type instead of throwing. A null level
  // inside the right type is valid and hides the entry.
  const auto* held = std::any_cast<std::shared_ptr<WorkshopLevelMetadata>>(&data);
  if (!held) throw std::logic_error("WorkshopMenuItem is bound to a level");
  level = *held;
  if (level) {
    // Comes before the title because OnActivated is what fills in `labelComponent`.
    GetObject().SetActive(true);
    if (engine::Text* t = labelComponent.Get()) t->SetText(level->title);
    if (engine::RawImage* raw = image.Get()) raw->SetTexture(ToUiTexture(level->ThumbnailTexture().get()));
  } else {
    GetObject().SetActive(false);
  }
  // Only now the old reference goes: the same level bound again keeps its texture throughout.
  if (boundData) boundData->ReleaseThumbnailReference();
  boundData = level;
}

void WorkshopMenuItem::SetActive(bool active) {
  if (engine::Object* marker = activeMarker.Get()) marker->SetActive(active);
  if (auto* button = GetObject().GetComponent<MenuButton>()) button->SetIsOn(active);
}

void WorkshopMenuItem::OnDestroyed() {
  if (boundData) boundData->ReleaseThumbnailReference();
  // Cleared so the same reference can't be given back twice.
  boundData = nullptr;
}

std::shared_ptr<engine::Texture2D> WorkshopMenuItem::ToUiTexture(const ContentTexture* texture) {
  if (!texture || texture->IsDestroyed()) return nullptr;
  const engine::Picture picture = texture->ToImage();
  if (!picture.Valid()) return nullptr;
  auto out = engine::Texture2D::Create(picture.width, picture.height, engine::TextureFormat::RGBA32, false);
  // Both sides are widened before multiplying, so a large picture can't overflow int.
  std::vector<engine::Color32> pixels(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  const int bpp = engine::BytesPerPixel(picture.format);
  // Each row is written to its mirrored place: in a picture 4 rows high, row 0 lands in row 3,
  // which starts at pixel 3 * width.
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = picture.Row(y);
    // Pictures run top down, textures bottom up.
    engine::Color32* to = &pixels[static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(picture.width)];
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = row + static_cast<ptrdiff_t>(x) * bpp;
      // An alpha-only picture becomes white with that alpha, and RGB24 becomes fully opaque.
      switch (picture.format) {
        case engine::PixelFormat::Alpha8: to[x] = {255, 255, 255, p[0]}; break;
        case engine::PixelFormat::RGB24: to[x] = {p[0], p[1], p[2], 255}; break;
        case engine::PixelFormat::RGBA32: to[x] = {p[0], p[1], p[2], p[3]}; break;
      }
    }
  }
  out->SetPixels32(pixels);
  out->Apply(false);
  out->SetName(texture->Name());
  return out;
}
