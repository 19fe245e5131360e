/*
 * Chooses the zone that governs the ambient sound, then fades the ambience sources and the game
 * audio's mix to that zone's levels. The choice is made in two ways: a test of the listener's
 * position each frame, and a list kept by the enter and leave calls. Both end in TransitionToZone
 * and compare with the shared activeZone first, so a fade starts only when the zone changes. The
 * zones' levels can also be captured to and restored from a JSON record, kept in a text file per
 * scene or in the sound manager's stored template.
 */
#include "audio/Ambience.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "audio/AmbienceSource.h"
#include "audio/AmbienceZone.h"
#include "audio/GameAudio.h"
#include "audio/Listener.h"
#include "audio/SoundManager.h"
#include "audio/SoundManagerTemplate.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"

std::vector<FloppetAPI::AmbienceSource*> Ambience::CollectSources() const {
  return GetObject().GetComponentsInChildren<FloppetAPI::AmbienceSource>();
}

std::vector<AmbienceZone*> Ambience::CollectZones() const { return GetObject().GetComponentsInChildren<AmbienceZone>(); }

void Ambience::OnActivated() {
  instance.Reset(this);
  // Rebuilt on each activation, so activating again does not list a source twice. A source added
  // later is not faded until the next activation.
  sources.clear();
  for (FloppetAPI::AmbienceSource* s : CollectSources()) sources.emplace_back(s);
}

// Without a sound manager above this object, a template or a stored record, the zones keep the
// levels they have.
void Ambience::OnFirstFrame() {
  const SoundManager* manager = GetObject().GetComponentInParent<SoundManager>(true);
  const SoundManagerTemplate* stored = manager ? manager->storedState.Get() : nullptr;
  if (!stored || stored->ambience.empty()) return;
  if (!LoadJson(stored->ambience))
    engine::Log::Warning("[Audio] the stored ambience record is not readable; the zones keep the scene's settings");
}

void Ambience::FrameTick() { CalculateActiveZone(); }

// Does not check whether the zone is active already; the callers do, because a repeated call would
// start the fades again. Every live source is faded, with the zone asked for its target volume.
void Ambience::TransitionToZone(AmbienceZone& zone, float duration) {
  activeZone.Reset(&zone);
  for (auto& ref : sources)
    if (FloppetAPI::AmbienceSource* s = ref.Get()) s->FadeVolume(zone.TargetVolume(*s), duration);
  if (GameAudio* mix = GameAudio::instance.Get()) mix->SetAmbienceZoneMix(zone.Levels(), duration);
}

void Ambience::EnterZone(AmbienceZone& zone) {
  // A zone is listed once however often it is entered, so a single LeaveZone takes it out.
  if (std::find(activeZones.begin(), activeZones.end(), &zone) == activeZones.end()) activeZones.emplace_back(&zone);
  CalculateActiveZoneTrigger();
}

void Ambience::LeaveZone(AmbienceZone& zone) {
  auto it = std::find(activeZones.begin(), activeZones.end(), &zone);
  if (it != activeZones.end()) activeZones.erase(it);
  CalculateActiveZoneTrigger();
}

void Ambience::CalculateActiveZoneTrigger() {
  AmbienceZone* best = nullptr;
  for (auto& ref : activeZones) {
    AmbienceZone* z = ref.Get();
    // The strict comparison lets the earliest entered zone win a tie: with priorities 1, 3, 3 the
    // second entry is chosen.
    if (z && (!best || z->priority > best->priority)) best = z;
  }
  // When the last zone has been left there is no best one, and the current mix simply stays.
  if (best && best != activeZone.Get()) TransitionToZone(*best, best->TransitionDuration());
}

// A forced zone wins outright, with no listener needed and no regard to position or priority.
// Otherwise the highest priority among the active zones whose box contains the listener decides,
// the first found winning a tie.
void Ambience::CalculateActiveZone() {
  AmbienceZone* candidate = forcedZone.Get();
  if (!candidate) {
    Listener* listener = Listener::instance.Get();
    if (!listener) return;
    // The search through the children is done once, on the first pass that has a listener, and not
    // every frame. Whether a zone is active is therefore tested below on each pass.
    if (!zonesCollected_) {
      zones.clear();
      for (AmbienceZone* z : CollectZones()) zones.emplace_back(z);
      zonesCollected_ = true;
    }
    const engine::Vector3 pos = listener->GetTransform().Position();
    for (auto& ref : zones) {
      AmbienceZone* z = ref.Get();
      if (!z || !z->GetObject().ActiveInHierarchy()) continue;
      const auto box = z->ZoneBounds();
      if (!box || !box->Contains(pos)) continue;
      if (!candidate || z->priority > candidate->priority) candidate = z;
    }
  }
  // Outside every box there is no candidate, so the last zone's mix holds until another zone is
  // reached.
  if (candidate && candidate != activeZone.Get()) TransitionToZone(*candidate, candidate->TransitionDuration());
}

