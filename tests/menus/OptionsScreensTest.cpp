// The options hub and its audio page as the menu template builds them: each switch and slider
// writes its setting the moment it moves (a slider's value truncated), the pages show the stored
// settings when they get the focus, and the sliders have the ranges of their settings.
#include <functional>

#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/scene/SceneFile.h"
#include "menus/AudioMenu.h"
#include "menus/MenuSlider.h"
#include "menus/MenuToggle.h"
#include "menus/OptionsMenu.h"
#include "tests/menus/MenuFixture.h"

namespace floppet_test {
namespace {

class OptionsScreens : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    MenuSystem::ResetStatics();
    Dialogs::ResetStatics();
    SaveSystem::ResetManager();
    engine::RegisterUiTypes();
    RegisterAppTypes();
    ASSERT_NE(engine::SceneFile::Instantiate("MenuSystem"), nullptr);
    ASSERT_NE(MenuSystem::instance, nullptr);
    hub = MenuSystem::instance->GetMenu<OptionsMenu>();
    page = MenuSystem::instance->GetMenu<AudioMenu>();
    ASSERT_TRUE(hub && page);
    hub->GetObject().SetActive(true);
    page->GetObject().SetActive(true);
  }
  void TearDown() override { SaveSystem::ResetManager(); }
  engine::Engine engine;
  engine::Input input{false};
  OptionsMenu* hub = nullptr;
  AudioMenu* page = nullptr;
};

TEST_F(OptionsScreens, TheAudioPagesSlidersWriteTheirSettingsAndShowTheStoredOnes) {
  struct Case {
    const char* name;
    MenuSlider* slider;
    float max;
    std::function<int()> get;
    std::function<void(int)> set;
  };
  const Case cases[] = {
      {"master", page->masterSlider.Get(), 20, Options::audioMaster, Options::SetAudioMaster},
      {"effects", page->fxSlider.Get(), 1, Options::audioFX, Options::SetAudioFX},
      {"music", page->musicSlider.Get(), 1, Options::audioMusic, Options::SetAudioMusic},
      {"voice", page->voiceSlider.Get(), 1, Options::audioVoice, Options::SetAudioVoice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.slider);
    EXPECT_EQ(c.slider->MinValue(), 0);
    EXPECT_EQ(c.slider->MaxValue(), c.max);
    EXPECT_TRUE(c.slider->WholeNumbers()) << "the arrow keys step whole values";
    // Shown on focus without writing anything.
    c.set(0);
    page->OnGotFocus();
    EXPECT_EQ(c.slider->Value(), 0);
    c.set(static_cast<int>(c.max));
    page->OnGotFocus();
    EXPECT_EQ(c.slider->Value(), c.max);
    // Moved: written at once.
    c.slider->SetValue(0);
    EXPECT_EQ(c.get(), 0);
    c.slider->SetValue(c.max);
    EXPECT_EQ(c.get(), static_cast<int>(c.max));
  }
  page->masterSlider->SetValue(10);
  EXPECT_EQ(Options::audioMaster(), 10);
  page->MasterChanged(13.9f);
  EXPECT_EQ(Options::audioMaster(), 13) << "truncated toward zero";
  // The voice setting carries the effects one with it.
  page->voiceSlider->SetValue(0);
  EXPECT_EQ(Options::audioFX(), 0);
}

TEST_F(OptionsScreens, TheHubsSwitchesWriteTheirSettingsAndShowTheStoredOnes) {
  struct Case {
    const char* name;
    MenuToggle* toggle;
    std::function<int()> get;
    std::function<void(int)> set;
  };
  const Case cases[] = {
      {"effects", hub->fxSelector.Get(), Options::audioFX, Options::SetAudioFX},
      {"music", hub->musicSelector.Get(), Options::audioMusic, Options::SetAudioMusic},
      {"voice", hub->voiceSelector.Get(), Options::audioVoice, Options::SetAudioVoice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.toggle);
    c.set(0);
    hub->OnGotFocus();
    EXPECT_EQ(c.toggle->selectedIndex, 0);
    c.set(1);
    hub->OnGotFocus();
    EXPECT_EQ(c.toggle->selectedIndex, 1);
    EXPECT_EQ(c.get(), 1) << "showing writes nothing";
    c.toggle->NextValue();  // wraps round to off
    EXPECT_EQ(c.get(), 0);
    c.toggle->NextValue();
    EXPECT_EQ(c.get(), 1);
  }
  // Switching the voice off switches the effects off too, as the hub shows on its next focus.
  hub->voiceSelector->NextValue();
  EXPECT_EQ(Options::audioVoice(), 0);
  hub->OnGotFocus();
  EXPECT_EQ(hub->fxSelector->selectedIndex, 0);
}

}  // namespace
}  // namespace floppet_test
