// The video catalogue: what the stored progress unlocks and which input the entries are for.
#include <gtest/gtest.h>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "menus/VideoRepository.h"

namespace {

// Checks which catalogue entries are listed for a given progress and input device. Items are
// children of one object, and CollectItems must run after they exist and before the list is asked
// for. ListAvailableItems then filters the collected items and keeps their order.
class VideoCatalogue : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  void TearDown() override { engine::Log::SetEcho(true); }
  VideoRepositoryItem& Item(const char* name, int level, int checkpoint) {
    auto& item = engine.CreateObject(name, &repo).AddComponent<VideoRepositoryItem>();
    item.level = level;
    item.checkpoint = checkpoint;
    return item;
  }
  engine::Engine engine;
  engine::Object& repo = engine.CreateObject("Videos");
};

TEST_F(VideoCatalogue, ProgressUnlocksWhatLiesBefore) {
  Item("GrabTutorial", 0, 0);
  Item("CarryTutorial", 1, 3);
  Item("ClimbTutorial", 2, 0);
  Item("PushTutorial", 2, 1);
  auto& repository = repo.AddComponent<VideoRepository>();
  repository.CollectItems();
  struct Case {
    int level, checkpoint;
    size_t count;
  };
  // An entry is listed once progress lies strictly past it, level first and checkpoint second. At
  // 2/0 the entries 0/0 and 1/3 are listed, but 2/0 itself waits for 2/1.
  for (const Case c : {Case{0, 0, 0}, Case{0, 1, 1}, Case{2, 0, 2}, Case{2, 1, 3}, Case{3, 0, 4}}) {
    const auto listed = repository.ListAvailableItems(c.level, c.checkpoint);
    EXPECT_EQ(listed.size(), c.count) << c.level << "/" << c.checkpoint;
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i], repository.items[i]);
  }
}

TEST_F(VideoCatalogue, ControllerPlayersSeeTheControllerEntries) {
  auto& mouseOnly = Item("A", 0, 0);
  mouseOnly.showController = false;
  auto& padOnly = Item("B", 0, 0);
  padOnly.showMouse = false;
  auto& repository = repo.AddComponent<VideoRepository>();
  repository.CollectItems();
  // With no figure in the engine the mouse entries are listed.
  EXPECT_EQ(repository.ListAvailableItems(1, 0), std::vector<VideoRepositoryItem*>{&mouseOnly});
  engine::Object& figure = engine.CreateObject("Figure");
  Floppet& f = figure.AddComponent<Floppet>();
  f.controls.Reset(&figure.AddComponent<FloppetControls>());
  // The repository is never handed the figure; it finds the control mode itself at the next call,
  // with no new CollectItems.
  f.controls->mouseControl = false;
  EXPECT_EQ(repository.ListAvailableItems(1, 0), std::vector<VideoRepositoryItem*>{&padOnly});
}

}  // namespace
