#pragma once
// Level data of bodies and joints as they were recorded, and the recorded rest poses a level's
// physics snapshot hands over (LevelPhysicsInfo). Its reset leaves the bodies alone: replicated
// bodies return to their start poses through the reset of their network scope.
#include <string>
#include <vector>

#include "core/IReset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RigidBody;
}

class RestartableRigid : public engine::Component, public IReset {
 public:
  struct RigidState {
    engine::Ref<engine::RigidBody> rigid;
    engine::Vector3 position;
    engine::Quaternion rotation;
    bool recorded = false;
    engine::Vector3 recordedPosition;
    engine::Quaternion recordedRotation;
    template <typename F>
    static void DescribeFields(F& f) {
      f.Field("rigid", &RigidState::rigid);
      f.Field("position", &RigidState::position);
      f.Field("rotation", &RigidState::rotation);
    }
  };

  /// A hinge or fixed joint as captured, able to rebuild itself once destroyed (a broken joint).
  struct JointState {
    bool valid = false;
    bool isHinge = false;
    engine::Ref<engine::Joint> joint;
    engine::Ref<engine::RigidBody> rigid;
    engine::Vector3 anchor, axis;
    float breakForce = 0, breakTorque = 0;
    engine::Vector3 connectedAnchor;
    engine::Ref<engine::RigidBody> connectedBody;
    bool enableCollision = false, enablePreprocessing = false;
    engine::JointLimits limits{};
    engine::JointMotor motor{};
    engine::JointSpring spring{};
    bool useLimits = false, useMotor = false, useSpring = false;

    /// Captures a joint: valid for a hinge or fixed joint; the hinge settings stay zero and
    /// false for a fixed one.
    static JointState FromJoint(engine::Joint& joint);
    /// Null when never captured; the captured joint while it exists; otherwise a new joint of
    /// the captured kind on the body's object with every captured setting (connected anchor
    /// taken as captured, not configured anew).
    engine::Joint* RecreateJoint();
  };

  std::vector<RigidState> initialState;
  std::vector<JointState> jointState;

  void ResetState(int checkpoint) override;
  /// Does nothing: the bodies come back with their network scope.
  void Reset(const engine::Vector3& offset);
  /// The first entry whose body's object path ("A/B/C") is `rigidBodyName` records the pose;
  /// its body is moved there, stopped and put to sleep. Nothing without entries or a match.
  void SetRecordedInfo(const std::string& rigidBodyName, const engine::Vector3& pos, const engine::Quaternion& rot);
  /// Names of the object and its ancestors from the root down, joined by "/".
  static std::string ObjectPath(const engine::Object& object);
};
