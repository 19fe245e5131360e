/*
 * Stores the plane as a world normal and an offset once, so that each depth query is one dot
 * product.
 */
#include "power/WaterPlane.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

void WaterPlane::OnFirstFrame() {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Setting up the directions for stuff ");
  const engine::Transform& t = GetTransform();
  normal = t.TransformDirection(down);
  D = engine::Vector3::Dot(t.Position(), normal);
  globalFlow = t.TransformVector(flow);
}

float WaterPlane::SampleDepth(const engine::Vector3& pos, engine::Vector3& velocity) {
  if (showDebug) engine::Log::Info(GetObject().Name() + " Getting the direction we should be moving in ");
  velocity = globalFlow;
  // With normal (0, -1, 0) and the object at y = 3, D is -3; a point at y = 1 gives -1 + 3 = 2,
  // and points above the surface give negative depths.
  return engine::Vector3::Dot(pos, normal) - D;
}
