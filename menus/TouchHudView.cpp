/*
 * Collects the touch controls' sprites each frame, sorts them and lays them onto a pool of child
 * images. Image i serves the i-th sprite drawn, so the pool grows to the largest count met, and
 * surplus images are switched off and kept for reuse. SpriteImage is bounded by drawn_ rather than
 * the pool's size, so it does not hand out those leftovers.
 */
#include "menus/TouchHudView.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// The HUD's sprites are checked-in pictures (written by assets/make_touch_hud.py), tinted per
// control. Null, with an error in the log, when one is missing or unreadable.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& name) {
  const std::string path = "textures/TouchHUD/" + name + ".png";
  auto bytes = engine::Resources::LoadBytes(path);
  auto texture = engine::Texture2D::Create(2, 2);
  if (!bytes || !texture->LoadImage(*bytes)) {
    engine::Log::Error("the touch HUD cannot read its sprite " + path);
    return nullptr;
  }
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = texture;
  return sprite;
}

}  // namespace

engine::Image* TouchHudView::SpriteImage(int i) const {
  return i >= 0 && i < drawn_ ? images_[static_cast<size_t>(i)].Get() : nullptr;
}

engine::Image& TouchHudView::ImageAt(size_t i) {
  // Appends while the pool is too short, and refills slot i in place when its image no longer
  // exists.
  while (images_.size() <= i || !images_[i]) {
    engine::Object& o = engine::Engine::Instance().CreateObject("TouchSprite", &GetObject());
    auto& rect = o.AddComponent<engine::RectTransform>();
    // Both anchors sit in the parent's (0, 0) corner, so the anchored position is an offset from
    // there.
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
  if (!spritesLoaded_) {
    ring_ = LoadSprite("Ring");
    disc_ = LoadSprite("Knob");
    // Set whether or not the pictures loaded, so a missing one is logged once and not on every
    // frame.
    spritesLoaded_ = true;
  }
  std::vector<const engine::TouchSprite*> sprites;
  for (const engine::TouchControl* c : layer.Controls()) c->CollectSprites(sprites);
  // Stable, so sprites of equal order keep the sequence the controls gave and do not swap images
  // from frame to frame.
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const engine::TouchSprite* a, const engine::TouchSprite* b) { return a->sortingOrder < b->sortingOrder; });
  const engine::Canvas* canvas = GetObject().GetComponentInParent<engine::Canvas>();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // Turns plane units into screen pixels; dividing by the canvas scale then gives canvas units.
  // With PixelToWorld 0.01 and scale 2, a size of 1.5 becomes 1.5 * 100 / 2 = 75.
  float pixelsPerUnit = 1.0f / layer.PixelToWorld();
  size_t n = 0;
  for (const engine::TouchSprite* s : sprites) {
    // Without its pictures the HUD draws nothing rather than blank squares; the controls still work.
    if (!s->ready || !ring_ || !disc_) continue;
    // n advances for drawn sprites alone, so skipped ones leave no gap in the pool.
    engine::Image& image = ImageAt(n++);
    image.GetObject().SetActive(true);
    // The sorting order also picks the picture: 1001 gets the knob, 1000 still the ring.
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
