// The touch HUD's drawing: each sprite of each on-screen control becomes an image on the canvas,
// at the control's place and size in pixels, in its idle or busy colour; sprites of controls that
// left the touch layer are no longer drawn.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TouchStick.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/TouchHudView.h"

using engine::Vector2;

TEST(TouchHudView, EverySpriteOfTheLayerIsDrawnWhereItsControlSits) {
  engine::Log::SetEcho(false);
  engine::Engine engine;
  auto renderer = engine::RenderSystem::CreateHeadless(1000, 500);
  engine.AddSystem(renderer.get());
  engine::Input input(false);
  input.SetScreenSize(1000, 500);
  engine::Object& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>();
  auto& view = canvas.AddComponent<TouchHudView>();
  engine::Object& stickObject = engine.CreateObject("Stick");
  auto& stick = stickObject.AddComponent<engine::TouchStick>();
  auto& button = engine.CreateObject("Button").AddComponent<engine::TouchButton>();
  engine.Frame();
  ASSERT_EQ(view.DrawnSprites(), 3);
  // The stick's ring at 20 % of the height from the lower-left corner (100 px), 20 % wide.
  engine::Image* ring = view.SpriteImage(0);
  ASSERT_NE(ring, nullptr);
  auto* rect = ring->GetObject().GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->AnchoredPosition(), Vector2(100, 100));
  EXPECT_EQ(rect->SizeDelta(), Vector2(100, 100));
  EXPECT_EQ(ring->GetColor(), stick.ring.idleColor);
  // The knob is drawn after (above) the rings and the button.
  engine::Image* knob = view.SpriteImage(2);
  EXPECT_EQ(knob->GetObject().GetComponent<engine::RectTransform>()->SizeDelta(), Vector2(50, 50));
  EXPECT_NE(knob->GetSprite(), ring->GetSprite()) << "a disc, not a ring";
  // The pictures are the checked-in ones: a knob is solid in its middle, a ring open there, and
  // both clear in the corners.
  ASSERT_TRUE(knob->GetSprite() && ring->GetSprite());
  const auto* knobTexture = dynamic_cast<const engine::Texture2D*>(knob->GetSprite()->texture.get());
  const auto* ringTexture = dynamic_cast<const engine::Texture2D*>(ring->GetSprite()->texture.get());
  ASSERT_TRUE(knobTexture && ringTexture);
  const engine::Texture2D& knobPicture = *knobTexture;
  const engine::Texture2D& ringPicture = *ringTexture;
  ASSERT_EQ(knobPicture.Width(), 64);
  EXPECT_GT(knobPicture.GetPixel(32, 32).a, 0.99f);
  EXPECT_LT(ringPicture.GetPixel(32, 32).a, 0.01f);
  EXPECT_GT(ringPicture.GetPixel(32, 2).a, 0.5f) << "the ring's band near the edge";
  EXPECT_LT(knobPicture.GetPixel(0, 0).a, 0.01f);
  EXPECT_LT(ringPicture.GetPixel(63, 63).a, 0.01f);
  // The button's sprite, busy while pressed.
  button.sprite.state = engine::TouchSprite::State::Busy;
  engine.Frame();
  EXPECT_EQ(view.SpriteImage(1)->GetColor(), button.sprite.busyColor);

  stickObject.SetActive(false);
  engine.Frame();
  EXPECT_EQ(view.DrawnSprites(), 1);
  EXPECT_FALSE(knob->GetObject().ActiveSelf()) << "a left control's images are hidden";
}
