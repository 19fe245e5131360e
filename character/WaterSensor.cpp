#include "character/WaterSensor.h"

#include <algorithm>

void WaterSensor::OnEnterBody(engine::Object& body) {
  waterBodies.emplace_back(&body);
  waterBody = waterBodies.front();
}

void WaterSensor::OnLeaveBody(engine::Object& body) {
  auto it = std::find_if(waterBodies.begin(), waterBodies.end(), [&](const auto& b) { return b.Get() == &body; });
  if (it != waterBodies.end()) waterBodies.erase(it);
  waterBody = waterBodies.empty() ? engine::Ref<engine::Object>() : waterBodies.front();
}
