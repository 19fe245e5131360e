#pragma once
// Value types of the physics layer: force modes, axis freezes, physic materials, contact reports
// and query hits. Pointers inside reports and hits are valid for the current call only; keep a
// Ref<> to anything needed later.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;
class Object;

/// How AddForce and friends treat their argument.
enum class ForceMode {
  Force,           // mass x distance / time^2, spread over the next step
  Acceleration,    // distance / time^2, spread over the next step, mass ignored
  Impulse,         // mass x distance / time, at once
  VelocityChange,  // distance / time, at once, mass ignored
};

/// Per-axis freezes of a rigid body, world axes; combine with |.
enum RigidBodyFreeze : uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// How two materials' values meet. When the two sides differ, the later one in this list wins.
enum class CombineMode { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

/// Friction and bounce of a surface. Bullet knows one friction coefficient per contact: the
/// dynamic friction is used for it; the static friction is kept for callers that read it.
class PhysicsMaterial {
 public:
  /// The level maker's name for it; sounds pick the surface by it.
  std::string name;
  float staticFriction = 0.6f;
  float dynamicFriction = 0.6f;
  float bounciness = 0.0f;
  CombineMode frictionCombine = CombineMode::Average;
  CombineMode bounceCombine = CombineMode::Average;

  static float Combine(float a, CombineMode ma, float b, CombineMode mb);
  /// The one shared material of that name (made with the default values on first use), so
  /// every collider a level names "Wood" shares one material and one surface.
  static std::shared_ptr<PhysicsMaterial> Named(const std::string& name);
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// A mask that accepts every layer.
constexpr uint32_t kAllLayers = 0xffffffffu;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;          // points from the other collider toward this one
  float separation = 0;    // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// One touching pair as seen from one side. `collider`, `rigidBody` and `object` are the other
/// side's; `impulse` is the total impulse the solver applied to this side during the step.
struct Contact {
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;
  Object* object = nullptr;
  Collider* thisCollider = nullptr;
  std::vector<ContactPoint> contacts;
  Vector3 impulse;
  Vector3 relativeVelocity;  // the other side's velocity minus this side's, at the first point
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace engine
