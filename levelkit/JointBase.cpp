#include "levelkit/JointBase.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace FloppetAPI {

namespace {

bool Positive(float v, const char* field, const engine::Component& c) {
  if (std::isfinite(v) && v > 0) return true;
  engine::Log::Error(std::string("joint ") + field + " must be above 0 (the drive divides by it); got " + std::to_string(v),
                     c.GetObject().Name());
  return false;
}

}  // namespace

void JointBase::SetMaxSpeed(float v) {
  if (Positive(v, "maxSpeed", *this)) maxSpeed = v;
}

void JointBase::SetTensionDist(float v) {
  if (Positive(v, "tensionDist", *this)) tensionDist = v;
}

}  // namespace FloppetAPI
