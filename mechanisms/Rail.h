#pragma once
// The tracks of vehicles that run on rails: a Rail is a polyline of world points with a RailEnd
// marker at each end; an end names the end of the rail that continues the track beyond it (links
// are one-way, and a junction re-links the trunk's end). Every active rail is in Rail::all. The
// projection finds the nearest point of the network within kCaptureRadius of a point, searching
// first at most kLocalSteps segments each way from the vehicle's last segment and then every rail.
//
// Segment k runs from points[k] to points[k + 1]; a rail of n points has segments 0 .. n - 2. A
// rail needs at least two points: one with fewer is refused when built (it logs an error and never
// joins the network).
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace FloppetAPI {

class Rail;

class RailEnd : public engine::Component {
 public:
  /// The rail this end belongs to.
  engine::Ref<Rail> rail;
  /// The end of the rail that continues the track beyond this one, or none (the track stops).
  engine::Ref<RailEnd> connectedTo;
};

class Rail : public engine::Component {
 public:
  /// Within this distance of a rail a point is captured.
  static constexpr float kCaptureRadius = 1;
  /// The local search walks at most this many segments each way.
  static constexpr int kLocalSteps = 5;

  /// Every active rail, in activation order.
  static std::vector<Rail*> all;

  engine::Ref<RailEnd> start;
  engine::Ref<RailEnd> end;
  /// Level-editor settings, not used in play.
  int first = 0;
  int hide = 0;
  /// The polyline: local to the rail's object in the scene, world points once built.
  std::vector<engine::Vector3> points;
  /// Level-editor setting, not used in play.
  float precision = 0.1f;

  ~Rail() override;
  /// Turns the points into world space (rails are not moved after that); refuses a rail of fewer
  /// than two points.
  void OnBuilt() override;
  void OnActivated() override;
  void OnDeactivated() override;
  /// Logs "Rail missing it's ends" when an end marker is missing.
  void OnFirstFrame() override;

  /// The number of segments (points - 1; 0 for a refused rail).
  int SegmentCount() const;
  /// False for a rail refused when built.
  bool Usable() const { return !refused_; }

  /// Steps from segment `index` of `rail` to the neighbouring segment in the direction `forward`,
  /// across the end's link when it is the last one. Entering a rail through its end (not its start)
  /// turns the direction around. False (rail none, index -1) when the track stops.
  static bool Next(Rail*& rail, int& index, bool& forward);
  /// Tests segment `index`: its point nearest to `worldPos` replaces the best when strictly closer
  /// (so ties keep the earlier candidate).
  void ProjectSegment(const engine::Vector3& worldPos, int index, float& bestDistSqr, engine::Vector3& bestProjected,
                      Rail*& bestRail, int& bestIndex);
  /// The nearest point of the network within kCaptureRadius; `rail` and `index` give the vehicle's
  /// last position (rail none: search every rail) and receive the new one (none and -1 when
  /// nothing is near, with `projected` zero).
  static bool Project(const engine::Vector3& worldPos, engine::Vector3& projected, Rail*& rail, int& index);

 private:
  bool refused_ = false;
  bool listed_ = false;
};

}  // namespace FloppetAPI
