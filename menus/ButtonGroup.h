#pragma once
// Links the active widgets of a group into one vertical loop: down from each leads to the next
// in hierarchy order, down from the last back to the first (and up the other way). Rebuilt,
// not explicit, each time the group is activated.
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

class ButtonGroup : public engine::Component {
 public:
  /// Relinks every active widget under the group (its own object included); with makeExplicit
  /// every one of them switches to explicit navigation, also a group of one.
  void RebuildLinks(bool makeExplicit);
  /// `above` leads down to `below`, `below` up to `above`; navigation modes unchanged.
  static void Link(engine::Selectable* above, engine::Selectable* below);

  void OnActivated() override { RebuildLinks(false); }
};
