// Automatic navigation on fake widget trees: the grid links, entry into nested containers, the
// guards on the group sizes, and a headless arrow-key walk through a panel.
#include "menus/AutoNavigation.h"
#include "tests/menus/MenuFixture.h"

namespace floppet_test {
namespace {

// Builds small trees of containers and buttons and checks the up, down, left and right links that
// AutoNavigation writes into the selectables. Rebuild collects a container's items and links them.
// Items fill the groups in creation order, a group being a row for Horizontal and a column for
// Vertical; moving along a group wraps round, while moving across groups stops at the edge.
// GetSelectableItem tells which widget receives the focus when a container is entered in a given
// direction.
class Navigation : public MenuFixture {
 protected:
  /// A container with n buttons under `parent`.
  AutoNavigation& Panel(engine::Object& parent, int n, int groups, NavigationDirection d, std::vector<engine::Selectable*>& out) {
    engine::Object& o = engine.CreateObject("Panel", &parent);
    auto& nav = o.AddComponent<AutoNavigation>();
    nav.direction = d;
    nav.SetGroupCount(groups);
    for (int i = 0; i < n; ++i) out.push_back(&ButtonOn(("B" + std::to_string(i)).c_str(), o));
    return nav;
  }
  static engine::Selectable* Up(engine::Selectable* s) { return s->navigation.selectOnUp.Get(); }
  static engine::Selectable* Down(engine::Selectable* s) { return s->navigation.selectOnDown.Get(); }
  static engine::Selectable* Left(engine::Selectable* s) { return s->navigation.selectOnLeft.Get(); }
  static engine::Selectable* Right(engine::Selectable* s) { return s->navigation.selectOnRight.Get(); }
};

TEST_F(Navigation, SevenItemsInThreeRows) {
  std::vector<engine::Selectable*> b;
  AutoNavigation& nav = Panel(screen->GetObject(), 7, 3, NavigationDirection::Horizontal, b);
  screen->GetObject().SetActive(true);
  nav.Rebuild();
  EXPECT_EQ(nav.ItemsPerGroup(), 3);
  struct Case {
    int item, up, down, left, right;  // -1: no neighbour
  };
  // The rows hold 7 / 3 rounded up, 3 items: 0 1 2, then 3 4 5, then 6 alone. Right from 2 wraps
  // to 0, but up from 0 has no neighbour. Down from 4 or 5 finds nothing in its own column and
  // takes the last item, 6, which is its own neighbour to the left and right.
  for (const Case& k : {Case{0, -1, 3, 2, 1}, Case{2, -1, 5, 1, 0}, Case{3, 0, 6, 5, 4}, Case{4, 1, 6, 3, 5},
                        Case{5, 2, 6, 4, 3}, Case{6, 3, -1, 6, 6}}) {
    SCOPED_TRACE(k.item);
    auto at = [&](int i) { return i < 0 ? nullptr : b[static_cast<size_t>(i)]; };
    EXPECT_EQ(Up(b[k.item]), at(k.up));
    EXPECT_EQ(Down(b[k.item]), at(k.down));
    EXPECT_EQ(Left(b[k.item]), at(k.left));
    EXPECT_EQ(Right(b[k.item]), at(k.right));
    EXPECT_EQ(b[k.item]->navigation.mode, engine::NavigationMode::Explicit);
  }
}

TEST_F(Navigation, OneColumnWrapsAndLeavesTheSidesAlone) {
  std::vector<engine::Selectable*> b;
  AutoNavigation& nav = Panel(screen->GetObject(), 4, 1, NavigationDirection::Vertical, b);
  screen->GetObject().SetActive(true);
  nav.Rebuild();
  EXPECT_EQ(Down(b[3]), b[0]);
  EXPECT_EQ(Up(b[0]), b[3]);
  EXPECT_EQ(Down(b[1]), b[2]);
  for (auto* s : b) {
    EXPECT_EQ(Left(s), nullptr);
    EXPECT_EQ(Right(s), nullptr);
  }
}

TEST_F(Navigation, GroupSizesBelowOneAreGuarded) {
  std::vector<engine::Selectable*> b;
  AutoNavigation& nav = Panel(screen->GetObject(), 3, 0, NavigationDirection::Vertical, b);
  EXPECT_EQ(nav.GroupCount(), 1);
  // With this flag the group size is the value set below and is not worked out from the group
  // count, so it needs a lower bound of its own.
  nav.fixedItemsPerGroup = true;
  nav.SetItemsPerGroup(-2);
  EXPECT_EQ(nav.ItemsPerGroup(), 1);
  screen->GetObject().SetActive(true);
  nav.Rebuild();  // must neither divide by zero nor loop
  nav.current = b[1];
  // Groups of one put each button in a column by itself, so entering the column of b[1] from above
  // lands on b[1].
  EXPECT_EQ(nav.GetSelectableItem(NavigationItemDirection::Down), b[1]);
}

TEST_F(Navigation, EnteringANestedGridLandsOnTheRememberedPlace) {
  screen->GetObject().SetActive(true);
  engine::Object& outer = engine.CreateObject("Outer", &screen->GetObject());
  auto& parent = outer.AddComponent<AutoNavigation>();
  parent.direction = NavigationDirection::Horizontal;
  engine::Selectable& before = ButtonOn("Before", outer);
  std::vector<engine::Selectable*> b;
  AutoNavigation& grid = Panel(outer, 6, 2, NavigationDirection::Vertical, b);  // 2 columns x 3
  grid.Rebuild();
  // The test rebuilds only the grid, yet the parent already has its items: the button and the grid
  // as a whole, not the six widgets inside.
  EXPECT_EQ(parent.items.size(), 2u) << "the nested container is one item";
  EXPECT_EQ(grid.GetSelectableItem(NavigationItemDirection::Right), b[0]) << "nothing remembered: the first widget";
  grid.defaultItem = b[2];
  EXPECT_EQ(grid.GetSelectableItem(NavigationItemDirection::Right), b[2]) << "else the default item";
  grid.current = b[4];
  struct Case {
    NavigationItemDirection arriving;
    int expected;
  };
  // The columns are 0 1 2 and 3 4 5, and the remembered b[4] is in the middle row of the second.
  // Moving right enters the first column and moving left the last, both in the middle row (1 and
  // 4). Moving down enters the remembered column at its top and moving up at its bottom (3 and 5).
  for (const Case& k : {Case{NavigationItemDirection::Right, 1}, Case{NavigationItemDirection::Left, 4},
                        Case{NavigationItemDirection::Down, 3}, Case{NavigationItemDirection::Up, 5}}) {
    EXPECT_EQ(grid.GetSelectableItem(k.arriving), b[k.expected]) << static_cast<int>(k.arriving);
  }
  // Focus moved inside the grid: the parent rebuilds so that entering lands there.
  events->SetSelectedGameObject(&b[5]->GetObject());
  Frame();
  EXPECT_EQ(grid.current.Get(), b[5]);
  EXPECT_EQ(parent.currentChild.Get(), &grid);
  EXPECT_EQ(Right(&before), grid.GetSelectableItem(NavigationItemDirection::Right));
  EXPECT_EQ(Right(&before), b[2]) << "entering moving right: same row of the first column";
}

TEST_F(Navigation, IgnoredWidgetsAreSkippedButTheirChildrenSearched) {
  engine::Object& o = engine.CreateObject("Panel", &screen->GetObject());
  auto& nav = o.AddComponent<AutoNavigation>();
  engine::Button& skipped = ButtonOn("Skipped", o);
  engine::Button& inner = ButtonOn("Inner", skipped.GetObject());
  engine::Button& hidden = ButtonOn("Hidden", o);
  hidden.GetObject().SetActive(false);
  nav.ignoreObjects.push_back(&skipped);
  screen->GetObject().SetActive(true);
  nav.Rebuild();
  // Of the three buttons, one is left out as ignored and one as inactive, which leaves the ignored
  // button's child.
  ASSERT_EQ(nav.items.size(), 1u);
  EXPECT_EQ(nav.items[0].selectable.Get(), &inner);
}

TEST_F(Navigation, ArrowKeysWalkAThreeByThreePanel) {
  std::vector<engine::Selectable*> b;
  Panel(screen->GetObject(), 9, 3, NavigationDirection::Horizontal, b);
  screen->defaultElement = &b[0]->GetObject();
  MenuSystem::FocusOnMouseOver(false);  // the buttons overlap under the resting mouse
  menus->FadeInForward(*screen, 0);
  Frame();  // the after-frame rebuild
  ASSERT_EQ(events->CurrentSelectedGameObject(), &b[0]->GetObject()) << events->CurrentSelectedGameObject()->Path();
  struct Step {
    engine::KeyCode key;
    int expected;
  };
  using K = engine::KeyCode;
  // Each step starts where the one before ended, so their order matters. Right from 8 wraps to 6
  // and left from 3 wraps to 5, both staying in their row.
  for (const Step& s : {Step{K::RightArrow, 1}, Step{K::DownArrow, 4}, Step{K::DownArrow, 7}, Step{K::RightArrow, 8},
                        Step{K::RightArrow, 6}, Step{K::UpArrow, 3}, Step{K::LeftArrow, 5}}) {
    PressKey(s.key);
    EXPECT_EQ(events->CurrentSelectedGameObject(), &b[s.expected]->GetObject()) << s.expected;
  }
}

}  // namespace
}  // namespace floppet_test
