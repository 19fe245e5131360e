#pragma once
// A convex volume carried by a model part: the whole-body model's vertices inside it are hidden
// where that part is worn.
#include <vector>

#include "customization/RigVolumeMesh.h"

class RigClipVolume : public RigVolumeMesh {
 public:
  /// Rebuilds the planes from the current placement, then flags every not yet flagged vertex
  /// (world positions) whose inside distance is above 0. A volume without a mesh has no planes,
  /// so every point counts as inside and the whole body is hidden; parts are authored that way
  /// on purpose to hide the body, but a missing mesh may also be a mistake, so it is logged.
  void Clip(std::vector<bool>& canClip, const std::vector<engine::Vector3>& vertices);
};
