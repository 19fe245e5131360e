#pragma once
// Where the figure's bodies are not master (a client, a replay), the received frames place only
// the ball, the hips and the head and turn the other replicated parts; the parts are siblings
// under the ragdoll, so without help a part keeps the place it had at spawn. After every
// rendered frame's apply this component puts each part whose position is not replicated where
// its joint holds it on its parent part, parents first:
//   part.position = parent.position + parent.rotation * connectedAnchor - part.rotation * anchor.
// A part whose rotation is not replicated either (hands, feet) keeps the rotation relative to
// its parent it had when the figure was made. Those parts are made kinematic while the figure
// follows (their joints would otherwise fight the placement) and get their own setting back
// when the figure simulates again. Where the bodies are master (host, offline) it does nothing.
// Main thread only.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ragdoll;

namespace engine {
class Joint;
class Object;
class RigidBody;
}  // namespace engine

class NetFigureFollower : public engine::Component {
 public:
  /// Reads the ragdoll's parts and the joints between them (a joint whose connected body is
  /// another part of the same ragdoll), in parents-first order, and notes each part's rotation
  /// relative to its parent and its connected anchor as they are now. Call once, on the freshly
  /// made figure (its pose then is the rest pose).
  void Bind(const Ragdoll& ragdoll);
  /// True while the figure's hips carry a replicated body whose scope is not master.
  bool IsFollowing() const;
  /// Places the joined parts as described above when following; otherwise gives the parts it
  /// made kinematic their own setting back. Runs from AfterFrameTick, after the session game's
  /// apply of the received frames; may be called directly after an apply.
  void Follow();
  /// Number of joined parts found by Bind.
  size_t LinkCount() const { return links_.size(); }

  void AfterFrameTick() override { Follow(); }

 private:
  struct Link {
    engine::Ref<engine::Object> part, parent;
    engine::Ref<engine::Joint> joint;
    engine::Ref<engine::RigidBody> body;
    /// The part's rotation in its parent's frame when the figure was made.
    engine::Quaternion restLocalRotation;
    /// The joint's anchor on the parent (parent's frame) at the made pose: used while the
    /// joint is not built and configures its connected anchor itself.
    engine::Vector3 restConnectedAnchor;
    bool madeKinematic = false, ownKinematic = false;
  };
  void Release();

  std::vector<Link> links_;
  engine::Ref<engine::Object> hips_;
};
