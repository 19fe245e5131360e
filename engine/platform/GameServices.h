#pragma once
// Stand-in for the phone platform's game services: sign-in, achievements and cloud saved games,
// kept in a folder under the user data directory ("GameServices"). Every answer comes back
// asynchronously on the main thread through MainThreadQueue::Poll(), after the delay the test
// script asks for, exactly as the callers must expect of the real service.
// Of the player, only an id and a display name are kept; the configuration may ask for the
// e-mail address, but the stand-in never collects one.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ServiceScript.h"

namespace engine {

class AchievementService;
class SavedGameService;

struct GameServicesConfig {
  bool requestEmail = false;      ///< Accepted for the callers' sake; no address is collected.
  bool enableSavedGames = false;  ///< Saved-game calls fail with an authentication error without it.
};

struct LocalPlayer {
  std::string id;           ///< Stable per data folder, made at the first sign-in.
  std::string displayName;  ///< "Player" unless set.
};

class GameServices {
 public:
  /// A stand-in whose data lives in `folder`.
  explicit GameServices(std::filesystem::path folder);
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  /// The game's services, in StorageFolders::PersistentDataPath() / "GameServices".
  static GameServices& Instance();
  /// Drops the game's services (tests that move the data root).
  static void ResetInstance();

  const std::filesystem::path& Folder() const { return folder_; }
  ServiceScript& Script() { return script_; }

  // --- set-up, as the real client wants it before use
  void Configure(const GameServicesConfig& config) { config_ = config; }
  const GameServicesConfig& Config() const { return config_; }
  void SetDebugLog(bool on) { debugLog_ = on; }
  bool DebugLog() const { return debugLog_; }
  void Activate() { activated_ = true; }
  bool IsActivated() const { return activated_; }
  /// Where the service's own pop-ups appear; remembered only.
  void SetPopupsAtTop(bool top) { popupsAtTop_ = top; }
  bool PopupsAtTop() const { return popupsAtTop_; }

  // --- sign-in
  /// Signs the local player in; `done(success, errorText)` follows on the main thread.
  /// A call while signed in answers success; a call while one is running waits for that one.
  void Authenticate(std::function<void(bool, const std::string&)> done);
  bool IsAuthenticated() const { return authenticated_; }
  bool IsAuthenticating() const { return authenticating_; }
  void SignOut() { authenticated_ = false; }
  /// The signed-in player (empty fields while signed out).
  LocalPlayer Player() const;
  /// The name shown to other players; stored with the id.
  void SetDisplayName(std::string name);

  AchievementService& Achievements() { return *achievements_; }
  SavedGameService& SavedGames() { return *savedGames_; }

 private:
  void LoadPlayer();
  bool SavePlayer() const;
  /// Runs `fn` on the main thread after `delaySeconds`, unless these services are gone by then.
  void Answer(double delaySeconds, std::function<void()> fn);

  std::filesystem::path folder_;
  ServiceScript script_;
  GameServicesConfig config_;
  bool debugLog_ = true;
  bool activated_ = false;
  bool popupsAtTop_ = false;
  bool authenticated_ = false;
  bool authenticating_ = false;
  std::vector<std::function<void(bool, const std::string&)>> waiting_;
  LocalPlayer player_;
  std::unique_ptr<AchievementService> achievements_;
  std::unique_ptr<SavedGameService> savedGames_;
  std::shared_ptr<GameServices*> alive_;  // lets a late answer see that the services are gone
  friend class AchievementService;
  friend class SavedGameService;
};

}  // namespace engine
