#pragma once
// A sample carried by a component: its audio clips are in memory already (asset names in the
// scene data), its name is the object's name. The running game's emitters can bind to these
// without the library folder. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundLibrary.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}

class SoundLibrarySample : public engine::Component {
 public:
  std::string category;
  float vB = 1, vR = 0, pB = 1, pR = 0;
  float crossFade = 0.1f;
  /// The clips; each clip's name is its id in the sample's tree. Null entries are skipped.
  std::vector<std::shared_ptr<engine::AudioClip>> clips;

  /// The sample made from this component (once; cached). It counts as loaded when a source pool
  /// exists at that moment; otherwise its first subscriber waits for one.
  std::shared_ptr<SoundLibrary::SerializedSample> GetSerialized();
  /// Copies a sample's name (to the object), category, crossfade and levels into the component.
  void Load(const SoundLibrary::SerializedSample& sample);

 private:
  std::shared_ptr<SoundLibrary::SerializedSample> serialized_;
};
