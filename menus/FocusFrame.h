#pragma once
// The frame that marks the focused (or hovered) menu widget: a ring drawn just inside the
// widget's rectangle in a deep orange. Every channel stays below the bloom threshold and the
// colour is far from the white and black of the buttons, so neither a screen effect nor a
// highlight tint can wash it out. The frame lives on a child object it makes for itself the first
// time it is shown; it takes no pointer events and no part in layout.
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

class FocusFrame : public engine::Graphic {
 public:
  /// The frame's colour: each channel under bloom's threshold (0.8).
  static constexpr engine::Color kColor{0.78f, 0.32f, 0.0f, 1.0f};
  /// Width of the ring, in the canvas's units.
  static constexpr float kThickness = 6.0f;

  float thickness = kThickness;

  /// Shows or hides the frame of the widget on `owner` (made on first showing; hiding a frame
  /// never made does nothing).
  static void Show(engine::Object& owner, bool on);
  /// The frame of the widget on `owner`, or null before it was first shown.
  static FocusFrame* Of(const engine::Object& owner);

  void PopulateMesh(engine::VertexHelper& vh) override;
};
