#include "core/level/SleepingBody.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

void SleepingBody::OnFirstFrame() {
  std::vector<engine::RigidBody*> found;
  if (bodyParents.empty()) {
    GetObject().GetComponentsInChildren(found);
  } else {
    for (const auto& p : bodyParents)
      if (engine::Object* o = p.Get()) o->GetComponentsInChildren(found);
  }
  bodies.clear();
  positions.clear();
  rotations.clear();
  states.clear();
  overrides.clear();
  for (engine::RigidBody* b : found) {
    bodies.emplace_back(b);
    positions.push_back(b->GetTransform().Position());
    rotations.push_back(b->GetTransform().Rotation());
    states.push_back(BodyState{b, rotations.back(), positions.back(), 0});
    overrides.emplace_back(b->GetObject().GetComponent<SleepingBodyParameterOverride>());
  }
  PostResetState(0);
  // Bodies made with the scene join the simulation at its first integration, and a sleep asked
  // for before that is lost: ask again once they are in.
  if (sleepOnAwake) StartRoutine(SleepAfterFirstStep());
}

engine::Routine SleepingBody::SleepAfterFirstStep() {
  co_await engine::NextPhysicsStep();
  PostResetState(0);
}

void SleepingBody::PostResetState(int) {
  if (!sleepOnAwake) return;
  for (const auto& ref : bodies)
    if (engine::RigidBody* b = ref.Get()) b->Sleep();
  putToSleep = true;
  skipFrames = 60;
}
