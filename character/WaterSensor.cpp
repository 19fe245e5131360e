/*
 * Keeps an ordered list of the water bodies that hold this object and points waterBody at its
 * front entry again after each entry or exit.
 */
#include "character/WaterSensor.h"

#include <algorithm>

#include "character/WaterBody.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"

void WaterSensor::OnEnterBody(WaterBody* body) {
  waterBodies.emplace_back(body);
  waterBody = waterBodies.front();
  if (showDebug) engine::Log::Info(GetObject().Name() + " Something has touched us  ");
}

void WaterSensor::OnLeaveBody(WaterBody* body) {
  auto it = std::find_if(waterBodies.begin(), waterBodies.end(), [&](const auto& b) { return b.Get() == body; });
  // Only one entry goes, so leaving one of two overlapping volumes still counts as inside.
  if (it != waterBodies.end()) waterBodies.erase(it);
  waterBody = waterBodies.empty() ? engine::Ref<WaterBody>() : waterBodies.front();
  if (showDebug) engine::Log::Info(GetObject().Name() + " Something has stopped touching us ");
}
