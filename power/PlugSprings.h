#pragma once
// The two springs that hold a wire's plug or a hose's end in its socket: one ahead of the plug's
// alignment point, drawn a little past the socket's mouth, and one behind it, so that the plug
// both seats and lines up with the socket's axis. Pulling the plug far enough out of the socket
// breaks the hold.
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class SpringJoint;
}  // namespace engine

class PlugSprings {
 public:
  struct Settings {
    float torque = 0.2f;            ///< how far ahead of and behind the alignment point they hold
    float tensionDistance = 0.1f;   ///< how far past the socket's mouth the front spring draws
    float spring = 1000.0f;
    float damper = 100.0f;
  };

  /// Adds both springs to `plug`, tied to the body `socket` lies on (or to the world), for a plug
  /// whose alignment point is `at`, facing `forward`.
  void Attach(engine::Object& plug, const engine::Object& socket, const engine::Vector3& at, const engine::Vector3& forward,
              const Settings& settings);
  /// Removes both springs at once (a plug pulled out must not be held another step).
  void Drop();
  /// While a hand holds the plug the springs pull with half their strength, so it can be worked
  /// loose.
  void Hold(bool grabbed, float spring);
  /// Whether both springs hold and the point `tolerance` behind the alignment point has moved more
  /// than `tolerance + threshold` from the socket.
  bool PulledOut(const engine::Vector3& at, const engine::Vector3& forward, const engine::Vector3& socketAt, float tolerance,
                 float threshold) const;

  engine::SpringJoint* In() const { return in_.Get(); }
  engine::SpringJoint* Out() const { return out_.Get(); }

 private:
  engine::Ref<engine::SpringJoint> in_, out_;
};
