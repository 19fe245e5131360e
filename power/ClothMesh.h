#pragma once
// A simulated sail cloth: a triangle of small rigid bodies (nodes) between three corners, joined
// by structural and bending springs, its first column held to the boat body (c1fix) and its last
// row to an optional second body (c2fix). Each physics step the render mesh is rewritten from
// the nodes' positions (into the same preallocated vertex array: the cloth never grows) and
// every cloth triangle feels an aerodynamic pressure from the apparent wind, most of which is
// passed to the boat, shared out by each node's weight.
//
// Row i of the cloth has i + 1 nodes; node (row i, column k) sits at index k + i x subdiv. The
// nodes are made on every peer and not replicated; no authority test (the forces act where the
// bodies are simulated). Main thread.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Mesh;
class Object;
class RigidBody;
}  // namespace engine
class Sound2;

class ClothMesh : public engine::Component {
 public:
  /// Lift and drag coefficients by angle of attack, one entry per 10 degrees from 0.
  static const std::array<float, 11> lift;
  static const std::array<float, 10> drag;
  /// The table's value at `deg` degrees: linear between entries, the last entry from the end of
  /// the table on; angles below 0 (or not a number) read the first entry.
  static float Sample(std::span<const float> values, float deg);

  // --- settings ---
  engine::Ref<Sound2> SailAudio() const { return sailAudio_; }
  void SetSailAudio(engine::Ref<Sound2> s) { sailAudio_ = s; }
  float SpringForce() const { return springForce_; }
  void SetSpringForce(float s) { springForce_ = s; }
  float DamperForce() const { return damperForce_; }
  void SetDamperForce(float d) { damperForce_ = d; }
  float BendSpringForce() const { return bendSpringForce_; }
  void SetBendSpringForce(float s) { bendSpringForce_ = s; }
  float BendDamperForce() const { return bendDamperForce_; }
  void SetBendDamperForce(float d) { bendDamperForce_ = d; }
  engine::Ref<engine::Object> C1() const { return c1_; }
  void SetC1(engine::Ref<engine::Object> o) { c1_ = o; }
  engine::Ref<engine::Object> C2() const { return c2_; }
  void SetC2(engine::Ref<engine::Object> o) { c2_ = o; }
  engine::Ref<engine::Object> C3() const { return c3_; }
  void SetC3(engine::Ref<engine::Object> o) { c3_ = o; }
  /// Nodes along each edge (at least 2 to make a cloth).
  int Subdiv() const { return subdiv_; }
  void SetSubdiv(int s) { subdiv_ = s; }
  engine::Ref<engine::RigidBody> C1fix() const { return c1fix_; }
  void SetC1fix(engine::Ref<engine::RigidBody> b) { c1fix_ = b; }
  engine::Ref<engine::RigidBody> C2fix() const { return c2fix_; }
  void SetC2fix(engine::Ref<engine::RigidBody> b) { c2fix_ = b; }
  engine::Vector3 Wind() const { return wind_; }
  void SetWind(const engine::Vector3& w) { wind_ = w; }
  float PressureLinear() const { return pressureLinear_; }
  void SetPressureLinear(float p) { pressureLinear_ = p; }
  float PressureSquare() const { return pressureSquare_; }
  void SetPressureSquare(float p) { pressureSquare_ = p; }
  float FalloffPower() const { return falloffPower_; }
  void SetFalloffPower(float p) { falloffPower_ = p; }
  float RefSpeed() const { return refSpeed_; }
  void SetRefSpeed(float s) { refSpeed_ = s; }
  float TransferToBoat() const { return transferToBoat_; }
  void SetTransferToBoat(float t) { transferToBoat_ = t; }
  engine::Vector3 ForwardDirection() const { return forwardDirection_; }
  void SetForwardDirection(const engine::Vector3& f) { forwardDirection_ = f; }
  float BendClose() const { return bendClose_; }
  void SetBendClose(float b) { bendClose_ = b; }
  float BendBeam() const { return bendBeam_; }
  void SetBendBeam(float b) { bendBeam_ = b; }
  float BendRun() const { return bendRun_; }
  void SetBendRun(float b) { bendRun_ = b; }

  // --- run time (built at the first frame) ---
  std::vector<engine::Vector3> vertices, bodyPositions, bodyPositionsLocal;
  std::vector<float> weights;
  std::vector<engine::Ref<engine::RigidBody>> bodies;
  std::shared_ptr<engine::Mesh> mesh;
  /// Bending of the force direction against the wind, worked out every step.
  float bendWind = 0.5f;

  int Index(int row, int column) const { return column + row * subdiv_; }
  /// Render vertices: 6 x (subdiv - 1)^2.
  int VertexCount() const { return subdiv_ < 2 ? 0 : 6 * (subdiv_ - 1) * (subdiv_ - 1); }

  void OnFirstFrame() override;
  void PhysicsTick() override;

  /// One node: a small sphere body named by its index, tagged "Target", under the cloth object.
  void CreateMass(int idx, const engine::Vector3& pos);
  /// A spring between two nodes holding their current distance.
  void CreateSpring(int idx1, int idx2, float spring, float damper);
  void CreateSpring(int r1, int c1, int r2, int c2, float spring, float damper);
  /// Reads the nodes' positions and rewrites `vertices` in place (two faces per triangle).
  void UpdateVertices();
  /// The pressure of every cloth triangle; applied to the nodes and the boat when `apply`.
  /// Returns the sum of the triangles' forces (before the share to the boat).
  engine::Vector3 ApplyAeroDynamic(bool apply);

 private:
  bool built_ = false;
  engine::Ref<Sound2> sailAudio_;
  float springForce_ = 10, damperForce_ = 1, bendSpringForce_ = 10, bendDamperForce_ = 1;
  engine::Ref<engine::Object> c1_, c2_, c3_;
  int subdiv_ = 3;
  engine::Ref<engine::RigidBody> c1fix_, c2fix_;
  engine::Vector3 wind_;
  float pressureLinear_ = 20, pressureSquare_ = 10, falloffPower_ = 1, refSpeed_ = 1, transferToBoat_ = 0.75f;
  engine::Vector3 forwardDirection_{0, 0, 1};
  float bendClose_ = 0.5f, bendBeam_ = 0.4f, bendRun_ = 0;
};
