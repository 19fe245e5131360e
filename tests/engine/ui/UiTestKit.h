#pragma once
// A small UI scene for tests: an engine, injected input, an event system and an overlay canvas
// the size of the virtual screen (1280x720), with helpers to build rectangles and drive frames.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::uitest {

class UiScene : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Object& es = engine.CreateObject("EventSystem");
    events = &es.AddComponent<EventSystem>();
    Object& c = engine.CreateObject("Canvas");
    canvas = &c.AddComponent<Canvas>();
    Canvas::ForceUpdateCanvases();
  }

  /// A rectangle under `parent` (the canvas when null) with anchors at one point.
  RectTransform& Box(const char* name, Vector2 pos, Vector2 size, Object* parent = nullptr) {
    Object& o = engine.CreateObject(name, parent ? parent : &canvas->GetObject());
    RectTransform& r = RectOf(o);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(pos);
    return r;
  }
  /// A box with an image that takes the pointer.
  Image& ImageBox(const char* name, Vector2 pos, Vector2 size, Object* parent = nullptr) {
    return Box(name, pos, size, parent).GetObject().AddComponent<Image>();
  }

  /// Screen point of a canvas position (the overlay maps canvas units 1:1 to pixels, centred).
  static Vector2 Screen(Vector2 canvasPos) { return canvasPos + Vector2{640, 360}; }

  /// Each frame lasts `dt` of real time too: the clicks of Press and Release are stamped on
  /// that clock (clickClock).
  void Frame(float dt = 0.02f) {
    input.Update();
    engine.Frame(dt);
    clickClock += dt;
  }
  void MoveMouse(Vector2 screen) {
    input.InjectMouseMove(screen, screen - lastMouse);
    lastMouse = screen;
  }
  void Press(Vector2 screen) {
    MoveMouse(screen);
    input.InjectMouseButton(MouseButton::Left, true, screen, clickClock);
    Frame();
  }
  void Release(Vector2 screen) {
    MoveMouse(screen);
    input.InjectMouseButton(MouseButton::Left, false, screen, clickClock);
    Frame();
  }
  void Click(Vector2 screen) {
    Press(screen);
    Release(screen);
  }
  void Tap(KeyCode k) {
    input.InjectKey(k, true);
    Frame();
    input.InjectKey(k, false);
    Frame();
  }

  Engine engine;
  Input input{false};
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
  Vector2 lastMouse{0, 0};
  double clickClock = 100.0;
};

}  // namespace engine::uitest
