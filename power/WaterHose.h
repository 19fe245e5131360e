#pragma once
// A water jet (a node): while its input is on it launches the bodies of a fixed pool one after
// another from the nozzle with a push, retires each once it is older than its lifespan, and draws
// the jet as a line through the live ones, newest first. Runs in the rendered frame on every
// peer; nothing is created while it runs. Main thread.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

namespace engine {
class LineRenderer;
class Object;
class RigidBody;
}  // namespace engine

/// The age counter on each body of a water jet: seconds since its launch, counted only while its
/// object is active. Not stored with the level.
class WaterJetParticle : public engine::Component {
 public:
  float particleAge = 0;
  void FrameTick() override;
};

namespace FloppetAPI {

class WaterHose : public Node {
 public:
  /// The hose emits while this is at least 0.5.
  NodeInput activate;

  // --- settings ---
  /// Parent of the jet's bodies (required).
  engine::Ref<engine::Object> WaterBodyGroup() const { return waterBodyGroup_; }
  void SetWaterBodyGroup(engine::Ref<engine::Object> g) { waterBodyGroup_ = g; }
  /// Seconds between two launches. A delay of 0 or less launches one body per frame.
  float EmitDelay() const { return emitDelay_; }
  void SetEmitDelay(float d) { emitDelay_ = d; }
  float ParticleLifespan() const { return particleLifespan_; }
  void SetParticleLifespan(float s) { particleLifespan_ = s; }
  /// Push given at launch, in the hose's space.
  engine::Vector3 ForceVector() const { return forceVector_; }
  void SetForceVector(const engine::Vector3& f) { forceVector_ = f; }
  /// The nozzle point, in the hose's space.
  engine::Vector3 EmitOffset() const { return emitOffset_; }
  void SetEmitOffset(const engine::Vector3& o) { emitOffset_ = o; }
  engine::Ref<engine::LineRenderer> Line() const { return line_; }
  void SetLine(engine::Ref<engine::LineRenderer> l) { line_ = l; }

  // --- run time ---
  std::vector<engine::Ref<engine::RigidBody>> waterBodies;
  std::vector<engine::Ref<WaterJetParticle>> waterJetParticles;
  /// Time owed to the launcher.
  float emitTimer = 0;
  bool isEmitting = false;
  /// The body launched next; the newest is the one before it.
  int nextEmitIndex = 0;

  void EnableParticle(int i);
  void DisableParticle(int i);
  engine::Vector3 NozzlePoint() const;

  void OnFirstFrame() override;
  void FrameTick() override;
  void AfterFrameTick() override;
  /// The launches of one frame of `dt` seconds (FrameTick with the frame's duration).
  void Emit(float dt);
  /// The line pass: retires old bodies and lays the line through the live ones.
  void UpdateLine();

 private:
  void Launch();
  engine::Ref<engine::Object> waterBodyGroup_;
  float emitDelay_ = 0.5f, particleLifespan_ = 1;
  engine::Vector3 forceVector_{0, 0, 5}, emitOffset_{0, 0, 0.5f};
  engine::Ref<engine::LineRenderer> line_;
  bool started_ = false;
};

}  // namespace FloppetAPI
