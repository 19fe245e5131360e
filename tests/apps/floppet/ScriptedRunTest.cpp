// The key scripts of scripted runs: what a script parses into (keys, mouse buttons, mouse looks,
// breaking an object, quitting), the line a bad one fails on, the waiting lines, and the options
// that name the script, the pose dump and the screenshot.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "apps/floppet/GameOptions.h"
#include "apps/floppet/GameTypes.h"
#include "apps/floppet/ScriptedRun.h"
#include "character/Floppet.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "levelkit/JointBase.h"
#include "levelkit/Lever.h"
#include "menus/MainMenu.h"
#include "menus/MenuSystem.h"
#include "menus/PlayMenu.h"

namespace {

using engine::KeyCode;

TEST(KeyScript, ParsesEventsInFrameOrder) {
  std::string error;
  auto events = ParseKeyScript(
      "# walk\n\n30 up W\n10 down W\n  10 down Up Arrow  \n40 down Left Mouse Button\n45 up Right Mouse Button\n"
      "50 break Break/Bridge Plank \n60 quit\n",
      error);
  ASSERT_TRUE(events) << error;
  auto key = [](long long frame, KeyCode k, bool down) {
    KeyScriptEvent e;
    e.frame = frame;
    e.key = k;
    e.down = down;
    return e;
  };
  auto button = [](long long frame, engine::MouseButton b, bool down) {
    KeyScriptEvent e;
    e.frame = frame;
    e.button = b;
    e.down = down;
    return e;
  };
  KeyScriptEvent plank, quit;
  plank.frame = 50;
  plank.breakPath = "Break/Bridge Plank";
  quit.frame = 60;
  quit.quit = true;
  const std::vector<KeyScriptEvent> expected = {key(10, KeyCode::W, true),
                                                key(10, KeyCode::UpArrow, true),
                                                key(30, KeyCode::W, false),
                                                button(40, engine::MouseButton::Left, true),
                                                button(45, engine::MouseButton::Right, false),
                                                plank,
                                                quit};
  EXPECT_EQ(*events, expected);
}

TEST(KeyScript, ABadLineIsNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"x down W", "key script line 1: expected a frame number"},
      {"1 down W\n-4 down W", "key script line 2: expected a frame number"},
      {"5 push W", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 down Left Mouse", "key script line 1: unknown key"},
      {"5 break", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 quit now", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 down Wheel", "key script line 1: unknown key"},
      {"5 down", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 down W\n6 level  ", "key script line 2: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 menu", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 menu   \t", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 type", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 type    ", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"-1 menu MainMenu", "key script line 1: expected a frame number"},
      {"5 log", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 chat  ", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 repeat", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 repeat 2", "key script line 1: expected repeat <from> until lever|joint <path>"},
      {"5 repeat x until lever L", "key script line 1: expected repeat <from> until lever|joint <path>"},
      {"5 repeat 2 until lever  ", "key script line 1: expected repeat <from> until lever|joint <path>"},
      {"5 repeat 2 until joint", "key script line 1: expected repeat <from> until lever|joint <path>"},
      {"5 repeat 2 until door L", "key script line 1: expected repeat <from> until lever|joint <path>"},
      {"5 repeat 5 until lever L", "key script line 1: a repeat goes back to a number before its own"},
      {"5 repeat 9 until lever L", "key script line 1: a repeat goes back to a number before its own"},
      {"5 repeat -1 until lever L", "key script line 1: a repeat goes back to a number before its own"},
      {"5 look", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 look 3", "key script line 1: expected look <dx> <dy>"},
      {"5 look 3 x", "key script line 1: expected look <dx> <dy>"},
      {"5 look 3 4 5", "key script line 1: expected look <dx> <dy>"},
      {"5 look inf 0", "key script line 1: expected look <dx> <dy>"},
      {"5 reach", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
      {"5 reach z", "key script line 1: expected reach <x|y|z> <coordinate>"},
      {"5 reach w 3", "key script line 1: expected reach <x|y|z> <coordinate>"},
      {"5 reach z3", "key script line 1: expected reach <x|y|z> <coordinate>"},
      {"5 reach z 3 m", "key script line 1: expected reach <x|y|z> <coordinate>"},
      {"5 reach z nan", "key script line 1: expected reach <x|y|z> <coordinate>"},
      {"5 spawn now", "key script line 1: expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// A "level" line splits the script: the lines on each side are put in number order apart, and
// the level line stays after every line above it whatever its number.
TEST(KeyScript, LevelLinesKeepTheirPlaceAndSortEachSideApart) {
  std::string error;
  auto events = ParseKeyScript("20 down W\n5 down S\n10 level Push\n30 up W\n2 up S\n0 level Break\n7 quit\n", error);
  ASSERT_TRUE(events) << error;
  std::vector<std::pair<long long, std::string>> order;
  for (const KeyScriptEvent& e : *events)
    order.emplace_back(e.frame, !e.level.empty() ? "level " + e.level : e.quit ? "quit" : e.down ? "down" : "up");
  const std::vector<std::pair<long long, std::string>> expected = {
      {5, "down"}, {20, "down"}, {10, "level Push"}, {2, "up"}, {30, "up"}, {0, "level Break"}, {7, "quit"}};
  EXPECT_EQ(order, expected);
}

// "menu" lines split the script as "level" lines do; a "type" line keeps its text whole, blanks
// inside and in front of it too, and so do the texts a "log" or "chat" line waits for.
TEST(KeyScript, MenuAndTypeLines) {
  std::string error;
  auto events = ParseKeyScript("9 down Return\n2 up Return\n4 menu  PlayMenu \n30 type  /kick 2\n3 type hi <you>\n"
                               "5 log  [APP] x\n6 chat  c1: hi\n", error);
  ASSERT_TRUE(events) << error;
  std::vector<std::pair<long long, std::string>> order;
  for (const KeyScriptEvent& e : *events)
    order.emplace_back(e.frame, !e.menu.empty()     ? "menu " + e.menu
                                : !e.text.empty()   ? "type [" + e.text + "]"
                                : !e.logged.empty() ? "log [" + e.logged + "]"
                                : !e.chat.empty()   ? "chat [" + e.chat + "]"
                                : e.down            ? "down"
                                                    : "up");
  const std::vector<std::pair<long long, std::string>> expected = {
      {2, "up"}, {9, "down"}, {4, "menu PlayMenu"}, {3, "type [hi <you>]"}, {30, "type [ /kick 2]"}, {5, "log [ [APP] x]"},
      {6, "chat [ c1: hi]"}};
  EXPECT_EQ(order, expected);
}

// A script playing into an input layer that the engine samples, as the game's loop has it: the
// player's system ahead of the input layer's.
struct ScriptRig {
  explicit ScriptRig(const std::string& script) : player(Parse(script), engine) {}
  static std::vector<KeyScriptEvent> Parse(const std::string& script) {
    std::string error;
    auto events = ParseKeyScript(script, error);
    EXPECT_TRUE(events) << error;
    return events ? std::move(*events) : std::vector<KeyScriptEvent>{};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(engine.fixedDeltaTime);
  }
  engine::Engine engine;
  engine::Input input{false};
  KeyScriptPlayer player;
  // Joins the loop before the input layer's system below does.
  bool started = (player.Start(input), true);
  engine::InputSystem sampling{engine, input};
};

// Which steps saw a key held, as the figure's controls read it (the step's own sample).
struct StepProbe : engine::EngineSystem {
  StepProbe(engine::Engine& e, engine::Input& i, engine::KeyCode k) : engine(e), input(i), key(k) { engine.AddSystem(this); }
  ~StepProbe() override { engine.RemoveSystem(this); }
  void Integrate(float) override {
    if (input.GetKeyboard(engine::InputClock::Step).GetKey(key)) held.push_back(engine.StepCount());
  }
  engine::Engine& engine;
  engine::Input& input;
  engine::KeyCode key;
  std::vector<long long> held;
};

// Until its first "level" line a script counts the loop's frames; a level line waits until that
// scene is the active one, and the lines after it count that scene's physics steps from its load,
// each played just before its step however the steps fall into frames.
TEST(KeyScript, AfterALevelLineTheScriptCountsThatScenesStepsFromItsLoad) {
  ScriptRig rig("1 down W\n2 level Push\n3 down S\n5 up S\n");
  engine::Engine& engine = rig.engine;
  engine::Input& input = rig.input;
  StepProbe probe(engine, input, engine::KeyCode::S);
  auto load = [&](const char* name) { engine.sceneLoaded.Invoke(engine.ReplaceScene(name)); };
  // Push was loaded once already and left: only the active scene counts.
  load("Push");
  load("Intro");
  // A frame of the loop that runs `steps` physics steps.
  auto frame = [&](int steps) {
    const long long before = engine.StepCount();
    engine.Frame(steps * engine.fixedDeltaTime + 1e-5f);
    ASSERT_EQ(engine.StepCount() - before, steps);
  };
  frame(3);
  EXPECT_FALSE(input.GetKey(engine::KeyCode::W)) << "frame 1's key waits for frame 1, however many steps frame 0 ran";
  frame(1);
  EXPECT_TRUE(input.GetKey(engine::KeyCode::W));
  // Frames 2..9 pass in Intro: the script waits for Push.
  for (int n = 2; n < 10; ++n) frame(1);
  EXPECT_TRUE(probe.held.empty());
  load("Push");
  const long long loadedAt = engine.StepCount();
  // Push's steps 0..7 in frames of 2, 1 and 5 steps: S is held in its steps 3 and 4.
  frame(2);
  frame(1);
  frame(5);
  EXPECT_EQ(probe.held, (std::vector<long long>{loadedAt + 3, loadedAt + 4}));
}

// A "spawn" line waits until this device's figure is spawning (a figure that is not the device's
// own does not count), and the lines after it count physics steps from the step that saw it; a
// "look" line moves the mouse, seen by that step alone.
TEST(KeyScript, ASpawnLineWaitsForTheOwnFigureAndTheLinesAfterCountStepsFromThere) {
  ScriptRig rig("0 level Push\n1 look 30 -10\n3 spawn\n2 down S\n3 look 0 5\n");
  engine::Engine& engine = rig.engine;
  engine::Input& input = rig.input;
  StepProbe probe(engine, input, engine::KeyCode::S);
  struct MouseProbe : engine::EngineSystem {
    MouseProbe(engine::Engine& e, engine::Input& i) : engine(e), input(i) { engine.AddSystem(this); }
    ~MouseProbe() override { engine.RemoveSystem(this); }
    void Integrate(float) override {
      const engine::Vector2 d = input.GetMouse(engine::InputClock::Step).MotionDelta();
      if (d.x != 0 || d.y != 0) moves.push_back({engine.StepCount(), d.x, d.y});
    }
    engine::Engine& engine;
    engine::Input& input;
    std::vector<std::tuple<long long, float, float>> moves;
  } mouse(engine, input);
  engine::Scene& push = engine.ReplaceScene("Push");
  Floppet& other = engine.CreateObject("Other").AddComponent<Floppet>();
  Floppet& own = engine.CreateObject("Own").AddComponent<Floppet>();
  own.isLocalPlayer = true;
  engine.sceneLoaded.Invoke(push);
  const long long loadedAt = engine.StepCount();
  for (int step = 0; step < 14; ++step) {
    // Another device's figure spawns at step 4; this device's from step 7 until it lands at 9.
    other.state = step >= 4 ? FloppetState::Spawning : FloppetState::Idle;
    own.state = step < 7 ? FloppetState::Idle : step < 9 ? FloppetState::Spawning : FloppetState::Unconscious;
    const long long before = engine.StepCount();
    engine.Frame(engine.fixedDeltaTime + 1e-5f);
    ASSERT_EQ(engine.StepCount() - before, 1);
  }
  ASSERT_FALSE(probe.held.empty());
  EXPECT_EQ(probe.held.front(), loadedAt + 7 + 2) << "two steps after the own figure's spawn was seen";
  using Move = std::tuple<long long, float, float>;
  EXPECT_EQ(mouse.moves, (std::vector<Move>{{loadedAt + 1, 30.0f, -10.0f}, {loadedAt + 7 + 3, 0.0f, 5.0f}}));
}

// A "reach" line waits until this device's own figure is at least that far along its axis (a
// figure that is not the device's own does not count, nor is a coordinate short of it), and the
// lines after it count physics steps from the step that saw it there.
TEST(KeyScript, AReachLineWaitsForTheOwnFigureToGetThereAndTheLinesAfterCountStepsFromThere) {
  const struct {
    const char* line;
    float x, y, z;
  } cases[] = {{"reach z 2.5", 0, 0, 2.5f}, {"reach x -1", -1, 0, 0}, {"reach y 0.25", 0, 0.25f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptRig rig(std::string("0 level Push\n1 ") + c.line + "\n2 down S\n");
    engine::Engine& engine = rig.engine;
    StepProbe probe(engine, rig.input, engine::KeyCode::S);
    engine::Scene& push = engine.ReplaceScene("Push");
    Floppet& other = engine.CreateObject("Other").AddComponent<Floppet>();
    Floppet& own = engine.CreateObject("Own").AddComponent<Floppet>();
    own.isLocalPlayer = true;
    own.GetTransform().SetPosition({-5, -5, -5});
    engine.sceneLoaded.Invoke(push);
    const long long loadedAt = engine.StepCount();
    const engine::Vector3 target{c.x, c.y, c.z};
    for (int step = 0; step < 12; ++step) {
      // The other figure gets there at step 2; the own one comes within a centimetre at step 4
      // and gets there at step 6.
      if (step == 2) other.GetTransform().SetPosition(target);
      if (step == 4) own.GetTransform().SetPosition(target - engine::Vector3{0.01f, 0.01f, 0.01f});
      if (step == 6) own.GetTransform().SetPosition(target);
      const long long before = engine.StepCount();
      engine.Frame(engine.fixedDeltaTime + 1e-5f);
      ASSERT_EQ(engine.StepCount() - before, 1);
    }
    ASSERT_FALSE(probe.held.empty());
    EXPECT_EQ(probe.held.front(), loadedAt + 6 + 2) << "two steps after the own figure got there";
  }
}

// A "menu" line waits until that screen is the one the menus show - another screen, the menus
// hidden, the screen's object inactive do not count - and the lines after it count frames from
// the frame the wait ended; a "type" line hands its text to the input layer as typed text.
TEST(KeyScript, AMenuLineWaitsForItsScreenAndTheLinesAfterCountFromThen) {
  RegisterGameTypes();
  ScriptRig rig("0 down W\n1 menu PlayMenu\n2 up W\n3 type hi there\n");
  engine::Engine& engine = rig.engine;
  engine::Input& input = rig.input;
  MenuSystem::ResetStatics();
  engine::Object& menusObject = engine.CreateObject("Menus");
  MenuSystem& menus = menusObject.AddComponent<MenuSystem>();
  MainMenu& main = engine.CreateObject("MainMenu", &menusObject).AddComponent<MainMenu>();
  PlayMenu& play = engine.CreateObject("PlayMenu", &menusObject).AddComponent<PlayMenu>();
  std::vector<std::string> typed;
  struct TextProbe : engine::EngineSystem {
    TextProbe(engine::Engine& e, engine::Input& i, std::vector<std::string>& out) : engine(e), input(i), typed(out) { engine.AddSystem(this); }
    ~TextProbe() override { engine.RemoveSystem(this); }
    void AfterFrame() override { typed.push_back(input.InputString()); }
    engine::Engine& engine;
    engine::Input& input;
    std::vector<std::string>& typed;
  } probe(engine, input, typed);
  auto frames = [&](int n) { rig.Frames(n); };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool shown;
  };
  const Step waits[] = {
      {"another screen", [&] { MenuSystem::state = MenuSystemState::MainMenu; menus.activeMenu = &main; }, false},
      {"the screen, its object inactive", [&] { menus.activeMenu = &play; play.GetObject().SetActive(false); }, false},
      {"the screen, the menus hidden", [&] { play.GetObject().SetActive(true); MenuSystem::state = MenuSystemState::Inactive; }, false},
      {"the screen shown", [&] { MenuSystem::state = MenuSystemState::MainMenu; }, true},
  };
  frames(1);
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  for (const Step& w : waits) {
    SCOPED_TRACE(w.what);
    w.change();
    EXPECT_EQ(ShownMenuScreen() == "PlayMenu", w.shown) << ShownMenuScreen();
    if (w.shown) break;
    frames(5);
    EXPECT_TRUE(input.GetKey(KeyCode::W)) << "still waiting";
  }
  // The wait ends in this frame (its 0): W goes up two frames on, the text one frame later.
  typed.clear();
  frames(2);
  EXPECT_TRUE(input.GetKey(KeyCode::W)) << "line 2 waits for frame 2 after the wait";
  frames(1);
  EXPECT_FALSE(input.GetKey(KeyCode::W));
  frames(2);
  EXPECT_EQ(typed, (std::vector<std::string>{"", "", "", "hi there", ""}));
}

// A "log" line waits until a line holding its text was logged - before the wait was reached
// counts too, a line holding only part of it does not - and the lines after count from then.
TEST(KeyScript, ALogLineWaitsForItsText) {
  ScriptRig rig("0 log [APP] In the lobby\n1 down W\n1 log filter: 1 entries\n0 down S\n");
  engine::Input& input = rig.input;
  auto frames = [&](int n) { rig.Frames(n); };
  engine::Log::Info("[APP] In the lobby as the host");
  frames(1);
  EXPECT_FALSE(input.GetKey(KeyCode::W)) << "due one frame after the wait ended";
  frames(1);
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  engine::Log::Info("[SKIFF] Updated lobby list (1 sessions, after filter: 0 entries)");
  frames(5);
  EXPECT_FALSE(input.GetKey(KeyCode::S)) << "0 entries is not 1";
  engine::Log::Info("[SKIFF] Updated lobby list (1 sessions, after filter: 1 entries)");
  frames(1);
  EXPECT_TRUE(input.GetKey(KeyCode::S));
}

// A "repeat" line plays the lines from its <from> again, on a clock set back to it, until its
// lever is over; then the lines after it play. A path with no lever does not hold the script.
TEST(KeyScript, ARepeatLinePlaysItsLinesAgainUntilItsLeverIsOver) {
  RegisterGameTypes();
  ScriptRig rig("0 level Push\n1 down W\n2 up W\n3 repeat 1 until lever Push/Lever\n3 down S\n"
                "4 repeat 0 until lever Push/None\n5 down D\n");
  engine::Engine& engine = rig.engine;
  engine::Input& input = rig.input;
  engine::Scene& push = engine.ReplaceScene("Push");
  engine::Object& root = engine.CreateObject("Push");
  FloppetAPI::Lever& lever = engine.CreateObject("Lever", &root).AddComponent<FloppetAPI::Lever>();
  engine.sceneLoaded.Invoke(push);
  std::string keys;
  for (int step = 0; step < 11; ++step) {
    // Over from step 7 on: the script reads it before the step.
    lever.output.value = step >= 7 ? 1.0f : 0.98f;
    const long long before = engine.StepCount();
    engine.Frame(engine.fixedDeltaTime + 1e-5f);
    ASSERT_EQ(engine.StepCount() - before, 1);
    keys += std::string(input.GetKey(KeyCode::W) ? "W" : ".") + (input.GetKey(KeyCode::S) ? "S" : "") +
            (input.GetKey(KeyCode::D) ? "D" : "") + " ";
  }
  // Steps 3 and 5 are the repeat's: W goes down again there (the clock back at 1) and up a step
  // later; at step 7 the lever is over, S goes down, and D two steps later, past the lever-less line.
  EXPECT_EQ(keys, ". W . W . W . .S .S .SD .SD ");
}

// A joint whose value the test sets.
struct SetJoint : FloppetAPI::JointBase {
  void EnsureInitialized() override {}
  float GetValue() override { return value; }
  float GetTarget() override { return 0; }
  void SetValue(float v) override { value = v; }
  void SetTarget(float) override {}
  float value = 0;
};

// "until joint" waits for the top of the joint's range (within half a percent of it), looking
// again every <frame> - <from> when no lines lie between.
TEST(KeyScript, ARepeatLineWithNoLinesToPlayWaitsForItsJointsEnd) {
  ScriptRig rig("0 level Push\n4 repeat 2 until joint Push/Door\n4 down S\n");
  engine::Engine& engine = rig.engine;
  engine::Scene& push = engine.ReplaceScene("Push");
  SetJoint& door = engine.CreateObject("Door", &engine.CreateObject("Push")).AddComponent<SetJoint>();
  door.minValue = 0;
  door.maxValue = 2;
  engine.sceneLoaded.Invoke(push);
  long long held = -1;
  for (int step = 0; step < 14 && held < 0; ++step) {
    // Short of its end by more than half a percent of the range until step 9, then exactly there.
    door.value = step >= 9 ? 1.99f : 1.989f;
    engine.Frame(engine.fixedDeltaTime + 1e-5f);
    if (rig.input.GetKey(KeyCode::S)) held = step;
  }
  EXPECT_EQ(held, 10) << "looked at steps 4, 6, 8 and 10";
}

TEST(KeyScript, OptionsNameTheScriptDumpAndScreenshot) {
  GameOptions o = ParseGameOptions({"--script", "a.keys", "--dump", "p.txt", "--screenshot", "s.png"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_EQ(o.keyScript, "a.keys");
  EXPECT_EQ(o.dumpFile, "p.txt");
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_TRUE(o.traceMechanisms);
  EXPECT_EQ(ParseGameOptions({"--dump"}).error, "--dump needs a value");
  // The poses alone: the same file, no step-by-step record.
  const GameOptions poses = ParseGameOptions({"--dump-poses", "q.txt"});
  EXPECT_TRUE(poses.error.empty()) << poses.error;
  EXPECT_EQ(poses.dumpFile, "q.txt");
  EXPECT_FALSE(poses.traceMechanisms);
  EXPECT_EQ(ParseGameOptions({"--dump-poses"}).error, "--dump-poses needs a value");
}

}  // namespace
