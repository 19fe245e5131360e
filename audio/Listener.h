#pragma once
// The scene's ear as the game places it: it follows the heads of the local players' figures (the
// mean position and a running slerp of their rotations with two or more, riding on the head as a
// child with one), returns under the parent it started with when there is none, and can be pinned
// under another transform (a menu or customisation camera) until released. The engine listener
// on the same object does the hearing. Main thread only.
#include <vector>

#include "engine/scene/Component.h"

class Floppet;

class Listener : public engine::Component {
 public:
  /// Set on activation, cleared when this instance is destroyed.
  static engine::Ref<Listener> instance;

  /// Where the listener returns when it follows no single ear (its parent when built).
  engine::Ref<engine::Object> originalParent;
  /// The ears, in the order they were added.
  std::vector<engine::Ref<engine::Object>> earList;
  /// Pinned to another transform: the ears are ignored.
  bool transformOverride = false;

  /// Adds / removes an ear, then UpdateHierarchy.
  void AddListenTransform(engine::Object& ear);
  void RemoveListenTransform(engine::Object& ear);
  /// The same with the figure's head part (nothing without a ragdoll or head).
  void AddFloppet(Floppet& figure);
  void RemoveFloppet(Floppet& figure);
  /// Pins the listener under `target` at zero local pose until released.
  void OverrideTransform(engine::Object& target);
  /// Releases the pin and re-parents by the ears.
  void EndTransfromOverride();
  /// Unless pinned: drops the first ear that no longer exists; with exactly one ear rides on it
  /// at zero local pose; otherwise goes back under originalParent keeping its world pose.
  void UpdateHierarchy();

  void OnBuilt() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;
  void FrameTick() override;

 private:
  void Place();
};
