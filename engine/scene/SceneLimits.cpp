/*
 * Hands every load the same process-wide limits, built on first use.
 */
#include "engine/scene/SceneLimits.h"

namespace engine {

SceneLimits& SceneLimits::Current() {
  static SceneLimits limits;
  return limits;
}

}  // namespace engine
