#include "ScriptedRun.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "audio/CollisionAudioSensor.h"
#include "audio/Ambience.h"
#include "audio/AmbienceZone.h"
#include "audio/CrossFadingSource.h"
#include "audio/ServoSound.h"
#include "audio/SampleLibrary.h"
#include "audio/Sound2.h"
#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "character/GrabManager.h"
#include "destruction/CrumblingFloor.h"
#include "destruction/Breakable.h"
#include "destruction/ShatterBase.h"
#include "destruction/VoronoiShatter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/physics/Joint.h"
#include "game/Game.h"
#include "levelkit/BreakableLever.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "levelkit/AutomaticDoors.h"
#include "levelkit/FigureQueries.h"
#include "levelkit/Button.h"
#include "levelkit/DoorServos.h"
#include "levelkit/Gearbox.h"
#include "levelkit/LerpNodes.h"
#include "levelkit/JointBase.h"
#include "levelkit/Lever.h"
#include "levelkit/NetSignal.h"
#include "levelkit/PhysicsHelpers.h"
#include "levelkit/PressurePlate.h"
#include "levelkit/ServoMotor.h"
#include "mechanisms/Rope.h"
#include "levelkit/TriggerVolume.h"
#include "mechanisms/Catapult.h"
#include "mechanisms/Projectile.h"
#include "mechanisms/RailSnap.h"
#include "engine/media/VideoTexture.h"
#include "levels/Hint.h"
#include "levels/NarrativeBlock.h"
#include "levels/TutorialScreen.h"
#include "menus/MenuSystem.h"
#include "menus/MenuTransition.h"
#include "menus/SubtitleManager.h"
#include "menus/TutorialLogMenu.h"
#include "menus/VideoLogButton.h"
#include "menus/VideoLogMenu.h"
#include "menus/chat/NetChat.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetFrameId.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"
#include "power/PowerPlug.h"
#include "power/PowerSocket.h"
#include "power/MagicKey.h"
#include "power/MagicLock.h"
#include "power/Boiler.h"
#include "power/Flammable.h"
#include "power/SteamConsume.h"
#include "power/MagneticCrane.h"

std::optional<std::vector<KeyScriptEvent>> ParseKeyScript(const std::string& text, std::string& error) {
  std::vector<KeyScriptEvent> events;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const std::string_view l = engine::Trim(line);
    if (l.empty() || l.front() == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "key script line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    KeyScriptEvent e;
    auto r = std::from_chars(l.data(), l.data() + l.size(), e.frame);
    if (r.ec != std::errc() || e.frame < 0) return fail("expected a frame number");
    std::string_view rest = engine::Trim(l.substr(static_cast<size_t>(r.ptr - l.data())));
    if (rest == "quit" || rest == "spawn") {
      (rest == "quit" ? e.quit : e.spawn) = true;
      events.push_back(e);
      continue;
    }
    if (rest.starts_with("look ") || rest.starts_with("point ")) {
      // Two numbers: the mouse's motion in pixels, right and down; or, for "point", where the
      // pointer goes, in pixels from the lower-left corner.
      const bool point = rest.starts_with("point ");
      const std::string_view args = engine::Trim(rest.substr(point ? 6 : 5));
      float dx = 0, dy = 0;
      auto x = std::from_chars(args.data(), args.data() + args.size(), dx);
      const std::string_view second = x.ec == std::errc() ? engine::Trim(args.substr(static_cast<size_t>(x.ptr - args.data()))) : "";
      auto y = std::from_chars(second.data(), second.data() + second.size(), dy);
      if (x.ec != std::errc() || x.ptr == args.data() + args.size() || y.ec != std::errc() ||
          y.ptr != second.data() + second.size() || !std::isfinite(dx) || !std::isfinite(dy))
        return fail(point ? "expected point <x> <y>" : "expected look <dx> <dy>");
      (point ? e.point : e.look) = engine::Vector2{dx, dy};
      events.push_back(e);
      continue;
    }
    if (rest.starts_with("reach ")) {
      // An axis and a coordinate: the own figure's root at least that far along it.
      const std::string_view args = engine::Trim(rest.substr(6));
      const std::string_view axes = "xyz";
      const size_t axis = args.size() > 1 && args[1] == ' ' ? axes.find(args[0]) : std::string_view::npos;
      const std::string_view number = axis != std::string_view::npos ? engine::Trim(args.substr(2)) : "";
      float value = 0;
      auto v = std::from_chars(number.data(), number.data() + number.size(), value);
      if (axis == std::string_view::npos || number.empty() || v.ec != std::errc() || v.ptr != number.data() + number.size() ||
          !std::isfinite(value))
        return fail("expected reach <x|y|z> <coordinate>");
      e.reachAxis = static_cast<int>(axis);
      e.reach = value;
      events.push_back(e);
      continue;
    }
    if (rest.starts_with("repeat ")) {
      const std::string_view args = engine::Trim(rest.substr(7));
      auto from = std::from_chars(args.data(), args.data() + args.size(), e.repeatFrom);
      const std::string_view until = from.ec == std::errc() ? engine::Trim(args.substr(static_cast<size_t>(from.ptr - args.data()))) : "";
      const bool lever = until.starts_with("until lever "), joint = until.starts_with("until joint ");
      if ((!lever && !joint) || engine::Trim(until.substr(12)).empty()) return fail("expected repeat <from> until lever|joint <path>");
      // Going back to the line itself would replay it at once, forever.
      if (e.repeatFrom < 0 || e.repeatFrom >= e.frame) return fail("a repeat goes back to a number before its own");
      e.repeatPath = std::string(engine::Trim(until.substr(12)));
      e.repeatUntilJoint = joint;
      events.push_back(e);
      continue;
    }
    // Lines of a word and a text, the text the rest of the line (never empty: the line is trimmed),
    // names and paths trimmed, the texts to match or type kept with their own leading blanks.
    struct TextLine {
      std::string_view word;
      std::string KeyScriptEvent::*field;
      bool trim;
    };
    static constexpr TextLine kTextLines[] = {
        {"break ", &KeyScriptEvent::breakPath, true}, {"press ", &KeyScriptEvent::pressPath, true},
        {"level ", &KeyScriptEvent::level, true},     {"work ", &KeyScriptEvent::workPath, true},
        {"menu ", &KeyScriptEvent::menu, true},       {"log ", &KeyScriptEvent::logged, false},
        {"chat ", &KeyScriptEvent::chat, false},      {"type ", &KeyScriptEvent::text, false}};
    const auto textLine = std::find_if(std::begin(kTextLines), std::end(kTextLines), [&](const TextLine& t) { return rest.starts_with(t.word); });
    if (textLine != std::end(kTextLines)) {
      const std::string_view value = rest.substr(textLine->word.size());
      e.*textLine->field = std::string(textLine->trim ? engine::Trim(value) : value);
      events.push_back(e);
      continue;
    }
    if (rest.starts_with("down ")) e.down = true;
    else if (!rest.starts_with("up ")) return fail("expected down, up, look, break, press, level, menu, log, chat, type, repeat, reach, spawn or quit");
    const std::string_view name = engine::Trim(rest.substr(e.down ? 5 : 3));
    e.key = engine::KeyFromName(name);
    for (int b = 0; e.key == engine::KeyCode::None && b < engine::kMouseButtonCount; ++b)
      if (engine::MouseButtonName(static_cast<engine::MouseButton>(b)) == name) e.button = static_cast<engine::MouseButton>(b);
    if (e.key == engine::KeyCode::None && !e.button) return fail("unknown key");
    events.push_back(e);
  }
  // Each waiting line starts a clock of its own: the lines between two of them are put in number
  // order, and a waiting line stays after every line above it.
  auto byNumber = [](const auto& a, const auto& b) { return a.frame < b.frame; };
  auto begin = events.begin();
  for (auto it = events.begin(); it != events.end(); ++it) {
    if (!it->Waits()) continue;
    std::stable_sort(begin, it, byNumber);
    begin = it + 1;
  }
  std::stable_sort(begin, events.end(), byNumber);
  return events;
}

