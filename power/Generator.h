#pragma once
// A pull-start engine that powers an outlet. Players yank its starter handle: the first pulls
// fail with a cough of smoke, the last of a fixed count starts it, and it then holds its outlet at
// 2 volts for a fixed time. Simulated on the host and offline; clients only mirror the running
// flag into the output and the engine sound (they never touch the outlet, whose ring every peer
// solves from the replicated plugs). Main thread only.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"
#include "multiplayer/INetBehavior.h"
#include "multiplayer/NetFloat.h"

class PowerOutlet;
class Sound2;
namespace FloppetAPI {
class LerpParticles;
}
namespace engine {
class Object;
}

class Generator : public FloppetAPI::Node, public Multiplayer::INetBehavior {
 public:
  /// The outlet's voltage while the engine runs.
  static constexpr float kRunningVoltage = 2.0f;
  /// Smoke of a failed start: after this wait, two particles a frame for kBurstFrames frames.
  static constexpr float kBurstDelay = 0.5f;
  static constexpr int kBurstFrames = 10;

  /// 1 while the engine runs, else 0.
  FloppetAPI::NodeOutput output;

  engine::Ref<FloppetAPI::LerpParticles> Smoke() const { return smoke_; }
  void SetSmoke(engine::Ref<FloppetAPI::LerpParticles> s) { smoke_ = s; }
  engine::Ref<PowerOutlet> Socket() const { return socket_; }
  void SetSocket(engine::Ref<PowerOutlet> s) { socket_ = s; }
  engine::Ref<Sound2> Sound() const { return sound_; }
  void SetSound(engine::Ref<Sound2> s) { sound_ = s; }
  engine::Ref<Sound2> FailSound() const { return failSound_; }
  void SetFailSound(engine::Ref<Sound2> s) { failSound_ = s; }
  /// The handle whose displacement from its rest position is the pull.
  engine::Ref<engine::Object> Starter() const { return starter_; }
  void SetStarter(engine::Ref<engine::Object> s) { starter_ = s; }
  /// Seconds the engine runs after a start (default 10).
  float RunTime() const { return runTime_; }
  void SetRunTime(float s) { runTime_ = s; }
  /// Pulls needed to start; the last of them starts the engine (default 3).
  int IgnitionsToStart() const { return ignitionsToStart_; }
  void SetIgnitionsToStart(int n) { ignitionsToStart_ = n; }
  /// Pulls still needed; 0 while running.
  int RemainingIgnitions() const { return remainingIgnitions_; }
  void SetRemainingIgnitions(int n) { remainingIgnitions_ = n; }
  /// Pull distance that counts as a pull (default 0.5); the handle must come back within half of
  /// it before the next pull counts.
  float StartTreshold() const { return startTreshold_; }
  void SetStartTreshold(float d) { startTreshold_ = d; }
  /// Seconds of running left.
  float StopIn() const { return stopIn_; }
  void SetStopIn(float s) { stopIn_ = s; }
  bool IsStarting() const { return isStarting_; }
  bool IsRunning() const { return remainingIgnitions_ == 0; }

  /// Node activation; takes the handle's rest position and arms the ignition count.
  void OnActivated() override;
  /// The host's pull counting and run-down.
  void PhysicsTick() override;
  /// A failed start: the event to the clients (on the host), the fail sound and the smoke.
  virtual void FailStart();

  // --- INetBehavior: one bit, the running flag ---
  void StartNetwork(Multiplayer::NetIdentity& identity) override;
  void CollectState(Multiplayer::NetStream& stream) override;
  void ApplyLerpedState(Multiplayer::NetStream& state0, Multiplayer::NetStream& state1, float mix) override;
  void ApplyState(Multiplayer::NetStream& state) override;
  void CalculateDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& state1,
                      Multiplayer::NetStream& delta) override;
  void AddDelta(Multiplayer::NetStream* state0, Multiplayer::NetStream& delta, Multiplayer::NetStream& result) override;
  int CalculateMaxDeltaSizeInBits() override { return encoder_.CalculateMaxDeltaSizeInBits(); }
  void SetMaster(bool) override {}
  /// Re-arms the ignition count; an engine still running is stopped first, so a restarted level
  /// never keeps a live outlet from before the restart.
  void ResetState(int checkpoint) override;

 protected:
  /// Starts and stops the engine sound (the level-script twin has none).
  virtual void PlaySound(bool on);
  virtual engine::Routine EmitBurst();
  /// Sets the outlet's voltage and re-solves its ring; false on a short circuit.
  bool Power(float voltage);
  void Stop();
  void ApplyRunning(bool on);
  void EmitSmoke();

 private:
  engine::Ref<FloppetAPI::LerpParticles> smoke_;
  engine::Ref<PowerOutlet> socket_;
  engine::Ref<Sound2> sound_, failSound_;
  engine::Ref<engine::Object> starter_;
  float runTime_ = 10.0f;
  int ignitionsToStart_ = 3;
  int remainingIgnitions_ = 3;
  float startTreshold_ = 0.5f;
  float stopIn_ = 0.0f;
  engine::Vector3 initialLocalPos_;
  bool isStarting_ = false;
  unsigned evtFail_ = 0;
  engine::Ref<Multiplayer::NetIdentity> identity_;
  Multiplayer::NetBoolEncoder encoder_;
};
