#pragma once
// What a scripted run of the game does besides playing (tests, tools): keys pressed and released
// at given frames, the final poses of every rigid body and camera written to a file, and the
// last frame's picture saved as PNG.
//
// A key script is text, one event per line: "<frame> down <key>" or "<frame> up <key>", the key
// by its shown name ("W", "Space", "Up Arrow") or a mouse button by its ("Left Mouse Button":
// the figure's left hand, or with --touch the one touch the mouse stands for, put down where the
// pointer is); "<frame> point <x> <y>" puts the pointer at that pixel (from the lower-left corner;
// a held touch follows it); "<frame> look <dx> <dy>" moves the mouse by that many pixels (right
// and up, the input layer's axes: during play the look stick, so the camera and the figure's aim
// turn; a move up tilts the view up);
// "<frame> break <object path>" breaks that breakable object (or breakable lever, or shatters
// that brittle plate) on this peer alone, as its own impact or pull logic would; "<frame> quit" ends the run as a quit request
// does (the dump is written); "<frame> level <scene>" holds the script until the scene of that
// name is the active one, and the numbers of the lines after it count that scene's physics steps
// from its load instead of frames - a figure moves by physics steps, so a route played after a
// level starts is the same however long the start took and however the frames fall.
// "<frame> spawn" holds the script until this device's own figure is spawning (placed by a spawn
// or a respawn and not yet landed), and the lines after it count physics steps from the first
// step it was seen so: a route played from a respawn starts with the figure, however the frames
// fell before it. "<frame> reach <x|y|z> <coordinate>" holds the script until this device's own
// figure (its root) is at least that far along that world axis, and the lines after it count
// physics steps from the step that saw it there: a ragdoll's road drifts from run to run (where a
// drop-in lands, how a gait gets going), so a route can take each step from where the figure got
// to rather than from when. "<frame> menu <screen>" holds the script until that menu screen is the one
// shown (the menu system's active screen, named by its registered type: "MainMenu", "PlayMenu",
// "MultiplayerMenu", "MultiplayerLobbyMenu", ...), and the lines after it count frames from the
// frame the wait ended - menus go by frames, and a screen comes when the flow before it is done,
// not at a frame known beforehand. A "level", "spawn", "reach" or "menu" line's number is when it starts
// to wait, on the clock of the lines above it, and it waits for those too.
// "<frame> log <text>" holds the script until this process has logged a line holding the text
// (at any time since the script started), "<frame> chat <sender>: <text>" until this device's chat
// panel has shown that chat line; the lines after either count frames from the frame the wait
// ended, as after a "menu" line - what another process does comes when it comes.
// "<frame> type <text>" types the text (everything after "type ", but the line's trailing
// blanks) as text input, as a keyboard's
// characters reach a focused text field or the chat line. "<frame> repeat <from> until lever
// <path>" goes on if the lever at that path is over (its output at its positive end) and
// otherwise plays the lines numbered from <from> up to it again, the clock set back to <from>:
// a grab is a matter of centimetres, so a route tries until the lever went over rather than a
// fixed number of times. "until joint <path>" does the same until that joint is at the top of
// its range (within half a percent of it); with no lines from <from> on, the line waits for it,
// looking again every <frame> - <from>. <from> is on the same clock and before the line; a path
// with no such lever or joint is logged and the line goes on. Blank lines and lines starting with '#'
// are skipped. Frames count from 0, the first frame of the loop; the lines between two waiting
// lines are played in number order.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Mouse.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Ref.h"

namespace engine {
class Engine;
class Input;
class RenderSystem;
class Scene;
}  // namespace engine

