#include "menus/TouchHudView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// A white circle on a transparent square: filled (a knob) or a ring of a tenth of its width.
std::shared_ptr<engine::Sprite> CircleSprite(bool filled) {
  constexpr int kSize = 64;
  auto texture = engine::Texture2D::Create(kSize, kSize);
  std::vector<engine::Color> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float r = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
      float outer = std::clamp((1.0f - r) * kSize / 2.0f, 0.0f, 1.0f);
      float inner = filled ? 1.0f : std::clamp((r - 0.8f) * kSize / 2.0f, 0.0f, 1.0f);
      pixels[static_cast<size_t>(y * kSize + x)] = {1, 1, 1, std::min(outer, inner)};
    }
  texture->SetPixels(pixels);
  texture->Apply();
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture;
  return sprite;
}

}  // namespace

engine::Image* TouchHudView::SpriteImage(int i) const {
  return i >= 0 && i < drawn_ ? images_[static_cast<size_t>(i)].Get() : nullptr;
}

engine::Image& TouchHudView::ImageAt(size_t i) {
  while (images_.size() <= i || !images_[i]) {
    engine::Object& o = engine::Engine::Instance().CreateObject("TouchSprite", &GetObject());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    auto& image = o.AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    if (images_.size() <= i)
      images_.emplace_back(&image);
    else
      images_[i] = &image;
  }
  return *images_[i];
}

void TouchHudView::AfterFrameTick() {
  if (!engine::Input::HasInstance()) return;
  engine::TouchControls& layer = engine::Input::Instance().GetTouchControls();
  if (!ring_) ring_ = CircleSprite(false);
  if (!disc_) disc_ = CircleSprite(true);
  std::vector<const engine::TouchSprite*> sprites;
  for (const engine::TouchControl* c : layer.Controls()) c->CollectSprites(sprites);
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const engine::TouchSprite* a, const engine::TouchSprite* b) { return a->sortingOrder < b->sortingOrder; });
  const engine::Canvas* canvas = GetObject().GetComponentInParent<engine::Canvas>();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  float pixelsPerUnit = 1.0f / layer.PixelToWorld();
  size_t n = 0;
  for (const engine::TouchSprite* s : sprites) {
    if (!s->ready) continue;
    engine::Image& image = ImageAt(n++);
    image.GetObject().SetActive(true);
    image.SetSprite(s->sortingOrder > 1000 ? disc_ : ring_);
    image.SetColor(s->CurrentColor());
    auto* rect = image.GetObject().GetComponent<engine::RectTransform>();
    rect->SetAnchoredPosition(layer.TouchToScreen(s->position) / scale);
    rect->SetSizeDelta(s->size * (pixelsPerUnit / scale));
  }
  for (size_t i = n; i < images_.size(); ++i)
    if (images_[i]) images_[i]->GetObject().SetActive(false);
  drawn_ = static_cast<int>(n);
}
