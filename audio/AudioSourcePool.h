#pragma once
// Pools of pooled audio-source objects by id, for the impact banks' one-shots. A pool makes its
// objects from a template (an object with an audio source), keeps the ones handed out and those
// returned, and recycles a handed-out source once it has stopped. It logs, but does not refuse,
// allocations beyond maxItems. Main thread only.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

enum class AudioSourcePoolId : int32_t { Impacts = 1, Environment = 2 };

class AudioSourcePool : public engine::Component {
 public:
  /// The active pools by id (a pool enters on activation and leaves on deactivation).
  static std::map<AudioSourcePoolId, engine::Ref<AudioSourcePool>> pools;

  AudioSourcePoolId poolId = AudioSourcePoolId::Impacts;
  /// Template name ("templates/<name>.json", one object carrying an audio source). Empty: each
  /// pooled object is a bare object with an audio source.
  std::string templateName;
  /// Copies made on activation: minItems - 1 of them (none below 2).
  int minItems = 0;
  /// Handed-out count at which each further allocation logs an error.
  int maxItems = 50;

  /// A source of the pool `id` placed at `pos`, or null (logged) when no such pool is active.
  static engine::AudioSource* Allocate(AudioSourcePoolId id, engine::Object* parent, const engine::Vector3& pos);
  /// A source placed at `pos`: a returned one, else the first handed-out one that has stopped
  /// (its one-shots too), else a new copy of the template (`parent` is not used: sources stay
  /// below the pool).
  engine::AudioSource* Allocate(engine::Object* parent, const engine::Vector3& pos);
  /// Takes a handed-out source back (deactivated, queued); logs an error for any other source.
  void Free(engine::AudioSource& source);
  /// Frees every handed-out source, last first.
  void FreeAll();

  int ActiveCount() const { return static_cast<int>(active_.size()); }
  int AvailableCount() const { return static_cast<int>(available_.size()); }

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  engine::Object* MakeCopy();
  std::vector<engine::Ref<engine::AudioSource>> active_;
  std::deque<engine::Ref<engine::Object>> available_;
};

/// "Impacts", "Environment", or the number for another value.
std::string AudioSourcePoolIdName(AudioSourcePoolId id);
