/*
 * Polls the wall's shattered flag and stays false while no wall is set.
 */
#include "levels/WallBreakTutorial.h"


namespace FloppetAPI {

bool WallBreakTutorial::CheckInstantSuccess(bool /*inside*/) { return wall && wall->shattered; }

}  // namespace FloppetAPI
