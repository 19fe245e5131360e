// The settings: every property's key, default and stored form, the subsystems each setter
// reaches, the order Load applies them in, and the mapping curves.
#include "core/save/Options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"

namespace {

// Options, its hooks and the save manager are shared by the whole process, so each test starts
// with an empty store, no hooks and default bindings, and sets up what it needs.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    SaveSystem::ResetManager();
    Options::Targets() = {};
    Options::controllerBindings = {};
  }
  void TearDown() override {
    // The tests' hooks capture this or local variables by reference; clearing them here keeps a
    // later call from reaching objects that are gone.
    SaveSystem::ResetManager();
    Options::Targets() = {};
  }
  /// Fills every hook with a recorder of its name.
  void Record() {
    auto& t = Options::Targets();
    // The inner lambda takes any arguments and ignores them, so one recorder fits hooks of every
    // signature. It keeps the name only; tests that care about values install hooks of their own.
    auto name = [this](const char* n) { return [this, n](auto&&...) { calls.push_back(n); }; };
    t.setGamma = name("setGamma");
    t.enableEffects = name("enableEffects");
    t.setCloudQuality = name("setCloudQuality");
    t.setMasterLevel = name("setMasterLevel");
    t.setFXLevel = name("setFXLevel");
    t.setMusicLevel = name("setMusicLevel");
    t.setVoiceLevel = name("setVoiceLevel");
    t.enableSubtitles = name("enableSubtitles");
    t.setMusicShuffle = name("setMusicShuffle");
    t.setCameraFov = name("setCameraFov");
    t.setCameraSmoothing = name("setCameraSmoothing");
    t.applyControllerBindings = name("applyControllerBindings");
    t.setControlScheme = name("setControlScheme");
    t.setHiddenJoystick = name("setHiddenJoystick");
  }
  // Fetched anew on each use, because ResetManager replaces the state behind it; a reference kept
  // across a reset could be stale.
  const SaveFile& Store() { return SaveSystem::Manager().SaveGame(); }
  std::vector<std::string> calls;
};

using Names = std::vector<std::string>;

// One table line for each property. Values travel as double, which holds every int and float
// exactly, so both kinds share one loop and can be compared with EXPECT_EQ.
struct Row {
  const char* property;
  std::function<double()> get;
  std::function<void(double)> set;
  const char* key;  ///< null: not stored
  // For a float property this must be a float literal: 0.3f widened to double is not equal to 0.3.
  double defaultValue;
  const char* stored;  ///< "int", "float" or "none"
  Names appliers;
};

// Expands to the first three members of Row: the property's name as text, its getter and its
// setter. The stored key is written out separately because it may differ, as advancedVideoHDR and
// "advancedVideoHdr" do.
#define INT_PROP(name, setter) \
  #name, [] { return double(Options::name()); }, [](double v) { Options::setter(int(v)); }
#define FLOAT_PROP(name, setter) \
  #name, [] { return double(Options::name()); }, [](double v) { Options::setter(float(v)); }

