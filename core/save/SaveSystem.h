#pragma once
// The component that owns the one save manager of the run (a static) and drives it once per
// frame. It keeps its object alive across scene loads. The manager also exists without the
// component: the first use of Manager() makes it (SavePrefs may be read before any scene).
#include <memory>

#include "core/save/PlatformSaveManager.h"
#include "engine/scene/Component.h"

class SaveSystem : public engine::Component {
 public:
  /// The manager; made (and initialised) on first use.
  static PlatformSaveManager& Manager();
  /// Drops the manager, so the next use makes a fresh one on `services` (null: the game's
  /// services). Tests and a restart within one process.
  static void ResetManager(engine::GameServices* services = nullptr);
  /// Lets scene files name the component ("SaveSystem").
  static void RegisterType();

  /// Keeps the object across scene loads, makes the manager if needed and initialises it (a
  /// fresh, empty store, also when the manager existed before).
  void OnBuilt() override;
  void FrameTick() override;

 private:
  static std::unique_ptr<PlatformSaveManager> manager;
  static engine::GameServices* services;
};
