#pragma once
// A fan (a node on an object with a trigger collider): pushes the bodies inside along its wind
// with a signed quadratic drag that fades with the distance from the fan's plane, in front and
// behind alike, damps their motion along the wind, can bend the wind toward its axis and can
// scale the push with each collider's size. The input scales the wind and the reach.
//
// A body with several colliders inside is pushed once for each; the fan's own body never. No
// authority test: kinematic bodies are skipped. Main thread, physics step.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

namespace engine {
class Collider;
class Object;
class RigidBody;
}  // namespace engine

namespace FloppetAPI {

class WindEffector : public Node {
 public:
  NodeInput input;

  // --- settings ---
  engine::Vector3 Wind() const { return wind_; }
  void SetWind(const engine::Vector3& w) { wind_ = w; }
  /// Reach of the fan at strength 1, in front and behind its plane.
  float MaxDist() const { return maxDist_; }
  void SetMaxDist(float d) { maxDist_ = d; }
  float DistPower() const { return distPower_; }
  void SetDistPower(float p) { distPower_ = p; }
  bool RespectArea() const { return respectArea_; }
  void SetRespectArea(bool on) { respectArea_ = on; }
  float CoefDrag() const { return coefDrag_; }
  void SetCoefDrag(float c) { coefDrag_ = c; }
  /// Share of the motion along the wind removed per physics step.
  float CDamp() const { return cDamp_; }
  void SetCDamp(float c) { cDamp_ = c; }
  float FloppetFlyForce() const { return floppetFlyForce_; }
  void SetFloppetFlyForce(float f) { floppetFlyForce_ = f; }
  /// Positive: bends the wind toward the axis (smaller bends more).
  float CenterBend() const { return centerBend_; }
  void SetCenterBend(float b) { centerBend_ = b; }
  bool ApplyAcceleration() const { return applyAcceleration_; }
  void SetApplyAcceleration(bool on) { applyAcceleration_ = on; }
  engine::Ref<engine::RigidBody> IgnoreFan() const { return ignoreFan_; }
  void SetIgnoreFan(engine::Ref<engine::RigidBody> b) { ignoreFan_ = b; }
  const std::vector<engine::Ref<engine::Object>>& IgnoreParents() const { return ignoreParents_; }
  void SetIgnoreParents(const std::vector<engine::Ref<engine::Object>>& p) { ignoreParents_ = p; }

  // --- run time ---
  engine::Vector3 worldWind, normal;
  float D = 0;
  /// The input value when the node last processed; sets the reach.
  float storedValue = 0;

  void OnActivated() override;
  void Process() override;
  void OnZoneEnter(engine::Collider& other) override { Push(other); }
  void OnZoneStay(engine::Collider& other) override { Push(other); }

  /// The push of one collider in the trigger.
  void Push(engine::Collider& other);
  /// The fade at `along` from the fan's plane: 1 on the plane, 0 at the reach (maxDist x
  /// |storedValue|), symmetric. With storedValue 0 (the node has not processed a non-zero input
  /// yet) there is no reach: 0 everywhere.
  float Fall(float along) const;
  /// The force along the wind for `other`'s body moving at `velocity` with its centre of mass
  /// at `com`: damping plus the signed drag (times the collider size squared when asked).
  /// Refreshes worldWind, normal and D (bent toward the axis when asked); zero without wind.
  engine::Vector3 FanForce(const engine::RigidBody& body, const engine::Collider& other);

 private:
  void RefreshWind();
  engine::Vector3 wind_;
  float maxDist_ = 5, distPower_ = 0.7f;
  bool respectArea_ = false;
  float coefDrag_ = 1, cDamp_ = 0.5f, floppetFlyForce_ = 100, centerBend_ = 0;
  bool applyAcceleration_ = false;
  engine::Ref<engine::RigidBody> ignoreFan_;
  std::vector<engine::Ref<engine::Object>> ignoreParents_;
};

}  // namespace FloppetAPI
