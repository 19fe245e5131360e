/*
 * Keeps a list of ears and works out from it where the listener's object sits and what it hangs
 * under. Adding or removing an ear and releasing the pin go through UpdateHierarchy, which settles
 * the parent, while Place sets the world pose each frame from the ears that still exist. While the
 * pin is on both do nothing, but the list keeps changing, so ears added meanwhile count on
 * release.
 */
#include "audio/Listener.h"

#include <algorithm>

#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/audio/AudioListener.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

engine::Ref<Listener> Listener::instance;

namespace {
engine::Object* HeadOf(Floppet& figure) {
  Ragdoll* ragdoll = figure.ragdoll.Get();
  return ragdoll ? ragdoll->partHead.transform.Get() : nullptr;
}
}  // namespace

void Listener::OnBuilt() {
  if (!originalParent) originalParent = GetObject().Parent();
  if (!GetObject().GetComponent<engine::AudioListener>()) GetObject().AddComponent<engine::AudioListener>();
}

void Listener::OnActivated() { instance = this; }

void Listener::OnDeactivated() { Place(); }

void Listener::OnDestroyed() {
  // A newer listener may have taken the slot on activation; its entry must stay.
  if (instance.Get() == this) instance.Reset();
}

void Listener::FrameTick() { Place(); }

void Listener::Place() {
  if (transformOverride) return;
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::identity();
  int i = 0;
  for (const auto& ear : earList) {
    const engine::Object* o = ear.Get();
    if (!o) continue;
    // Weights of 1, 1/2, 1/3 make a running mean: ears at x = 0, 6 and 9 give 0, 3, then 5. The
    // index counts live ears only, so a vanished one does not skew the weights.
    const float w = 1.0f / static_cast<float>(i + 1);
    position = engine::Vector3::Lerp(position, o->GetTransform().Position(), w);
    rotation = engine::Quaternion::Slerp(rotation, o->GetTransform().Rotation(), w);
    ++i;
  }
  // With no ear left the last pose is kept rather than jumping to the origin.
  if (i == 0) return;
  GetTransform().SetPositionAndRotation(position, rotation);
}

void Listener::AddListenTransform(engine::Object& ear) {
  earList.emplace_back(&ear);
  UpdateHierarchy();
}

void Listener::RemoveListenTransform(engine::Object& ear) {
  // Takes out the first match only: an ear added twice stays in once.
  auto it = std::find_if(earList.begin(), earList.end(), [&](const auto& r) { return r.Get() == &ear; });
  if (it != earList.end()) earList.erase(it);
  UpdateHierarchy();
}

void Listener::AddFloppet(Floppet& figure) {
  if (engine::Object* head = HeadOf(figure)) AddListenTransform(*head);
}

void Listener::RemoveFloppet(Floppet& figure) {
  if (engine::Object* head = HeadOf(figure)) RemoveListenTransform(*head);
}

void Listener::OverrideTransform(engine::Object& target) {
  transformOverride = true;
  GetObject().SetParent(&target, false);
  GetTransform().SetLocalPosition(engine::Vector3::zero());
  GetTransform().SetLocalRotation(engine::Quaternion::identity());
}

void Listener::EndTransfromOverride() {
  // Must be cleared first, as UpdateHierarchy returns at once while pinned.
  transformOverride = false;
  UpdateHierarchy();
}

void Listener::UpdateHierarchy() {
  if (transformOverride) return;
  auto gone = std::find_if(earList.begin(), earList.end(), [](const auto& r) { return !r; });
  if (gone != earList.end()) earList.erase(gone);
  engine::Object& self = GetObject();
  if (earList.size() == 1) {
    engine::Object* ear = earList.front().Get();
    if (self.Parent() != ear) self.SetParent(ear, false);
    GetTransform().SetLocalPosition(engine::Vector3::zero());
    GetTransform().SetLocalRotation(engine::Quaternion::identity());
    return;
  }
  // Home is where it was built: its parent then, or the scene root (also when that parent went),
  // never the head of a figure that is about to go.
  engine::Object* home = originalParent.Get();
  if (self.Parent() != home) self.SetParent(home, true);
}
