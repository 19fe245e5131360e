/*
 * Describes four music components to the engine's type registry, pairing a text name with each
 * type and with the member pointers of its settings. The two halves of a pair are independent:
 * renaming a member breaks the build here, while a mistyped string still compiles. Types that
 * extend another registered component name it through Base rather than listing its fields again.
 */
#include "audio/AudioTypes.h"
#include "audio/Music.h"
#include "audio/MusicManager.h"
#include "audio/ProceduralDroneMix.h"
#include "engine/scene/Reflection.h"

void RegisterMusicTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // The voice lists and the fade and duck phases are left out: OnBuilt refills the lists from the
  // object's children, and the phases change as the bed plays.
  reg.Register<ProceduralDroneMix>("ProceduralDroneMix")
      .Field("fadeMinDuration", &ProceduralDroneMix::fadeMinDuration)
      .Field("fadeMaxDuration", &ProceduralDroneMix::fadeMaxDuration)
      .Field("eventMinDuration", &ProceduralDroneMix::eventMinDuration)
      .Field("eventMaxDuration", &ProceduralDroneMix::eventMaxDuration)
      .Field("duckVolume", &ProceduralDroneMix::duckVolume)
      .Field("duckIn", &ProceduralDroneMix::duckIn)
      .Field("duckOut", &ProceduralDroneMix::duckOut)
      .Field("minVoices", &ProceduralDroneMix::minVoices)
      .Field("maxVoices", &ProceduralDroneMix::maxVoices);
  // Only settings are bound; progress such as currentSong, recentSongs and pause stays
  // unregistered.
  reg.Register<MusicManager>("MusicManager")
      .Base<Sound2>()
      .Field("menuDrones", &MusicManager::menuDrones)
      .Field("droneMinTime", &MusicManager::droneMinTime)
      .Field("crossfadeDuration", &MusicManager::crossfadeDuration)
      .Field("fadeoutDuration", &MusicManager::fadeoutDuration)
      .Field("fadeinDuration", &MusicManager::fadeinDuration)
      .Field("levels", &MusicManager::levels)
      .Field("songList", &MusicManager::songList)
      .Field("menuSongList", &MusicManager::menuSongList)
      .Field("minPause", &MusicManager::minPause)
      .Field("maxPause", &MusicManager::maxPause)
      .Field("shuffle", &MusicManager::shuffle);
  reg.Register<FloppetAPI::Music>("FloppetAPI::Music")
      .Field("song", &FloppetAPI::Music::song)
      .Field("mainPlayer", &FloppetAPI::Music::mainPlayer)
      .Field("restartInMinutes", &FloppetAPI::Music::restartInMinutes)
      .Field("overrideShuffle", &FloppetAPI::Music::overrideShuffle);
  reg.Register<FloppetAPI::MusicPlayer>("FloppetAPI::MusicPlayer").Base<FloppetAPI::Music>();
}
