// With the worker lockstep on (scripted runs), a background load is done the first time it is
// polled, however long its worker takes: a scene parsed on a worker is in place after one frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FrameLockstep.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/TempFolder.h"

namespace {

struct Lockstep {
  Lockstep() { engine::FrameLockstep::Set(true); }
  ~Lockstep() { engine::FrameLockstep::Set(false); }
};

// A scene big enough that its parse takes many frames of an empty engine.
std::string BigScene(int objects) {
  std::string s = "{\"objects\": [";
  for (int i = 0; i < objects; ++i) {
    if (i) s += ",";
    s += "{\"name\": \"Stone" + std::to_string(i) + "\", \"position\": [" + std::to_string(i) + ", 0.5, -2.25]}";
  }
  return s + "]}";
}

TEST(FrameLockstep, ABackgroundSceneLoadIsDoneAfterOneFrame) {
  floppet_test::TempFolder assets;
  std::filesystem::create_directories(assets.Path() / "scenes");
  std::ofstream(assets.Path() / "scenes" / "Quarry.json") << BigScene(20000);
  const auto previous = engine::Resources::AssetsRoot();
  engine::Resources::SetAssetsRoot(assets.Path());
  {
    engine::Engine engine;
    Lockstep on;
    auto op = engine::SceneFile::LoadSceneAsync("Quarry");
    engine.Frame();
    EXPECT_TRUE(op->isDone) << "the first frame waited for the parse";
    EXPECT_TRUE(op->succeeded);
    EXPECT_EQ(engine.ActiveScene().Name(), "Quarry");
    EXPECT_NE(engine.FindObject("Stone19999"), nullptr);
  }
  engine::Resources::SetAssetsRoot(previous);
}

}  // namespace
