#pragma once
// What a scripted run of the game does besides playing (tests, tools): keys pressed and released
// at given frames, the final poses of every rigid body and camera written to a file, and the
// last frame's picture saved as PNG.
//
// A key script is text, one event per line: "<frame> down <key>" or "<frame> up <key>", the key
// by its shown name ("W", "Space", "Up Arrow") or a mouse button by its ("Left Mouse Button":
// the figure's left hand); "<frame> break <object path>" breaks that breakable object (or
// breakable lever) on this peer alone, as its own impact or pull logic would; "<frame> quit"
// ends the run as a quit request does (the dump is written). Blank lines and lines starting with
// '#' are skipped. Frames count from 0, the first frame of the loop.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Mouse.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
class Input;
class RenderSystem;
}  // namespace engine

struct KeyScriptEvent {
  long long frame = 0;
  /// None when the event is a mouse button's.
  engine::KeyCode key = engine::KeyCode::None;
  bool down = false;
  std::optional<engine::MouseButton> button;
  /// A "break" event's object path.
  std::string breakPath;
  bool quit = false;
  bool operator==(const KeyScriptEvent&) const = default;
};

/// The events of a script in frame order (stable for equal frames); on the first bad line,
/// nullopt and `error` names the line and what is wrong with it.
std::optional<std::vector<KeyScriptEvent>> ParseKeyScript(const std::string& text, std::string& error);

/// Plays a parsed script into the input layer, frame by frame.
class KeyScriptPlayer {
 public:
  explicit KeyScriptPlayer(std::vector<KeyScriptEvent> events) : events_(std::move(events)) {}
  /// Plays every event of `frame` (and any earlier one not yet played).
  void BeforeFrame(long long frame, engine::Input& input, engine::Engine& engine);

 private:
  std::vector<KeyScriptEvent> events_;
  size_t next_ = 0;
};

/// One line per rigid body and per camera of the loaded scenes, sorted by object path: the path,
/// then the world position and rotation as exact hexadecimal floats. Two runs that end in the
/// same state write the same text.
std::string DumpPoses(const engine::Engine& engine);

/// What a scripted run records of the level's mechanisms for its dump: each one-axis joint's
/// value, each servo motor's motor and velocity outputs, each lever's output and whether its joint
/// exists, each breakable's broken flag and whether its joint exists, as the level's replicated
/// state has them: where the simulation runs (host, offline) after every physics step, when the
/// step's state is collected, with the session's frame counter; on a joined client once a frame,
/// after the received state is shown, with the frame it shows and the newest it holds. Breakables
/// are looked at once more every frame before that (a local break and its undoing may fall in
/// one frame). A line is written when what it shows changed; every line carries this run's
/// physics step count. Lines (the path last, since it may hold spaces):
///   "joint STEP FRAME NEWEST VALUE PATH"
///   "servo STEP FRAME NEWEST MOTOR VELOCITY PATH"
///   "lever STEP FRAME NEWEST OUTPUT JOINT PATH"
///   "breakable STEP FRAME NEWEST BROKEN JOINT PATH"
/// and at the end "net sent BITS": every bit this process handed the transport.
/// Tests compare a host's and a client's records.
class MechanismTrace : public engine::Component {
 public:
  void OnFirstFrame() override;
  void FrameTick() override { SampleBreakables(); }
  /// After the session's own hooks: a client's received state is shown by then.
  void AfterFrameTick() override;
  std::string Text() const;
  /// Runs after NetGamePre (which shows the received state) and before NetGamePost.
  static constexpr int kExecutionOrder = 2000000000 - 1;

 private:
  void Sample();
  void SampleBreakables();
  void Record(const char* kind, const engine::Object& o, const std::string& values);
  long long step_ = 0;
  long long sentBits_ = 0;
  std::vector<std::string> lines_;
  /// Per kind and path: the values last written.
  std::map<std::string, std::string> last_;
};

/// Draws the current frame and writes it as PNG; false (logged) when there is no window or the
/// file cannot be written.
bool SaveScreenshot(engine::RenderSystem& renderer, const std::string& path);
