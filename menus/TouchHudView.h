#pragma once
// Draws the on-screen touch controls: every sprite of every control in the touch layer becomes an
// image on this object's screen-space canvas, placed and sized from the layer's plane, in its
// idle or busy colour. Rings (and buttons) are drawn with the ring picture, knobs with the knob
// picture (textures/TouchHUD). Main thread only.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

class TouchHudView : public engine::Component {
 public:
  /// How many sprites were drawn in the last frame.
  int DrawnSprites() const { return drawn_; }
  /// The image of the i-th sprite drawn in the last frame.
  engine::Image* SpriteImage(int i) const;

  void AfterFrameTick() override;

 private:
  engine::Image& ImageAt(size_t i);
  std::vector<engine::Ref<engine::Image>> images_;
  std::shared_ptr<engine::Sprite> ring_, disc_;
  bool spritesLoaded_ = false;
  int drawn_ = 0;
};
