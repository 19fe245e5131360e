#pragma once
// Controller and keyboard navigation between the widgets of a container, built automatically:
// the active selectable widgets under the container's object are arranged as a grid of groups
// (rows or columns) and every widget gets explicit up/down/left/right neighbours. A nested
// container counts as one item of its parent; moving into it lands on the widget it remembers.
// The container rebuilds in its after-frame step whenever it was invalidated (activation,
// Invalidate, ChildSelected, or the focus moving inside it); its ancestors rebuild with it.
//
// Main thread only.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

/// How the items of one group follow each other.
enum class NavigationDirection {
  Horizontal = 0,  ///< a group is a row, items linked left to right; rows stacked top to bottom
  Vertical = 1,    ///< a group is a column, items linked top to bottom; columns left to right
};
enum class NavigationItemDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

class AutoNavigation;

/// One item of a container: a widget or a nested container (exactly one is set).
struct NavigationItem {
  engine::Ref<engine::Selectable> selectable;
  engine::Ref<AutoNavigation> subNavigation;

  /// The widget, or the one the nested container is entered at moving in `direction`.
  engine::Selectable* GetSelectable(NavigationItemDirection direction) const;
  /// Makes this item's edge lead to `next` in `direction`.
  void Bind(NavigationItemDirection direction, engine::Selectable* next) const;
  /// The widget's navigation becomes explicit and its `direction` neighbour `next`; the other
  /// neighbours stay.
  static void Bind(NavigationItemDirection direction, engine::Selectable* selectable, engine::Selectable* next);
};

class AutoNavigation : public engine::Component {
 public:
  /// The items in hierarchy order, rebuilt on every rebuild.
  std::vector<NavigationItem> items;
  NavigationDirection direction = NavigationDirection::Horizontal;
  /// Where entry lands when nothing is remembered.
  engine::Ref<engine::Selectable> defaultItem;
  /// Remember the focused item.
  bool selectLastFocused = true;
  /// Number of groups, at least 1 (smaller values count as 1).
  int GroupCount() const { return groupCount; }
  void SetGroupCount(int n) { groupCount = n < 1 ? 1 : n; }
  /// Items per group: computed on every rebuild unless fixedItemsPerGroup (then at least 1).
  int ItemsPerGroup() const { return itemsPerGroup; }
  void SetItemsPerGroup(int n) { itemsPerGroup = n < 1 ? 1 : n; }
  bool fixedItemsPerGroup = false;
  /// Widgets never collected as items (their children still are searched).
  std::vector<engine::Ref<engine::Selectable>> ignoreObjects;
  /// A rebuild is due.
  bool invalid = true;
  /// The remembered widget, or the remembered nested container (only one is set).
  engine::Ref<engine::Selectable> current;
  engine::Ref<AutoNavigation> currentChild;

  void Invalidate() { invalid = true; }
  void ClearCurrent();
  /// The focus went into `child`: remember it, rebuild.
  void ChildSelected(AutoNavigation* child);
  /// Collects the items, links each group (wrapping around) and the groups to each other, then
  /// rebuilds the containers above.
  void Rebuild();
  /// The widget that navigation arriving moving in `direction` enters; none when the
  /// remembered item is no longer one of the items.
  engine::Selectable* GetSelectableItem(NavigationItemDirection direction) const;
  /// Makes the edge widgets on the `direction` side lead to `next`.
  void Bind(NavigationItemDirection direction, engine::Selectable* next) const;
  /// Links two neighbouring items along this container's direction / along `d`.
  void Link(const NavigationItem& prev, const NavigationItem& next) const { Link(prev, next, direction); }
  static void Link(const NavigationItem& prev, const NavigationItem& next, NavigationDirection d);

  void OnActivated() override { invalid = true; }
  /// Focus tracking, then the rebuild when invalid.
  void AfterFrameTick() override;

 private:
  void Collect(const engine::Object& root);
  bool Ignored(const engine::Selectable* s) const;
  AutoNavigation* Above() const;
  int groupCount = 1;
  int itemsPerGroup = 0;
};
