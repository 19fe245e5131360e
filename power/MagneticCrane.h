#pragma once
// A crane magnet (a node on the crane's rigid body): while its input is on, the first object it
// touches that carries a MagneticCraneTarget is held to it by a fixed joint, until the input
// goes off or the level resets. A target it already rests on when switched on counts as touched. A target without a rigid body of its own cannot be held: it is
// skipped, and said once. Main thread.
#include "core/IReset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"

namespace engine {
class Joint;
class Object;
}  // namespace engine

/// Marks an object the crane magnet may pick up. No behaviour.
class MagneticCraneTarget : public engine::Component {};

namespace FloppetAPI {

class MagneticCrane : public Node, public IReset {
 public:
  /// On while |value| >= 0.5.
  NodeInput activateMagnet;

  // --- run time ---
  bool magnetActive = false;
  engine::Ref<engine::Joint> fixJoint;

  void Process() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void OnContactStay(const engine::Contact& contact) override;
  /// Lets go of what it holds.
  void ResetState(int checkpoint) override;
  /// Holds `target`'s body (made dynamic) to the crane; false when there is nothing to hold.
  bool Hold(engine::Object& target);
  void Release();

 private:
  bool saidNoBody_ = false;
};

}  // namespace FloppetAPI
