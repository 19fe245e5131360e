/*
 * Opens the trapdoor in a fixed order: the whole object is placed while the leaves are still
 * kinematic, then the leaves are handed to physics, and last the sound's holder is cut loose from
 * the scene.
 */
#include "game/StartupExperienceGeometry.h"

#include "audio/Sound2.h"
#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

void StartupExperienceGeometry::ReleaseDoor() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Release the doors ");
  for (const auto& f : Floppet::all) {
    Floppet* figure = f.Get();
    Ragdoll* body = figure ? figure->ragdoll.Get() : nullptr;
    engine::Object* waist = body ? body->partWaist.transform.Get() : nullptr;
    // A figure without a ragdoll or waist is passed over; if none has both, the doors open where
    // they stand.
    if (!waist) continue;
    const engine::Vector3 at = waist->GetTransform().Position();
    engine::Vector3 pos = GetTransform().Position();
    GetTransform().SetPosition({at.x, pos.y, at.z});
    break;
  }
  for (engine::RigidBody* leaf : {left.Get(), right.Get()}) {
    if (leaf) leaf->SetIsKinematic(false);
  }
  if (Sound2* s = doorRelease.Get()) {
    s->Play(false);
    engine::Object& holder = s->GetObject();
    holder.SetParent(nullptr);
    engine::Engine::Instance().DontDestroyOnLoad(holder);
    engine::Engine::Instance().Destroy(*s, 5.0f);
  }
}
