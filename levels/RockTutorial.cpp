/*
 * Measures how far one body has tipped since the block was activated, by comparing its current
 * rotation with the one stored then.
 */
#include "levels/RockTutorial.h"

#include <cmath>
#include "character/GroundManager.h"
#include "core/Math2d.h"

namespace FloppetAPI {

void RockTutorial::OnActivated() {
  TutorialBlock::OnActivated();
  if (body) bodyStartRot = body->Rotation();
}
bool RockTutorial::IsPlayerActivityMakingSense() {
  return body && GroundManager::IsStandingAny(&body->GetObject()) && body->AngularVelocity().Magnitude() > 0.1f;
}
bool RockTutorial::CheckInstantSuccess(bool /*inside*/) {
  if (!body) return false;
  // Started at 355 and now at 8, the raw -347 normalizes to 13, past the default 10.
  const float turned = Math2d::NormalizeAngleDeg(body->Rotation().EulerAngles().z - bodyStartRot.EulerAngles().z);
  return std::fabs(turned) > angleDistanceSuccess;
}

}  // namespace FloppetAPI