TEST_F(OptionsTest, EveryPropertyKeyDefaultStoredTypeAndApplier) {
  const Names camera = {"setCameraFov", "setCameraSmoothing"};
  const Names controls = {"applyControllerBindings"};
  // The keys are what existing saves contain, so changing one, even in case, makes the stored
  // setting read as its default. The last column lists the hooks in call order: audioFX drives the
  // voice level too, and either camera setter applies both camera values. Ambient occlusion, the
  // voice setting and the hosted lobby are stored in ways this table cannot express and have a
  // test of their own.
  const Row rows[] = {
      {INT_PROP(videoBrightness, SetVideoBrightness), "videoBrightness", 10, "int", {"setGamma"}},
      {INT_PROP(advancedVideoPreset, SetAdvancedVideoPreset), "advancedVideoPreset", 4, "int", {}},
      {INT_PROP(advancedVideoClouds, SetAdvancedVideoClouds), "advancedVideoClouds", 2, "int", {}},
      {INT_PROP(advancedVideoShadows, SetAdvancedVideoShadows), "advancedVideoShadows", 4, "int", {}},
      {INT_PROP(advancedVideoTexture, SetAdvancedVideoTexture), "advancedVideoTexture", 2, "int", {}},
      {INT_PROP(advancedVideoAA, SetAdvancedVideoAA), "advancedVideoAA", 2, "int", {}},
      {INT_PROP(advancedVideoVsync, SetAdvancedVideoVsync), "advancedVideoVsync", 1, "int", {}},
      {INT_PROP(advancedVideoHDR, SetAdvancedVideoHDR), "advancedVideoHdr", 1, "int", {}},
      {INT_PROP(advancedVideoExposure, SetAdvancedVideoExposure), "advancedVideoExposure", 1, "int", {}},
      {INT_PROP(advancedVideoBloom, SetAdvancedVideoBloom), "advancedVideoBloom", 1, "int", {}},
      {INT_PROP(advancedVideoDOF, SetAdvancedVideoDOF), "advancedVideoDOF", 1, "int", {}},
      {INT_PROP(advancedVideoChromatic, SetAdvancedVideoChromatic), "advancedVideoChromatic", 1, "int", {}},
      {INT_PROP(audioMaster, SetAudioMaster), "audioMaster", 20, "int", {"setMasterLevel"}},
      {INT_PROP(audioFX, SetAudioFX), "audioFX", 1, "int", {"setFXLevel", "setVoiceLevel"}},
      {INT_PROP(audioMusic, SetAudioMusic), "audioMusic", 1, "int", {"setMusicLevel"}},
      {INT_PROP(audioSubtitles, SetAudioSubtitles), "audioSubtitles", 1, "int", {"enableSubtitles"}},
      {INT_PROP(audioShuffle, SetAudioShuffle), "audioShuffle", 0, "int", {"setMusicShuffle"}},
      {INT_PROP(cameraFov, SetCameraFov), "cameraFov", 5, "int", camera},
      {INT_PROP(cameraSmoothing, SetCameraSmoothing), "cameraSmoothing", 10, "int", camera},
      {INT_PROP(controllerLayout, SetControllerLayout), "controllerLayout", 0, "int", controls},
      {INT_PROP(controllerInvert, SetControllerInvert), "controllerInvert", 0, "int", controls},
      {INT_PROP(controllerInvertH, SetControllerInvertH), "controllerInvertH", 0, "int", controls},
      {INT_PROP(jumpToReleaseArms, SetJumpToReleaseArms), "jumpToReleaseArms", 0, "int", controls},
      {INT_PROP(TapScreenToReleaseArms, SetTapScreenToReleaseArms), "TapScreenToReleaseArms", 1, "int", controls},
      {INT_PROP(controllerLookMode, SetControllerLookMode), nullptr, 1, "none", {}},
      {FLOAT_PROP(controllerHSensitivity, SetControllerHSensitivity), nullptr, 1.0, "none", {}},
      {FLOAT_PROP(controllerVSensitivity, SetControllerVSensitivity), nullptr, 1.0, "none", {}},
      {INT_PROP(mouseInvert, SetMouseInvert), "mouseInvert", 0, "int", {}},
      {INT_PROP(mouseLookMode, SetMouseLookMode), "mouseLookMode", 0, "int", {}},
      {FLOAT_PROP(mouseSensitivity, SetMouseSensitivity), "mouseSensitivity", 0.3f, "float", {}},
      {INT_PROP(FloatingJoystick, SetFloatingJoystick), "FloatingJoystick", 0, "int", {"setControlScheme"}},
      {INT_PROP(HiddenJoystick, SetHiddenJoystick), "HiddenJoystick", 0, "int", {"setHiddenJoystick"}},
      {INT_PROP(ControlScheme, SetControlScheme), nullptr, 1, "none", {"setControlScheme"}},
      {INT_PROP(InvertX, SetInvertX), "InvertX", 0, "int", {}},
      {INT_PROP(InvertY, SetInvertY), "InvertY", 0, "int", {}},
      {INT_PROP(Rotate, SetRotate), "Rotate", 0, "int", {}},
      {INT_PROP(lobbyLevel, SetLobbyLevel), "lobbyLevel", 0, "int", {}},
      {INT_PROP(lobbyMaxPlayers, SetLobbyMaxPlayers), "lobbyMaxPlayers", 4, "int", {}},
      {INT_PROP(lobbyInviteOnly, SetLobbyInviteOnly), "lobbyInviteOnly", 0, "int", {}},
      {INT_PROP(lobbyJoinInProgress, SetLobbyJoinInProgress), "lobbyJoinInProgress", 1, "int", {}},
      {INT_PROP(lobbyLockLevel, SetLobbyLockLevel), "lobbyLockLevel", 0, "int", {}},
  };
  Record();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.property);
    // A new store for each row is what lets the size check below prove that a setter writes its
    // own key and no other.
    SaveSystem::ResetManager();
    calls.clear();
    EXPECT_EQ(r.get(), r.defaultValue);
    EXPECT_TRUE(Store().GameData().empty());  // reading stores nothing
    // 7 differs from every int default in the table, so a setter that did nothing would be
    // noticed; it also shows that switches store the number they are given, unclamped. 0.75 is
    // exact in binary and so survives the trip through text unchanged.
    double value = std::string(r.stored) == "float" ? 0.75 : 7;
    r.set(value);
    EXPECT_EQ(calls, r.appliers);
    // These setters leave no trace: the store stays empty and the getter keeps its default. The
    // hook may still run, as it does for ControlScheme. Their key is null, so it must not reach
    // the lookup in the other branch.
    if (std::string(r.stored) == "none") {
      EXPECT_TRUE(Store().GameData().empty());
      EXPECT_EQ(r.get(), r.defaultValue);
    } else {
      ASSERT_EQ(Store().GameData().size(), 1u);
      // The store holds text, and "?" would show up if the key were missing.
      EXPECT_EQ(Store().GetString(r.key, "?"), std::string(r.stored) == "float" ? "0.75" : "7");
      EXPECT_EQ(r.get(), value);
    }
  }
}

