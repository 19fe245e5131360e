#pragma once
// One run-time replication scope of the credits and the blocks that share it. A scope whose
// blocks are all hidden is collected once more (so clients see them hidden) and then suspended:
// the sky above and below the figures costs no bandwidth.
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace Multiplayer {
class NetScope;
}

namespace FloppetAPI {

class CreditsBlock;

class CreditsBlockBucket {
 public:
  enum class State { Init = 0, Active = 1, Pausing = 2, Paused = 3 };

  int bitsLeft = 0;
  engine::Ref<Multiplayer::NetScope> scope;
  engine::Ref<engine::Object> go;
  std::vector<engine::Ref<CreditsBlock>> blocks;
  State scopeState = State::Init;

  /// True when any of its blocks is shown.
  bool IsNeeded() const;
  /// Called by each block after it wrote its state: Init -> Active; Pausing suspends the scope
  /// and becomes Paused.
  void Collecting();
  /// The host's frame update: Active/Pausing follow IsNeeded; a needed Paused scope resumes.
  void Check();
};

}  // namespace FloppetAPI
