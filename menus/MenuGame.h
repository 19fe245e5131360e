#pragma once
// What the menus ask of the application and its level runner. The menus sit below the
// application, so they reach it through these two interfaces: App and Game implement them, and
// the application installs the lookups with its types (both return null while there is none:
// the menus then leave that part out).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Object;
}
class WorkshopLevelMetadata;

/// The application's launch, leave and hosting operations.
class IMenuApp {
 public:
  virtual ~IMenuApp() = default;
  virtual void LaunchSinglePlayer(uint64_t level, int checkpoint) = 0;
  virtual void LaunchCustomLevel(const std::string& path) = 0;
  virtual void ChangeLobbyLevel(uint64_t level) = 0;
  virtual void PauseLeave(bool instantLeave) = 0;
  virtual void StopServer() = 0;
  virtual void LeaveLobby() = 0;
  virtual void HostSession(std::any sessionArgs) = 0;
  virtual void JoinGame(std::any server) = 0;
  virtual void StartGameServer(uint64_t level) = 0;
  virtual void CancelHost() = 0;
};

/// The level runner: the campaign's levels, the running one and its restarts.
class IMenuGame {
 public:
  virtual ~IMenuGame() = default;
  /// Scene names: the campaign levels in order, then the scene after the last one.
  virtual const std::vector<std::string>& Levels() const = 0;
  virtual int LevelCount() const = 0;
  virtual int CurrentLevelNumber() const = 0;
  virtual int CurrentCheckpointNumber() const = 0;
  /// The record of the running user level (null for a built-in one), and whether it is the
  /// player's own (not a subscribed one).
  virtual const std::shared_ptr<WorkshopLevelMetadata>& WorkshopLevel() const = 0;
  virtual bool WorkshopLevelIsCustom() const = 0;
  virtual void SetWorkshopLevelIsCustom(bool custom) = 0;
  virtual void Resume() = 0;
  /// Opens the pause menu over the running level, as Escape does.
  virtual void ShowPause() = 0;
  virtual void RestartLevel(bool reset) = 0;
  virtual void RestartCheckpoint() = 0;
  virtual void ReloadBundle() = 0;
  /// The reset bracket of a lobby scene's start, and the end of its unload.
  virtual void BeforeLoad() = 0;
  virtual void AfterLoad(int checkpointNumber) = 0;
  virtual void AfterUnload() = 0;
};

struct MenuGame {
  static inline std::function<IMenuApp*()> app;
  static inline std::function<IMenuGame*()> game;
  /// The title sequence's overlay while it is up (the main menu hides its logo under it).
  static inline std::function<engine::Object*()> startupOverlay;

  static IMenuApp* Application() { return app ? app() : nullptr; }
  static IMenuGame* Runner() { return game ? game() : nullptr; }
  static engine::Object* StartupOverlay() { return startupOverlay ? startupOverlay() : nullptr; }
};