TEST_F(OptionsTest, PropertiesWithUnusualStorage) {
  // Ambient occlusion is stored but always reads 0.
  Options::SetAdvancedVideoAO(2);
  // The default of -1 tells a missing key from a stored value.
  EXPECT_EQ(Store().GetInt("advancedVideoAO", -1), 2);
  EXPECT_EQ(Options::advancedVideoAO(), 0);

  // The voice setting follows the effects setting.
  float fx = -1, voice = -1;
  // Both levels start at -1, which no setting gives, so a hook that was not called cannot pass for
  // one that was.
  Options::Targets().setFXLevel = [&](float l) { fx = l; };
  Options::Targets().setVoiceLevel = [&](float l) { voice = l; };
  // Setting the voice also writes the effects setting, so both levels go to 0; setting the effects
  // below brings the voice back in the same way.
  Options::SetAudioVoice(0);
  EXPECT_EQ(Options::audioFX(), 0);
  EXPECT_EQ(Store().GetInt("audioVoice", -1), 0);
  EXPECT_EQ(fx, 0.0f);
  EXPECT_EQ(voice, 0.0f);
  Options::SetAudioFX(1);
  EXPECT_EQ(Options::audioVoice(), 1);
  // A setting of 1 means a level of 0.8, not full volume.
  EXPECT_FLOAT_EQ(voice, 0.8f);

  // The lobby chosen for hosting: any 64-bit value comes back unchanged.
  for (uint64_t v : {uint64_t{0}, uint64_t{1}, uint64_t{0xFFFFFFFF}, uint64_t{1} << 32, uint64_t{0x8000000000000001},
                     std::numeric_limits<uint64_t>::max(), uint64_t{0xDEAD}}) {
    // The value is stored as two 32-bit ints, and these cases sit on the seam. For 0xFFFFFFFF the
    // low half is stored as -1: joined without first being made unsigned, its sign would fill the
    // upper half with ones.
    Options::SetMultiplayerLobbyLevel(v);
    EXPECT_EQ(Options::multiplayerLobbyLevel(), v);
  }
  Options::SetMultiplayerLobbyLevel(0x123456789ABCDEF0ull);
  // The high half fits an int as it is; the low half, 0x9ABCDEF0, has its top bit set and is
  // stored as the negative number -1698898192.
  EXPECT_EQ(Store().GetInt("multiplayerLobbyLevelH", 0), 0x12345678);
  EXPECT_EQ(Store().GetInt("multiplayerLobbyLevelL", 0), static_cast<int32_t>(0x9ABCDEF0u));

  // The cheat switch lives in memory only.
  Options::CheatsEnabled = 1;
  EXPECT_EQ(Store().GameData().count("CheatsEnabled"), 0u);
  // Put back by hand, since SetUp does not reset this variable and the next test would inherit it.
  Options::CheatsEnabled = 0;
}

// SetUp has left every hook empty, so both the setters and Load have to skip a hook that is not
// set.
TEST_F(OptionsTest, SettersWithoutTheirSubsystemOnlyStore) {
  Options::SetAudioMaster(5);
  Options::SetControllerInvert(1);
  Options::Load();
  EXPECT_EQ(Options::audioMaster(), 5);
  // Although controllerInvert is now stored as 1, the bindings keep their defaults: Load builds
  // them only when the applyControllerBindings hook is there.
  EXPECT_EQ(Options::controllerBindings, ControllerBindingSettings{});  // no player manager: not rebuilt
}

