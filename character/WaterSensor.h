#pragma once
// Base of the objects water bodies report to: the bodies whose volume the object is inside, in
// the order entered (a body once per volume of it the object is in), and the first of them. The
// camera rig carries a plain one (read by the cave fog), the figure's head a FloppetHead and
// every floating hull one; the water bodies' trigger volumes call the two operations.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class WaterBody;

class WaterSensor : public engine::Component {
 public:
  /// Every body the object is in, in order of entry; the same body may appear more than once
  /// (one entry per volume of it). An entry may be null: a volume without a water body.
  std::vector<engine::Ref<WaterBody>> waterBodies;
  /// The first entry of waterBodies, or null: the body floating objects sample.
  engine::Ref<WaterBody> waterBody;
  /// Logs entries and exits.
  bool showDebug = false;

  /// A volume of `body` (null: a volume without a body) now holds the object.
  void OnEnterBody(WaterBody* body);
  /// The object left one volume of `body`: its first entry goes.
  void OnLeaveBody(WaterBody* body);
};
