/*
 * Flags the body vertices that lie inside a convex volume, measured against planes rebuilt on
 * every call.
 */
#include "customization/RigClipVolume.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

void RigClipVolume::Clip(std::vector<bool>& canClip, const std::vector<engine::Vector3>& vertices) {
  Build(1.0f);
  if (faces.empty())
    engine::Log::Warning("[Customization] clip volume " + GetObject().Path() + " has no mesh: it hides the whole body");
  // Flags are only ever raised, so several volumes can work on one array in turn.
  for (size_t i = 0; i < vertices.size() && i < canClip.size(); ++i)
    if (!canClip[i] && GetDistInside(vertices[i]) > 0.0f) canClip[i] = true;
}
