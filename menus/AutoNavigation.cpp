/*
 * Links the selectable controls below an object into a grid for keyboard and gamepad. Rebuild
 * collects the items, links them within and across groups, and then has the container above do the
 * same. A nested container is a single item to its parent, which enters it through
 * GetSelectableItem and sets its way out through Bind. The remembered current or currentChild
 * decides where an entry lands.
 */
#include "menus/AutoNavigation.h"

#include <algorithm>

#include "engine/ui/EventSystem.h"

using engine::Selectable;

namespace {

bool Vertical(NavigationDirection d) { return d == NavigationDirection::Vertical; }

}  // namespace

// --- items ---

Selectable* NavigationItem::GetSelectable(NavigationItemDirection direction) const {
  if (Selectable* s = selectable.Get()) return s;
  if (AutoNavigation* sub = subNavigation.Get()) return sub->GetSelectableItem(direction);
  return nullptr;
}

// For a nested container the link is set on all of its items along the matching edge, not on one
// control.
void NavigationItem::Bind(NavigationItemDirection direction, Selectable* next) const {
  if (Selectable* s = selectable.Get()) Bind(direction, s, next);
  else if (AutoNavigation* sub = subNavigation.Get()) sub->Bind(direction, next);
}

void NavigationItem::Bind(NavigationItemDirection direction, Selectable* selectable, Selectable* next) {
  if (!selectable) return;
  engine::Navigation& nav = selectable->navigation;
  // Explicit mode makes the control follow the four links set here.
  nav.mode = engine::NavigationMode::Explicit;
  switch (direction) {
    case NavigationItemDirection::Up: nav.selectOnUp = next; break;
    case NavigationItemDirection::Down: nav.selectOnDown = next; break;
    case NavigationItemDirection::Left: nav.selectOnLeft = next; break;
    case NavigationItemDirection::Right: nav.selectOnRight = next; break;
  }
}

// --- container ---

void AutoNavigation::ClearCurrent() {
  current = nullptr;
  currentChild = nullptr;
}

// Called by a nested container when its selection changes. At most one of current and currentChild
// is set, so the own item is forgotten.
void AutoNavigation::ChildSelected(AutoNavigation* child) {
  current = nullptr;
  currentChild = child;
  invalid = true;
}

bool AutoNavigation::Ignored(const Selectable* s) const {
  return std::any_of(ignoreObjects.begin(), ignoreObjects.end(), [s](const auto& r) { return r.Get() == s; });
}

AutoNavigation* AutoNavigation::Above() const {
  // The search starts at the parent object, so the container does not find itself.
  engine::Object* parent = GetObject().Parent();
  return parent ? parent->GetComponentInParent<AutoNavigation>() : nullptr;
}

void AutoNavigation::Collect(const engine::Object& root) {
  for (engine::Object* child : root.Children()) {
    if (!child->ActiveInHierarchy()) continue;
    Selectable* s = child->GetComponent<Selectable>();
    // A control ends the descent, so nothing below it is collected. An ignored one falls through,
    // and its children are still searched.
    if (s && !Ignored(s)) {
      items.push_back({s, nullptr});
      continue;
    }
    AutoNavigation* nested = child->GetComponent<AutoNavigation>();
    // A nested container without a selectable control is not an item, as a link to it would lead
    // nowhere.
    if (nested && child->GetComponentInChildren<Selectable>(false)) {
      items.push_back({nullptr, nested});
      continue;
    }
    Collect(*child);
  }
}

void AutoNavigation::Link(const NavigationItem& prev, const NavigationItem& next, NavigationDirection d) {
  const auto forward = Vertical(d) ? NavigationItemDirection::Down : NavigationItemDirection::Right;
  const auto backward = Vertical(d) ? NavigationItemDirection::Up : NavigationItemDirection::Left;
  // The direction of travel is passed on, so a nested container can choose its entry point by the
  // side it is entered from.
  prev.Bind(forward, next.GetSelectable(forward));
  next.Bind(backward, prev.GetSelectable(backward));
}

void AutoNavigation::Rebuild() {
  // A disabled control must not remain the entry point of the container.
  if (Selectable* s = current.Get(); s && !s->IsActiveAndEnabled()) current = nullptr;
  items.clear();
  Collect(GetObject());
  const int n = static_cast<int>(items.size());
  const int groups = std::max(1, groupCount);
  // Rounds up: 7 items in 3 groups give (7 + 2) / 3 = 3 per group, so the groups hold items 0-2,
  // 3-5 and 6.
  if (!fixedItemsPerGroup) itemsPerGroup = (n + groups - 1) / groups;
  const int k = itemsPerGroup;
  if (n >= 1 && k >= 1) {
    for (int g = 0; g < groups; ++g) {
      const int first = g * k;
      if (first >= n) break;
      const int end = std::min((g + 1) * k, n);
      for (int i = first + 1; i < end; ++i) Link(items[i - 1], items[i], direction);
      const int last = end - 1;
      // Joins the end of the group to its start, so moving past either end wraps round.
      if (last >= 1) Link(items[last], items[first], direction);
    }
    const NavigationDirection across = Vertical(direction) ? NavigationDirection::Horizontal : NavigationDirection::Vertical;
    // Links each item with the one k places earlier. A short last group is clamped to its last
    // item: with 7 items and k = 3, items 5, 4 and 3 all lead to 6. Counting j down makes 3 the
    // last to be linked, so the way back from 6 goes to 3, in the same row.
    for (int g = 1; g < groups; ++g)
      for (int j = (g + 1) * k - 1; j >= g * k; --j)
        if (j - k < n) Link(items[j - k], items[std::min(j, n - 1)], across);
  }
  // The parent's links point at items in here, so it is rebuilt after this list is complete, and
  // so on up to the outermost container.
  if (AutoNavigation* above = Above()) above->Rebuild();
}

