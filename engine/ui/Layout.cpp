/*
 * Works out how much room interface elements ask for and arranges children in rows, columns or
 * grids, in two passes over a tree. The first lets fitters size their own rectangles from the
 * leaves up; the second goes back down, refitting an object and then letting its group place the
 * children before they place theirs. Groups are layout elements too, so asking an outer group for
 * its size can call down through nested ones. Sizes live in the RectTransforms, which the passes
 * both read and write, so their order matters.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// The value of the highest-priority element with an opinion (-1 when none has one).
template <typename F>
float Pick(const Object& o, F&& get) {
  float best = -1;
  int bestPriority = -1000000;
  for (auto& c : o.Components()) {
    auto* e = ComponentCast<const ILayoutElement>(c.get());
    if (!e || !c->Enabled()) continue;
    if (auto* le = dynamic_cast<const LayoutElement*>(e); le && le->ignoreLayout) continue;
    float v = get(*e);
    if (v < 0) continue;
    int p = e->LayoutPriority();
    // Priority settles each value on its own. If one element at priority 1 says 50 and a group at
    // 0 says 120, the result is 50; if the first leaves it at -1, the 120 stands. Equal priorities
    // give the larger value.
    if (p > bestPriority) {
      best = v;
      bestPriority = p;
    } else if (p == bestPriority) {
      best = std::max(best, v);
    }
  }
  return best;
}

bool IgnoresLayout(const Object& o) {
  auto* le = o.GetComponent<LayoutElement>();
  return le && le->Enabled() && le->ignoreLayout;
}

}  // namespace

float LayoutUtility::GetMinSize(const Object& o, int axis) {
  float v = Pick(o, [&](const ILayoutElement& e) { return axis == 0 ? e.MinWidth() : e.MinHeight(); });
  return std::max(0.0f, v);
}

float LayoutUtility::GetPreferredSize(const Object& o, int axis) {
  float v = Pick(o, [&](const ILayoutElement& e) { return axis == 0 ? e.PreferredWidth() : e.PreferredHeight(); });
  return std::max(GetMinSize(o, axis), v);
}

float LayoutUtility::GetFlexibleSize(const Object& o, int axis) {
  float v = Pick(o, [&](const ILayoutElement& e) { return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight(); });
  return std::max(0.0f, v);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Object* c : GetObject().Children())
    if (c->ActiveSelf() && !IgnoresLayout(*c))
      if (auto* r = c->GetComponent<RectTransform>()) out.push_back(r);
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // The anchor's number is read as a cell of a 3 by 3 table. A value of 5 gives 5 % 3 = 2, so 1.0
  // across, and 5 / 3 = 1, so 0.5 down.
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Positions count from the parent's left or top edge, so on axis 1 a larger pos lies further down.
// The child's anchors on this axis move to that edge.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
  SetChildAlongAxis(child, axis, pos, child.Size()[axis]);
}

// A child that isn't controlled reports its current size as both minimum and preferred. Forced
// expansion still gives it a weight of at least 1, so its share of the row can grow while its
// rectangle keeps its size.
void LinearLayoutGroup::ChildSizes(RectTransform& c, int axis, float& min, float& pref, float& flex) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    min = LayoutUtility::GetMinSize(c.GetObject(), axis);
    pref = LayoutUtility::GetPreferredSize(c.GetObject(), axis);
    flex = LayoutUtility::GetFlexibleSize(c.GetObject(), axis);
  } else {
    min = pref = c.Size()[axis];
    flex = 0;
  }
  if (expand) flex = std::max(flex, 1.0f);
}

// Sums along the group's direction and takes the largest child across it. A row of widths 50 and
// 30 with spacing 10 and padding 5 on both sides needs 50 + 30 + 10 + 10 = 100.
float LinearLayoutGroup::Total(int axis, int kind) const {
  bool along = (axis == 1) == vertical_;
  float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  auto kids = LayoutChildren();
  float total = 0;
  for (RectTransform* c : kids) {
    float mn, pr, fl;
    ChildSizes(*c, axis, mn, pr, fl);
    float v = kind == 0 ? mn : kind == 1 ? pr : fl;
    total = along ? total + v : std::max(total, v);
  }
  // Flexible values are weights, not lengths, so spacing and padding stay out.
  if (kind == 2) return total;
  // With no children, the unsigned size() - 1 would wrap to a huge number.
  if (along && !kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
  return total + pad;
}

void LinearLayoutGroup::SetLayout() {
  RectTransform& self = RectOf(GetObject());
  Vector2 size = self.Size();
  auto kids = LayoutChildren();
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  // Width goes first because heights asked for in the second round can depend on it, as in a
  // flexible grid, whose row count follows from its width.
  for (int axis = 0; axis < 2; ++axis) {
    bool along = (axis == 1) == vertical_;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float padStart = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float inner = size[axis] - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float align = AlignmentOnAxis(axis);
    if (!along) {
      for (RectTransform* c : kids) {
        float mn, pr, fl;
        ChildSizes(*c, axis, mn, pr, fl);
        float s = c->Size()[axis];
        // A controlled child fills the inner size if flexible, else takes its preferred size up to
        // that; its minimum holds even if it then sticks out.
        if (control) s = std::max(mn, std::min(inner, fl > 0 ? inner : pr));
        float pos = padStart + (inner - s) * align;
        SetChildAlongAxis(*c, axis, pos, s);
      }
      continue;
    }
    float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float totalMin = Total(axis, 0) - pad;
    float totalPref = Total(axis, 1) - pad;
    float totalFlex = Total(axis, 2);
    float pos = padStart;
    // Without flexible children, the row as a whole is aligned in the space left.
    if (totalFlex <= 0 && totalPref < inner) pos += (inner - totalPref) * align;
    // How far children grow from minimum to preferred. With inner 140 and totals of 100 and 200
    // the factor is 0.4, so a child of 50 to 100 gets 70. Equal totals give 1, which avoids
    // dividing by zero.
    float minToPref = totalPref > totalMin ? std::clamp((inner - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 1.0f;
    // Space beyond the preferred total is split by weight: inner 300, preferred 200 and weights
    // adding up to 2 give 50 per unit.
    float extra = inner > totalPref && totalFlex > 0 ? (inner - totalPref) / totalFlex : 0.0f;
    for (RectTransform* c : kids) {
      float mn, pr, fl;
      ChildSizes(*c, axis, mn, pr, fl);
      float allotted = mn + (pr - mn) * minToPref + fl * extra;
      float s = control ? allotted : c->Size()[axis];
      // A child whose size is its own sits in its share of the row by the group's alignment.
      SetChildAlongAxis(*c, axis, pos + (allotted - s) * align, s);
      pos += allotted + spacing;
    }
  }
}

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
  int n = static_cast<int>(LayoutChildren().size());
  float width = RectOf(GetObject()).Size().x - static_cast<float>(padding.Horizontal());
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
    rows = (n + columns - 1) / columns;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    columns = (n + rows - 1) / rows;
  } else {
    // A line has one gap fewer than cells, so one spacing is added before dividing. Width 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3; the small term keeps an exact fit from
    // rounding down to 2.
    columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = (n + columns - 1) / columns;
  }
  columns = std::max(columns, 1);
  rows = std::max(rows, n > 0 ? 1 : 0);
}

float GridLayoutGroup::PreferredWidth() const {
  int n = static_cast<int>(LayoutChildren().size());
  // A flexible grid asks for a roughly square block, whatever its present width: 7 children give 3
  // columns.
  int cols = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount)
             : constraint == Constraint::FixedRowCount
                 ? (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount)
                 : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  return static_cast<float>(padding.Horizontal()) + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
}

float GridLayoutGroup::PreferredHeight() const {
  int cols, rows;
  CellCounts(cols, rows);
  return static_cast<float>(padding.Vertical()) + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
  auto kids = LayoutChildren();
  int cols, rows;
  CellCounts(cols, rows);
  if (kids.empty()) return;
  // Along the start axis a line holds `cols` (horizontal) or `rows` (vertical) cells.
  int perLine = startAxis == Axis::Horizontal ? cols : rows;
  if (startAxis == Axis::Vertical && constraint == Constraint::Flexible) perLine = rows;
  // A single unfilled line is aligned by the cells it has: 2 children with room for 4 columns make
  // a block 2 cells wide.
  int actualCols = startAxis == Axis::Horizontal ? std::min(cols, static_cast<int>(kids.size())) : cols;
  int actualRows = startAxis == Axis::Vertical ? std::min(rows, static_cast<int>(kids.size())) : rows;
  Vector2 used{actualCols * cellSize.x + std::max(0, actualCols - 1) * spacing.x,
               actualRows * cellSize.y + std::max(0, actualRows - 1) * spacing.y};
  Vector2 size = RectOf(GetObject()).Size();
  Vector2 inner{size.x - static_cast<float>(padding.Horizontal()), size.y - static_cast<float>(padding.Vertical())};
  Vector2 start{padding.left + (inner.x - used.x) * AlignmentOnAxis(0),
                padding.top + (inner.y - used.y) * AlignmentOnAxis(1)};
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (size_t i = 0; i < kids.size(); ++i) {
    int idx = static_cast<int>(i);
    int x = startAxis == Axis::Horizontal ? idx % perLine : idx / perLine;
    int y = startAxis == Axis::Horizontal ? idx / perLine : idx % perLine;
    // Cells count from the upper left, and other corners mirror the index: with 3 columns, the
    // first child moves from column 0 to 2.
    if (fromRight) x = actualCols - 1 - x;
    if (fromBottom) y = actualRows - 1 - y;
    SetChildAlongAxis(*kids[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(*kids[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

void ContentSizeFitter::SetLayout() {
  RectTransform& r = RectOf(GetObject());
  // The horizontal fit is applied before the vertical size is asked for, so a height that depends
  // on the width uses the fitted one.
  for (int axis = 0; axis < 2; ++axis) {
    FitMode m = axis == 0 ? horizontalFit : verticalFit;
    if (m == FitMode::Unconstrained) continue;
    float s = m == FitMode::MinSize ? LayoutUtility::GetMinSize(GetObject(), axis)
                                    : LayoutUtility::GetPreferredSize(GetObject(), axis);
    r.SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, s);
  }
}

namespace {

/// Fitters below run first (bottom up), so a group sees its children's fitted sizes; then each
/// group places its children, top down.
void FitBottomUp(Object& o) {
  if (!o.ActiveSelf()) return;
  for (Object* c : o.Children()) FitBottomUp(*c);
  if (auto* f = o.GetComponent<ContentSizeFitter>(); f && f->Enabled()) f->SetLayout();
}

void PlaceTopDown(Object& o) {
  if (!o.ActiveSelf()) return;
  // Fits again because the parent's group may just have resized this object, and does so before
  // its own group reads the size.
  if (auto* f = o.GetComponent<ContentSizeFitter>(); f && f->Enabled()) f->SetLayout();
  if (auto* g = o.GetComponent<LayoutGroup>(); g && g->Enabled()) g->SetLayout();
  for (Object* c : o.Children()) PlaceTopDown(*c);
}

}  // namespace

void RunLayout(Object& root) {
  FitBottomUp(root);
  PlaceTopDown(root);
  if (auto* r = root.GetComponent<RectTransform>()) r->Refresh();
}

}  // namespace engine
