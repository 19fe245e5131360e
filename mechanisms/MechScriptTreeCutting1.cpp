/*
 * Traces a respawn before handing it to TreeCutting, and gives the trace its output, which
 * showDebug gates.
 */
#include "mechanisms/MechScriptTreeCutting1.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"

void MechScriptTreeCutting1::Trace(const char* what) const {
  if (showDebug) engine::Log::Info(GetObject().Name() + what);
}

void MechScriptTreeCutting1::Respawn(const engine::Vector3& offset) {
  Trace(" OnRespawn ");
  TreeCutting::Respawn(offset);
}
