// The settings as a saved game from another device or a damaged cloud copy gives them: every
// setting's stored text and the stored key bindings, applied by Options::Load. The input is
// lines ('\n' apart), each a setting picked by its first byte and the text stored for it.
// Whatever is stored, applying it never throws, every steered level is a number within its
// range, each action keeps its controller bindings, and the key bindings that were applied
// are stored and applied back to the same.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/Options.h"
#include "core/save/SavePrefs.h"
#include "core/save/SaveSystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputAction.h"

namespace {

constexpr const char* kKeys[] = {
    Options::kKeyboardBindingsKey, "FloatingJoystick", "HiddenJoystick", "InvertX", "InvertY", "Rotate",
    "TapScreenToReleaseArms", "advancedVideoAA", "advancedVideoBloom", "advancedVideoChromatic",
    "advancedVideoClouds", "advancedVideoDOF", "advancedVideoExposure", "advancedVideoHdr", "advancedVideoPreset",
    "advancedVideoShadows", "advancedVideoTexture", "advancedVideoVsync", "audioFX", "audioMaster", "audioMusic",
    "audioShuffle", "audioSubtitles", "cameraFov", "cameraSmoothing", "controllerInvert", "controllerInvertH",
    "controllerLayout", "jumpToReleaseArms", "lobbyInviteOnly", "lobbyJoinInProgress", "lobbyLevel",
    "lobbyLockLevel", "lobbyMaxPlayers", "mouseInvert", "mouseLookMode", "mouseSensitivity",
    "multiplayerLobbyLevelH", "multiplayerLobbyLevelL", "videoBrightness"};

/// The player's actions as their owner makes them: each with a key, Grab also the mouse and a
/// controller button.
struct PlayerKeys {
  PlayerKeys() {
    jump.AddDefaultBinding(engine::Binding::Key(engine::KeyCode::Space));
    grab.AddDefaultBinding(engine::Binding::Mouse(engine::MouseButton::Left));
    grab.AddDefaultBinding(engine::Binding::Control(engine::InputControlType::Action1));
  }
  engine::InputActionSet set;
  engine::InputAction& jump = set.CreateAction("Jump");
  engine::InputAction& grab = set.CreateAction("Grab");
};

/// The same bindings, in any order.
bool SameBindings(const std::vector<engine::Binding>& a, const std::vector<engine::Binding>& b) {
  if (a.size() != b.size()) return false;
  return std::all_of(a.begin(), a.end(), [&](const engine::Binding& x) {
    return std::count(a.begin(), a.end(), x) == std::count(b.begin(), b.end(), x);
  });
}

void Finite(float v) {
  if (!std::isfinite(v)) __builtin_trap();
}
void Level(float v) {
  if (v != 0.0f && v != 0.8f) __builtin_trap();  // the sound levels are on or off
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    engine::Log::SetEcho(false);
    OptionsTargets& t = Options::Targets();
    t.setGamma = Finite;
    t.setMasterLevel = Finite;
    t.setCameraFov = Finite;
    t.setCameraSmoothing = Finite;
    t.setFXLevel = Level;
    t.setMusicLevel = Level;
    t.setVoiceLevel = Level;
    t.applyControllerBindings = [](const ControllerBindingSettings& s) {
      Finite(s.hSensitivity);
      Finite(s.vSensitivity);
    };
    return true;
  }();
  (void)ready;
  SaveSystem::ResetManager();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    if (!line.empty())
      SavePrefs::SetString(kKeys[static_cast<uint8_t>(line[0]) % std::size(kKeys)], std::string(line.substr(1)));
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
  }

  PlayerKeys keys;
  Options::keyboardBindings = &keys.set;
  Options::Load();
  const int controls = static_cast<int>(std::count(keys.grab.Bindings().begin(), keys.grab.Bindings().end(),
                                                   engine::Binding::Control(engine::InputControlType::Action1)));
  if (controls != 1) __builtin_trap();
  for (const auto& action : keys.set.Actions())
    for (const engine::Binding& b : action->Bindings())
      if (b.Kind() == engine::BindingKind::None) __builtin_trap();

  // What was applied is what is stored next, and a fresh set gets it back as it was.
  Options::SaveKeyboardBindings();
  PlayerKeys fresh;
  Options::keyboardBindings = &fresh.set;
  Options::LoadKeyboardBindings();
  if (!SameBindings(fresh.jump.Bindings(), keys.jump.Bindings()) || !SameBindings(fresh.grab.Bindings(), keys.grab.Bindings()))
    __builtin_trap();
  Options::keyboardBindings = nullptr;
  return 0;
}
