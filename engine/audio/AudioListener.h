#pragma once
// The ear of the scene: 3D sources are panned and attenuated from its pose. It follows its own
// object's transform (re-parent the object to make it ride on something) unless pinned to
// another object, whose pose it then takes until unpinned. The listener activated last is the
// one in use.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  ~AudioListener() override;
  /// The listener in use, or null.
  static AudioListener* Instance();

  void PinTo(Object* target) { pinned_ = target; }
  void Unpin() { pinned_ = nullptr; }
  bool Pinned() const { return static_cast<bool>(pinned_); }

  Vector3 Position() const;
  Quaternion Rotation() const;

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  Ref<Object> pinned_;
};

}  // namespace engine
