/*
 * Tracks the coal and flames inside a trigger volume and derives heat, output and sound from them.
 * BoilerCollider forwards zone events to the add and remove methods, which update the lists first,
 * then the heat, and finish through UpdateValue and SyncAudio wherever the output can change.
 */
#include "power/Boiler.h"

#include <algorithm>

#include "audio/Sound2.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "power/Coal.h"
#include "power/Flame.h"

namespace {
template <typename T>
auto Find(std::vector<engine::Ref<T>>& list, const T& item) {
  return std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& r) { return r.Get() == &item; });
}
}  // namespace

void Boiler::OnActivated() {
  Node::OnActivated();
  initialHot_ = isHot_;
}

void Boiler::AddCoal(Coal& coal) {
  if (Find(coal_, coal) != coal_.end()) return;
  coal_.emplace_back(&coal);
  if (isHot_) coal.Ignite();
  UpdateValue();
}

// Heat lasts while either list has an entry. This changes only the flag, so callers must run
// UpdateValue afterwards.
void Boiler::CoolWhenEmpty() {
  if (isHot_ && coal_.empty() && flames_.empty()) isHot_ = false;
}

void Boiler::RemoveCoal(Coal& coal) {
  auto it = Find(coal_, coal);
  if (it == coal_.end()) return;
  // Erase before CoolWhenEmpty, or the departing lump would still count as fuel.
  coal_.erase(it);
  if (isHot_) {
    coal.Extinguish(false);  // a lump taken out cools slowly
    CoolWhenEmpty();
  }
  UpdateValue();
}

void Boiler::AddFlame(Flame& flame) {
  if (Find(flames_, flame) != flames_.end()) return;
  flames_.emplace_back(&flame);
  const float v = flame.isHot.value;
  // Heat passes either way: a hot flame lights a cold boiler, a hot boiler lights a cold flame. A
  // value of exactly 0.5 does neither.
  if (v > 0.5f && !isHot_)
    Ignite();
  else if (v < 0.5f && isHot_)
    flame.Ignite();
}

void Boiler::RemoveFlame(Flame& flame) {
  auto it = Find(flames_, flame);
  if (it == flames_.end()) return;
  flames_.erase(it);
  CoolWhenEmpty();
  UpdateValue();
}

void Boiler::Ignite() {
  isHot_ = true;
  for (const engine::Ref<Coal>& c : coal_)
    if (Coal* lump = c.Get()) lump->Ignite();
  for (const engine::Ref<Flame>& f : flames_)
    if (Flame* flame = f.Get()) flame->Ignite();
  UpdateValue();
}

void Boiler::Extinguish() {
  isHot_ = false;
  for (const engine::Ref<Coal>& c : coal_)
    if (Coal* lump = c.Get()) lump->Extinguish(true);
  for (const engine::Ref<Flame>& f : flames_)
    if (Flame* flame = f.Get()) flame->Extinguish();
  UpdateValue();
}

void Boiler::UpdateValue() {
  // With capacity 5, three lumps give 0.6 and seven clamp to 1. A capacity of zero or less skips
  // the division: any coal in a hot boiler gives 1.
  output.SetValue(isHot_ && capacity_ > 0.0f ? engine::Mathf::Clamp01(static_cast<float>(coal_.size()) / capacity_)
                                             : (isHot_ && !coal_.empty() ? 1.0f : 0.0f));
  SyncAudio();
}

void Boiler::SyncAudio() {
  Sound2* s = sound_.Get();
  if (!s) return;
  const int n = isHot_ ? engine::Mathf::Clamp(static_cast<int>(coal_.size()), 0, kSoundSteps) : 0;
  // Unchanged steps return here, so the loop isn't switched again on every update.
  if (n == currentAudio_) return;
  currentAudio_ = n;
  if (n > 0) {
    s->SetPitch(0.9f + 0.1f * static_cast<float>(n));
    s->SetVolume(0.5f + 0.1f * fireVolume_);
    // Three lumps give pitch 1.2 and character 67, 'C'.
    s->Switch(static_cast<char16_t>(64 + n), true);
    if (!s->isPlaying()) s->Play(true);
  } else if (s->isPlaying()) {
    s->Stop();
  }
}

// Restores the heat captured on activation and passes it to everything still listed; the lists
// themselves are kept.
void Boiler::PostResetState(int) {
  isHot_ = initialHot_;
  if (isHot_)
    Ignite();
  else
    Extinguish();
  UpdateValue();
}

void BoilerCollider::OnActivated() { boiler_ = GetObject().GetComponentInParent<Boiler>(true); }

void BoilerCollider::OnZoneEnter(engine::Collider& other) {
  Boiler* b = boiler_.Get();
  if (!b) return;
  engine::Object& o = other.GetObject();
  // Coal and flame are tested independently, so an object carrying both is entered in both lists.
  if (Coal* c = o.GetComponent<Coal>()) b->AddCoal(*c);
  if (Flame* f = o.GetComponent<Flame>()) b->AddFlame(*f);
}

void BoilerCollider::OnZoneExit(engine::Collider& other) {
  Boiler* b = boiler_.Get();
  if (!b) return;
  engine::Object& o = other.GetObject();
  if (Coal* c = o.GetComponent<Coal>()) b->RemoveCoal(*c);
  if (Flame* f = o.GetComponent<Flame>()) b->RemoveFlame(*f);
}
