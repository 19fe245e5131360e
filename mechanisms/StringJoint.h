#pragma once
// StringJoint: ties this body to another with a massless string: the two anchors may be at most
// `stringLength` apart, free to swing and to slacken. With both automatic options the string is
// exactly taut when built.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ConfigurableJoint;
class RigidBody;
}  // namespace engine

class StringJoint : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> connectedBody;
  /// Local to this object.
  engine::Vector3 anchor;
  bool autoConfigureConnectedAnchor = false;
  /// Local to the connected body (world space without one).
  engine::Vector3 connectedAnchor;
  bool autoconfigureStringLength = false;
  float stringLength = 0.0f;

  engine::Ref<engine::RigidBody> ConnectedBody() const { return connectedBody; }
  void SetConnectedBody(engine::Ref<engine::RigidBody> b) { connectedBody = b; }
  engine::Vector3 Anchor() const { return anchor; }
  void SetAnchor(const engine::Vector3& v) { anchor = v; }
  bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool v) { autoConfigureConnectedAnchor = v; }
  engine::Vector3 ConnectedAnchor() const { return connectedAnchor; }
  void SetConnectedAnchor(const engine::Vector3& v) { connectedAnchor = v; }
  bool AutoconfigureStringLength() const { return autoconfigureStringLength; }
  void SetAutoconfigureStringLength(bool v) { autoconfigureStringLength = v; }
  float StringLength() const { return stringLength; }
  /// Negative lengths are taken as 0 (a string cannot push).
  void SetStringLength(float v) { stringLength = v > 0.0f ? v : 0.0f; }

  /// Adds the joint.
  void OnBuilt() override;
  /// The joint made when built (null before).
  engine::ConfigurableJoint* Joint() const { return joint_.Get(); }

 private:
  engine::Ref<engine::ConfigurableJoint> joint_;
};
