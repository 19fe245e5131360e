#pragma once
// The engine: owns every object, runs the frame loop and the physics steps, keeps the clock,
// the routine scheduler, the scenes and the plugged-in systems. One instance per process
// (Engine::Instance()); tests make a fresh one per case and drive it with Step() and Frame().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace engine {

class Engine {
 public:
  /// Execution order slots kept for the network's pre-step and post-step work.
  static constexpr int kFirstOrder = -1000000;
  static constexpr int kLastOrder = 1000000;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The live engine; throws when there is none.
  static Engine& Instance();
  static bool HasInstance();

  // --- objects ---
  /// A new active object at the top of the active scene, or under a parent.
  Object& CreateObject(std::string_view name = "Object", Object* parent = nullptr);
  /// Destroys at the end of the current phase (or after `delay` seconds of scaled time).
  void Destroy(Object& o, float delay = 0.0f);
  void Destroy(Component& c, float delay = 0.0f);
  void DestroyImmediate(Object& o);
  void DestroyImmediate(Component& c);
  /// Keeps a top-level object (and its children) alive across scene loads.
  void DontDestroyOnLoad(Object& o);

  /// Every live instance of a type in the loaded scenes (inactive objects on request).
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : {activeScene_.get(), persistentScene_.get()})
      for (Object* r : s->Roots()) r->GetComponentsInChildren(out, includeInactive);
    return out;
  }
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  /// A top-level object by name, or a path "A/B/C" from the top; active objects only.
  Object* FindObject(std::string_view pathOrName) const;
  Object* FindObjectWithTag(std::string_view tag) const;

  // --- scenes ---
  Scene& ActiveScene() { return *activeScene_; }
  Scene& PersistentScene() { return *persistentScene_; }
  /// Destroys the active scene's objects (not the persistent ones) and starts an empty scene of
  /// that name. Scene files are loaded on top of this by the scene loader.
  Scene& ReplaceScene(std::string_view name);
  Event<Scene&> sceneLoaded;
  Event<Scene&> sceneUnloaded;

  // --- execution order ---
  template <typename T>
  void SetExecutionOrder(int order) {
    SetExecutionOrder(std::type_index(typeid(T)), order);
  }
  void SetExecutionOrder(std::type_index type, int order);
  int ExecutionOrderOf(std::type_index type) const;

  // --- loop ---
  /// One rendered frame of `realDt` seconds: pre-frame work, as many physics steps as the
  /// accumulated scaled time asks for (at most maxStepsPerFrame), FrameTick, frame routines,
  /// AfterFrameTick, post-frame work and rendering. A frame that owes more steps than the cap
  /// drops the rest, and its scaled time is only what the steps simulated (the game runs in slow
  /// motion; unscaled time keeps the wall clock). A component hook that throws is logged with
  /// its component and object, and the frame goes on.
  void Frame(float realDt);
  /// Frame() with exactly one fixed step of time.
  void Frame() { Frame(fixedDeltaTime); }
  /// One physics step: PhysicsTick, the integration, contacts, physics-step routines.
  void Step();
  /// Tells every component the application quits (OnAppQuit), once.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  /// A quit signalled from outside the frame loop (Ctrl-C, a service manager's stop): the
  /// application hands its signal check here while its loop runs and takes it back before its
  /// quit path. Null: none.
  std::function<bool()> quitSignal;
  /// Read between physics steps and between the objects of a load, so that a heavy level holds
  /// a quit for one step at most: a signalled frame takes no further step, a load stops.
  bool QuitSignalled() const { return quitSignal && quitSignal(); }
  /// The window gained or lost focus: every component hears it (OnAppFocus). While the
  /// application has no focus and does not run in the background, Frame only pumps the systems
  /// (events, drawing): no time passes, no step or hook runs.
  void SendAppFocus(bool focused);
  bool HasAppFocus() const { return focused_; }
  /// Keep stepping without focus (a host whose players are elsewhere must go on). Off by default.
  void SetRunInBackground(bool on) { runInBackground_ = on; }
  bool RunInBackground() const { return runInBackground_; }
  /// Whether frames are held back: no focus and not running in the background.
  bool IsSuspended() const { return !focused_ && !runInBackground_; }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // --- time ---
  float fixedDeltaTime = 0.02f;
  int maxStepsPerFrame = 8;
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float DeltaTime() const { return inStep_ ? fixedDeltaTime : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double Time() const { return time_; }
  /// The physics clock: seconds simulated by the steps so far (fixed step per step, advanced
  /// after each integration), the same at every frame rate.
  double FixedTime() const { return fixedTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  double TimeSinceSceneLoad() const { return time_ - activeScene_->loadTime; }
  long long FrameCount() const { return frameCount_; }
  long long StepCount() const { return stepCount_; }
  bool InPhysicsStep() const { return inStep_; }

  RoutineScheduler& Routines() { return routines_; }
  /// Runs on a hidden object that survives scene loads.
  RoutineHandle StartGlobalRoutine(Routine r) { return routines_.Start(std::move(r), nullptr); }
  void StopGlobalRoutine(RoutineHandle h) { routines_.Stop(h); }

  // Called by Object and Component.
  void OnComponentAttached(Component& c);
  void OnObjectActiveChanged(Object& o);
  void OnComponentEnabledChanged(Component& c);
  void OnObjectReparented(Object& o, Object* oldParent);

 private:
  struct Delayed {
    double at;
    Ref<Object> object;
    Ref<Component> component;
  };

  void Activate(Object& o);            // hooks for an object that became active in the hierarchy
  void Deactivate(Object& o);          // and for one that stopped being
  void BuildAndActivate(Component& c);
  void DeactivateComponent(Component& c);
  void RunFirstFrames();
  void FlushDestroyed();
  void DestroyNow(Object& o);
  void DestroyNow(Component& c);
  void Unlink(Object& o);
  /// Runs `f` on every started, active and enabled component in order; a component whose hook
  /// throws is logged (naming `hook`) and skipped. With `skipEmpty` (a ComponentClass::Hook),
  /// classes known to leave that hook empty are passed over.
  template <typename F>
  void ForEachTicking(const char* hook, F&& f, uint8_t skipEmpty = 0);
  void SortTicking();

  std::unordered_map<uint64_t, std::unique_ptr<Object>> objects_;
  std::vector<Component*> ticking_;     // every attached component, sorted by (order, seq)
  bool tickingDirty_ = false;
  std::vector<Component*> startQueue_;
  std::vector<Ref<Object>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  std::vector<Delayed> delayed_;
  std::vector<EngineSystem*> systems_;
  std::unordered_map<std::type_index, int> executionOrder_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> persistentScene_;
  RoutineScheduler routines_;
  uint64_t lastObjectId_ = 0;
  uint64_t lastSeq_ = 0;

  float timeScale_ = 1.0f;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double fixedTime_ = 0.0;
  double unscaledTime_ = 0.0;
  double accumulator_ = 0.0;
  long long frameCount_ = 0;
  long long stepCount_ = 0;
  bool inStep_ = false;
  bool quitRequested_ = false;
  bool quitSent_ = false;
  bool focused_ = true;
  bool runInBackground_ = false;
};

}  // namespace engine
