/*
 * Maps action names to keys for the developer tools. The table starts as a copy of the built-in
 * bindings, and the JSON file then replaces the key lists of the actions it names. Shared loads
 * the file on first use, and callers ask Down or Held by action name.
 */
#include "game/DeveloperKeys.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/json/JsonValue.h"
#include "engine/scene/Resources.h"

using engine::KeyCode;

namespace {

// An empty slot means that nothing has been loaded yet. A call to SetShared before the first
// Shared fills it, and the file is then not read.
std::optional<DeveloperKeys>& SharedSlot() {
  static std::optional<DeveloperKeys> keys;
  return keys;
}

// One key may serve several actions: Comma is both Replay Step Back and Fog Less. Lookups go by
// action, so both report the same press, and the callers decide which one applies.
std::vector<DeveloperKeys::Action> BuiltIn() {
  std::vector<DeveloperKeys::Action> a = {
      // The replay recorder. Only the left Shift speeds a replay up: the right one is the free
      // camera's target modifier while a replay plays.
      {"Replay Record", {KeyCode::F7}},
      {"Replay Fast", {KeyCode::LeftShift}},
      {"Replay Back", {KeyCode::LeftArrow}},
      {"Replay Forward", {KeyCode::RightArrow}},
      {"Replay Step Back", {KeyCode::Comma}},
      {"Replay Step Forward", {KeyCode::Period}},
      {"Replay Play", {KeyCode::Space}},
      // The free-roam camera.
      {"Free Roam", {KeyCode::F8}},
      {"Time Scale", {KeyCode::F6}},
      {"Thumbnail", {KeyCode::F9}},
      {"Slow Motion", {KeyCode::T}},  // with left Shift and left Control held
      {"Fog Less", {KeyCode::Comma}},
      {"Fog More", {KeyCode::Period}},
      {"Camera Play", {KeyCode::Space}},
      {"Camera Target", {KeyCode::LeftShift, KeyCode::RightShift}},
      {"Camera Follow Figure", {KeyCode::LeftControl, KeyCode::RightControl, KeyCode::Tab}},
      {"Fly Forward", {KeyCode::W}},
      {"Fly Back", {KeyCode::S}},
      {"Fly Right", {KeyCode::D}},
      {"Fly Left", {KeyCode::A}},
      {"Fly Up", {KeyCode::Q}},
      {"Fly Down", {KeyCode::Z}},
  };
  // Relies on the digit key codes being consecutive: i = 3 gives Alpha0 + 3, the key for Camera
  // Key 3.
  for (int i = 0; i < 10; ++i)
    a.push_back({"Camera Key " + std::to_string(i), {static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i)}});
  // The capture tools.
  a.push_back({"Capture Begin", {KeyCode::Alpha1}});
  a.push_back({"Capture End", {KeyCode::Alpha2}});
  a.push_back({"Capture Play", {KeyCode::Alpha3}});
  a.push_back({"Capture Stop", {KeyCode::Alpha4}});
  a.push_back({"Movie Soundtrack", {KeyCode::Alpha1}});
  a.push_back({"Movie Start", {KeyCode::Alpha5}});
  a.push_back({"Movie Screenshot", {KeyCode::Alpha6}});
  a.push_back({"Ragdoll Export", {KeyCode::P}});
  // The developer audio overlay.
  a.push_back({"Audio Overlay", {KeyCode::F10}});
  return a;
}

// Gives Keys something lasting to refer to when the action is unknown, since it returns a
// reference.
const std::vector<KeyCode>& NoKeys() {
  static const std::vector<KeyCode> none;
  return none;
}

}  // namespace

const std::vector<DeveloperKeys::Action>& DeveloperKeys::Defaults() {
  static const std::vector<Action> defaults = BuiltIn();
  return defaults;
}

DeveloperKeys::DeveloperKeys() : actions_(Defaults()) {}

const DeveloperKeys& DeveloperKeys::Shared() {
  std::optional<DeveloperKeys>& slot = SharedSlot();
  // A failed load fills the slot too, with the built-in keys, so a missing file is logged once and
  // not again on every frame's query.
  if (!slot) slot = FromFile();
  return *slot;
}

// Later Shared calls see the new table. Key lists obtained earlier from Keys belong to the old one
// and must not be kept across this call.
void DeveloperKeys::SetShared(DeveloperKeys keys) { SharedSlot() = std::move(keys); }

DeveloperKeys DeveloperKeys::FromFile() {
  std::optional<std::string> text = engine::Resources::LoadText(kFile);
  if (!text) {
    engine::Log::Error(std::string("The developer key bindings are missing (") + kFile + "); using the built-in keys");
    // The empty braces run the default constructor, which copies the built-in bindings, so this is
    // a full table.
    return {};
  }
  return FromJson(*text);
}

DeveloperKeys DeveloperKeys::FromJson(std::string_view json) {
  // Starting from the full defaults makes every return below usable, whatever the text contains.
  DeveloperKeys keys;
  std::string error;
  std::optional<engine::JsonValue> root = engine::JsonValue::Parse(json, &error);
  const engine::JsonValue* bindings = root && root->IsObject() ? root->Find("bindings") : nullptr;
  if (!bindings || !bindings->IsObject()) {
    engine::Log::Error("Developer key bindings unreadable" + (error.empty() ? std::string(": no \"bindings\" object") : ": " + error) +
                       "; using the built-in keys");
    return keys;
  }
  for (const engine::JsonValue::Member& m : bindings->Members()) {
    // Names must match exactly, including case and spaces.
    auto action = std::find_if(keys.actions_.begin(), keys.actions_.end(), [&](const Action& a) { return a.name == m.key; });
    if (action == keys.actions_.end()) {
      engine::Log::Warning("Developer key bindings: unknown action \"" + m.key + "\" skipped");
      continue;
    }
    // Keys are gathered apart from the action so that a bad entry cannot wipe it. If one of two
    // names is unknown, the other is still bound. An empty list, a list of unknown names or a
    // value that is not an array leaves this empty, and the action keeps what it had.
    std::vector<KeyCode> bound;
    if (m.value.IsArray()) {
      for (const engine::JsonValue& item : m.value.Items()) {
        const std::string* name = item.AsString();
        const KeyCode key = name ? engine::KeyFromName(*name) : KeyCode::None;
        if (key == KeyCode::None)
          engine::Log::Warning("Developer key bindings: \"" + m.key + "\" names a key no keyboard has: " + (name ? *name : "(not a name)"));
        else
          bound.push_back(key);
      }
    }
    if (bound.empty()) {
      engine::Log::Warning("Developer key bindings: \"" + m.key + "\" keeps its built-in keys");
      continue;
    }
    // Replaces the whole list: an action with two built-in keys that is rebound to one loses both
    // old keys.
    action->keys = std::move(bound);
  }
  return keys;
}

const std::vector<KeyCode>& DeveloperKeys::Keys(std::string_view action) const {
  for (const Action& a : actions_)
    if (a.name == action) return a.keys;
  return NoKeys();
}

// One pressed key is enough, and an unknown action gives false because its list is empty.
bool DeveloperKeys::Down(const engine::Input& in, std::string_view action) const {
  for (KeyCode k : Keys(action))
    if (in.GetKeyDown(k)) return true;
  return false;
}

bool DeveloperKeys::Held(const engine::Input& in, std::string_view action) const {
  for (KeyCode k : Keys(action))
    if (in.GetKey(k)) return true;
  return false;
}
