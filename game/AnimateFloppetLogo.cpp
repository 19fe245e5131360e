/*
 * Slides the logo along local z, one step a frame, keeping its x and y.
 */
#include "game/AnimateFloppetLogo.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

engine::Routine AnimateFloppetLogo::DropAnimation() {
  auto setZ = [this](float z) {
    engine::Vector3 p = GetTransform().LocalPosition();
    p.z = z;
    GetTransform().SetLocalPosition(p);
  };
  float elapsed = 0;
  while (elapsed < animationTime) {
    // Halfway through the default 0.1 seconds, z is -1500 + 750 = -750.
    setZ(-1500 + 1500 * std::min(1.0f, animationTime > 0 ? elapsed / animationTime : 1.0f));
    co_await engine::NextFrame();
    elapsed += engine::Engine::Instance().DeltaTime();
  }
  // The loop stops before reaching 0, and never runs for a zero time.
  setZ(0);
}
