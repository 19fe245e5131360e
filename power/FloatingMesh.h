#pragma once
// Makes a rigid body float: the hull's triangles are clipped at the water surface, and every
// submerged piece pushes the body with its hydrostatic pressure (at the piece's centre of
// pressure) and, at each of its vertices, a velocity-dependent pressure or suction. The pass's
// forces are summed into one force and one torque about the centre of mass, each clamped to
// mass x 100, and given to the body once per physics step. The water comes from the hull's
// WaterSensor; nearby Currents are blended into its velocity.
//
// Authoritative only: nothing happens on a joined client or while a replay plays (clients see
// the body through its replicated state); a sleeping body is left asleep. A floater without a
// rigid body or without a surface to read logs that once and disables itself. Main thread
// only, in PhysicsTick.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class RigidBody;
struct PhysicsMesh;
}  // namespace engine
class WaterSensor;

class FloatingMesh : public engine::Component {
 public:
  /// One vertex's state in the current pass: world position, velocity relative to the water
  /// there, depth below the surface (positive under water; -1 in no water).
  struct FloatingVertex {
    engine::Vector3 pos;
    engine::Vector3 velocity;
    float depth = 0;
  };

  /// Floating meshes started so far; `index` is this one's start number.
  static int counter;
  int index = 0;

  /// The surfaces that meet the water (its object carries the sensor): set in the scene, else
  /// the first collider on the object or below it.
  engine::Ref<engine::Collider> hull;
  /// The hull's geometry when the hull is not a mesh collider (local to the hull's object).
  std::shared_ptr<const engine::PhysicsMesh> mesh;
  /// The hull object's sensor, added there when missing.
  engine::Ref<WaterSensor> sensor;
  /// Water density (kg/m^3).
  float density = 1000;
  /// A local direction in which the summed force may not push back (zero: off).
  engine::Vector3 ignoreHydrodynamicForce;
  float pressureLinear = 20, pressureSquare = 10;
  float suctionLinear = 20, suctionSquare = 10;
  /// Exponent on the cosine between face normal and relative velocity.
  float falloffPower = 1;
  /// How far each vertex's force direction bends away from the face normal, against the flow.
  float bendWind = 0.1f;
  /// Below this horizontal magnitude the hydrostatic force's horizontal part is removed (0: off).
  float horizontalHydrostaticTreshold = 0;
  bool showDebug = false;

  engine::Ref<engine::RigidBody> body;
  /// The hull's distinct vertices in the body object's local space, three indices a triangle.
  std::vector<engine::Vector3> meshVertices;
  std::vector<uint32_t> triangles;

  // The current pass.
  std::vector<FloatingVertex> vertices;
  engine::Vector3 center, resultantMoment, resultantForce, resultantStaticForce;

  void OnFirstFrame() override;
  /// One pass every step where the simulation is authoritative.
  void PhysicsTick() override;

  /// Reads the hull once: body, hull, sensor, merged geometry. Returns false (after logging once
  /// and disabling the component) when there is no body or nothing to read.
  bool Prepare();
  /// One force pass: vertex states, every triangle, the clamps, the force and torque.
  void ApplyForces();
  /// Fills `vertices` for the pass from the object's current transform.
  void TransformVertices();
  /// Clips one triangle at the surface and applies its submerged pieces.
  void ApplyTriangleForces(const FloatingVertex& a, const FloatingVertex& b, const FloatingVertex& c);
  /// One fully submerged piece, vertices ordered top, middle, low; `n` is the whole triangle's
  /// area normal.
  void ApplySumbergedTriangleForces(const FloatingVertex& t, const FloatingVertex& m, const FloatingVertex& l,
                                    const engine::Vector3& n);
  /// Pressure force of a piece whose edge a-b is level and whose apex is c.
  void Hydrostatic(const FloatingVertex& a, const FloatingVertex& b, const FloatingVertex& c, const engine::Vector3& n);
  /// The velocity-dependent forces at the piece's three vertices, each for a third of |n|.
  void Hydrodynamic(const FloatingVertex& a, const FloatingVertex& b, const FloatingVertex& c, const engine::Vector3& n);
  /// The same for one vertex with area share `surface` and unit normal `normal`.
  void Hydrodynamic(const FloatingVertex& v, float surface, const engine::Vector3& normal);
  /// Adds one force at a world point to the pass's sums (a moment that becomes NaN is reset).
  void AddForceAtPosition(const engine::Vector3& force, const engine::Vector3& pos, bool isDynamic);

 private:
  bool started_ = false;
};

/// Counts physics steps, so the passes of many floaters could be spread over several steps;
/// every floater runs every step while skipFrames is 1.
class FloatingMeshSync : public engine::Component {
 public:
  static int frame;
  static int skipFrames;
  void PhysicsTick() override { ++frame; }
};
