#pragma once
// What a scripted run of the game does besides playing (tests, tools): keys pressed and released
// at given frames, the final poses of every rigid body and camera written to a file, and the
// last frame's picture saved as PNG.
//
// A key script is text, one event per line: "<frame> down <key>" or "<frame> up <key>", the key
// by its shown name ("W", "Space", "Up Arrow"); blank lines and lines starting with '#' are
// skipped. Frames count from 0, the first frame of the loop.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {
class Engine;
class Input;
class RenderSystem;
}  // namespace engine

struct KeyScriptEvent {
  long long frame = 0;
  engine::KeyCode key = engine::KeyCode::None;
  bool down = false;
  bool operator==(const KeyScriptEvent&) const = default;
};

/// The events of a script in frame order (stable for equal frames); on the first bad line,
/// nullopt and `error` names the line and what is wrong with it.
std::optional<std::vector<KeyScriptEvent>> ParseKeyScript(const std::string& text, std::string& error);

/// Plays a parsed script into the input layer, frame by frame.
class KeyScriptPlayer {
 public:
  explicit KeyScriptPlayer(std::vector<KeyScriptEvent> events) : events_(std::move(events)) {}
  /// Injects every event of `frame` (and any earlier one not yet played).
  void BeforeFrame(long long frame, engine::Input& input);

 private:
  std::vector<KeyScriptEvent> events_;
  size_t next_ = 0;
};

/// One line per rigid body and per camera of the loaded scenes, sorted by object path: the path,
/// then the world position and rotation as exact hexadecimal floats. Two runs that end in the
/// same state write the same text.
std::string DumpPoses(const engine::Engine& engine);

/// Draws the current frame and writes it as PNG; false (logged) when there is no window or the
/// file cannot be written.
bool SaveScreenshot(engine::RenderSystem& renderer, const std::string& path);
