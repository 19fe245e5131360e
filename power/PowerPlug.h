#pragma once
// A wire's plug: a grabbable body that, while a player holds it, snaps into the best free socket
// nearby, joins the circuit and is held there by two springs until it is pulled out hard enough.
// Closing a ring that cannot balance is a short: the plug is refused, bodies nearby are blown
// away and the figures owning them knocked out. Plugging, unplugging and shorts play sparks and
// sounds on every peer through one event; the socket the plug sits in is the replicated state,
// from which clients rebuild the same connection (and solve the same ring). The host runs the
// plug logic. Main thread only.
#include <functional>
#include <string_view>
#include <vector>

#include "core/level/IPostReset.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "multiplayer/INetBehavior.h"
#include "power/CircuitConnector.h"
#include "power/PlugSprings.h"

namespace engine {
class Object;
class SpringJoint;
}  // namespace engine
class PowerSocket;

class PowerPlug : public CircuitConnector, public IPostReset, public Multiplayer::INetBehavior {
 public:
  enum class PlugEventType : uint32_t { PlugPower = 0, PlugNoPower = 1, UnplugPower = 2, UnplugNoPower = 3, Short = 4 };
  /// Bits of the event's type.
  static constexpr int kEventBits = 3;
  /// The short's blast: reach, strength, and the sparks of each event kind.
  static constexpr float kShortRadius = 5.0f;
  static constexpr float kShortForce = 10000.0f;

  /// Counts a short for the level's easter egg, when a level installs one.
  static inline std::function<void()> onShortCircuit;

  // --- settings (scene fields) ---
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
  /// The socket the plug is in; configured, the socket it starts in (and returns to on a reset).
  engine::Ref<PowerSocket> ConnectedSocket() const { return connectedSocket_; }
  void SetConnectedSocket(engine::Ref<PowerSocket> s) { connectedSocket_ = s; }
  float BreakDelay() const { return breakDelay_; }
  void SetBreakDelay(float s) { breakDelay_ = s; }
  float BreakTreshold() const { return breakTreshold_; }
  void SetBreakTreshold(float d) { breakTreshold_ = d; }
  float TensionDistance() const { return tensionDistance_; }
  void SetTensionDistance(float d) { tensionDistance_ = d; }
  float DispacementTolerance() const { return dispacementTolerance_; }
  void SetDispacementTolerance(float d) { dispacementTolerance_ = d; }
  bool ShowDebug() const { return showDebug_; }
  void SetShowDebug(bool on) { showDebug_ = on; }
  /// Objects whose grabbing counts as holding the plug (the wire fills it).
  const std::vector<engine::Ref<engine::Object>>& Grablist() const { return grablist_; }
  void SetGrablist(const std::vector<engine::Ref<engine::Object>>& g) { grablist_ = g; }

  // --- state ---
  PowerSocket* Socket() const { return connectedSocket_.Get(); }
  PowerSocket* IgnoreSocketConnect() const { return ignoreSocketConnect_.Get(); }
  PowerSocket* StartSocket() const { return startSocket_.Get(); }
  float BreakableIn() const { return breakableIn_; }
  engine::SpringJoint* SpringIn() const { return springs_.In(); }
  engine::SpringJoint* SpringOut() const { return springs_.Out(); }
  /// The current of the plug's wire (0 without one).
  float WireCurrent() const;
  engine::Vector3 AlignmentPosition() const;
  engine::Vector3 AlignmentForward() const;

  /// Joins the socket's circuit and attaches the springs; false when the circuit refuses (the
  /// socket is then barred until the plug is let go).
  bool Connect(PowerSocket& socket);
  /// Leaves the socket (bars it until the plug is let go).
  void Disconnect();
  /// Plays the event's sparks and sound here and, on the host or while recording, sends it.
  void SendPlug(PlugEventType type);
  /// The effects of one event; unknown types do nothing.
  void PlayPlug(uint32_t type);

  void OnFirstFrame() override;
  void PhysicsTick() override;
  void OnDestroyed() override;

  void PostResetState(int checkpoint) override;

  // --- INetBehavior: the socket's scene id as a net id (0: none) ---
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
  void Short();
  void Debug(std::string_view label) const;
  void OnPlug(Multiplayer::NetStream& stream);

  engine::Ref<engine::Object> alignmentTransform_, ropeFixPoint_;
  PlugSprings springs_;
  float torque_ = 0.2f;
  float spring_ = 1000.0f;
  float damper_ = 100.0f;
  engine::Ref<PowerSocket> connectedSocket_;
  float breakDelay_ = 3.0f;
  float breakTreshold_ = 0.1f;
  float tensionDistance_ = 0.1f;
  float dispacementTolerance_ = 1.0f;
  engine::Ref<PowerSocket> ignoreSocketConnect_;
  float breakableIn_ = 0.0f;
  std::vector<engine::Ref<engine::Object>> grablist_;
  engine::Ref<PowerSocket> startSocket_;
  bool showDebug_ = false;
  uint32_t evtPlug_ = 0;
  engine::Ref<Multiplayer::NetIdentity> identity_;
};
