// The game root's default light lights the scenes between levels: the menus shown over the empty
// scene after a level (where nothing else lights the figure), not a level nor a scene with a
// light of its own, and it comes back on when a level is left even if the level's scene is gone.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/scene/SceneFile.h"
#include "tests/game/AppFixture.h"

namespace {

class DefaultLight : public floppet_test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    engine::Object& o = engine.CreateObject("DefaultLight", &game->GetObject());
    light = &o.AddComponent<engine::Light>();
    game->defaultLight = light;
  }
  engine::Light* light = nullptr;
};

TEST_F(DefaultLight, LightsOnlyWhereNoLevelRunsAndNothingElseLights) {
  struct Case {
    const char* what;
    GameState state;
    bool sceneLight;
    bool lit;
  };
  const Case cases[] = {
      {"the menus over an empty scene", GameState::Inactive, false, true},
      {"a loading screen over the empty scene", GameState::LoadingLevel, false, true},
      {"the title scene with its sun", GameState::Inactive, true, false},
      {"a level", GameState::PlayingLevel, true, false},
      {"a level without a light of its own", GameState::PlayingLevel, false, false},
      {"a paused level", GameState::Paused, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Object* sun = nullptr;
    if (c.sceneLight) sun = &engine.CreateObject("Sun");
    if (sun) sun->AddComponent<engine::Light>();
    game->state = c.state;
    game->RefreshDefaultLight();
    EXPECT_EQ(light->Enabled(), c.lit);
    if (sun) {
      engine.Destroy(*sun);
      Frames(1);
    }
  }
}

TEST_F(DefaultLight, LeavingALevelWhoseSceneIsGoneLightsTheMenusAgain) {
  game->state = GameState::PlayingLevel;
  game->RefreshDefaultLight();
  ASSERT_FALSE(light->Enabled());
  Game::currentLevel = nullptr;  // the level's scene was replaced before the game heard of it
  game->AfterUnload();
  EXPECT_TRUE(light->Enabled());
  // And a scene load that brings a light of its own puts it out.
  engine::Object& sun = engine.CreateObject("Sun");
  sun.AddComponent<engine::Light>();
  game->RefreshDefaultLight();
  EXPECT_FALSE(light->Enabled());
}

}  // namespace
