#pragma once
// Automatic layout: the sizes an element asks for (ILayoutElement: minimum, preferred,
// flexible), LayoutElement to set them by hand, horizontal / vertical / grid layout groups
// (spacing, padding, child alignment, child size control) and ContentSizeFitter. The canvas runs
// RunLayout over its tree before it draws; Canvas::ForceUpdateCanvases runs it at once.
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace engine {

/// Sizes an element asks of the layout; -1 means "no opinion".
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  /// The element with the highest priority on an object decides each value it has an opinion on.
  virtual int LayoutPriority() const { return 1; }
};

class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  int layoutPriority = 1;

  float MinWidth() const override { return minWidth; }
  float PreferredWidth() const override { return preferredWidth; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int LayoutPriority() const override { return layoutPriority; }
};

namespace LayoutUtility {
float GetMinSize(const Object& o, int axis);
/// At least the minimum.
float GetPreferredSize(const Object& o, int axis);
float GetFlexibleSize(const Object& o, int axis);
inline float GetPreferredWidth(const Object& o) { return GetPreferredSize(o, 0); }
inline float GetPreferredHeight(const Object& o) { return GetPreferredSize(o, 1); }
}  // namespace LayoutUtility

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Children taking part: active, with a rectangle, not ignoring layout.
  std::vector<RectTransform*> LayoutChildren() const;
  /// Places and sizes the children inside this rectangle.
  virtual void SetLayout() = 0;
  int LayoutPriority() const override { return 0; }

 protected:
  float AlignmentOnAxis(int axis) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
};

/// Shared by the horizontal and vertical groups: children in a row or a column.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;

  float MinWidth() const override { return Total(0, 0); }
  float PreferredWidth() const override { return Total(0, 1); }
  float FlexibleWidth() const override { return Total(0, 2); }
  float MinHeight() const override { return Total(1, 0); }
  float PreferredHeight() const override { return Total(1, 1); }
  float FlexibleHeight() const override { return Total(1, 2); }
  void SetLayout() override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
  /// kind 0 min, 1 preferred, 2 flexible.
  float Total(int axis, int kind) const;
  void ChildSizes(RectTransform& c, int axis, float& min, float& pref, float& flex) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};
class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  float MinWidth() const override { return PreferredWidth(); }
  float PreferredWidth() const override;
  float MinHeight() const override { return PreferredHeight(); }
  float PreferredHeight() const override;
  void SetLayout() override;
  /// Columns and rows the children take at the present width.
  void CellCounts(int& columns, int& rows) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

/// Sizes its own rectangle from what its content asks for.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayout();
};

/// Fitters and groups of a tree, top down (each group sizes its children before they place
/// theirs).
void RunLayout(Object& root);

}  // namespace engine