std::string ShownMenuScreen() {
  const MenuSystem* menus = MenuSystem::instance;
  const MenuTransition* screen = menus && MenuSystem::state != MenuSystemState::Inactive ? menus->activeMenu.Get() : nullptr;
  if (!screen || !screen->GetObject().ActiveInHierarchy()) return {};
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().FindFor(*screen);
  return type ? type->name : std::string{};
}

KeyScriptPlayer::KeyScriptPlayer(std::vector<KeyScriptEvent> events, engine::Engine& engine)
    : events_(std::move(events)), engine_(engine) {
  sceneLoaded_ = engine.sceneLoaded.Subscribe([this](engine::Scene& scene) { loadStep_[scene.Name()] = engine_.StepCount(); });
  for (const KeyScriptEvent& e : events_)
    if (!e.logged.empty()) logWaits_.push_back(e.logged);
  if (!logWaits_.empty()) {
    logToken_ = engine::Log::Subscribe([this](const engine::LogEntry& entry) {
      std::lock_guard lock(loggedLock_);
      for (const std::string& w : logWaits_)
        if (entry.text.find(w) != std::string::npos && std::find(logged_.begin(), logged_.end(), w) == logged_.end()) logged_.push_back(w);
    });
  }
}

KeyScriptPlayer::~KeyScriptPlayer() {
  engine_.sceneLoaded.Unsubscribe(sceneLoaded_);
  if (!logWaits_.empty()) engine::Log::Unsubscribe(logToken_);
  if (input_) engine_.RemoveSystem(this);
}

void KeyScriptPlayer::Start(engine::Input& input) {
  input_ = &input;
  engine_.AddSystem(this);
}

void KeyScriptPlayer::BeforeFrame() {
  ++frames_;
  Play();
}

