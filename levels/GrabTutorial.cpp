/*
 * Succeeds once the signal's magnitude reaches 0.5, so -0.7 counts too, inside the zone or not.
 */
#include "levels/GrabTutorial.h"

#include <cmath>

namespace FloppetAPI {

bool GrabTutorial::IsPlayerActivityMakingSense() { return AnyFigureHoldsGrab(); }
bool GrabTutorial::CheckInstantSuccess(bool /*inside*/) { return std::fabs(successSignal.value) >= 0.5f; }

}  // namespace FloppetAPI