TEST_F(OptionsTest, LoadAppliesEverySettingInOrderWithItsValue) {
  // Gives every hook a recorder first. Those not replaced below, for the control scheme and the
  // hidden joystick, go on writing to calls, which is kept apart from values.
  Record();
  std::vector<std::string> values;
  auto& t = Options::Targets();
  t.setGamma = [&](float v) { values.push_back("gamma " + std::to_string(v)); };
  t.setCloudQuality = [&](int q) { values.push_back("clouds " + std::to_string(q)); };
  t.enableEffects = [&](const CameraEffectsSettings& e) {
    // The settings are compared here, inside the hook; the list gets only the word "effects" to
    // mark its place in the order.
    EXPECT_EQ(e, (CameraEffectsSettings{2, 0, true, true, true, true, true}));
    values.push_back("effects");
  };
  t.setMasterLevel = [&](float v) { values.push_back("master " + std::to_string(v)); };
  t.setMusicLevel = [&](float v) { values.push_back("music " + std::to_string(v)); };
  t.setFXLevel = [&](float v) { values.push_back("fx " + std::to_string(v)); };
  t.setVoiceLevel = [&](float v) { values.push_back("voice " + std::to_string(v)); };
  t.enableSubtitles = [&](bool on) { values.push_back(std::string("subtitles ") + (on ? "on" : "off")); };
  t.setMusicShuffle = [&](bool on) { values.push_back(std::string("shuffle ") + (on ? "on" : "off")); };
  t.applyControllerBindings = [&](const ControllerBindingSettings& b) {
    // The layout of 3 and the inversion come from the values stored below; the rest are the
    // defaults, with both sensitivities at their fixed 1.0.
    EXPECT_EQ(b, (ControllerBindingSettings{3, true, false, 1.0f, 1.0f, false, true}));
    values.push_back("bindings");
  };
  t.setCameraFov = [&](float v) { values.push_back("fov " + std::to_string(v)); };
  t.setCameraSmoothing = [&](float v) { values.push_back("smoothing " + std::to_string(v)); };
  // Written through the manager instead of the Options setters, so no hook runs before Load and
  // values starts empty.
  SaveSystem::Manager().SetInt("controllerLayout", 3);
  SaveSystem::Manager().SetInt("controllerInvert", 2);  // flags: above 0 is on
  SaveSystem::Manager().SetInt("audioMusic", 0);
  Options::Load();
  // The order is part of the check. Brightness 10, master 20, field of view 5 and smoothing 10
  // arrive as a twentieth of the setting: 0.5, 1, 0.25 and 0.5. The stored music value of 0 gives
  // level 0, while effects and voice at their default of 1 give 0.8. std::to_string always writes
  // six decimals, hence the exact texts.
  const std::vector<std::string> expected = {
      "gamma 0.500000", "clouds 2",    "effects",      "master 1.000000", "music 0.000000", "fx 0.800000",
      "voice 0.800000", "subtitles on", "shuffle off", "bindings",        "fov 0.250000",   "smoothing 0.500000"};
  EXPECT_EQ(values, expected);
  // Load also keeps the bindings in memory, equal to those handed to the hook.
  EXPECT_EQ(Options::controllerBindings, (ControllerBindingSettings{3, true, false, 1.0f, 1.0f, false, true}));
}