bool KeyScriptPlayer::RepeatEnds(const KeyScriptEvent& e) {
  // A snapped lever settles within a hundredth of its end, and a client reads it through the
  // handle's quantised angle; a servo's drive settles a few thousandths of its range short of
  // the end it drives a joint to.
  constexpr float kLeverOver = 0.99f, kJointEnd = 0.005f;
  const bool lever = !e.repeatUntilJoint;
  const std::string& path = e.repeatPath;
  engine::Object* o = engine_.FindObject(path);
  const FloppetAPI::Lever* l = o && lever ? o->GetComponent<FloppetAPI::Lever>() : nullptr;
  FloppetAPI::JointBase* j = o && !lever ? o->GetComponent<FloppetAPI::JointBase>() : nullptr;
  if (!l && !j) {
    engine::Log::Warning(std::string("key script: no ") + (lever ? "lever" : "joint") + " at " + path);
    return true;
  }
  const float value = l ? l->output.value : j->GetValue();
  if (l ? value < kLeverOver : value < j->maxValue - kJointEnd * (j->maxValue - j->minValue)) return false;
  engine::Log::Info("key script: the " + std::string(lever ? "lever" : "joint") + " at " + path + " is at its end (" + std::to_string(value) + ")");
  return true;
}

namespace {

// A finger on a push button: after each physics step the button's body is put at the pressed end
// of its slide, as far along the slide's axis as it lacks, so the button's check sees it in.
engine::Routine HoldIn(engine::Ref<FloppetAPI::Button> button) {
  constexpr int kPressSteps = 25;
  for (int i = 0; i < kPressSteps; ++i) {
    co_await engine::NextPhysicsStep();
    FloppetAPI::Button* b = button.Get();
    engine::ConfigurableJoint* j = b ? b->slideJoint.Get() : nullptr;
    engine::RigidBody* body = b ? b->slideJointRigidBody.Get() : nullptr;
    if (!j || !body) co_return;
    const engine::Transform& t = j->GetTransform();
    const engine::Vector3 axis = t.TransformDirection(j->Axis()).Normalized();
    body->GetTransform().SetPosition(body->GetTransform().Position() + axis * ((1 - b->NormalizedOffset()) * b->motionRange));
    body->SetVelocity(engine::Vector3::zero());
  }
}

/// Turns `body` about its hinge at two turns a second, in the sense that makes `reading` fall:
/// tried one way for the first steps, turned round once if the reading rose instead.
struct TurnDown {
  float sense = -1, start = 0;
  int steps = 0;
  void Step(engine::RigidBody& body, const engine::HingeJoint& hinge, float reading) {
    if (steps == 0) start = reading;
    if (++steps == 6 && reading > start) sense = 1;
    body.SetAngularVelocity(body.GetTransform().TransformDirection(hinge.Axis()).Normalized() * (sense * 12.5f));
  }
};

engine::Routine WorkCatapult(engine::Ref<Catapult> machine, std::string path) {
  // The hands of a player at the machine: what they hold counts as grabbed for the machine's
  // checks, on top of what the figures hold.
  auto held = std::make_shared<const engine::Object*>(nullptr);
  auto figures = FloppetAPI::FigureQueries::isGrabbedAny;
  FloppetAPI::FigureQueries::isGrabbedAny = [held, figures](const engine::Object& o) {
    return &o == *held || (figures && figures(o));
  };
  using State = Catapult::CatapultState;
  constexpr int kPatience = 1500;
  Catapult* c = machine.Get();
  engine::RigidBody* drum = c ? c->windlass.Get() : nullptr;
  engine::HingeJoint* lever = c ? c->release.Get() : nullptr;
  engine::RigidBody* leverBody = lever ? lever->GetObject().GetComponent<engine::RigidBody>() : nullptr;
  engine::HingeJoint* drumHinge = drum ? drum->GetObject().GetComponent<engine::HingeJoint>() : nullptr;
  if (drum && drumHinge && leverBody) {
    *held = &drum->GetObject();
    TurnDown winch;
    for (int i = 0; i < kPatience && machine.Get() && !machine->armed; ++i) {
      if (machine->state == State::Wind) winch.Step(*drum, *drumHinge, machine->windlassAngle);
      co_await engine::NextPhysicsStep();
    }
    *held = nullptr;
    for (int i = 0; i < kPatience && machine.Get() && machine->state != State::Idle; ++i) co_await engine::NextPhysicsStep();
    *held = &lever->GetObject();
    TurnDown pull;
    for (int i = 0; i < kPatience && machine.Get() && machine->state != State::Fire; ++i) {
      if (machine->state == State::Trigger) pull.Step(*leverBody, *lever, lever->Angle());
      co_await engine::NextPhysicsStep();
    }
    for (int i = 0; i < kPatience && machine.Get() && !machine->fired; ++i) co_await engine::NextPhysicsStep();
  }
  *held = nullptr;
  FloppetAPI::FigureQueries::isGrabbedAny = figures;
  if (machine.Get() && machine->fired) engine::Log::Info("key script: the catapult at " + path + " threw");
  else engine::Log::Warning("key script: the catapult at " + path + " did not throw");
}

}  // namespace

