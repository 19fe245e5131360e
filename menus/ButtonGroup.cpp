/*
 * Gathers the group's active selectables once and ties neighbours pairwise through
 * MenuTransition::Link.
 */
#include "menus/ButtonGroup.h"

#include "menus/MenuTransition.h"

void ButtonGroup::Link(engine::Selectable* above, engine::Selectable* below) { MenuTransition::Link(above, below, false); }

void ButtonGroup::RebuildLinks(bool makeExplicit) {
  std::vector<engine::Selectable*> widgets = GetObject().GetComponentsInChildren<engine::Selectable>(false);
  const size_t n = widgets.size();
  // A lone widget gets no links, since the closing link would join it to itself.
  if (n >= 2) {
    for (size_t i = 0; i + 1 < n; ++i) Link(widgets[i], widgets[i + 1]);
    Link(widgets[n - 1], widgets[0]);
  }
  if (makeExplicit)
    for (engine::Selectable* w : widgets) w->navigation.mode = engine::NavigationMode::Explicit;
}
