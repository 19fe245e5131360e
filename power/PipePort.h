#pragma once
// A pipe end on a movable body. A held end joins the best-facing free end of the opposite kind
// near it with two springs (a bending one ahead of the mouth and one at the centre); the joint
// goes soft while either end is held, cannot break for `breakDelay` seconds after joining, and
// breaks when the ends are pulled more than `breakTreshold` apart. A free end leaks its network's
// pressure. Pipe ends are not replicated: clients follow the host's bodies, so on a client an
// end joins and separates by position for the network only and never adds springs that would
// pull against the replicated motion.
#include <vector>

#include "core/level/IPostReset.h"
#include "engine/scene/Ref.h"
#include "levelkit/NodeSocket.h"
#include "power/SteamSystem.h"

namespace engine {
class Collider;
class RigidBody;
class SpringJoint;
}  // namespace engine

class PipePort : public SteamPort, public IPostReset {
 public:
  /// Scores at or below this never join.
  static constexpr float kMinScore = 0.1f;

  /// The pressure escaping through this end while it is free.
  FloppetAPI::NodeOutput leak;

  /// Active connectable ends of each kind.
  static std::vector<engine::Ref<PipePort>> malePipes, femalePipes;

  bool IsMale() const { return isMale_; }
  void SetIsMale(bool m) { isMale_ = m; }
  bool Connectable() const { return connectable_; }
  void SetConnectable(bool c) { connectable_ = c; }
  engine::Ref<engine::Collider> PipeCollider() const { return pipeCollider_; }
  void SetPipeCollider(engine::Ref<engine::Collider> c) { pipeCollider_ = c; }
  engine::Ref<PipePort> StartPipe() const { return startPipe_; }
  void SetStartPipe(engine::Ref<PipePort> p) { startPipe_ = p; }
  float BreakDelay() const { return breakDelay_; }
  void SetBreakDelay(float s) { breakDelay_ = s; }
  float BreakTreshold() const { return breakTreshold_; }
  void SetBreakTreshold(float d) { breakTreshold_ = d; }
  float TensionDistance() const { return tensionDistance_; }
  void SetTensionDistance(float d) { tensionDistance_ = d; }
  float BendArm() const { return bendArm_; }
  void SetBendArm(float d) { bendArm_ = d; }
  float SpringPull() const { return springPull_; }
  void SetSpringPull(float k) { springPull_ = k; }
  float DamperPull() const { return damperPull_; }
  void SetDamperPull(float d) { damperPull_ = d; }
  float SpringBend() const { return springBend_; }
  void SetSpringBend(float k) { springBend_ = k; }
  float DamperBend() const { return damperBend_; }
  void SetDamperBend(float d) { damperBend_ = d; }

  PipePort* ConnectedPipe() const { return connectedPipe_.Get(); }
  PipePort* IgnorePipe() const { return ignorePipe_.Get(); }
  bool IsMaster() const { return isMaster_; }
  float BreakableIn() const { return breakableIn_; }
  float TensionPhase() const { return tensionPhase_; }
  engine::SpringJoint* SpringIn() const { return springIn_.Get(); }
  engine::SpringJoint* SpringCenter() const { return springCenter_.Get(); }

  SteamPort* ConnectedPort() const override { return connectedPipe_.Get(); }
  bool IsOpen() const override { return !connectedPipe_; }
  void ApplySystemState(bool isOpenSystem, float pressure) override;
  void PostResetState(int checkpoint) override;

  /// The free end of the opposite kind that this end faces best, when its score is above 0.1.
  PipePort* Scan() const;
  /// How well `other` lines up with this end: nearness (1 together, 0 from 0.5 apart) times
  /// facing (1 head on, 0 from 60 degrees off).
  float Score(const PipePort& other) const;
  /// Joins `other`, this end the master.
  void ConnectPipe(PipePort& other);
  /// Separates the pair, removing its springs; neither end rejoins the other until let go.
  void DisconnectPipe();
  /// Moves the tension toward soft (loose) or tight by one unit a second of simulation, and
  /// sets the springs when it changed or `apply` is set.
  void ApplyJointForce(bool loose, bool apply);

  void OnActivated() override;
  void OnDeactivated() override;
  void PhysicsTick() override;

 private:
  engine::SpringJoint* Attach(PipePort& other, const engine::Vector3& anchor, const engine::Vector3& connectedAnchor);
  void DropSprings();
  bool Held() const;

  bool isMale_ = false;
  bool connectable_ = true;
  engine::Ref<engine::Collider> pipeCollider_;
  engine::Ref<PipePort> startPipe_;
  float breakDelay_ = 3.0f;
  float breakTreshold_ = 0.2f;
  float tensionDistance_ = 0.1f;
  float bendArm_ = 2.0f;
  float springPull_ = 50000.0f;
  float damperPull_ = 1000.0f;
  float springBend_ = 5000.0f;
  float damperBend_ = 500.0f;

  engine::Ref<engine::SpringJoint> springIn_, springCenter_;
  bool isMaster_ = false;
  engine::Ref<PipePort> connectedPipe_, ignorePipe_;
  float breakableIn_ = 0.0f;
  engine::Ref<engine::RigidBody> parentBody_;
  float tensionPhase_ = 0.0f;
  float oldTensionPhase_ = 0.0f;
};
