#pragma once
// A list view on a menu screen for tests: a 400 x 500 viewport at the canvas centre with a scroll
// view, a container laid out by a vertical (or horizontal) group with 10 px spacing, and an entry
// template of 100 px (a menu button with a label and a thumbnail) outside the container. With
// margins the first spacer is 500 / 2 - 100 / 2 - 10 = 190 px, so entry i is centred when the
// content has moved by 110 x i.
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menus/ListView.h"
#include "menus/MenuButton.h"
#include "menus/WorkshopMenuItem.h"
#include "tests/menus/MenuFixture.h"

namespace floppet_test {

struct BuiltList {
  static constexpr float kViewport = 500, kEntry = 100, kSpacing = 10;
  ListView* list = nullptr;
  ListViewItem* templateItem = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
};

/// Builds the list (not yet bound) under `parent`, its entries of type Item.
template <typename Item = ListViewItem>
BuiltList BuildList(engine::Engine& engine, engine::Object& parent, bool horizontal = false) {
  constexpr float kViewport = BuiltList::kViewport, kEntry = BuiltList::kEntry;
  BuiltList out;
  engine::Object& view = engine.CreateObject("List", &parent);
  view.AddComponent<engine::RectTransform>().SetSizeDelta(horizontal ? engine::Vector2{kViewport, 400}
                                                                     : engine::Vector2{400, kViewport});
  view.AddComponent<engine::Image>();
  out.scroll = &view.AddComponent<engine::ScrollRect>();
  out.scroll->horizontal = horizontal;
  out.scroll->vertical = !horizontal;

  engine::Object& content = engine.CreateObject("Content", &view);
  out.content = &content.AddComponent<engine::RectTransform>();
  engine::LinearLayoutGroup* group = nullptr;
  if (horizontal) {
    out.content->SetAnchors({0, 0}, {0, 1});
    out.content->SetPivot({0, 0.5f});
    group = &content.AddComponent<engine::HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    content.AddComponent<engine::ContentSizeFitter>().horizontalFit = engine::FitMode::PreferredSize;
  } else {
    out.content->SetAnchors({0, 1}, {1, 1});
    out.content->SetPivot({0.5f, 1});
    group = &content.AddComponent<engine::VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
  }
  group->spacing = BuiltList::kSpacing;
  group->childControlWidth = group->childControlHeight = true;
  out.content->SetAnchoredPosition({0, 0});
  out.scroll->SetContent(out.content);

  engine::Object& entry = engine.CreateObject("Entry", &view);
  entry.AddComponent<engine::RectTransform>().SetSizeDelta({kEntry, kEntry});
  entry.AddComponent<engine::Image>();
  auto& button = entry.AddComponent<MenuButton>();
  auto& le = entry.AddComponent<engine::LayoutElement>();
  (horizontal ? le.minWidth : le.minHeight) = kEntry;
  (horizontal ? le.preferredWidth : le.preferredHeight) = kEntry;
  Item& item = entry.AddComponent<Item>();
  out.templateItem = &item;
  engine::Object& label = engine.CreateObject("Label", &entry);
  label.AddComponent<engine::RectTransform>();
  label.AddComponent<engine::Text>();
  engine::Object& thumbnail = engine.CreateObject("Thumbnail", &entry);
  thumbnail.AddComponent<engine::RectTransform>();
  auto& raw = thumbnail.AddComponent<engine::RawImage>();
  if constexpr (std::is_base_of_v<WorkshopMenuItem, Item>) {
    item.label = &label;
    item.image = &raw;
  }

  out.list = &view.AddComponent<ListView>();
  out.list->itemTemplate = &button;
  out.list->itemContainer = &content;
  out.list->OnBuilt();  // as the scene loader does once the fields are set
  return out;
}

class ListFixture : public MenuFixture {
 protected:
  /// Builds the list (not yet bound), replacing one made before.
  ListView& MakeList(bool horizontal = false) {
    if (list) engine.DestroyImmediate(list->GetObject());
    screen->GetObject().SetActive(true);
    BuiltList built = BuildList(engine, screen->GetObject(), horizontal);
    list = built.list;
    templateItem = built.templateItem;
    scroll = built.scroll;
    contentRect = built.content;
    return *list;
  }
  static std::vector<std::any> Elements(int n) {
    std::vector<std::any> out;
    for (int i = 0; i < n; ++i) out.emplace_back(std::string("element ") + std::to_string(i));
    return out;
  }
  ListViewItem* Item(int i) const { return list->Items().at(static_cast<size_t>(i)); }
  /// Moves the content so that the viewport shows it `offset` px from its start.
  void ScrollTo(float offset) {
    contentRect->SetAnchoredPosition(scroll->horizontal ? engine::Vector2{-offset, 0} : engine::Vector2{0, offset});
  }
  float ScaleOf(int i) const { return Item(i)->GetObject().GetTransform().LocalScale().x; }
  /// A touch at canvas point `from` travelling `along` px along the list's axis, then lifted;
  /// frames until the list has seen the end.
  /// A touch from `from` (off the screen centre) `along` the axis; `landed` runs once the
  /// finger is down.
  void Swipe(engine::Vector2 from, float along, bool horizontal = false, const std::function<void()>& landed = {}) {
    const engine::Vector2 start = from + engine::Vector2{640, 360};
    const engine::Vector2 end = start + (horizontal ? engine::Vector2{along, 0} : engine::Vector2{0, along});
    input.InjectTouch(1, engine::TouchPhase::Began, start);
    Frame();
    if (landed) landed();
    input.InjectTouch(1, engine::TouchPhase::Moved, end);
    Frame();
    input.InjectTouch(1, engine::TouchPhase::Ended, end);
    Frame();
    Frame();
  }

  ListView* list = nullptr;
  ListViewItem* templateItem = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* contentRect = nullptr;
};

}  // namespace floppet_test