// Null lifts the force, and the listener's position decides again at once instead of on the next
// frame.
void Ambience::ForceZone(AmbienceZone* zone) {
  forcedZone.Reset(zone);
  CalculateActiveZone();
}

std::optional<std::filesystem::path> Ambience::GetPath() {
  const std::string scene =
      engine::Engine::HasInstance() ? engine::Engine::Instance().ActiveScene().Name() : std::string();
  auto safe = SoundManager::SafeSceneName(scene);
  // No path when the scene's name is refused; Load and Save then both report failure.
  if (!safe) return std::nullopt;
  return engine::Resources::AssetsRoot() / "Audio" / (*safe + "Ambience.txt");
}

bool Ambience::Load() {
  auto path = GetPath();
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return false;
  return LoadJson(std::string(std::istreambuf_iterator<char>(in), {}));
}

bool Ambience::LoadJson(const std::string& json) {
  auto state = AmbienceState::FromJson(json);
  // Parsing comes before any zone is touched, so unreadable text leaves all levels as they were.
  if (!state) return false;
  LoadJson(*state);
  return true;
}

// Records are matched to zones by object name. A zone without a record is left alone, and zones
// that share a name all take the same record.
void Ambience::LoadJson(const AmbienceState& state) {
  const auto beds = CollectSources();
  const auto all = CollectZones();
  for (const AmbienceZoneState& record : state.zones)
    for (AmbienceZone* zone : all) {
      if (zone->GetObject().Name() != record.name) continue;
      zone->mainVerbLevel = record.mainVerbLevel;
      zone->musicLevel = record.musicLevel;
      zone->ambienceLevel = record.ambienceLevel;
      zone->effectsLevel = record.effectsLevel;
      zone->physicsLevel = record.physicsLevel;
      zone->characterLevel = record.characterLevel;
      zone->ambienceFxLevel = record.ambienceFxLevel;
      // The two lists run in parallel, the volume at an index belonging to the source at that
      // index, so they are cleared and filled together. A recorded source that matches no object
      // here is dropped along with its volume.
      zone->sources.clear();
      zone->volumes.clear();
      for (const AmbienceZoneSourceState& s : record.sources)
        for (FloppetAPI::AmbienceSource* bed : beds)
          if (bed->GetObject().Name() == s.source) {
            zone->sources.emplace_back(bed);
            zone->volumes.push_back(s.volume);
          }
    }
}

AmbienceState Ambience::Capture() const {
  AmbienceState state;
  for (AmbienceZone* zone : CollectZones()) {
    AmbienceZoneState z;
    z.name = zone->GetObject().Name();
    // Counts by volumes, since there may be fewer sources: with three volumes and two sources, the
    // third volume is still recorded, under an empty name.
    for (size_t i = 0; i < zone->volumes.size(); ++i) {
      const FloppetAPI::AmbienceSource* bed = i < zone->sources.size() ? zone->sources[i].Get() : nullptr;
      z.sources.push_back({bed ? bed->GetObject().Name() : std::string(), zone->volumes[i]});
    }
    z.mainVerbLevel = zone->mainVerbLevel;
    z.musicLevel = zone->musicLevel;
    z.ambienceLevel = zone->ambienceLevel;
    z.effectsLevel = zone->effectsLevel;
    z.physicsLevel = zone->physicsLevel;
    z.characterLevel = zone->characterLevel;
    z.ambienceFxLevel = zone->ambienceFxLevel;
    state.zones.push_back(std::move(z));
  }
  return state;
}

bool Ambience::Save() const {
  auto path = GetPath();
  std::ofstream out;
  // Opening truncates the file, so the earlier record is gone before the new one is written.
  if (path) out.open(*path, std::ios::binary | std::ios::trunc);
  if (!path || !out) {
    engine::Log::Error("[Audio] cannot write the ambience file");
    return false;
  }
  out << Capture().ToJson();
  return static_cast<bool>(out);
}