struct KeyScriptEvent {
  long long frame = 0;
  /// None when the event is a mouse button's.
  engine::KeyCode key = engine::KeyCode::None;
  bool down = false;
  std::optional<engine::MouseButton> button;
  /// A "look" line's mouse motion (pixels, right and down).
  std::optional<engine::Vector2> look;
  /// A "point" line's pointer position (pixels from the lower-left corner).
  std::optional<engine::Vector2> point;
  /// A "break" event's object path.
  std::string breakPath;
  /// A "press" event's object path: a push button held in on this peer for kPressSteps steps.
  std::string pressPath;
  /// A "work" event's object path: a siege catapult worked by hand on this peer, its winch held
  /// and turned until it is armed, then its release held and pulled down until it throws.
  std::string workPath;
  bool quit = false;
  /// A "level" line's scene.
  std::string level;
  /// A "spawn" line.
  bool spawn = false;
  /// A "reach" line's coordinate and its axis (0 x, 1 y, 2 z).
  std::optional<float> reach;
  int reachAxis = 0;
  /// A "menu" line's screen.
  std::string menu;
  /// A "type" line's text.
  std::string text;
  /// A "log" line's text, a "chat" line's "sender: text".
  std::string logged, chat;
  /// A "repeat" line's lever (or, with repeatUntilJoint, joint) path and the number it goes
  /// back to.
  std::string repeatPath;
  bool repeatUntilJoint = false;
  long long repeatFrom = 0;
  /// A line that holds the script until something happened (a level, a screen, a log or chat
  /// line) and starts a clock of its own.
  bool Waits() const { return !level.empty() || spawn || reach || !menu.empty() || !logged.empty() || !chat.empty(); }
  bool operator==(const KeyScriptEvent&) const = default;
};

/// The events of a script, in number order (stable for equal numbers) between its waiting lines,
/// which keep their places; on the first bad line,
/// nullopt and `error` names the line and what is wrong with it.
std::optional<std::vector<KeyScriptEvent>> ParseKeyScript(const std::string& text, std::string& error);

/// The registered type name of the menu screen shown (the menu system's active screen while
/// the menus are up and it is active), or empty: what a script's "menu" line waits for.
std::string ShownMenuScreen();

/// Plays a parsed script into the input layer: lines on the frame clock at the start of their
/// frame, lines on a level's step clock just before their physics step (so the step samples them,
/// however the steps fall into frames).
class KeyScriptPlayer : public engine::EngineSystem {
 public:
  /// Follows the engine's scene loads from now on: make it before the first scene loads.
  KeyScriptPlayer(std::vector<KeyScriptEvent> events, engine::Engine& engine);
  ~KeyScriptPlayer() override;
  KeyScriptPlayer(const KeyScriptPlayer&) = delete;
  KeyScriptPlayer& operator=(const KeyScriptPlayer&) = delete;
  /// Joins the frame loop, playing into `input`: before the input layer's own system, so a
  /// frame's or a step's sample holds what was played for it.
  void Start(engine::Input& input);

  void BeforeFrame() override;
  void BeforePhysicsStep() override { Play(); }

 private:
  /// Plays every line that is due and not yet played, stopping at a "level" line whose scene is
  /// not the active one or a "menu" line whose screen is not the one shown.
  void Play();
  /// Whether a "repeat" line lets the script go on: its lever is over or its joint at its end,
  /// or there is none.
  bool RepeatEnds(const KeyScriptEvent& e);
  std::vector<KeyScriptEvent> events_;
  size_t next_ = 0;
  /// The first line on the present clock (after the last waiting line that passed).
  size_t clockStart_ = 0;
  engine::Engine& engine_;
  engine::Input* input_ = nullptr;
  /// Where the last "point" line put the pointer (pixels from the lower-left corner).
  engine::Vector2 pointer_{};
  /// The frames this player saw begin, the present one included.
  long long frames_ = 0;
  /// The script's clock: frames until its first "level" line, then physics steps since the load
  /// of the scene the last one waited for (after a "spawn" line, since that wait ended); after a
  /// "menu" line, frames since its wait ended.
  bool countsSteps_ = false;
  long long origin_ = 0;
  engine::Event<engine::Scene&>::Token sceneLoaded_ = 0;
  /// The texts of the script's "log" lines, and those of them logged so far.
  /// (Log lines may come from other threads.)
  std::vector<std::string> logWaits_;
  std::vector<std::string> logged_;
  std::mutex loggedLock_;
  engine::Log::Token logToken_ = 0;
  /// Per scene name: the engine's step count at its latest load.
  std::map<std::string, long long> loadStep_;
};

/// One line per rigid body and per camera of the loaded scenes, sorted by object path: the path,
/// then the world position and rotation as exact hexadecimal floats. Two runs that end in the
/// same state write the same text.
std::string DumpPoses(const engine::Engine& engine);

