#pragma once
// The keys of the developer tools (the replay recorder, the free-roam camera and the capture
// tools), by action name. The shipped bindings are "input/DeveloperKeys.json"; an action the file
// leaves out, or binds only to names no keyboard has, keeps its built-in keys, so a damaged or
// hand-edited file never leaves a tool without a key.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {
class Input;
}

class DeveloperKeys {
 public:
  static constexpr const char* kFile = "input/DeveloperKeys.json";

  struct Action {
    std::string name;
    std::vector<engine::KeyCode> keys;
  };

  /// The built-in bindings, in the order the bindings file lists them.
  static const std::vector<Action>& Defaults();
  /// The bindings the game uses: loaded from `kFile` the first time they are asked for.
  static const DeveloperKeys& Shared();
  /// Replaces the shared bindings (tests, and a reload after the file changed).
  static void SetShared(DeveloperKeys keys);

  DeveloperKeys();
  /// The built-in bindings with what `json` rebinds. Problems are logged and skipped: text that is
  /// not a JSON object, an action the game does not have, a key name no keyboard has.
  static DeveloperKeys FromJson(std::string_view json);
  /// `kFile` from the assets; the built-in bindings (and an error in the log) if it is missing.
  static DeveloperKeys FromFile();

  /// The keys bound to `action` (empty for an action the game does not have).
  const std::vector<engine::KeyCode>& Keys(std::string_view action) const;
  /// Whether one of the action's keys went down this frame.
  bool Down(const engine::Input& in, std::string_view action) const;
  /// Whether one of the action's keys is held.
  bool Held(const engine::Input& in, std::string_view action) const;

 private:
  std::vector<Action> actions_;
};
