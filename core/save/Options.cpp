/*
 * Keeps the player's settings in SavePrefs and pushes them into the game through the hooks in
 * OptionsTargets. A getter that reads a key also supplies its default. A setter with an applier
 * stores first, and the applier then reads the value back through the getter, so the order of
 * those two steps matters. Load runs appliers again over whatever is stored. Keyboard and mouse
 * bindings take another path: they are one JSON text, written from and read into the action set
 * held in keyboardBindings. The mappings at the end are plain arithmetic and share no state with
 * the rest.
 */
#include "core/save/Options.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Mouse.h"
#include "engine/json/JsonValue.h"
#include "engine/math/Mathf.h"

namespace {

int Get(const char* key, int defaultValue) { return SavePrefs::GetInt(key, defaultValue); }
void Set(const char* key, int value) { SavePrefs::SetInt(key, value); }
// Stores the setting, then applies it to what it steers.
void Set(const char* key, int value, void (*apply)()) {
  // The store must come first: the appliers take no argument and read the setting back through its
  // getter, so the other order would push the old value.
  Set(key, value);
  apply();
}

// Calls a hook only if a subsystem has filled it. Calling an empty std::function throws
// std::bad_function_call, so an applier can run before its subsystem exists.
template <typename Hook, typename... A>
void Call(const Hook& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

using engine::Mathf::InverseLerp;
using engine::Mathf::Lerp;
// The sound levels are on (0.8) or off (0).
float OnOffLevel(int setting) { return setting < 1 ? 0.0f : 0.8f; }

}  // namespace

int Options::CheatsEnabled = 0;
ControllerBindingSettings Options::controllerBindings;
engine::InputActionSet* Options::keyboardBindings = nullptr;

// The table is built on the first call, so a subsystem can fill its hook at any point of start-up
// without depending on the order in which globals are constructed.
OptionsTargets& Options::Targets() {
  static OptionsTargets targets;
  return targets;
}

// The rows fill the struct by position, so the members of OptionsVideoPreset and the columns here
// must stay in the same order. Level 3, for example, gives clouds 2, shadows 2, texture 2, ao 0,
// aa 0, vsync 1 and hdr 1, with the rest 0. Nothing is stored or applied here; the caller gets
// plain values.
OptionsVideoPreset OptionsVideoPreset::Create(int qualityLevel) {
  //                      preset clouds shadows texture ao aa vsync hdr bloom dof chroma exposure
  switch (qualityLevel) {
    case 1: return {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    case 2: return {2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    case 3: return {3, 2, 2, 2, 0, 0, 1, 1, 0, 0, 0, 0};
    case 4: return {4, 3, 3, 2, 2, 2, 1, 1, 1, 0, 1, 1};
    case 5: return {5, 4, 4, 2, 1, 3, 1, 1, 1, 1, 1, 1};
    default: return {};
  }
}

// --- video
int Options::videoBrightness() { return Get("videoBrightness", 10); }
void Options::SetVideoBrightness(int v) { Set("videoBrightness", v, ApplyVideoBrightness); }
int Options::advancedVideoPreset() { return Get("advancedVideoPreset", 4); }
// Stores the level number alone. Clouds, shadows and the other choices have their own keys and do
// not change with it.
void Options::SetAdvancedVideoPreset(int v) { Set("advancedVideoPreset", v); }
int Options::advancedVideoClouds() { return Get("advancedVideoClouds", defaultCloudQuality); }
// Like the other advanced video setters, this only stores. The clouds change when
// ApplyAdvancedVideo next runs, so several choices can be stored and then applied together.
void Options::SetAdvancedVideoClouds(int v) { Set("advancedVideoClouds", v); }
int Options::advancedVideoShadows() { return Get("advancedVideoShadows", 4); }
void Options::SetAdvancedVideoShadows(int v) { Set("advancedVideoShadows", v); }
int Options::advancedVideoTexture() { return Get("advancedVideoTexture", 2); }
void Options::SetAdvancedVideoTexture(int v) { Set("advancedVideoTexture", v); }
int Options::advancedVideoAO() { return 0; }
void Options::SetAdvancedVideoAO(int v) { Set("advancedVideoAO", v); }
int Options::advancedVideoAA() { return Get("advancedVideoAA", 2); }
void Options::SetAdvancedVideoAA(int v) { Set("advancedVideoAA", v); }
int Options::advancedVideoVsync() { return Get("advancedVideoVsync", 1); }
void Options::SetAdvancedVideoVsync(int v) { Set("advancedVideoVsync", v); }
int Options::advancedVideoHDR() { return Get("advancedVideoHdr", 1); }
void Options::SetAdvancedVideoHDR(int v) { Set("advancedVideoHdr", v); }
int Options::advancedVideoExposure() { return Get("advancedVideoExposure", 1); }
void Options::SetAdvancedVideoExposure(int v) { Set("advancedVideoExposure", v); }
int Options::advancedVideoBloom() { return Get("advancedVideoBloom", 1); }
void Options::SetAdvancedVideoBloom(int v) { Set("advancedVideoBloom", v); }
int Options::advancedVideoDOF() { return Get("advancedVideoDOF", 1); }
void Options::SetAdvancedVideoDOF(int v) { Set("advancedVideoDOF", v); }
int Options::advancedVideoChromatic() { return Get("advancedVideoChromatic", 1); }
void Options::SetAdvancedVideoChromatic(int v) { Set("advancedVideoChromatic", v); }

// --- audio
int Options::audioMaster() { return Get("audioMaster", 20); }
void Options::SetAudioMaster(int v) { Set("audioMaster", v, ApplyAudioMaster); }
int Options::audioFX() { return Get("audioFX", 1); }
void Options::SetAudioFX(int v) {
  Set("audioFX", v);
  // Voice has to be applied here too, because audioVoice() reads audioFX and so changes with it.
  ApplyAudioFX();
  ApplyAudioVoice();
}
int Options::audioMusic() { return Get("audioMusic", 1); }
void Options::SetAudioMusic(int v) { Set("audioMusic", v, ApplyAudioMusic); }
int Options::audioVoice() { return audioFX(); }
// The voice level is derived from audioFX, so the value has to go there to be heard.
// SetAudioVoice(0) therefore silences the effects as well: both hooks get 0. The "audioVoice" key
// is written beside it, but audioVoice() does not read it.
void Options::SetAudioVoice(int v) {
  SetAudioFX(v);
  Set("audioVoice", v);
  ApplyAudioVoice();
}
int Options::audioSubtitles() { return Get("audioSubtitles", 1); }
void Options::SetAudioSubtitles(int v) { Set("audioSubtitles", v, ApplyAudioSubtitles); }
int Options::audioShuffle() { return Get("audioShuffle", 0); }
void Options::SetAudioShuffle(int v) { Set("audioShuffle", v, ApplyAudioShuffle); }

// --- camera and controls
int Options::cameraFov() { return Get("cameraFov", 5); }
// Field of view and smoothing share one applier, so changing either sends both again.
void Options::SetCameraFov(int v) { Set("cameraFov", v, ApplyCameraSettings); }
int Options::cameraSmoothing() { return Get("cameraSmoothing", 10); }
void Options::SetCameraSmoothing(int v) { Set("cameraSmoothing", v, ApplyCameraSettings); }
int Options::controllerLayout() { return Get("controllerLayout", 0); }
void Options::SetControllerLayout(int v) { Set("controllerLayout", v, ApplyControllerSettings); }
int Options::controllerInvert() { return Get("controllerInvert", 0); }
void Options::SetControllerInvert(int v) { Set("controllerInvert", v, ApplyControllerSettings); }
int Options::controllerInvertH() { return Get("controllerInvertH", 0); }
void Options::SetControllerInvertH(int v) { Set("controllerInvertH", v, ApplyControllerSettings); }
int Options::jumpToReleaseArms() { return Get("jumpToReleaseArms", 0); }
void Options::SetJumpToReleaseArms(int v) { Set("jumpToReleaseArms", v, ApplyControllerSettings); }
int Options::TapScreenToReleaseArms() { return Get("TapScreenToReleaseArms", 1); }
void Options::SetTapScreenToReleaseArms(int v) { Set("TapScreenToReleaseArms", v, ApplyControllerSettings); }
int Options::controllerLookMode() { return 1; }
void Options::SetControllerLookMode(int) {}
float Options::controllerHSensitivity() { return 1.0f; }
void Options::SetControllerHSensitivity(float) {}
float Options::controllerVSensitivity() { return 1.0f; }
void Options::SetControllerVSensitivity(float) {}
int Options::mouseInvert() { return Get("mouseInvert", 0); }
// No hook is called for this setting; a new value shows at the next read of the getter. The same
// holds for the look mode, the sensitivity, InvertX, InvertY and Rotate.
void Options::SetMouseInvert(int v) { Set("mouseInvert", v); }
int Options::mouseLookMode() { return Get("mouseLookMode", 0); }
void Options::SetMouseLookMode(int v) { Set("mouseLookMode", v); }
float Options::mouseSensitivity() { return SavePrefs::GetFloat("mouseSensitivity", 0.3f); }
void Options::SetMouseSensitivity(float v) { SavePrefs::SetFloat("mouseSensitivity", v); }
int Options::FloatingJoystick() { return Get("FloatingJoystick", 0); }
// The floating stick has no hook of its own. It travels as the second argument of
// setControlScheme.
void Options::SetFloatingJoystick(int v) { Set("FloatingJoystick", v, ApplyControlScheme); }
int Options::HiddenJoystick() { return Get("HiddenJoystick", 0); }
void Options::SetHiddenJoystick(int v) {
  Set("HiddenJoystick", v);
  // The hook gets the argument directly, as this setting has no applier. Load does not call this
  // hook.
  Call(Targets().setHiddenJoystick, v);
}
int Options::ControlScheme() { return 1; }
// The argument is ignored, since the scheme is fixed; the call is still useful to send the stored
// floating-stick choice again.
void Options::SetControlScheme(int) { ApplyControlScheme(); }
int Options::InvertX() { return Get("InvertX", 0); }
void Options::SetInvertX(int v) { Set("InvertX", v); }
int Options::InvertY() { return Get("InvertY", 0); }
void Options::SetInvertY(int v) { Set("InvertY", v); }
int Options::Rotate() { return Get("Rotate", 0); }
void Options::SetRotate(int v) { Set("Rotate", v); }

// --- multiplayer
int Options::lobbyLevel() { return Get("lobbyLevel", 0); }
void Options::SetLobbyLevel(int v) { Set("lobbyLevel", v); }
uint64_t Options::multiplayerLobbyLevel() {
  // Both halves are cast to uint32_t before they are widened. A low half with its top bit set is
  // stored as a negative int, and widening that directly would sign-extend it and fill the high
  // half with ones.
  auto high = static_cast<uint32_t>(Get("multiplayerLobbyLevelH", 0));
  auto low = static_cast<uint32_t>(Get("multiplayerLobbyLevelL", 0));
  return uint64_t{high} << 32 | low;
}
void Options::SetMultiplayerLobbyLevel(uint64_t v) {
  // SavePrefs holds ints, so the 64-bit value is split in two. For example 0x1FFFFFFFF is stored
  // as H = 1 and L = -1, and the getter joins them to 0x1FFFFFFFF again. Both keys must be written
  // together, or the getter mixes halves of two values.
  Set("multiplayerLobbyLevelH", static_cast<int32_t>(static_cast<uint32_t>(v >> 32)));
  Set("multiplayerLobbyLevelL", static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFFu)));
}
int Options::lobbyMaxPlayers() { return Get("lobbyMaxPlayers", 4); }
void Options::SetLobbyMaxPlayers(int v) { Set("lobbyMaxPlayers", v); }
int Options::lobbyInviteOnly() { return Get("lobbyInviteOnly", 0); }
void Options::SetLobbyInviteOnly(int v) { Set("lobbyInviteOnly", v); }
int Options::lobbyJoinInProgress() { return Get("lobbyJoinInProgress", 1); }
void Options::SetLobbyJoinInProgress(int v) { Set("lobbyJoinInProgress", v); }
int Options::lobbyLockLevel() { return Get("lobbyLockLevel", 0); }
void Options::SetLobbyLockLevel(int v) { Set("lobbyLockLevel", v); }

// --- appliers

void Options::Load() {
  // Each applier reads its stored value afresh, so this can run again after the store has been
  // replaced. Appliers whose hook is still empty do nothing.
  ApplyVideoBrightness();
  ApplyAdvancedVideo();
  ApplyAudioMaster();
  ApplyAudioMusic();
  ApplyAudioFX();
  ApplyAudioVoice();
  ApplyAudioSubtitles();
  ApplyAudioShuffle();
  ApplyControllerSettings();
  ApplyCameraSettings();
  LoadKeyboardBindings();
}

// The stored step counts in twentieths: the default 10 gives 0.5 and 20 gives 1.0. The value is
// not clamped here.
void Options::ApplyVideoBrightness() { Call(Targets().setGamma, static_cast<float>(videoBrightness()) / 20.0f); }

void Options::ApplyAdvancedVideo() {
  Call(Targets().setCloudQuality, advancedVideoClouds());
  Call(Targets().setVSync, advancedVideoVsync() > 0);
  Call(Targets().setShadowLevel, advancedVideoShadows());
  ApplyCameraEffects();
}

// Sends the complete set of effects in one call, so a change to one effect also sends the present
// state of the others. Anti-aliasing is passed on as a number because it selects a kind; the
// switches count as on for any value above 0.
void Options::ApplyCameraEffects() {
  CameraEffectsSettings s;
  s.antiAliasing = advancedVideoAA();
  // Fixed at 0 to agree with advancedVideoAO(), whatever is stored under its key.
  s.ambientOcclusion = 0;
  s.hdr = advancedVideoHDR() > 0;
  s.exposure = advancedVideoExposure() > 0;
  s.bloom = advancedVideoBloom() > 0;
  s.depthOfField = advancedVideoDOF() > 0;
  s.chromaticAberration = advancedVideoChromatic() > 0;
  Call(Targets().enableEffects, s);
}

// Master is a graded level, unlike the on/off levels below: the default 20 gives 1.0 and 5 gives
// 0.25.
void Options::ApplyAudioMaster() { Call(Targets().setMasterLevel, static_cast<float>(audioMaster()) / 20.0f); }
void Options::ApplyAudioFX() { Call(Targets().setFXLevel, OnOffLevel(audioFX())); }
void Options::ApplyAudioMusic() { Call(Targets().setMusicLevel, OnOffLevel(audioMusic())); }
void Options::ApplyAudioVoice() { Call(Targets().setVoiceLevel, OnOffLevel(audioVoice())); }
void Options::ApplyAudioSubtitles() { Call(Targets().enableSubtitles, audioSubtitles() > 0); }
void Options::ApplyAudioShuffle() { Call(Targets().setMusicShuffle, audioShuffle() > 0); }

void Options::ApplyCameraSettings() {
  // Both values are passed as fractions of 20, not as final camera values: the defaults 5 and 10
  // arrive as 0.25 and 0.5.
  Call(Targets().setCameraFov, static_cast<float>(cameraFov()) / 20.0f);
  Call(Targets().setCameraSmoothing, static_cast<float>(cameraSmoothing()) / 20.0f);
}

void Options::ApplyControllerSettings() {
  // Returning before the assignment keeps controllerBindings equal to what was last handed to the
  // hook.
  if (!Targets().applyControllerBindings) return;  // no player manager yet
  // The values are positional and must follow the member order of ControllerBindingSettings. The
  // invert flags accept any value above 0, while the two release-arms flags need exactly 1. Both
  // sensitivities are the fixed 1.0 their getters give.
  controllerBindings = {controllerLayout(),     controllerInvert() > 0,     controllerInvertH() > 0, 1.0f, 1.0f,
                        jumpToReleaseArms() == 1, TapScreenToReleaseArms() == 1};
  Targets().applyControllerBindings(controllerBindings);
}

void Options::ApplyControlScheme() { Call(Targets().setControlScheme, 1, FloatingJoystick()); }

// --- keyboard and mouse bindings

namespace {

// These prefixes are part of the saved format. With a changed prefix, bindings already stored
// would no longer be recognised on load.
constexpr std::string_view kKeyPrefix = "Key:";
constexpr std::string_view kMousePrefix = "Mouse:";

// Turns a stored name back into a binding; the reverse is in SaveKeyboardBindings. "Key:Space"
// loses its four-character prefix and "Space" is looked up as a key. A text with neither prefix,
// or with a name that matches nothing, gives nullopt.
std::optional<engine::Binding> BindingFromName(std::string_view text) {
  if (text.starts_with(kKeyPrefix)) {
    engine::KeyCode key = engine::KeyFromName(text.substr(kKeyPrefix.size()));
    if (key != engine::KeyCode::None) return engine::Binding::Key(key);
  } else if (text.starts_with(kMousePrefix)) {
    // Mouse buttons are found by comparing with the names the save side writes. A button missing
    // from this list could be saved but not loaded.
    for (auto b : {engine::MouseButton::Left, engine::MouseButton::Right, engine::MouseButton::Middle,
                   engine::MouseButton::X1, engine::MouseButton::X2})
      if (engine::MouseButtonName(b) == text.substr(kMousePrefix.size())) return engine::Binding::Mouse(b);
  }
  return std::nullopt;
}

// Marks the kinds of binding the stored text covers. Loading replaces these and leaves the others
// alone.
bool IsKeyboardOrMouse(const engine::Binding& b) {
  return b.Kind() == engine::BindingKind::Key || b.Kind() == engine::BindingKind::MouseButton;
}

}  // namespace

void Options::SetKeyboardBindings(engine::InputActionSet* set) {
  // The pointer is not owned. The owner has to pass null before destroying the set, because Load
  // and Save use it whenever it is set.
  keyboardBindings = set;
  if (!set) return;
  LoadKeyboardBindings();
  auto& added = set->listenOptions.onBindingAdded;
  // The callback already in place is moved into the new one and still runs first, so installing
  // this one does not cut off another listener.
  added = [before = std::move(added)](engine::InputAction& action, const engine::Binding& binding) {
    if (before) before(action, binding);
    // The callback stays on the set after another set, or null, is handed over. Comparing the
    // owner with the current set stops the former set from triggering a save.
    if (&action.Owner() == keyboardBindings) SaveKeyboardBindings();
  };
}

void Options::SaveKeyboardBindings() {
  if (!keyboardBindings) return;
  engine::JsonValue all = engine::JsonValue::MakeObject();
  for (const auto& action : keyboardBindings->Actions()) {
    // An action without key or mouse bindings is stored as an empty array. On load this clears its
    // keys, so an action the player left unbound stays unbound.
    engine::JsonValue names = engine::JsonValue::MakeArray();
    for (const engine::Binding& b : action->Bindings()) {
      if (b.Kind() == engine::BindingKind::Key)
        names.Append(std::string(kKeyPrefix) + std::string(engine::KeyName(b.KeyCodeValue())));
      else if (b.Kind() == engine::BindingKind::MouseButton)
        names.Append(std::string(kMousePrefix) + std::string(engine::MouseButtonName(b.MouseButtonValue())));
    }
    all.Set(action->Name(), std::move(names));
  }
  // The whole text is replaced, so entries for actions that are not in the present set disappear
  // from the store.
  SavePrefs::SetString(kKeyboardBindingsKey, all.Dump());
}

void Options::LoadKeyboardBindings() {
  if (!keyboardBindings) return;
  std::string text = SavePrefs::GetString(kKeyboardBindingsKey, "");
  if (text.empty()) return;
  std::string error;
  auto stored = engine::JsonValue::Parse(text, &error);
  // Text that fails to parse and valid JSON of another type, such as an array, both end here
  // before any binding is touched. In the second case the error may be empty, hence the fallback
  // wording.
  if (!stored || !stored->IsObject()) {
    engine::Log::Warning("[Options] the stored key bindings cannot be read (" +
                         (error.empty() ? std::string("not an object") : error) + "); keeping the present ones");
    return;
  }
  for (const auto& member : stored->Members()) {
    engine::InputAction* action = keyboardBindings->GetAction(member.key);
    if (!action || !member.value.IsArray()) {
      engine::Log::Warning("[Options] skipping stored key bindings of \"" + member.key + "\"");
      continue;
    }
    // ClearBindings drops every kind of binding, so the ones outside the stored text are copied
    // out first and put back after it. Clearing also keeps a repeated load from adding the same
    // keys twice.
    std::vector<engine::Binding> keep;
    for (const engine::Binding& b : action->Bindings())
      if (!IsKeyboardOrMouse(b)) keep.push_back(b);
    action->ClearBindings();
    for (const engine::Binding& b : keep) action->AddBinding(b);
    for (const engine::JsonValue& item : member.value.Items()) {
      // An item that is not a string gives a null pointer and is treated like an unknown name.
      // With ["Key:Space", 5], Space is bound, the 5 is logged, and the loop goes on.
      const std::string* name = item.AsString();
      auto binding = name ? BindingFromName(*name) : std::nullopt;
      if (binding) action->AddBinding(*binding);
      else engine::Log::Warning("[Options] unknown stored key binding for \"" + member.key + "\": " + item.Dump());
    }
  }
}

// --- mappings

float Options::LogMap(float value, float sourceLow, float sourceHigh, float targetFrom, float targetCenter,
                      float targetTo) {
  // The exponent p is chosen so that 0.5 to the power p equals the centre's share of the target
  // range. With source 0..20 and targets 0, 0.25, 1, p is log(0.25) / log(0.5) = 2, so value 10
  // gives t = 0.5 and a result of 0.25. targetCenter must lie strictly between the two target
  // ends, or the logarithm has no usable value.
  float t = InverseLerp(sourceLow, sourceHigh, value);
  float p = std::log((targetCenter - targetFrom) / (targetTo - targetFrom)) / std::log(0.5f);
  return Lerp(targetFrom, targetTo, std::pow(t, p));
}

float Options::LogMap(float value, float sourceLow, float sourceMid, float sourceHigh, float targetFrom,
                      float targetCenter, float targetTo) {
  float t = InverseLerp(sourceLow, sourceHigh, value);
  // m is where sourceMid lies in the source range, and it takes the place of 0.5. With source 0,
  // 5, 20 and targets 0, 0.5, 1, m is 0.25 and p is 0.5, so value 5 gives 0.5. sourceMid must lie
  // strictly between the source ends.
  float m = (sourceMid - sourceLow) / (sourceHigh - sourceLow);
  float p = std::log((targetCenter - targetFrom) / (targetTo - targetFrom)) / std::log(m);
  return Lerp(targetFrom, targetTo, std::pow(t, p));
}

float Options::ThreePointMap(float value, float sourceLow, float sourceMid, float sourceHigh, float targetFrom,
                             float targetCenter, float targetTo) {
  // Two straight pieces that meet at sourceMid. With source 0, 10, 20 and targets 0, 1, 4, value
  // 15 is halfway along the upper piece and gives 2.5.
  if (value < sourceMid) return Lerp(targetFrom, targetCenter, InverseLerp(sourceLow, sourceMid, value));
  return Lerp(targetCenter, targetTo, InverseLerp(sourceMid, sourceHigh, value));
}

float Options::FourPointMap(float value, float sourceLow, float sourceMidLow, float sourceMid, float sourceHigh,
                            float targetFrom, float targetLowCenter, float targetCenter, float targetTo) {
  // The tests run from low to high, so the source points must be in ascending order. A value
  // exactly on a boundary belongs to the upper piece, whose start equals the end of the lower one,
  // so the curve has no jump.
  if (value < sourceMidLow) return Lerp(targetFrom, targetLowCenter, InverseLerp(sourceLow, sourceMidLow, value));
  if (value < sourceMid) return Lerp(targetLowCenter, targetCenter, InverseLerp(sourceMidLow, sourceMid, value));
  return Lerp(targetCenter, targetTo, InverseLerp(sourceMid, sourceHigh, value));
}