void KeyScriptPlayer::Play() {
  engine::Engine& engine = engine_;
  engine::Input& input = *input_;
  while (next_ < events_.size()) {
    const KeyScriptEvent& e = events_[next_];
    if (e.frame > (countsSteps_ ? engine.StepCount() : frames_ - 1) - origin_) break;
    if (!e.level.empty()) {
      const auto loaded = loadStep_.find(e.level);
      if (engine.ActiveScene().Name() != e.level || loaded == loadStep_.end()) break;
      countsSteps_ = true;
      origin_ = loaded->second;
      clockStart_ = ++next_;
      // The lines after it may already be due: the scene may have run for a while.
      continue;
    }
    if (e.spawn) {
      const Floppet* figure = Floppet::GetLocalFloppet();
      if (!figure || figure->state != FloppetState::Spawning) break;
      countsSteps_ = true;
      origin_ = engine.StepCount();
      clockStart_ = ++next_;
      continue;
    }
    if (e.reach) {
      const Floppet* figure = Floppet::GetLocalFloppet();
      const engine::Vector3 at = figure ? figure->GetTransform().Position() : engine::Vector3{};
      const float coordinate = e.reachAxis == 0 ? at.x : e.reachAxis == 1 ? at.y : at.z;
      if (!figure || coordinate < *e.reach) break;
      countsSteps_ = true;
      origin_ = engine.StepCount();
      clockStart_ = ++next_;
      continue;
    }
    if (e.Waits()) {
      const auto& chat = Multiplayer::NetChat::ShownChat();
      if (!e.menu.empty() && ShownMenuScreen() != e.menu) break;
      if (!e.logged.empty()) {
        std::lock_guard lock(loggedLock_);
        if (std::find(logged_.begin(), logged_.end(), e.logged) == logged_.end()) break;
      }
      if (!e.chat.empty() && std::find(chat.begin(), chat.end(), e.chat) == chat.end()) break;
      countsSteps_ = false;
      origin_ = frames_ - 1;
      clockStart_ = ++next_;
      continue;
    }
    if (!e.repeatPath.empty() && !RepeatEnds(e)) {
      // The clock goes back to <from>, and the first line numbered from it plays next (the lines
      // are in number order on this clock). <from> is before the line itself, so the clock goes
      // on moving through the lines again.
      engine::Log::Info("key script: " + e.repeatPath + " is not at its end; again from " + std::to_string(e.repeatFrom));
      origin_ += e.frame - e.repeatFrom;
      size_t back = clockStart_;
      while (events_[back].frame < e.repeatFrom) ++back;
      next_ = back;
      continue;
    }
    ++next_;
    if (e.quit) {
      engine.RequestQuit();
    } else if (!e.breakPath.empty()) {
      engine::Object* o = engine.FindObject(e.breakPath);
      Breakable* breakable = o ? o->GetComponent<Breakable>() : nullptr;
      FloppetAPI::BreakableLever* lever = o ? o->GetComponent<FloppetAPI::BreakableLever>() : nullptr;
      ShatterBase* plate = o ? o->GetComponent<ShatterBase>() : nullptr;
      if (breakable) breakable->Shatter();
      else if (lever) lever->Break();
      // A brittle plate takes a hit twice as hard as it can bear, square on its face.
      else if (plate)
        plate->ShatterLocal(plate->ColliderBounds().center, plate->GetTransform().Right() * (-2 * plate->breakTreshold));
      else engine::Log::Warning("key script: nothing breakable at " + e.breakPath);
    } else if (!e.pressPath.empty()) {
      engine::Object* o = engine.FindObject(e.pressPath);
      FloppetAPI::Button* button = o ? o->GetComponent<FloppetAPI::Button>() : nullptr;
      if (button) engine.StartGlobalRoutine(HoldIn(engine::Ref<FloppetAPI::Button>(button)));
      else engine::Log::Warning("key script: no push button at " + e.pressPath);
    } else if (!e.workPath.empty()) {
      engine::Object* o = engine.FindObject(e.workPath);
      Catapult* machine = o ? o->GetComponent<Catapult>() : nullptr;
      if (machine) engine.StartGlobalRoutine(WorkCatapult(engine::Ref<Catapult>(machine), e.workPath));
      else engine::Log::Warning("key script: no siege catapult at " + e.workPath);
    } else if (!e.repeatPath.empty()) {
      // Its lever or joint is at its end: the script goes on.
    } else if (!e.text.empty()) {
      input.InjectText(e.text);
    } else if (e.look) {
      input.InjectMouseMove({0, 0}, *e.look);
    } else if (e.point) {
      input.InjectMouseMove(*e.point, *e.point - pointer_);
      pointer_ = *e.point;
    } else if (e.button) {
      // Where the pointer is: with the mouse as a touch, the touch goes down there.
      input.InjectMouseButton(*e.button, e.down, pointer_);
    } else {
      input.InjectKey(e.key, e.down);
    }
  }
}