/// What a scripted run records of the level's mechanisms for its dump: each one-axis joint's
/// value, each servo motor's motor and velocity outputs, each lever's output and whether its joint
/// exists, each breakable's broken flag and whether its joint exists, each loose replicated
/// body's position (a level's NetBody; the figures' own bodies are left out), the game's level
/// number, checkpoint and whether a pass zone was reached, each figure's movement state and how
/// many hands (of every figure) hold each object that was held, as the level's replicated state
/// has them: where the simulation runs (host, offline)
/// after every physics step, when the step's state is collected, with the session's frame
/// counter; on a joined client once a frame, after the received state is shown, with the frame it
/// shows and the newest it holds (a client has no figure or held lines: states and grabs live
/// where figures are simulated). Breakables
/// are looked at once more every frame before that (a local break and its undoing may fall in
/// one frame). A line is written when what it shows changed; every line carries this run's
/// physics step count. Lines (the path last, since it may hold spaces):
///   "joint STEP FRAME NEWEST VALUE PATH"
///   "shard STEP FRAME NEWEST MASS PITCH MESHHASH PATH" (a Voronoi shard: its body's mass, its
///     collision sound's pitch, a hash of its mesh's vertices)
///   "servo STEP FRAME NEWEST MOTOR VELOCITY PATH"
///   "motor STEP FRAME NEWEST PLAYING PART PATH" (a motor sound: PLAYING 1 from its start until
///     it is told to stop; PART the clip its active source sounds, 1 start, 2 loop, 3 end, 0 none)
///   "sound STEP FRAME NEWEST VOLUME GAIN PATH" (while an emitter or a motor sound sounds: its
///     loudest source's level and the linear gain of that source's mixer group and those above)
///   "lever STEP FRAME NEWEST OUTPUT JOINT PATH"
///   "breakable STEP FRAME NEWEST BROKEN JOINT PATH"
///   "body STEP FRAME NEWEST X Y Z PATH" (the world position)
///   "game STEP FRAME NEWEST LEVEL CHECKPOINT PASSED PATH" (PATH: the game root's)
///   "figure STEP FRAME NEWEST STATE PATH" (STATE: FloppetState's number)
///   "button STEP FRAME NEWEST IN SIGNAL PATH" (IN: 1 while pushed past half its travel; SIGNAL:
///     the replicated signal beside it, else the button's own)
///   "pendulum STEP FRAME NEWEST ANGLE PATH" (degrees from its start rotation about its axis)
///   "doors STEP FRAME NEWEST GAP PATH" (an automatic door pair's measured gap)
///   "glow STEP FRAME NEWEST R G B PATH" (the colour a glowing node's renderer adds)
///   "gear STEP FRAME NEWEST GEAR OUTPUT PATH" (a gearbox's gear, -1..2, and drive value)
///   "magnet STEP FRAME NEWEST ON HOLDING PATH" (a crane magnet: switched on; holding a target)
///   "held STEP FRAME NEWEST HANDS PATH" (HANDS: 0 once the last hand let go)
///   "rope STEP FRAME NEWEST LENGTH X Y Z PATH" (a rope's bone length and its far end)
///   "zone STEP FRAME NEWEST OCCUPIED OUTPUT PATH" (a trigger volume: 1 while occupied)
///   "plate STEP FRAME NEWEST ON PATH" (a pressure plate's signal)
///   "plug STEP FRAME NEWEST SOCKET CURRENT PATH" (a wire plug: its socket's scene id, 0 in
///     none, and its wire's current)
///   "ambience STEP FRAME NEWEST ACTIVE PATH" (an ambience zone: 1 while its controller has it active)
///   "elevator STEP FRAME NEWEST TARGETY PATH" (an elevator's target height in its shaft)
///   "view STEP FRAME NEWEST VX VY VZ CAMY CHESTY PATH" (every drawn frame: the figure's chest in
///   its player camera's viewport, 0..1 across and up, VZ its depth in front; the camera's and
///   the chest's heights)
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
  // The HUD text lines, the tutorial screens, hints and narration, and the extras screen's logs.
  void SampleTutorials();
  void SampleHeld();
  void SampleViews();
  void Record(const char* kind, const engine::Object& o, const std::string& values);
  long long step_ = 0;
  long long sentBits_ = 0;
  std::vector<std::string> lines_;
  /// Per kind and path: the values last written.
  std::map<std::string, std::string> last_;
  /// The objects some hand held at the last sample.
  std::vector<engine::Ref<engine::Object>> held_;
};

/// Draws the current frame and writes it as PNG; false (logged) when there is no window or the
/// file cannot be written.
bool SaveScreenshot(engine::RenderSystem& renderer, const std::string& path);
