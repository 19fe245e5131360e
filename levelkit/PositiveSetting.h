#pragma once
// The guard of settings that a law divides by (speeds, tensions, voltages): a scene value that is
// not a finite number above 0 is refused with a logged error naming the owner and the field, and
// the setting keeps the value it had.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace FloppetAPI {

/// True when `v` may be stored; otherwise logs "<owner> <field> must be above 0 (<why>); got v".
inline bool PositiveSetting(float v, const char* owner, const char* field, const char* why, const engine::Component& c) {
  if (std::isfinite(v) && v > 0) return true;
  engine::Log::Error(std::string(owner) + " " + field + " must be above 0 (" + why + "); got " + std::to_string(v),
                     c.GetObject().Name());
  return false;
}

}  // namespace FloppetAPI