namespace {

std::string PathOf(const engine::Object& o) {
  std::string path = o.Name();
  for (const engine::Object* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

void Pose(std::vector<std::string>& lines, const engine::Object& o) {
  const engine::Vector3 p = o.GetTransform().Position();
  const engine::Quaternion q = o.GetTransform().Rotation();
  char buf[512];
  std::snprintf(buf, sizeof buf, " %a %a %a  %a %a %a %a", double(p.x), double(p.y), double(p.z), double(q.x), double(q.y),
                double(q.z), double(q.w));
  lines.push_back(PathOf(o) + buf);
}

}  // namespace

std::string DumpPoses(const engine::Engine& engine) {
  std::vector<std::string> lines;
  for (const engine::RigidBody* b : engine.FindObjectsOfType<engine::RigidBody>()) Pose(lines, b->GetObject());
  for (const engine::Camera* c : engine.FindObjectsOfType<engine::Camera>()) Pose(lines, c->GetObject());
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

namespace {

std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace

void MechanismTrace::OnFirstFrame() {
  // Resumes after the integration of every physics step, as the session's collection does.
  StartRoutine([](MechanismTrace& self) -> engine::Routine {
    for (;;) {
      co_await engine::NextPhysicsStep();
      ++self.step_;
      if (Multiplayer::NetGame::instance) self.sentBits_ += Multiplayer::NetGame::instance->sendBps.bitsLastFrame;
      if (!Multiplayer::NetGame::isClient) self.Sample();
    }
  }(*this));
}

void MechanismTrace::AfterFrameTick() {
  if (Multiplayer::NetGame::isClient) Sample();
  SampleViews();
  SampleTutorials();
}

void MechanismTrace::SampleViews() {
  // Where each player camera sees its figure's chest this frame, once the rig has moved. A rig
  // switched off (the title moves it itself) is left out.
  for (CameraController3* rig : engine::Engine::Instance().FindObjectsOfType<CameraController3>()) {
    if (!rig->IsActiveAndEnabled()) continue;
    const engine::Camera* cam = rig->gameCam.Get();
    const Ragdoll* ragdoll = rig->ragdoll.Get();
    const engine::Object* chest = ragdoll ? ragdoll->partChest.transform.Get() : nullptr;
    if (!cam || !chest || !cam->GetObject().ActiveInHierarchy()) continue;
    const engine::Vector3 c = chest->GetTransform().Position();
    const engine::Vector3 v = cam->WorldToViewportPoint(c);
    Record("view", rig->GetObject(), Number(v.x) + " " + Number(v.y) + " " + Number(v.z) + " " +
                                        Number(cam->GetTransform().Position().y) + " " + Number(c.y));
  }
}

namespace {

/// Which clip of its sets a motor sound's active source sounds: 1 a start clip, 2 a loop, 3 an end
/// clip, 0 none (silent, or a clip of no set).
int MotorSoundPart(const ServoSound& m) {
  const CrossFadingSource* fading = m.source.Get();
  const engine::AudioSource* s = fading ? fading->activeSource() : nullptr;
  if (!s || !s->IsPlaying() || !s->Clip()) return 0;
  const auto in = [&](const ServoSound::ClipSet& a, const ServoSound::ClipSet& b) {
    const auto same = [&](const std::shared_ptr<engine::AudioClip>& c) { return c == s->Clip(); };
    return std::any_of(a.begin(), a.end(), same) || std::any_of(b.begin(), b.end(), same);
  };
  if (in(m.startClips, m.startClips2)) return 1;
  if (in(m.loopClips, m.loopClips2)) return 2;
  if (in(m.endClips, m.endClips2)) return 3;
  return 0;
}

/// What the mix makes of a source's level: the linear gain of its mixer group and every group
/// above it (the master only, without a group).
double MixGain(const engine::AudioSource& s) {
  if (!engine::AudioEngine::HasInstance()) return 0;
  engine::AudioMixer& mixer = engine::AudioEngine::Instance().Mixer();
  const engine::AudioMixerGroup* g = s.OutputGroup();
  if (!g) g = mixer.FindGroup(s.OutputGroupName());
  if (!g) g = &mixer.Master();
  double gain = 1;
  for (; g; g = g->Parent()) gain *= std::pow(10.0, g->VolumeDb() / 20.0);
  return gain;
}

/// The loudest source an emitter or a motor sound plays now (its active one), or null.
const engine::AudioSource* Sounding(const engine::AudioSource* s, const engine::AudioSource* best) {
  if (!s || !s->IsPlaying()) return best;
  if (!best || s->Volume() * MixGain(*s) > best->Volume() * MixGain(*best)) return s;
  return best;
}

}  // namespace

namespace {
std::string ShardValues(const engine::Object& shard) {
  const auto* body = shard.GetComponent<engine::RigidBody>();
  const auto* sensor = shard.GetComponent<CollisionAudioSensor>();
  const auto* filter = shard.GetComponent<engine::MeshFilter>();
  uint32_t hash = 2166136261u;
  if (filter && filter->SharedMesh())
    for (const engine::Vector3& p : filter->SharedMesh()->Vertices())
      for (float c : {p.x, p.y, p.z}) {
        uint32_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        hash = (hash ^ bits) * 16777619u;
      }
  return Number(body ? body->Mass() : 0) + " " + Number(sensor ? sensor->pitch : 0) + " " + std::to_string(hash);
}
}  // namespace

void MechanismTrace::Sample() {
  const engine::Engine& engine = engine::Engine::Instance();
  // What each sounding emitter (or motor sound) sends to the mix, by object: its source's level
  // and the gain the mixer's levels give it.
  std::map<const engine::Object*, const engine::AudioSource*> sounding;
  for (ServoSound* m : engine.FindObjectsOfType<ServoSound>()) {
    Record("motor", m->GetObject(), std::string(m->isPlaying ? "1 " : "0 ") + std::to_string(MotorSoundPart(*m)));
    const CrossFadingSource* f = m->source.Get();
    sounding[&m->GetObject()] = Sounding(f ? f->activeSource() : nullptr, sounding[&m->GetObject()]);
  }
  for (Sound2* e : engine.FindObjectsOfType<Sound2>())
    sounding[&e->GetObject()] = Sounding(e->GetActiveSource(), sounding[&e->GetObject()]);
  for (const auto& [object, source] : sounding)
    if (source) Record("sound", *object, Number(source->Volume()) + " " + Number(static_cast<float>(MixGain(*source))));
  // Crumbling slabs by whether they have sagged and which of their two joints still hold.
  for (CrumblingFloor* f : engine.FindObjectsOfType<CrumblingFloor>())
    Record("slab", f->GetObject(), std::string(f->moved ? "1 " : "0 ") + (f->leftJoint ? "1 " : "0 ") + (f->rightJoint ? "1" : "0"));
  // Impact banks by the voices they have started and not yet dropped: a collision sound played,
  // by the host's judgement or from its event on a client.
  for (SampleLibrary* bank : engine.FindObjectsOfType<SampleLibrary>())
    Record("bank", bank->GetObject(), std::to_string(bank->playingLoudness.size()));
  for (FloppetAPI::JointBase* j : engine.FindObjectsOfType<FloppetAPI::JointBase>())
    Record("joint", j->GetObject(), Number(j->GetValue()));
  // Each Voronoi shard by what every peer must cut alike: its mass, its sound's pitch and a hash
  // of its mesh's vertices.
  for (VoronoiShatter* v : engine.FindObjectsOfType<VoronoiShatter>())
    for (const engine::Ref<engine::Object>& ref : v->cells)
      if (const engine::Object* shard = ref.Get()) Record("shard", *shard, ShardValues(*shard));
  for (FloppetAPI::ServoMotor* s : engine.FindObjectsOfType<FloppetAPI::ServoMotor>())
    Record("servo", s->GetObject(), Number(s->motor.value) + " " + Number(s->velocity.value));
  for (FloppetAPI::Lever* l : engine.FindObjectsOfType<FloppetAPI::Lever>()) {
    const bool joined = l->angularJoint ? l->angularJoint->jointCreated() : l->joint.Get() != nullptr;
    Record("lever", l->GetObject(), Number(l->output.value) + (joined ? " 1" : " 0"));
  }
  for (FloppetAPI::Button* b : engine.FindObjectsOfType<FloppetAPI::Button>()) {
    const FloppetAPI::NetSignal* signal = b->GetObject().GetComponent<FloppetAPI::NetSignal>();
    Record("button", b->GetObject(), std::string(b->NormalizedOffset() > 0.5f ? "1 " : "0 ") +
                                         Number(signal ? signal->output.value : b->value.value));
  }
  // Automatic doors by their measured gap, glowing materials by the colour they glow, gearboxes
  // by their gear.
  for (FloppetAPI::AutomaticDoorDual* d : engine.FindObjectsOfType<FloppetAPI::AutomaticDoorDual>())
    Record("doors", d->GetObject(), Number(d->MeasuredGap()));
  for (FloppetAPI::LerpEmission* g : engine.FindObjectsOfType<FloppetAPI::LerpEmission>()) {
    const engine::Renderer* r = g->meshRenderer.Get();
    const auto m = r ? r->SharedMaterial() : nullptr;
    const engine::Color c = m ? m->EmissionColor() : engine::Color::black();
    Record("glow", g->GetObject(), Number(c.r) + " " + Number(c.g) + " " + Number(c.b));
  }
  for (FloppetAPI::TriggerVolume* z : engine.FindObjectsOfType<FloppetAPI::TriggerVolume>())
    Record("zone", z->GetObject(), std::string(z->isActive ? "1 " : "0 ") + Number(z->output.value));
  for (PressurePlate2* p : engine.FindObjectsOfType<PressurePlate2>()) Record("plate", p->GetObject(), Number(p->value));
  for (PowerPlug* p : engine.FindObjectsOfType<PowerPlug>()) {
    const PowerSocket* s = p->Socket();
    Record("plug", p->GetObject(), std::to_string(s ? s->SceneId() : 0u) + " " + Number(p->WireCurrent()));
  }
  // Boilers by whether they burn and what they put out; steam gauges by their pressure.
  for (Boiler* b : engine.FindObjectsOfType<Boiler>())
    Record("boiler", b->GetObject(), std::string(b->IsHot() ? "1 " : "0 ") + Number(b->output.value));
  for (SteamConsume* g : engine.FindObjectsOfType<SteamConsume>()) Record("steam", g->GetObject(), Number(g->output.value));
  for (Flammable* f : engine.FindObjectsOfType<Flammable>()) Record("heat", f->GetObject(), Number(f->Heat()));
  // Siege catapults by state, drum angle, clicks and throws; projectiles by whether they burst
  // and where they are.
  for (Catapult* c : engine.FindObjectsOfType<Catapult>())
    Record("catapult", c->GetObject(), std::to_string(static_cast<int>(c->state)) + " " + Number(c->windlassAngle) + " " +
                                           std::to_string(c->clicks) + " " + std::to_string(c->releases));
  for (Projectile* p : engine.FindObjectsOfType<Projectile>()) {
    const engine::Vector3 at = p->GetTransform().Position();
    Record("projectile", p->GetObject(), std::string(p->exploded ? "1 " : "0 ") + std::to_string(p->pushed) + " " +
                                             Number(at.x) + " " + Number(at.y) + " " + Number(at.z));
  }
  // Ambience zones by whether their controller has them active (the beds show as "sound" lines).
  if (const Ambience* a = Ambience::instance.Get())
    for (AmbienceZone* z : engine.FindObjectsOfType<AmbienceZone>())
      Record("ambience", z->GetObject(), a->activeZone.Get() == z ? "1" : "0");
  for (ElevatorServo* e : engine.FindObjectsOfType<ElevatorServo>()) Record("elevator", e->GetObject(), Number(e->targetPos.y));
  // Carts on rails by where their bodies are and the segment they are tied to.
  for (FloppetAPI::RailSnap* r : engine.FindObjectsOfType<FloppetAPI::RailSnap>()) {
    const engine::RigidBody* b = r->body.Get();
    if (!b) continue;
    const engine::Vector3 p = b->GetTransform().Position();
    Record("cart", r->GetObject(), Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + " " + std::to_string(r->currentSegment));
  }
  for (FloppetAPI::MagneticCrane* c : engine.FindObjectsOfType<FloppetAPI::MagneticCrane>())
    Record("magnet", c->GetObject(), std::string(c->magnetActive ? "1 " : "0 ") + (c->fixJoint ? "1" : "0"));
  // Magic locks by whether their key is powered, in reach, and whether the lock has opened.
  for (MagicLock* l : engine.FindObjectsOfType<MagicLock>()) {
    const MagicKey* k = l->MagicKeyRef().Get();
    Record("lock", l->GetObject(), std::string(k && k->isPoweredUp ? "1 " : "0 ") + (l->magnetActive ? "1 " : "0 ") +
                                       (l->opened ? "1" : "0"));
  }
  for (FloppetAPI::Gearbox* b : engine.FindObjectsOfType<FloppetAPI::Gearbox>())
    Record("gear", b->GetObject(), std::to_string(b->gear) + " " + Number(b->output.value));
  for (FloppetAPI::Pendulum* p : engine.FindObjectsOfType<FloppetAPI::Pendulum>()) {
    // The turn from the start rotation, as an angle about the pendulum's axis.
    const engine::Quaternion q = engine::Quaternion::Inverse(p->originalRotation) * p->GetTransform().Rotation();
    const double along = q.x * p->axis.x + q.y * p->axis.y + q.z * p->axis.z;
    Record("pendulum", p->GetObject(), Number(2 * std::atan2(along, double(q.w)) * 180 / M_PI));
  }
  // Ropes by their bone length and where their far end hangs.
  for (Rope* r : engine.FindObjectsOfType<Rope>()) {
    if (r->bones.empty() || !r->bones.back().Get()) continue;
    const engine::Vector3 e = r->bones.back()->GetTransform().TransformPoint(engine::Vector3(0, 0, r->boneLen / 2));
    Record("rope", r->GetObject(), Number(r->boneLen) + " " + Number(e.x) + " " + Number(e.y) + " " + Number(e.z));
  }
  // The level's loose bodies as its replication has them; the figures' own bodies belong to
  // their players and are left out.
  for (Multiplayer::NetBody* b : engine.FindObjectsOfType<Multiplayer::NetBody>()) {
    if (b->GetObject().GetComponentInParent<Floppet>(true)) continue;
    const engine::Vector3 p = b->GetTransform().Position();
    Record("body", b->GetObject(), Number(p.x) + " " + Number(p.y) + " " + Number(p.z));
  }
  if (const Game* game = Game::instance)
    Record("game", game->GetObject(), std::to_string(game->currentLevelNumber) + " " +
                                          std::to_string(game->currentCheckpointNumber) + (game->passedLevel ? " 1" : " 0"));
  // The figures' movement states and grabs live where they are simulated.
  if (!Multiplayer::NetGame::isClient) {
    for (const auto& f : Floppet::all)
      if (f) Record("figure", f->GetObject(), std::to_string(static_cast<int>(f->state)));
    SampleHeld();
  }
  SampleBreakables();
}

void MechanismTrace::SampleHeld() {
  // By object id, so that two runs that hold the same write the same lines in the same order.
  std::map<uint64_t, std::pair<engine::Object*, int>> hands;
  for (const auto& manager : GrabManager::all)
    if (manager)
      for (const GrabManager::Held& held : manager->grabbedObjects)
        if (engine::Object* o = held.object.Get()) {
          auto& [object, n] = hands[o->Id()];
          object = o;
          ++n;
        }
  // What was let go since the last sample reads 0 hands once (a destroyed object is gone).
  std::vector<engine::Ref<engine::Object>> stillHeld;
  for (const engine::Ref<engine::Object>& o : held_)
    if (o && !hands.contains(o->Id())) Record("held", *o, "0");
  for (const auto& [id, held] : hands) {
    Record("held", *held.first, std::to_string(held.second));
    stillHeld.emplace_back(held.first);
  }
  held_ = std::move(stillHeld);
}

void MechanismTrace::SampleBreakables() {
  for (Breakable* b : engine::Engine::Instance().FindObjectsOfType<Breakable>())
    Record("breakable", b->GetObject(), std::string(b->shattered ? "1" : "0") + (b->joint ? " 1" : " 0"));
}

void MechanismTrace::SampleTutorials() {
  const engine::Engine& engine = engine::Engine::Instance();
  // A text on one trace line: its line breaks as blanks, in brackets.
  const auto flat = [](std::string text) {
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';
    return "[" + text + "]";
  };
  if (SubtitleManager* hud = SubtitleManager::instance) {
    Record("subtitle", hud->GetObject(), flat(SubtitleManager::SubtitleText()));
    Record("instruction", hud->GetObject(), flat(SubtitleManager::InstructionText()));
  }
  for (FloppetAPI::TutorialScreen* s : engine.FindObjectsOfType<FloppetAPI::TutorialScreen>()) {
    const engine::VideoTexture* movie = s->Movie();
    const auto* renderer = s->GetObject().GetComponent<engine::Renderer>();
    const bool showsMovie = renderer && s->MovieMaterial() && renderer->SharedMaterial() == s->MovieMaterial();
    Record("screen", s->GetObject(), std::string(s->isVisible ? "1 " : "0 ") + Number(s->transitionPhase));
    // What the video shows follows its sound on the wall clock: recorded only while the screen
    // is open, so that a run that never opens one traces the same every time.
    if (s->isVisible)
      Record("screenvideo", s->GetObject(), std::string(showsMovie ? "1 " : "0 ") +
                                                std::to_string(movie && movie->FramesUploaded() > 0 ? 1 : 0));
  }
  for (FloppetAPI::Hint* h : engine.FindObjectsOfType<FloppetAPI::Hint>())
    Record("hint", h->GetObject(), std::string(h->wasActivated ? "1 " : "0 ") + (h->remote && h->remote->isVisible ? "1" : "0"));
  for (FloppetAPI::NarrativeBlock* n : engine.FindObjectsOfType<FloppetAPI::NarrativeBlock>())
    Record("narration", n->GetObject(), n->wasPlayed ? "1" : "0");
  for (const VideoLogButton* b : engine.FindObjectsOfType<VideoLogButton>()) {
    const engine::Text* label = b->label.Get();
    if (b->GetObject().ActiveInHierarchy() && label) Record("videolog", b->GetObject(), flat(label->GetText()));
  }
  for (const VideoLogMenu* m : engine.FindObjectsOfType<VideoLogMenu>())
    if (const engine::Text* t = m->subtitleText.Get(); t && m->GetObject().ActiveInHierarchy())
      Record("videosubtitle", m->GetObject(), std::string(m->videoStarted ? "1 " : "0 ") + flat(t->GetText()));
  for (const TutorialLogMenu* m : engine.FindObjectsOfType<TutorialLogMenu>())
    if (const engine::Text* t = m->textArea.Get(); t && m->GetObject().ActiveInHierarchy())
      Record("tutoriallog", m->GetObject(), flat(t->GetText()));
}

void MechanismTrace::Record(const char* kind, const engine::Object& o, const std::string& values) {
  const std::string path = PathOf(o);
  std::string& last = last_[std::string(kind) + " " + path];
  if (last == values) return;
  last = values;
  using Multiplayer::NetGame;
  int32_t frame = NetGame::instance ? Multiplayer::NetFrameId::FromCounter(NetGame::instance->ServerFrameId()) : 0;
  int32_t newest = frame;
  const auto* identity = o.GetComponent<Multiplayer::NetIdentity>();
  Multiplayer::NetScope* scope = identity ? identity->scope.Get() : nullptr;
  if (NetGame::isClient && scope) {
    std::lock_guard lock(scope->frames.framesLock);
    frame = scope->renderedFrame;
    newest = scope->frames.NewestStateId();
  }
  lines_.push_back(std::string(kind) + " " + std::to_string(step_) + " " + std::to_string(frame) + " " +
                   std::to_string(newest) + " " + values + " " + path);
}

std::string MechanismTrace::Text() const {
  std::string out;
  for (const std::string& l : lines_) out += l + "\n";
  const long long pending = Multiplayer::NetGame::instance ? Multiplayer::NetGame::instance->sendBps.FrameBits() : 0;
  return out + "net sent " + std::to_string(sentBits_ + pending) + "\n";
}

bool SaveScreenshot(engine::RenderSystem& renderer, const std::string& path) {
  if (renderer.IsHeadless()) {
    engine::Log::Warning("no screenshot without a window");
    return false;
  }
  std::shared_ptr<engine::Texture2D> shot = renderer.RenderAndCapture();
  if (!shot) return false;
  const auto png = shot->EncodeToPNG();
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file) {
    engine::Log::Error("could not write the screenshot " + path);
    return false;
  }
  return true;
}