// LogMap bends a power curve through a centre point. For -80, -24, 0 the centre lies at (-24 + 80)
// / 80 = 0.7 of the target range, so the exponent is log 0.7 / log 0.5, about 0.515. An input of
// 0.25 is 0.5 squared and thus gives 0.7 squared, 0.49, or -80 + 80 * 0.49 = -40.8.
TEST_F(OptionsTest, MappingCurves) {
  // The audio laws of the game's mixer levels.
  EXPECT_NEAR(Options::LogMap(0.5f, 0, 1, -80, -24, 0), -24.0f, 1e-4f);
  // The six-argument form takes the middle of the source range as its centre, so only the target
  // centre, -24, is passed; the ends are met exactly.
  EXPECT_NEAR(Options::LogMap(0.0f, 0, 1, -80, -24, 0), -80.0f, 1e-4f);
  EXPECT_NEAR(Options::LogMap(1.0f, 0, 1, -80, -24, 0), 0.0f, 1e-4f);
  // The seven-argument form names the source centre as well: 0.8 maps to 0, and the stretch from
  // 0.8 to 1 covers the last 6 up to the maximum.
  EXPECT_NEAR(Options::LogMap(0.8f, 0, 0.8f, 1, -80, 0, 6), 0.0f, 1e-4f);
  EXPECT_NEAR(Options::LogMap(0.0f, 0, 0.8f, 1, -80, 0, 6), -80.0f, 1e-4f);
  EXPECT_NEAR(Options::LogMap(1.0f, 0, 0.8f, 1, -80, 0, 6), 6.0f, 1e-4f);
  EXPECT_NEAR(Options::LogMap(2.0f, 0, 0.8f, 1, -80, 0, 6), 6.0f, 1e-4f);  // clamped
  // A power curve: below the centre at a quarter of the range.
  EXPECT_NEAR(Options::LogMap(0.25f, 0, 1, -80, -24, 0), -80.0f + 80.0f * std::pow(0.25f, std::log(0.7f) / std::log(0.5f)),
              1e-3f);

  // Straight lines between the points: 2.5 is halfway from 0 to 5 and gives 1.5, halfway from 1 to
  // 2; 7.5 gives 3, halfway from 2 to 4. An input of -3 lies below the range and takes the first
  // target value.
  EXPECT_FLOAT_EQ(Options::ThreePointMap(5, 0, 5, 10, 1, 2, 4), 2.0f);
  EXPECT_FLOAT_EQ(Options::ThreePointMap(2.5f, 0, 5, 10, 1, 2, 4), 1.5f);
  EXPECT_FLOAT_EQ(Options::ThreePointMap(7.5f, 0, 5, 10, 1, 2, 4), 3.0f);
  EXPECT_FLOAT_EQ(Options::ThreePointMap(-3, 0, 5, 10, 1, 2, 4), 1.0f);
  // The same with three segments: 6 is halfway from 4 to 8 and gives 30, halfway from 20 to 40,
  // and 99 is held at the last value, 40.
  EXPECT_FLOAT_EQ(Options::FourPointMap(1, 0, 2, 4, 8, 0, 10, 20, 40), 5.0f);
  EXPECT_FLOAT_EQ(Options::FourPointMap(3, 0, 2, 4, 8, 0, 10, 20, 40), 15.0f);
  EXPECT_FLOAT_EQ(Options::FourPointMap(6, 0, 2, 4, 8, 0, 10, 20, 40), 30.0f);
  EXPECT_FLOAT_EQ(Options::FourPointMap(99, 0, 2, 4, 8, 0, 10, 20, 40), 40.0f);
}

TEST_F(OptionsTest, VideoPresets) {
  EXPECT_EQ(OptionsVideoPreset::Create(1), (OptionsVideoPreset{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(OptionsVideoPreset::Create(3), (OptionsVideoPreset{3, 2, 2, 2, 0, 0, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(OptionsVideoPreset::Create(4), (OptionsVideoPreset{4, 3, 3, 2, 2, 2, 1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(OptionsVideoPreset::Create(5), (OptionsVideoPreset{5, 4, 4, 2, 1, 3, 1, 1, 1, 1, 1, 1}));
  // Numbers on either side of the known presets give a default-constructed preset, not the nearest
  // one.
  EXPECT_EQ(OptionsVideoPreset::Create(0), OptionsVideoPreset{});
  EXPECT_EQ(OptionsVideoPreset::Create(6), OptionsVideoPreset{});
  // The stored defaults are not preset 4.
  OptionsVideoPreset p4 = OptionsVideoPreset::Create(4);
  // A fresh store names preset 4 but does not hold its values: clouds are 2 where the preset has
  // 3, and shadows 4 where it has 3. Neither set can be derived from the other.
  EXPECT_NE(p4.clouds, Options::advancedVideoClouds());
  EXPECT_NE(p4.shadows, Options::advancedVideoShadows());
  EXPECT_NE(p4.dof, Options::advancedVideoDOF());
}

}  // namespace

TEST_F(OptionsTest, BindingsBeforeTheFirstLoadAreThoseOfFreshSettings) {
  // A figure built before the settings are read plays with the in-memory bindings; they must be
  // the ones a fresh store gives, or its controls change under the player at the first load.
  Options::Targets().applyControllerBindings = [](const ControllerBindingSettings&) {};
  // The hook above does nothing but has to be set: without it Load would not rebuild the bindings,
  // and the comparison below would hold without testing anything.
  Options::Load();
  EXPECT_EQ(Options::controllerBindings, ControllerBindingSettings{});
}
