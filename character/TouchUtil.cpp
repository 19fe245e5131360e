/*
 * Judges a gesture from one sample by comparing the fingers' movement directions as dot products;
 * the overloads without a touch list use the live input and answer false when there is none.
 */
#include "character/TouchUtil.h"

#include "engine/input/Input.h"

using engine::Vector2;

bool TouchUtil::IsPinching(const std::vector<engine::Touch>& touches, float& distance) {
  distance = 0.0f;
  if (touches.size() != 2) return false;
  const engine::Touch& a = touches[0];
  const engine::Touch& b = touches[1];
  Vector2 ma = a.deltaPosition.Normalized();
  Vector2 mb = b.deltaPosition.Normalized();
  // A dot of -0.8 is an angle of about 143 degrees, so the movements need not be exactly opposite.
  if (!(Vector2::Dot(ma, mb) < -0.8f)) return false;
  // Movements of (1, 0) and (-2, 0) give 3.
  distance = (a.deltaPosition - b.deltaPosition).Magnitude();
  // The first finger heading away from the second: the fingers spread.
  if (Vector2::Dot(ma, (b.position - a.position).Normalized()) < 0.0f) distance = -distance;
  return true;
}

bool TouchUtil::AreDraggingInSameDirection(const std::vector<engine::Touch>& touches,
                                           int numberOfFingers, float dotThreshold) {
  if (static_cast<int>(touches.size()) != numberOfFingers) return false;
  // With fewer than two fingers there is no second direction to disagree, so the matching count is
  // enough.
  if (touches.size() < 2) return true;
  Vector2 first = touches[0].deltaPosition.Normalized();
  for (size_t i = 1; i < touches.size(); ++i)
    if (Vector2::Dot(first, touches[i].deltaPosition.Normalized()) < dotThreshold) return false;
  return true;
}

bool TouchUtil::IsPinching(float& distance) {
  distance = 0.0f;
  return engine::Input::HasInstance() && IsPinching(engine::Input::Instance().AllTouches(), distance);
}

bool TouchUtil::AreDraggingInSameDirection(int numberOfFingers, float dotThreshold) {
  return engine::Input::HasInstance() &&
         AreDraggingInSameDirection(engine::Input::Instance().AllTouches(), numberOfFingers, dotThreshold);
}
