/*
 * Guards the two divisors of the drive: a value is stored only if PositiveSetting accepts it,
 * otherwise the old one stays.
 */
#include "levelkit/JointBase.h"

#include "levelkit/PositiveSetting.h"

namespace FloppetAPI {

void JointBase::SetMaxSpeed(float v) {
  if (PositiveSetting(v, "joint", "maxSpeed", "the drive divides by it", *this)) maxSpeed = v;
}

void JointBase::SetTensionDist(float v) {
  if (PositiveSetting(v, "joint", "tensionDist", "the drive divides by it", *this)) tensionDist = v;
}

}  // namespace FloppetAPI
