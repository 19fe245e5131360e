/*
 * Picks music for the menu or shuffle, or takes a requested track, and hands it to the base sound
 * to play. Play only queues a load; FrameTick finishes the queued ones at a later step, starting
 * the track or crossfading from the one playing. oldSongs and recentSongs split the names into
 * those that may be drawn and those played lately, and loadRoutine holds back further random picks
 * until the last one has been finished.
 */
#include "audio/MusicManager.h"

#include <algorithm>
#include <limits>

#include "audio/AudioUtils.h"
#include "audio/ProceduralDroneMix.h"
#include "core/Console.h"
#include "core/MenuStates.h"
#include "core/PackagedResource.h"
#include "core/QovResources.h"
#include "core/save/Options.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Text.h"
#include "engine/scene/Time.h"

namespace {

std::shared_ptr<engine::AudioClip> CatalogueTrack(const std::string& resource) {
  if (!QovResources::instance) return nullptr;
  auto clip = std::dynamic_pointer_cast<IPackagedClip>(QovResources::instance->GetMusicTrack(resource));
  return clip ? clip->Clip() : nullptr;
}

bool Holds(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

void MusicManager::OnActivated() {
  instance.Reset(this);
  oldSongs.insert(oldSongs.end(), songList.begin(), songList.end());
  Console::RegisterCommand("shuffle", CommandRegistry::ActionStr(&MusicManager::OnShuffle), std::string(kShuffleHelp));
}

void MusicManager::OnDestroyed() { Sound2::OnDestroyed(); }

void MusicManager::OnShuffle(const std::optional<std::string>& param) {
  if (param && !param->empty()) {
    const std::string p = engine::ToLowerAscii(*param);
    if (p == "off") Options::SetAudioShuffle(0);
    else if (p == "on") Options::SetAudioShuffle(1);
  }
  Console::Print(std::string("Music shuffle ") + (Options::audioShuffle() < 1 ? "off" : "on"));
}

bool MusicManager::MenuMode() {
  return MenuStates::state == MenuSystemState::MainMenu || (creditsShown && creditsShown());
}

// Levels pair with songs by index; a song without one plays at 1, and if a name is listed twice
// the later level wins.
float MusicManager::LevelOf(const std::string& resource) const {
  float level = 1;
  for (size_t i = 0; i < songList.size() && i < levels.size(); ++i)
    if (songList[i] == resource) level = levels[i];
  return level;
}

void MusicManager::FrameTick() {
  inTick_ = true;
  // The loads started in an earlier frame take their audio now.
  for (Load& l : loads_)
    if (l.ready) Finish(l);
  std::erase_if(loads_, [](const Load& l) { return l.ready; });

  const bool menu = MenuMode();
  if (ProceduralDroneMix* drones = menuDrones.Get()) {
    if (menu)
      drones->Play(2);
    else
      drones->Stop(2);
  }
  if (!loadRoutine && !isPlaying()) {
    // NaN while there are no start-up drones: it holds nothing back.
    const double dronesTime =
        startupDronesTime ? startupDronesTime().value_or(std::numeric_limits<double>::quiet_NaN())
                          : std::numeric_limits<double>::quiet_NaN();
    // An ordered comparison with NaN is false, so this form lets the music through; turning it
    // round into a negated `>` would hold it back whenever there are no drones.
    if (dronesTime <= droneMinTime) {
      // the start-up drones have the stage
    } else if (pause > 0) {
      pause -= engine::Time::UnscaledDeltaTime();
    } else if (menu) {
      PlayRandom(menuSongList, 1, true);
      // Set as the song starts, but counted down only while nothing is playing, so it becomes the
      // silence after the song.
      pause = minPause < maxPause ? std::uniform_real_distribution<float>(minPause, maxPause)(random) : minPause;
    } else if (shuffle) {
      PlayRandom(songList, 5, false);
      pause = 1;
    }
  }
  for (Load& l : loads_) l.ready = true;
  inTick_ = false;
  Sound2::FrameTick();
}

void MusicManager::PlayRandom(const std::vector<std::string>& selection, int blockCount, bool duckDrones) {
  // At least one name must stay free to draw: with 3 songs a block of 5 becomes 2. With 8 songs
  // the last 5 picks are held back and 3 can be drawn.
  if (blockCount >= static_cast<int>(selection.size())) blockCount = static_cast<int>(selection.size()) - 1;
  while (static_cast<int>(recentSongs.size()) > std::max(blockCount, 0)) {
    oldSongs.push_back(recentSongs.front());
    recentSongs.erase(recentSongs.begin());
  }
  std::vector<std::string> candidates;
  for (const std::string& s : selection)
    if (Holds(oldSongs, s)) candidates.push_back(s);
  if (candidates.empty()) return;
  const std::string pick = candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(random)];
  oldSongs.erase(std::find(oldSongs.begin(), oldSongs.end(), pick));
  recentSongs.push_back(pick);
  loadRoutine = true;
  Play(pick, duckDrones);
  // Play has just appended this load, so it is the last; the mark makes Finish clear loadRoutine.
  loads_.back().random = true;
}

void MusicManager::PlayTriggeredMusic(const std::string& resource) {
  if (resource == currentSong) return;
  Play(resource, false);
}

void MusicManager::Play(const std::string& resource, bool duckDrones) {
  // Set at the request, not when sound starts, so a repeated trigger is ignored while the load is
  // still waiting.
  currentSong = resource;
  Load l;
  l.resource = resource;
  l.duckDrones = duckDrones;
  l.sample = std::make_shared<Sample>();
  l.sample->category = "Music";
  l.sample->name = resource;
  l.sample->loaded = true;
  l.sample->builtIn = true;
  l.sample->vB = AudioUtils::DBToValue(LevelOf(resource), -120);
  l.clip = findTrack ? findTrack(resource) : CatalogueTrack(resource);
  // One frame's wait: a load asked for outside the frame step takes its audio in the next one.
  l.ready = !inTick_;
  loads_.push_back(std::move(l));
}

void MusicManager::Finish(Load& l) {
  std::shared_ptr<Clip> clip;
  if (l.clip) clip = l.sample->AddClip(l.resource, l.resource, nullptr, l.clip);
  lastSample = l.sample;
  SetSample(l.sample);
  if (clip) {
    if (isPlaying())
      CrossfadeSound(clip, false, 0, crossfadeDuration, fadeoutDuration, fadeinDuration);
    else
      PlaySound(clip, false);
  }
  if (l.duckDrones)
    if (ProceduralDroneMix* drones = menuDrones.Get()) drones->Duck(*this);
  // Cleared even when no clip was found, otherwise a missing track would stop random picks from
  // then on.
  if (l.random) loadRoutine = false;
}

// A sample already playing is left to run; only a different one crossfades in.
void MusicManager::PlaySample(const std::shared_ptr<Sample>& sample) {
  if (!sample) return;
  std::shared_ptr<Clip> clip = sample->GetClip(nullptr, u'A', SoundLibrary::SampleContainerChildType::None);
  if (!isPlaying()) {
    lastSample = sample;
    SetSample(sample);
    if (clip) PlaySound(clip, false);
  } else if (sample != lastSample) {
    lastSample = sample;
    SetSample(sample);
    if (clip) CrossfadeSound(clip, false, 0, crossfadeDuration, fadeoutDuration, fadeinDuration);
  }
}

void MusicManager::OnClipDeactivated(const std::shared_ptr<Clip>& clip) {
  if (!clip || !clip->clip) return;
  Sound2::OnClipDeactivated(clip);
  // Must run before the reset below, which takes the name away. When Play has asked for another
  // track, currentSong already names that one and stays; a track that ends by itself clears it and
  // can be triggered again.
  if (clip->clip->Name() == currentSong) currentSong.clear();
  // Dropped so the track can be unloaded.
  clip->clip.reset();
}
