/*
 * Moves each object's heat towards what its touch lists add up to, and keeps those lists from
 * trigger events. FlammableCollider finds the Flammable at or above its object and fills the lists
 * on entry and exit; FrameTick reads them, steps the heat and puts it out.
 */
#include "power/Flammable.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "levelkit/NodeClock.h"
#include "power/Flame.h"
#include "power/FlammableExtinguisher.h"

namespace {
template <typename T>
void RemoveOne(std::vector<engine::Ref<T>>& list, const T& item) {
  // Takes out one entry at most, so a thing touching through two colliders stays listed until both
  // have left.
  auto it = std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.Get() == &item; });
  if (it != list.end()) list.erase(it);
}
}  // namespace

void Flammable::RemoveFlammable(Flammable& f) { RemoveOne(flammables_, f); }
void Flammable::RemoveFlame(Flame& f) { RemoveOne(flames_, f); }

void Flammable::AddExtinguisher(FlammableExtinguisher& e) {
  extinguishers_.emplace_back(&e);
  heat_ -= e.Cooling();
}

void Flammable::RemoveExtinguisher(FlammableExtinguisher& e) { RemoveOne(extinguishers_, e); }

void Flammable::UpdateValue() { output.SetValue(heat_); }

void Flammable::OnActivated() {
  Node::OnActivated();
  // Taken before any frame has moved the heat, so ResetState returns to the level's value.
  initialHeat_ = heat_;
}

void Flammable::FrameTick() {
  float raw = 0.0f;
  if (Burns()) {
    raw = maximumHeat_;
    for (const engine::Ref<Flame>& f : flames_)
      if (Flame* flame = f.Get()) flame->Ignite();
  } else {
    for (const engine::Ref<Flame>& f : flames_)
      if (Flame* flame = f.Get()) raw += flame->isHot.value;
    for (const engine::Ref<Flammable>& f : flammables_)
      if (Flammable* other = f.Get()) raw += other->heat_;
  }
  float cooling = 0.0f;
  for (const engine::Ref<FlammableExtinguisher>& e : extinguishers_)
    if (FlammableExtinguisher* x = e.Get()) cooling += x->Cooling();
  // With the default settings, one lit flame and a cooling of 0.1 give a target of 0.9. Heat rises
  // from 0 at 0.5 a second, passes the ignition point 0.8 after about 1.6 s, and burning then
  // holds it at 0.9.
  const float target = engine::Mathf::Clamp(raw - cooling, 0.0f, maximumHeat_);
  heat_ = engine::Mathf::MoveTowards(heat_, target, heatUpSpeed_ * FloppetAPI::NodeClock::FrameTime());
  output.SetValue(heat_);
}

void Flammable::ResetState(int) {
  heat_ = initialHeat_;
  UpdateValue();
}

void FlammableCollider::OnActivated() { flammable_ = GetObject().GetComponentInParent<Flammable>(true); }

void FlammableCollider::OnZoneEnter(engine::Collider& other) {
  Flammable* self = flammable_.Get();
  if (!self) return;
  engine::Object& o = other.GetObject();
  if (Flame* flame = o.GetComponent<Flame>()) self->AddFlame(*flame);
  if (Flammable* f = o.GetComponent<Flammable>()) {
    // The link is made on the other object's list: it will draw heat from this one.
    f->AddFlammable(*self);
    if (FlammableExtinguisher* e = o.GetComponent<FlammableExtinguisher>()) self->AddExtinguisher(*e);
  }
}

void FlammableCollider::OnZoneExit(engine::Collider& other) {
  Flammable* self = flammable_.Get();
  if (!self) return;
  engine::Object& o = other.GetObject();
  if (Flame* flame = o.GetComponent<Flame>()) self->RemoveFlame(*flame);
  if (Flammable* f = o.GetComponent<Flammable>()) {
    f->RemoveFlammable(*self);
    if (FlammableExtinguisher* e = o.GetComponent<FlammableExtinguisher>()) self->RemoveExtinguisher(*e);
  }
}
