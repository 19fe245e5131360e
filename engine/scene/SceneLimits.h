#pragma once
// How much one piece of level data may ask the game to make. Scene files, templates and asset
// bundles are outside input (a user level is anyone's file), and the physics step of N bodies
// piled on each other costs about N²: 2,000 overlapping boxes hold the main thread for 14 s a
// step. A document above a limit is refused whole, with a message naming the limit, before any
// object is made.
//
// The defaults stand far above what the game ships: its largest level (Break) holds 13 rigid
// bodies, a full session adds 4 figures of 17 parts, and no bundle needs more than a handful of
// scenes. Settings of the process: a tool or a test may change them before a load; main thread.
#include <cstddef>

namespace engine {

struct SceneLimits {
  /// Rigid bodies one scene or template may hold (its engine::RigidBody components, at any depth).
  size_t maxBodies = 512;
  /// Entries one asset bundle may hold: its scenes, templates and binary assets together.
  size_t maxBundleEntries = 1024;

  /// The limits every load reads.
  static SceneLimits& Current();
};

}  // namespace engine
