#pragma once
// Hoses, the plumbing twin of the electric wires: a player pushes a hose's connector into a
// socket, where two springs hold it until it is pulled out. No circuit, no current, no sound: a
// socket takes any number of hoses. HoseSignal turns one hose's connections into node signals.
// The host runs the connector logic; the socket a connector sits in is replicated exactly as a
// wire plug's. Main thread only.
#include <vector>

#include "core/level/IPostReset.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"
#include "multiplayer/INetBehavior.h"
#include "power/HosePipe.h"
#include "power/PlugSprings.h"

namespace engine {
class Object;
class SpringJoint;
}  // namespace engine

class HoseSocket : public engine::Component {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  float Power() const { return power_; }
  void SetPower(float p) { power_ = p; }
  float SpringAlign() const { return springAlign_; }
  void SetSpringAlign(float s) { springAlign_ = s; }
  float SpringSnap() const { return springSnap_; }
  void SetSpringSnap(float s) { springSnap_ = s; }
  unsigned SceneId() const { return sceneId_; }

  float Score(const engine::Vector3& pos) const;
  static HoseSocket* Scan(const engine::Vector3& pos);
  static HoseSocket* FindById(unsigned sceneId);

  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  float radius_ = 1.0f, power_ = 1.0f, springAlign_ = 10.0f, springSnap_ = 10.0f;
  unsigned sceneId_ = 0;
};

class HoseConnector : public engine::Component, public IPostReset, public Multiplayer::INetBehavior {
 public:
  engine::Ref<engine::Object> AlignmentTransform() const { return alignmentTransform_; }
  void SetAlignmentTransform(engine::Ref<engine::Object> o) { alignmentTransform_ = o; }
  engine::Ref<engine::Object> RopeFixPoint() const { return ropeFixPoint_; }
  void SetRopeFixPoint(engine::Ref<engine::Object> o) { ropeFixPoint_ = o; }
  float Torque() const { return torque_; }
  void SetTorque(float t) { torque_ = t; }
  float Spring() const { return spring_; }
  void SetSpring(float s) { spring_ = s; }
  float Damper() const { return damper_; }
  void SetDamper(float d) { damper_ = d; }
  engine::Ref<HoseSocket> ConnectedSocket() const { return connectedSocket_; }
  void SetConnectedSocket(engine::Ref<HoseSocket> s) { connectedSocket_ = s; }
  float BreakDelay() const { return breakDelay_; }
  void SetBreakDelay(float s) { breakDelay_ = s; }
  float BreakTreshold() const { return breakTreshold_; }
  void SetBreakTreshold(float d) { breakTreshold_ = d; }
  float TensionDistance() const { return tensionDistance_; }
  void SetTensionDistance(float d) { tensionDistance_ = d; }
  float DispacementTolerance() const { return dispacementTolerance_; }
  void SetDispacementTolerance(float d) { dispacementTolerance_ = d; }
  const std::vector<engine::Ref<engine::Object>>& Grablist() const { return grablist_; }
  void SetGrablist(const std::vector<engine::Ref<engine::Object>>& g) { grablist_ = g; }

  HoseSocket* Socket() const { return connectedSocket_.Get(); }
  HoseSocket* IgnoreSocketConnect() const { return ignoreSocketConnect_.Get(); }
  engine::SpringJoint* SpringIn() const { return springs_.In(); }
  engine::SpringJoint* SpringOut() const { return springs_.Out(); }
  engine::Vector3 AlignmentPosition() const;
  engine::Vector3 AlignmentForward() const;

  /// Always succeeds: the socket and the two springs.
  bool Connect(HoseSocket& socket);
  void Disconnect();

  void OnFirstFrame() override;
  void PhysicsTick() override;
  void PostResetState(int checkpoint) override;

  void StartNetwork(Multiplayer::NetIdentity& identity) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return 16; }
  void SetMaster(bool) override {}
  void ResetState(int) override {}

 private:
  engine::Ref<engine::Object> alignmentTransform_, ropeFixPoint_;
  PlugSprings springs_;
  float torque_ = 0.2f, spring_ = 1000.0f, damper_ = 100.0f;
  engine::Ref<HoseSocket> connectedSocket_, ignoreSocketConnect_, startSocket_;
  float breakDelay_ = 3.0f, breakTreshold_ = 0.1f, tensionDistance_ = 0.1f, dispacementTolerance_ = 1.0f;
  float breakableIn_ = 0.0f;
  std::vector<engine::Ref<engine::Object>> grablist_;
  uint32_t evtPlug_ = 0;
  engine::Ref<Multiplayer::NetIdentity> identity_;
};

/// Outputs whether the hose's start, its end, and both are in sockets.
class HoseSignal : public FloppetAPI::Node {
 public:
  FloppetAPI::NodeOutput startConnected, endConnected, bothConnected;

  engine::Ref<HosePipe> Hose() const { return hosePipe_; }
  void SetHose(engine::Ref<HosePipe> h) { hosePipe_ = h; }

  /// Without a configured hose, the one on the node's own object.
  void OnFirstFrame() override;
  void FrameTick() override;

 private:
  engine::Ref<HosePipe> hosePipe_;
};
