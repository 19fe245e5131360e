/*
 * Decides how far the fall has come and steers an object under the group. Both are worked out from
 * the arguments alone; the caller keeps the state, position and rotation between frames.
 */
#include "levels/CreditsSteering.h"

#include "engine/math/Mathf.h"

namespace FloppetAPI {

namespace {
constexpr float kNearGround = 20;
constexpr float kOnGround = 2;
constexpr float kBelowGround = -20;
constexpr float kTightGroup = 20;
constexpr float kFreezeDistance = 5;
constexpr float kGlide = 0.3f;
}  // namespace

// The tests run in the order of the states, so one call can pass through several. FadeOut is
// reached only through Ground: a group that drops past the floor without standing stays
// NearGround.
CreditsState AdvanceCreditsState(CreditsState state, float d, bool onGround) {
  if (state == CreditsState::Falling && d < kNearGround) state = CreditsState::NearGround;
  if (state == CreditsState::NearGround && d < kOnGround && onGround) state = CreditsState::Ground;
  if (state == CreditsState::Ground && d < kBelowGround) state = CreditsState::FadeOut;
  return state;
}

// A spread of 40 m gives 0.5 + 0.5 * (20 / 40) = 0.75, three quarters of the way down to the
// lowest figure.
float CreditsAlignFraction(float highY, float lowY) {
  const float spread = highY - lowY;
  return 0.5f + 0.5f * engine::Mathf::InverseLerp(spread, 0, kTightGroup);
}

bool AlignCredits(engine::Vector3& position, engine::Quaternion& rotation, const CreditsFigurePose& low,
                  const CreditsFigurePose& high, bool snap, float showAhead) {
  const float f = CreditsAlignFraction(high.position.y, low.position.y);
  const engine::Vector3 target = engine::Vector3::Lerp(high.position, low.position, f);
  if (target.y - position.y < 1) return false;
  // With showAhead 45 and the lowest figure 25 m above, the glide is 0.3 * 0.5 = 0.15 and the turn
  // 0.0225 per call.
  const float m = snap ? 1.0f : kGlide * engine::Mathf::InverseLerp(kFreezeDistance, showAhead, low.position.y - position.y);
  if (m == 0) return false;
  position = engine::Vector3::Lerp(position, {target.x, position.y, target.z}, m);
  const float yaw = engine::Mathf::LerpAngle(high.yaw, low.yaw, f);
  rotation = engine::Quaternion::Lerp(rotation, engine::Quaternion::AngleAxis(yaw, engine::Vector3::up()), m * m);
  return true;
}

}  // namespace FloppetAPI
