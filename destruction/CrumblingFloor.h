#pragma once
// The crumbling slab as a level component (see CrumblingSlab): it sounds its sag and its fall on
// `sound2`, and a client plays the crack once when the host's state drops a joint.
#include <functional>

#include "destruction/CrumblingSlab.h"

class Sound2;

class CrumblingFloor : public CrumblingSlab<engine::Component> {
 public:
  /// Crack and fall sounds; the first emitter among the children when unset.
  engine::Ref<Sound2> sound2;

  /// Plays one sound of the slab (volume, pitch); tests listen here. Default: Sound2::PlayOneShot.
  static std::function<void(Sound2&, float, float)> playSound;

  void OnActivated() override;

 protected:
  void Play(float volume, float pitch) override;
};