Selectable* AutoNavigation::GetSelectableItem(NavigationItemDirection dir) const {
  // With a single group, or nothing remembered, the order is the remembered child, the remembered
  // item, the default item, then the first selectable control found.
  if (groupCount <= 1 || (!current && !currentChild)) {
    if (AutoNavigation* child = currentChild.Get()) return child->GetSelectableItem(dir);
    if (Selectable* s = current.Get()) return s;
    if (Selectable* s = defaultItem.Get()) return s;
    return GetObject().GetComponentInChildren<Selectable>(false);
  }
  const int n = static_cast<int>(items.size());
  const int k = itemsPerGroup;
  if (k < 1) return nullptr;
  int i = -1;
  for (int j = 0; j < n; ++j) {
    const NavigationItem& it = items[j];
    // The null checks matter: without them an unset current would match the empty selectable of a
    // nested container.
    if ((it.selectable && it.selectable == current) || (it.subNavigation && it.subNavigation == currentChild)) {
      i = j;
      break;
    }
  }
  if (i < 0) return nullptr;
  const bool vertical = Vertical(direction);
  using D = NavigationItemDirection;
  // Picks the entry on the side being entered, in line with the remembered item. For a vertical
  // grid with n = 7, k = 3 and i = 4, Right gives 1 (same row, first group), Left gives 4 (same
  // row among the last three), Down gives 3 (start of its group) and Up gives 5 (its end).
  int t;
  if ((dir == D::Right && vertical) || (dir == D::Down && !vertical)) t = i % k;
  else if ((dir == D::Left && vertical) || (dir == D::Up && !vertical)) t = n - 1 - ((n - 1 - i) % k);
  else if ((dir == D::Down && vertical) || (dir == D::Right && !vertical)) t = i - (i % k);
  else t = std::min(n - 1, (i / k + 1) * k - 1);
  return items[t].GetSelectable(dir);
}

void AutoNavigation::Bind(NavigationItemDirection dir, Selectable* next) const {
  const int n = static_cast<int>(items.size());
  const int k = itemsPerGroup;
  if (n == 0 || k < 1) return;
  const bool vertical = Vertical(direction);
  using D = NavigationItemDirection;
  // The items on the edge that faces dir. For a vertical grid with n = 7, k = 3 and three groups:
  // Left 0, 1, 2; Right 4, 5, 6; Up 0, 3, 6; Down 2, 5, 6.
  std::vector<int> chosen;
  if ((dir == D::Left && vertical) || (dir == D::Up && !vertical)) {
    for (int i = 0; i < k && i < n; ++i) chosen.push_back(i);
  } else if ((dir == D::Right && vertical) || (dir == D::Down && !vertical)) {
    for (int i = std::max(0, n - k); i < n; ++i) chosen.push_back(i);
  } else if ((dir == D::Up && vertical) || (dir == D::Left && !vertical)) {
    for (int g = 0; g < groupCount && g * k < n; ++g) chosen.push_back(g * k);
  } else {
    for (int g = 0; g < groupCount; ++g) chosen.push_back(std::min(n - 1, (g + 1) * k - 1));
  }
  for (int i : chosen) items[i].Bind(dir, next);
}

void AutoNavigation::AfterFrameTick() {
  if (selectLastFocused) {
    engine::EventSystem* es = engine::EventSystem::Current();
    engine::Object* selected = es ? es->CurrentSelectedGameObject() : nullptr;
    Selectable* s = selected ? selected->GetComponent<Selectable>() : nullptr;
    // Reacts only to a change, so a steady selection causes no rebuild. Controls inside a nested
    // container are not in this list; that container handles them and reports through
    // ChildSelected.
    if (s && s != current.Get() &&
        std::any_of(items.begin(), items.end(), [s](const NavigationItem& it) { return it.selectable.Get() == s; })) {
      current = s;
      currentChild = nullptr;
      invalid = true;
      if (AutoNavigation* above = Above()) above->ChildSelected(this);
    }
  }
  // Changes only set the flag, so several of them before this point cost one rebuild here.
  if (invalid) {
    Rebuild();
    invalid = false;
  }
}
