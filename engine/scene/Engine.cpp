/*
 * Drives the scene: creates and tears down objects, runs component hooks in order, advances the
 * clocks and calls the plugged-in systems around them. Frame takes as many fixed steps as scaled
 * time owes, then runs the per-frame hooks, routines and drawing. A component enters ticking_ when
 * attached, passes through BuildAndActivate into startQueue_, and ticks once RunFirstFrames has
 * started it. Destroy marks and queues its target, and FlushDestroyed does the teardown between
 * phases, so a hook can destroy things while a pass over ticking_ is running.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {
Engine* g_instance = nullptr;
}

Engine::Engine()
    : activeScene_(std::make_unique<Scene>("Empty")), persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  // Throwing here leaves g_instance on the first engine, because the destructor does not run for
  // an object whose constructor threw.
  if (g_instance) throw std::logic_error("an Engine already exists");
  g_instance = this;
}

Engine::~Engine() {
  routines_.StopAll();
  // Tear down without hooks: the process or test is ending.
  for (auto& [id, o] : objects_) {
    for (auto& c : o->components_) c->EndLife();
    o->EndLife();
  }
  objects_.clear();
  // Cleared last, so a destructor run by objects_.clear() can still reach Engine::Instance().
  g_instance = nullptr;
}

Engine& Engine::Instance() {
  if (!g_instance) throw std::logic_error("no Engine");
  return *g_instance;
}

bool Engine::HasInstance() { return g_instance != nullptr; }

// ---------------------------------------------------------------- objects

Object& Engine::CreateObject(std::string_view name, Object* parent) {
  // Ids start at 1 and are not reused within an engine's life.
  auto obj = std::unique_ptr<Object>(new Object(*this, ++lastObjectId_, name));
  // Taken before the pointer moves into the map; the object itself stays where it is on the heap.
  Object& o = *obj;
  objects_.emplace(o.id_, std::move(obj));
  if (parent) {
    o.parent_ = parent;
    o.scene_ = parent->scene_;
    parent->children_.push_back(&o);
  } else {
    o.scene_ = activeScene_.get();
    activeScene_->roots_.push_back(&o);
  }
  return o;
}

void Engine::Destroy(Object& o, float delay) {
  if (delay > 0.0f) {
    // A delayed target is not marked yet, so it keeps running until due. At time 10 a delay of 2.5
    // is stored as 12.5, and the first flush at or past that time takes it.
    delayed_.push_back({time_ + delay, Ref<Object>(&o), {}});
    return;
  }
  if (o.destroyed_) return;
  // Marked at once but torn down at the next flush; a second call before then returns above and
  // adds no second entry.
  o.destroyed_ = true;
  pendingObjects_.emplace_back(&o);
}

void Engine::Destroy(Component& c, float delay) {
  if (delay > 0.0f) {
    delayed_.push_back({time_ + delay, {}, Ref<Component>(&c)});
    return;
  }
  if (c.destroyed_) return;
  c.destroyed_ = true;
  pendingComponents_.emplace_back(&c);
}

void Engine::DestroyImmediate(Object& o) { DestroyNow(o); }
void Engine::DestroyImmediate(Component& c) { DestroyNow(c); }

void Engine::DontDestroyOnLoad(Object& obj) {
  // Works on the whole tree: given a child, it moves the child's top-level ancestor and everything
  // below it.
  Object& o = *obj.Root();
  if (o.scene_ == persistentScene_.get()) return;
  auto& roots = o.scene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
  persistentScene_->roots_.push_back(&o);
  std::vector<Object*> sub;
  o.CollectSubtree(sub);
  for (Object* x : sub) x->scene_ = persistentScene_.get();
}

// For "A/B/C" the head is "A" and the root's Find gets "B/C". A root that matches the head but
// lacks the rest, or whose match is inactive, does not end the search, so a later root of the same
// name can still answer.
Object* Engine::FindObject(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Scene* s : {activeScene_.get(), persistentScene_.get()})
    for (Object* r : s->Roots()) {
      if (r->Name() != head || r->destroyed_) continue;
      Object* found = slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
      if (found && found->ActiveInHierarchy()) return found;
    }
  return nullptr;
}

Object* Engine::FindObjectWithTag(std::string_view tag) const {
  std::vector<Object*> sub;
  for (Scene* s : {activeScene_.get(), persistentScene_.get()})
    for (Object* r : s->Roots()) r->CollectSubtree(sub);
  // The list holds the active scene first and parents before their children, which decides the
  // winner when several objects share a tag.
  for (Object* o : sub)
    if (o->tag_ == tag && o->ActiveInHierarchy() && !o->destroyed_) return o;
  return nullptr;
}

// ---------------------------------------------------------------- scenes

Scene& Engine::ReplaceScene(std::string_view name) {
  Scene& old = *activeScene_;
  // Listeners run while the old scene still has its objects.
  sceneUnloaded.Invoke(old);
  // A copy, because DestroyNow unlinks each root from old.roots_ during the loop.
  std::vector<Object*> roots = old.roots_;
  for (Object* r : roots) DestroyNow(*r);
  activeScene_ = std::make_unique<Scene>(std::string(name));
  // Makes TimeSinceSceneLoad() count from zero for the new scene.
  activeScene_->loadTime = time_;
  return *activeScene_;
}

// ---------------------------------------------------------------- execution order

void Engine::SetExecutionOrder(std::type_index type, int order) {
  executionOrder_[type] = order;
  // Matches the exact concrete class, so components of a derived class keep their own order. The
  // list is re-sorted at the start of the next pass.
  for (Component* c : ticking_)
    if (c && std::type_index(typeid(*c)) == type) c->order_ = order;
  tickingDirty_ = true;
}

int Engine::ExecutionOrderOf(std::type_index type) const {
  // An order set at run time wins over the registered one; a type with neither gets 0.
  if (auto it = executionOrder_.find(type); it != executionOrder_.end()) return it->second;
  const TypeInfo* t = TypeRegistry::Instance().Find(type);
  return t && t->executionOrder ? *t->executionOrder : 0;
}

void Engine::SortTicking() {
  if (!tickingDirty_) return;
  // Teardown leaves null entries, which must go before the comparison below dereferences the
  // pointers.
  std::erase(ticking_, nullptr);
  std::stable_sort(ticking_.begin(), ticking_.end(), [](const Component* a, const Component* b) {
    // Equal orders fall back to attachment order: (order 0, seq 1), (0, 2) and (-5, 3) sort to seq
    // 3, 1, 2.
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
  });
  tickingDirty_ = false;
}

namespace {

/// Runs one component's hook. A hook that throws is logged with its component and object, and
/// the frame goes on with the next component: one broken piece of a level (a signal chain that
/// never settles, a bad value a script refuses) must not end the game.
template <typename F>
void RunHook(Component& c, const char* hook, F&& f) {
  try {
    f(c);
  } catch (const std::exception& e) {
    const TypeInfo* t = TypeRegistry::Instance().FindFor(c);
    Log::Error(std::string(hook) + " of " + (t ? t->name : std::string("a component")) + " on '" + c.GetObject().Path() +
                   "' threw: " + e.what(),
               c.GetObject().Name());
  }
}

}  // namespace

template <typename F>
void Engine::ForEachTicking(const char* hook, F&& f, uint8_t skipEmpty) {
  SortTicking();
  // The count is fixed before the first hook, so components attached during the pass wait for the
  // next one. The live size is checked too, because a nested pass, such as Quit called from a
  // hook, can compact the list.
  size_t n = ticking_.size();
  for (size_t i = 0; i < n && i < ticking_.size(); ++i) {
    Component* c = ticking_[i];
    // A skipEmpty of 0 turns the filter off, as the quit and focus passes do.
    if (!c || (skipEmpty && c->Class().LeavesEmpty(static_cast<ComponentClass::Hook>(skipEmpty)))) continue;
    if (c->started_ && !c->destroyed_ && c->IsActiveAndEnabled()) RunHook(*c, hook, f);
  }
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentAttached(Component& c) {
  // Sequence and order are set before any hook runs. On an inactive object no hook runs here;
  // Activate catches up later.
  c.seq_ = ++lastSeq_;
  c.order_ = ExecutionOrderOf(std::type_index(typeid(c)));
  ticking_.push_back(&c);
  tickingDirty_ = true;
  if (c.object_->ActiveInHierarchy()) BuildAndActivate(c);
}

// Brings a component as far as its state allows, and can be called again without repeating a hook.
// OnBuilt runs once, even for a disabled component; OnActivated also needs it enabled. Each flag
// is set before its hook, so a hook that leads back here does not run twice, and the reference is
// tested after each hook because the hook may have destroyed the component.
void Engine::BuildAndActivate(Component& c) {
  Ref<Component> alive(&c);
  if (!c.built_) {
    c.built_ = true;
    c.OnBuilt();
    if (!alive) return;
  }
  if (c.enabled_ && !c.activated_ && !c.destroyed_ && c.object_->ActiveInHierarchy()) {
    c.activated_ = true;
    c.OnActivated();
    if (!alive) return;
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
  }
}

void Engine::DeactivateComponent(Component& c) {
  // Keeps OnDeactivated paired with an earlier OnActivated; a component that was not activated
  // gets neither the hook nor the system calls.
  if (!c.activated_) return;
  c.activated_ = false;
  c.OnDeactivated();
  for (EngineSystem* s : systems_) s->OnComponentDeactivated(c);
}

void Engine::Activate(Object& o) {
  if (!o.ActiveInHierarchy()) return;
  Ref<Object> alive(&o);
  // Components added by a hook of this object get their hooks from Attach.
  size_t n = o.components_.size();
  for (size_t i = 0; i < n && i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!c->destroyed_) BuildAndActivate(*c);
    // A hook may destroy this object or switch it off again; the remaining components must then
    // not be activated.
    if (!alive || !o.ActiveInHierarchy()) return;
  }
  // Copied because hooks may add, move or remove children during the loop.
  std::vector<Object*> children = o.children_;
  for (Object* ch : children) {
    Ref<Object> child(ch);
    if (child && ch->parent_ == &o && ch->activeSelf_) Activate(*ch);
    if (!alive || !o.ActiveInHierarchy()) return;
  }
}

void Engine::Deactivate(Object& o) {
  Ref<Object> alive(&o);
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    // Stops routines even for components that were not activated. DeactivateComponent does not do
    // this, so the disabling path in OnComponentEnabledChanged leaves them alone.
    routines_.StopOwnedBy(c);
    DeactivateComponent(*c);
    if (!alive) return;
  }
  std::vector<Object*> children = o.children_;
  for (Object* ch : children) {
    Ref<Object> child(ch);
    // A child whose own flag is off was already inactive, so its subtree has nothing to undo.
    if (child && ch->activeSelf_) Deactivate(*ch);
    if (!alive) return;
  }
}

void Engine::OnObjectActiveChanged(Object& o) {
  if (o.ActiveInHierarchy()) Activate(o);
  else Deactivate(o);
}

void Engine::OnComponentEnabledChanged(Component& c) {
  // Under an inactive object the flag alone changes; BuildAndActivate reads it when the object
  // becomes active.
  if (!c.object_->ActiveInHierarchy()) return;
  if (c.enabled_) BuildAndActivate(c);
  else DeactivateComponent(c);
}

void Engine::OnObjectReparented(Object&, Object*) {}

void Engine::RunFirstFrames() {
  // Repeats until the queue stays empty, so components created by an OnFirstFrame hook get theirs
  // in the same call.
  while (!startQueue_.empty()) {
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    for (Component* c : queue) {
      // A queued component may have been destroyed since: its slot in ticking_ tells.
      if (std::find(ticking_.begin(), ticking_.end(), c) == ticking_.end()) continue;
      // Cleared before the checks below, so a component that is disabled now can be queued again
      // by its next activation.
      c->startQueued_ = false;
      if (c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
      // Set before the hook: if OnFirstFrame throws, it is not retried and the component still
      // ticks.
      c->started_ = true;
      RunHook(*c, "OnFirstFrame", [](Component& k) { k.OnFirstFrame(); });
    }
  }
}

void Engine::DestroyNow(Component& c) {
  Object& o = *c.object_;
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
  if (it == o.components_.end()) return;
  c.destroyed_ = true;
  routines_.StopOwnedBy(&c);
  DeactivateComponent(c);
  // A component whose object was never active was not built, so it gets no OnDestroyed.
  if (c.built_) c.OnDestroyed();
  // Blanked rather than erased, so the indices of a pass in progress do not shift.
  std::replace(ticking_.begin(), ticking_.end(), &c, static_cast<Component*>(nullptr));
  tickingDirty_ = true;
  c.EndLife();
  // Hooks may have changed the list: look again before erasing.
  it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
  // Holds the component until the function returns, so its destructor runs after the list and
  // version are up to date.
  std::unique_ptr<Component> dead = std::move(*it);
  o.components_.erase(it);
  Object::BumpStructureVersion();
}

void Engine::Unlink(Object& o) {
  auto& siblings = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &o), siblings.end());
  o.parent_ = nullptr;
}

void Engine::DestroyNow(Object& root) {
  if (!root.Alive()) return;
  root.destroyed_ = true;
  Ref<Object> alive(&root);
  // The whole subtree hears OnDeactivated before any part of it hears OnDestroyed from the loop
  // below.
  if (root.ActiveInHierarchy()) Deactivate(root);
  if (!alive) return;
  std::vector<Object*> sub;
  root.CollectSubtree(sub);
  for (Object* o : sub) {
    // The whole subtree is marked before the first OnDestroyed, so a hook that tries to add a
    // component to it gets the exception from Attach.
    o->destroyed_ = true;
    for (auto& c : o->components_) routines_.StopOwnedBy(c.get());
  }
  for (Object* o : sub)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->built_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroyed();
      }
      c->destroyed_ = true;
    }
  for (Object* o : sub)
    for (EngineSystem* s : systems_) s->OnObjectDestroyed(*o);
  Unlink(root);
  Object::BumpStructureVersion();
  // Collects ownership so that destructors run at the end, once the whole subtree has left
  // objects_ and ticking_.
  std::vector<std::unique_ptr<Object>> dead;
  for (Object* o : sub) {
    for (auto& c : o->components_) {
      std::replace(ticking_.begin(), ticking_.end(), c.get(), static_cast<Component*>(nullptr));
      c->EndLife();
    }
    o->EndLife();
    auto it = objects_.find(o->id_);
    if (it != objects_.end()) {
      dead.push_back(std::move(it->second));
      objects_.erase(it);
    }
  }
  tickingDirty_ = true;
}

void Engine::FlushDestroyed() {
  for (size_t i = 0; i < delayed_.size();) {
    if (delayed_[i].at <= time_) {
      // Copied out before the erase. The index stays put because the next entry slides into its
      // place.
      Delayed d = delayed_[i];
      delayed_.erase(delayed_.begin() + static_cast<long>(i));
      if (d.object) Destroy(*d.object);
      if (d.component) Destroy(*d.component);
    } else {
      ++i;
    }
  }
  // Loops because teardown hooks may destroy more. Components go first: DestroyNow for an object
  // skips OnDestroyed on components already marked, so one queued along with its object gets its
  // hook here.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(pendingComponents_);
    for (auto& c : comps)
      if (c) DestroyNow(*c);
    std::vector<Ref<Object>> objs;
    objs.swap(pendingObjects_);
    for (auto& o : objs)
      if (o) DestroyNow(*o);
  }
}

// ---------------------------------------------------------------- loop

void Engine::AddSystem(EngineSystem* system) {
  // Adding a system twice has no effect, so its hooks are not called twice per phase.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::Step() {
  inStep_ = true;
  // The copy keeps the loops valid if a hook adds or removes a system; the change shows from the
  // next step.
  std::vector<EngineSystem*> systems = systems_;
  for (EngineSystem* s : systems) s->BeforePhysicsStep();
  RunFirstFrames();
  ForEachTicking("PhysicsTick", [](Component& c) { c.PhysicsTick(); }, ComponentClass::kPhysicsTick);
  // Whatever PhysicsTick destroyed is gone before the systems integrate.
  FlushDestroyed();
  for (EngineSystem* s : systems) s->Integrate(fixedDeltaTime);
  ++stepCount_;
  fixedTime_ += fixedDeltaTime;
  time_ += fixedDeltaTime;  // scaled time advances with the steps while inside them
  for (EngineSystem* s : systems) s->AfterIntegrate();
  FlushDestroyed();
  routines_.ResumePhysicsStep();
  FlushDestroyed();
  inStep_ = false;
}

void Engine::Frame(float realDt) {
  if (IsSuspended()) {
    // Events still arrive (focus comes back through them) and the window is still drawn.
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->BeforeFrame();
    for (EngineSystem* s : systems_) s->Render();
    return;
  }
  // A negative duration would run the clocks backwards.
  if (realDt < 0) realDt = 0;
  unscaledDeltaTime_ = realDt;
  unscaledTime_ += realDt;
  deltaTime_ = realDt * timeScale_;
  // Step moves time_ itself, so the frame's start is kept to set the final time from.
  double frameStart = time_;
  routines_.frameForWaits = frameCount_;
  std::vector<EngineSystem*> systems = systems_;
  for (EngineSystem* s : systems) s->BeforeFrame();

  // Physics steps catch up with scaled time; time inside them advances by the fixed step.
  accumulator_ += deltaTime_;
  // The 1e-9 slack in the loop test lets a step run when rounding alone leaves the accumulator
  // just short of it.
  int steps = 0;
  // A quit is answered between steps: a heavy level's catch-up must not hold it for a whole frame.
  while (accumulator_ >= fixedDeltaTime - 1e-9 && steps < maxStepsPerFrame && !QuitSignalled()) {
    accumulator_ -= fixedDeltaTime;
    Step();
    ++steps;
  }
  // With the default settings and nothing carried over, a 0.5 s frame runs 8 steps (0.16 s) and
  // leaves 0.34 s, so the frame's delta becomes 0.16. A remainder of one step or less is kept for
  // the next frame.
  if (steps == maxStepsPerFrame && accumulator_ > fixedDeltaTime) {
    // Give up on a backlog: the frame was longer than the capped steps can simulate, and the
    // game slows down rather than let its clock run ahead of its physics. The dropped time never
    // happened for anything on scaled time (frame deltas, timers, routines), so what such code
    // measures agrees with what the steps moved.
    deltaTime_ = static_cast<float>(std::max(0.0, static_cast<double>(deltaTime_) - accumulator_));
    accumulator_ = 0;
  }
  // Replaces what the steps added: from 10.0 with a delta of 0.05, two steps reach 10.04, the
  // clock is set to 10.05 and 0.01 stays in the accumulator.
  time_ = frameStart + deltaTime_;

  // Needed here as well as in Step, since a short frame may run no step at all.
  RunFirstFrames();
  ForEachTicking("FrameTick", [](Component& c) { c.FrameTick(); }, ComponentClass::kFrameTick);
  FlushDestroyed();
  routines_.ResumeFrame(frameCount_, time_, unscaledTime_);
  FlushDestroyed();
  ForEachTicking("AfterFrameTick", [](Component& c) { c.AfterFrameTick(); }, ComponentClass::kAfterFrameTick);
  FlushDestroyed();
  for (EngineSystem* s : systems_) s->AfterFrame();
  for (EngineSystem* s : systems_) s->Render();
  // A routine started between frames waits from the frame just ended, so NextFrame() means the
  // coming one.
  routines_.frameForWaits = frameCount_;
  ++frameCount_;
}

void Engine::Quit() {
  if (quitSent_) return;
  // Set before the pass, so a hook that calls Quit again returns at once. RequestQuit leaves this
  // flag alone and does not stop the hooks from being sent later.
  quitSent_ = true;
  quitRequested_ = true;
  ForEachTicking("OnAppQuit", [](Component& c) { c.OnAppQuit(); });
}

void Engine::SendAppFocus(bool focused) {
  focused_ = focused;
  ForEachTicking("OnAppFocus", [focused](Component& c) { c.OnAppFocus(focused); });
}

// ---------------------------------------------------------------- Time and routine clock

float Time::DeltaTime() { return Engine::Instance().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Instance().UnscaledDeltaTime(); }
float Time::FixedDeltaTime() { return Engine::Instance().fixedDeltaTime; }
// This is the scaled clock: it stands still at time scale 0 and loses the time dropped by the step
// cap.
double Time::TimeSinceStart() { return Engine::Instance().Time(); }
double Time::FixedTime() { return Engine::Instance().FixedTime(); }
double Time::UnscaledTime() { return Engine::Instance().UnscaledTime(); }
double Time::TimeSinceSceneLoad() { return Engine::Instance().TimeSinceSceneLoad(); }
float Time::TimeScale() { return Engine::Instance().TimeScale(); }
void Time::SetTimeScale(float s) { Engine::Instance().SetTimeScale(s); }
long long Time::FrameCount() { return Engine::Instance().FrameCount(); }
bool Time::InPhysicsStep() { return Engine::Instance().InPhysicsStep(); }

namespace detail {
// Gives 0 without an engine, where Instance() would throw.
double ScaledNow() { return Engine::HasInstance() ? Engine::Instance().Time() : 0.0; }
double UnscaledNow() { return Engine::HasInstance() ? Engine::Instance().UnscaledTime() : 0.0; }
}  // namespace detail

}  // namespace engine
