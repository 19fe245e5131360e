// The pause menu as the game loads it, on a real (virtual) display at the game's size, under the
// screen effects the video settings put on every camera: the focused button must stand out from
// the others whatever the effects, and bloom, which brightens what is already light, must not
// wash its frame into the white of the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "core/LocalizationManager.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/AppTypes.h"
#include "game/Game.h"
#include "menus/Dialogs.h"
#include "menus/MenuButton.h"
#include "menus/MenuSystem.h"
#include "menus/PauseMenu.h"
#include "tests/support/GlFixture.h"

namespace {

constexpr int kW = 1280, kH = 720;
// Roughly the blurred, dimmed level behind the pause menu.
const engine::Color kBehind{0.2f, 0.27f, 0.36f, 1};

struct Effects {
  const char* what;
  bool bloom;
  float bloomIntensity;
  float postExposure, gamma;  // the brightness setting at its top
};

class FocusShot : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    MenuSystem::ResetStatics();
    Dialogs::ResetStatics();
    Game::instance = nullptr;
    window.Open(engine, {.title = "focus", .width = kW, .height = kH, .background = kBehind});
    if (IsSkipped()) return;
    engine::RegisterUiTypes();
    RegisterAppTypes();
    // The buttons' own words, so the labels stand where the player sees them.
    if (auto table = engine::Resources::LoadText("localization/Localization.csv")) LocalizationManager::StartupLanguage(*table);
    ASSERT_NE(engine::SceneFile::Instantiate("MenuSystem"), nullptr);
    Frames(1);
    MenuSystem::ShowPauseMenu();
    Frames(25);  // the swing in has settled
    pause = MenuSystem::instance->GetMenu<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    for (MenuButton* b : pause->GetObject().GetComponentsInChildren<MenuButton>(false)) buttons.push_back(b);
    ASSERT_GE(buttons.size(), 3u);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      input.Update();
      engine.Frame(0.02f);
    }
  }
  /// The effects on every camera, as the game's video settings put them (the menu's overlay
  /// camera included).
  void Apply(const Effects& e) {
    for (engine::Camera* c : engine.FindObjectsOfType<engine::Camera>()) {
      engine::ScreenEffects& fx = c->Effects();
      fx.bloom = e.bloom;
      fx.bloomIntensity = e.bloomIntensity;
      fx.postExposure = e.postExposure;
      fx.gamma = e.gamma;
    }
  }
  /// The pixel at a point of the button's rectangle, given in pixels from its lower-left corner
  /// (negative: from the upper-right).
  static engine::Color At(const engine::Texture2D& shot, const MenuButton& b, float dx, float dy) {
    const auto corners = engine::RectOf(b.GetObject()).GetWorldCorners();
    const float x = dx >= 0 ? corners[0].x + dx : corners[2].x + dx;
    const float y = dy >= 0 ? corners[0].y + dy : corners[2].y + dy;
    return shot.GetPixel(static_cast<int>(x), static_cast<int>(y));
  }
  static float Distance(const engine::Color& a, const engine::Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  }

  engine::Engine engine;
  engine::Input input{false};
  gltest::GlWindow window;
  PauseMenu* pause = nullptr;
  std::vector<MenuButton*> buttons;
};

TEST_F(FocusShot, TheFocusedButtonStandsOutUnderEveryEffect) {
  const Effects settings[] = {
      {"no effects", false, 0, 0, 0},
      {"bloom", true, 1, 0, 0},
      {"strong bloom", true, 3, 0, 0},
      {"bloom at the top brightness", true, 1, 1, 0.5f},
  };
  for (bool controller : {false, true}) {
    // Pointer mode tints a highlighted button white like the rest; controller mode grey.
    MenuSystem::instance->SwitchInputMode(controller);
    for (const Effects& e : settings) {
      for (size_t focus : {size_t{0}, size_t{2}}) {
        SCOPED_TRACE(std::string(e.what) + (controller ? ", controller mode" : ", pointer mode") + ", button " +
                     std::to_string(focus));
        engine::EventSystem::Current()->SetSelectedGameObject(&buttons[focus]->GetObject());
        Frames(10);  // past the colour fade
        Apply(e);
        const std::string file = std::string("focus_") + (controller ? "pad_" : "pointer_") + std::to_string(&e - settings) +
                                 "_" + std::to_string(focus) + ".png";
        std::shared_ptr<engine::Texture2D> shot = window.Shot(file.c_str());
        ASSERT_TRUE(shot);
        for (size_t i = 0; i < buttons.size(); ++i) {
          if (i == focus) continue;
          SCOPED_TRACE("against button " + std::to_string(i));
          // Just inside each edge, where the frame runs, and away from the label.
          for (auto [dx, dy] : {std::pair{3.0f, 40.0f}, std::pair{-3.0f, 40.0f}, std::pair{60.0f, 3.0f}, std::pair{60.0f, -3.0f}}) {
            const engine::Color framed = At(*shot, *buttons[focus], dx, dy);
            const engine::Color plain = At(*shot, *buttons[i], dx, dy);
            EXPECT_GT(Distance(framed, plain), 0.4f) << "at " << dx << "," << dy;
            EXPECT_GT(framed.r - framed.b, 0.5f) << "the frame keeps its orange";
            EXPECT_GT(std::min({plain.r, plain.g, plain.b}), 0.6f) << "a plain button stays light";
          }
        }
      }
    }
  }
}

}  // namespace
