#pragma once
// The round-trip harness every replicated component registers with. A case builds the
// component(s) on an object with a NetIdentity, randomises their state from a seeded generator
// and compares two objects' shown state. The harness then checks, for many random state pairs:
// collect -> delta without base -> add delta -> the same full state, bit for bit; the same with
// the older state as base; every read consumed exactly the bits the write produced; no delta
// exceeded the identity's worst case; applying the rebuilt state shows what the sender had.
//
// Register a case from the component's own test file:
//   static const bool registered = ReplicationHarness::Register({"NetBody", MakeBody, Randomise, Same});
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace Multiplayer::TestUtil {

struct ReplicationCase {
  std::string name;
  /// Adds the identity and the behaviours to an empty object.
  std::function<void(engine::Object&)> build;
  /// Gives the object's components a random state (the sender's side).
  std::function<void(engine::Object&, engine::Random&)> generate;
  /// Whether two objects show the same state (within the encoders' quantisation).
  std::function<bool(engine::Object&, engine::Object&)> equal;
  /// Random state pairs to try.
  int rounds = 50;
};

class ReplicationHarness {
 public:
  static bool Register(ReplicationCase c) {
    Cases().push_back(std::move(c));
    return true;
  }
  static std::vector<ReplicationCase>& Cases() {
    static std::vector<ReplicationCase> cases;
    return cases;
  }
};

}  // namespace Multiplayer::TestUtil
