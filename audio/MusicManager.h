#pragma once
// The one music player. In the main menu (and the credits) it plays the drone bed and, after a
// pause of minPause-maxPause seconds of drones alone, a menu track over it with the drones ducked;
// in levels it shuffles the soundtrack (one second between tracks) when shuffle is on, or stays
// silent until a level's music trigger asks for a track. Nothing starts before the start-up
// drones have played droneMinTime seconds. The last five level picks and the last menu pick are
// not repeated. Tracks come from the resource catalogue by name, each at its level in dB (a track
// the soundtrack does not list plays at +1 dB). The console's "shuffle" switches the setting.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "audio/Sound2.h"
#include "engine/scene/Ref.h"

class ProceduralDroneMix;
namespace engine {
class AudioClip;
}

class MusicManager : public Sound2 {
 public:
  static inline engine::Ref<MusicManager> instance;
  /// The start-up drones' seconds played while they exist (the title sequence fills it).
  static inline std::function<std::optional<double>()> startupDronesTime;
  /// Whether the credits are shown (menu mode, like the main menu); none: never.
  static inline std::function<bool()> creditsShown;
  /// Finds a track's audio by resource name; none: the resource catalogue's music tracks.
  static inline std::function<std::shared_ptr<engine::AudioClip>(const std::string&)> findTrack;
  static constexpr const char* kShuffleHelp =
      "shuffle <on|off>\r\nToggle music shuffle\r\n\t<on> - play continuous music shuffling the soundtrack\r\n"
      "\t<off> - only play music at scripted locations";

  engine::Ref<ProceduralDroneMix> menuDrones;
  float droneMinTime = 30;
  float crossfadeDuration = 3, fadeoutDuration = 2, fadeinDuration = 0;
  /// Level (dB) of each entry of songList.
  std::vector<float> levels;
  std::vector<std::string> songList;
  std::vector<std::string> menuSongList;
  std::vector<std::string> recentSongs;
  std::vector<std::string> oldSongs;
  std::shared_ptr<Sample> lastSample;
  std::string currentSong;
  /// A random pick is loading.
  bool loadRoutine = false;
  float minPause = 10, maxPause = 60;
  float pause = 0;
  bool shuffle = true;
  std::mt19937 random{0x5eed5u};

  void OnActivated() override;
  void OnDestroyed() override;
  void FrameTick() override;
  void OnClipDeactivated(const std::shared_ptr<Clip>& clip) override;

  /// Starts loading `resource` unless it is the current song.
  void PlayTriggeredMusic(const std::string& resource);
  /// Loads `resource` (its audio is taken in the next frame) and plays or crossfades to it.
  void Play(const std::string& resource, bool duckDrones);
  /// Picks a track of `selection` not among the last `blockCount` picks and loads it.
  void PlayRandom(const std::vector<std::string>& selection, int blockCount, bool duckDrones);
  /// Plays an already loaded sample (its clip 'A').
  void PlaySample(const std::shared_ptr<Sample>& sample);
  /// The console command: "on"/"off" (any case) set the setting; the state is printed.
  static void OnShuffle(const std::optional<std::string>& param);
  /// The level (dB) a track plays at.
  float LevelOf(const std::string& resource) const;
  /// Menu mode: the main menu is up or the credits are shown.
  static bool MenuMode();

 private:
  struct Load {
    std::string resource;
    bool duckDrones = false;
    bool random = false;
    bool ready = false;
    std::shared_ptr<Sample> sample;
    std::shared_ptr<engine::AudioClip> clip;
  };
  void Finish(Load& load);
  std::vector<Load> loads_;
  bool inTick_ = false;
};
