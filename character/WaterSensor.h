#pragma once
// Base of the objects water bodies report to: the bodies whose volume the object is inside, in
// the order entered, and the first of them. The camera rig carries a plain one (read by the cave
// fog); the water bodies call the two operations when they come.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class WaterSensor : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> waterBodies;
  /// The first entry of waterBodies, or null.
  engine::Ref<engine::Object> waterBody;

  void OnEnterBody(engine::Object& body);
  void OnLeaveBody(engine::Object& body);
};
