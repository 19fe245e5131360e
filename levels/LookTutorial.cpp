/*
 * Succeeds once the signal's magnitude reaches 0.5, so -0.5 is enough, inside the zone or not.
 */
#include "levels/LookTutorial.h"

#include <cmath>

namespace FloppetAPI {

bool LookTutorial::IsPlayerActivityMakingSense() { return AnyFigureHoldsGrab(); }
bool LookTutorial::CheckInstantSuccess(bool /*inside*/) { return std::fabs(successSignal.value) >= 0.5f; }

}  // namespace FloppetAPI
