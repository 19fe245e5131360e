/*
 * Binds emitters to their stored settings, edits those settings in bulk and writes them back.
 * Activation copies the scene's template, indexes it, then applies the matching records to the
 * emitters below the manager; samples come from the library first and the template second.
 * Authoring starts with LoadOverlaySounds, which builds the masters that later edits, solo and
 * Save work on. A master's setters fan out to its linked emitters, so the first one can stand for
 * them when a record is written. The static slots join the scopes: a useMaster record is looked up
 * in, and can be saved to, the main manager's state.
 */
#include "audio/SoundManager.h"

#include <exception>

#include "audio/Grain.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundLibrarySample.h"
#include "audio/SoundManagerTemplate.h"
#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"

namespace fs = std::filesystem;
using FloppetAPI::Grain;

// --- masters

std::string SoundManager::SoundMaster::ToString() const {
  Sound2* m = master.Get();
  return m ? m->GetObject().Name() : std::string();
}

// Visits the linked emitters, which include the master one, and skips references whose emitter is
// gone.
template <typename F>
void SoundManager::SoundMaster::EachEmitter(F f) {
  for (auto& e : linked)
    if (Sound2* s = e.Get()) f(*s);
}

template <typename F>
void SoundManager::SoundMaster::EachGrain(F f) {
  for (auto& e : linked)
    if (auto* g = dynamic_cast<Grain*>(e.Get())) f(*g);
}

// The lookup runs once and its result goes to every live linked emitter. A name that is not found
// is still stored on them, with a null sample.
void SoundManager::SoundMaster::SetSample(const std::string& name) {
  auto sample = manager ? manager->GetSample(name) : nullptr;
  EachEmitter([&](Sound2& s) {
    s.sample = name;
    s.SetSample(sample);
  });
}
void SoundManager::SoundMaster::SetUseMaster(bool on) { EachEmitter([&](Sound2& s) { s.useMaster = on; }); }
void SoundManager::SoundMaster::SetBasePitch(float v) { EachEmitter([&](Sound2& s) { s.SetBasePitch(v); }); }
void SoundManager::SoundMaster::SetBaseVolume(float v) { EachEmitter([&](Sound2& s) { s.SetBaseVolume(v); }); }
// This and the attenuation setters below write plain fields; the caller runs ApplyAttenuation once
// after its last change.
void SoundManager::SoundMaster::SetMaxDistance(float v) { EachEmitter([&](Sound2& s) { s.maxDistance = v; }); }
void SoundManager::SoundMaster::SetFalloffStart(float v) { EachEmitter([&](Sound2& s) { s.falloffStart = v; }); }
void SoundManager::SoundMaster::SetFalloffPower(float v) { EachEmitter([&](Sound2& s) { s.falloffPower = v; }); }
void SoundManager::SoundMaster::SetLpStart(float v) { EachEmitter([&](Sound2& s) { s.lpStart = v; }); }
void SoundManager::SoundMaster::SetLpPower(float v) { EachEmitter([&](Sound2& s) { s.lpPower = v; }); }
void SoundManager::SoundMaster::SetSpreadNear(float v) { EachEmitter([&](Sound2& s) { s.spreadNear = v; }); }
void SoundManager::SoundMaster::SetSpreadFar(float v) { EachEmitter([&](Sound2& s) { s.spreadFar = v; }); }
void SoundManager::SoundMaster::SetSpatialNear(float v) { EachEmitter([&](Sound2& s) { s.spatialNear = v; }); }
void SoundManager::SoundMaster::SetSpatialFar(float v) { EachEmitter([&](Sound2& s) { s.spatialFar = v; }); }
void SoundManager::SoundMaster::ApplyAttenuation() { EachEmitter([](Sound2& s) { s.ApplyAttenuation(); }); }
void SoundManager::SoundMaster::SetGrainSlowVolume(float v) { EachGrain([&](Grain& g) { g.slowVolume = v; }); }
void SoundManager::SoundMaster::SetGrainSlowTune(float v) { EachGrain([&](Grain& g) { g.slowPitch = v; }); }
void SoundManager::SoundMaster::SetGrainFrequency(float v) {
  EachGrain([&](Grain& g) { g.frequencyAtMaxIntensity = v; });
}
void SoundManager::SoundMaster::SetGrainFastJitter(float v) { EachGrain([&](Grain& g) { g.fastJitter = v; }); }
void SoundManager::SoundMaster::SetGrainSlowJitter(float v) { EachGrain([&](Grain& g) { g.slowJitter = v; }); }

void SoundManager::SoundMaster::Mute(bool on) {
  if (on == isMuted) return;
  isMuted = on;
  EachEmitter([&](Sound2& s) { s.Mute(on); });
}

// --- activation and the stored state

engine::Ref<SoundManager>& SoundManager::Slot(SoundManagerType t) {
  switch (t) {
    case SoundManagerType::Main: return main;
    case SoundManagerType::Menu: return menu;
    case SoundManagerType::Character: return character;
    case SoundManagerType::Level: break;
  }
  return level;
}

// Clones the template by saving its object to scene text and loading that text below this manager,
// so changes to the working copy leave the scene's template as it was.
void SoundManager::CopyTemplate() {
  // The scene's own template is the one copied every time: copying the previous copy would do
  // the same, but the old copy is destroyed here so that re-enabling a manager leaves one.
  if (!sceneTemplate_) sceneTemplate_ = storedState;
  SoundManagerTemplate* original = sceneTemplate_.Get();
  if (!original) return;
  if (SoundManagerTemplate* old = copy_.Get()) engine::Engine::Instance().DestroyImmediate(old->GetObject());
  copy_.Reset();
  const std::string text = engine::SceneFile::Save({&original->GetObject()});
  std::vector<engine::Object*> made = engine::SceneFile::Load(text, "the stored sound state", &GetObject());
  SoundManagerTemplate* copy = made.empty() ? nullptr : made.front()->GetComponent<SoundManagerTemplate>();
  if (!copy) {
    engine::Log::Error("[Audio] could not copy the stored sound state of " + GetObject().Name());
    return;
  }
  copy_.Reset(copy);
  storedState.Reset(copy);
}

// The order matters: the copy must replace storedState before Initialize, and Initialize must fill
// the record and sample maps before LoadStoredSounds searches them. Without an engine instance the
// scene's template is used directly.
void SoundManager::OnActivated() {
  if (storedState && engine::Engine::HasInstance()) CopyTemplate();
  Slot(type).Reset(this);
  if (SoundManagerTemplate* t = storedState.Get()) t->Initialize();
  LoadStoredSounds();
}

void SoundManager::OnDestroyed() {
  // The slots are references: a destroyed manager leaves them empty rather than dangling.
}

std::vector<Sound2*> SoundManager::Emitters() const {
  return GetObject().GetComponentsInChildren<Sound2>(true);
}

void SoundManager::LoadStoredSounds() {
  SoundManagerTemplate* t = storedState.Get();
  if (!t) return;
  for (Sound2* emitter : Emitters()) LoadStoredSound(*emitter);
}

bool SoundManager::LoadStoredSound(Sound2& emitter) {
  SoundManagerTemplate* t = storedState.Get();
  if (!t) return false;
  const std::string id = emitter.fullName();
  const SoundState* sound = t->GetSoundState(id);
  if (sound) Deserialize(emitter, *sound, true);
  const GrainState* grain = t->GetGrainState(id);
  if (grain) Deserialize(emitter, *grain);
  return sound || grain;
}

// With pasteSample false the emitter keeps its current sample and takes only the levels,
// attenuation and useMaster flag.
void SoundManager::Deserialize(Sound2& emitter, const SoundState& r, bool pasteSample) {
  if (pasteSample) {
    emitter.sample = r.sample;
    emitter.SetSample(GetSample(r.sample));
  }
  emitter.useMaster = r.useMaster;
  emitter.basePitch = r.pitch;
  emitter.baseVolume = r.volume;
  emitter.maxDistance = r.maxDistance;
  emitter.falloffStart = r.falloffStart;
  emitter.falloffPower = r.falloffPower;
  emitter.lpStart = r.lpStart;
  emitter.lpPower = r.lpPower;
  emitter.spreadNear = r.spreadNear;
  emitter.spreadFar = r.spreadFar;
  emitter.spatialNear = r.spatialNear;
  emitter.spatialFar = r.spatialFar;
  emitter.ApplyAttenuation();
}

void SoundManager::Deserialize(Sound2& emitter, const GrainState& r) {
  auto* g = dynamic_cast<Grain*>(&emitter);
  if (!g) return;
  g->slowVolume = r.slowVolume;
  g->slowPitch = r.slowPitch;
  g->frequencyAtMaxIntensity = r.frequency;
  g->fastJitter = r.fastJitter;
  g->slowJitter = r.slowJitter;
}

// The same transfer through a master's setters, so the record reaches every live linked emitter;
// attenuation is applied once at the end instead of after each field.
void SoundManager::Deserialize(SoundMaster& m, const SoundState& r, bool pasteSample) {
  if (pasteSample) m.SetSample(r.sample);
  m.SetUseMaster(r.useMaster);
  m.SetBasePitch(r.pitch);
  m.SetBaseVolume(r.volume);
  m.SetMaxDistance(r.maxDistance);
  m.SetFalloffStart(r.falloffStart);
  m.SetFalloffPower(r.falloffPower);
  m.SetLpStart(r.lpStart);
  m.SetLpPower(r.lpPower);
  m.SetSpreadNear(r.spreadNear);
  m.SetSpreadFar(r.spreadFar);
  m.SetSpatialNear(r.spatialNear);
  m.SetSpatialFar(r.spatialFar);
  m.ApplyAttenuation();
}

void SoundManager::Deserialize(SoundMaster& m, const GrainState& r) {
  m.SetGrainSlowVolume(r.slowVolume);
  m.SetGrainSlowTune(r.slowPitch);
  m.SetGrainFrequency(r.frequency);
  m.SetGrainFastJitter(r.fastJitter);
  m.SetGrainSlowJitter(r.slowJitter);
}

// A library sample hides an embedded one of the same name. The embedded lookup needs the
// template's Initialize to have run, and GetSerialized returns its cached object, so repeated
// lookups share one sample.
std::shared_ptr<Sound2::Sample> SoundManager::GetSample(const std::string& name) {
  if (auto s = SoundLibrary::GetSample(name)) return s;
  if (SoundManagerTemplate* t = storedState.Get())
    if (SoundLibrarySample* embedded = t->GetSample(name)) return embedded->GetSerialized();
  return nullptr;
}

SoundManager::SoundMaster* SoundManager::GetMaster(const Sound2& emitter) {
  // The key must be built as in CollectSounds: group "cars" and object "Horn" give "cars:Horn". An
  // emitter renamed since the last collection is looked up under its new name, which may have no
  // master.
  auto it = map.find(emitter.group + ":" + emitter.GetObject().Name());
  return it == map.end() ? nullptr : it->second;
}

// --- authoring

void SoundManager::LoadOverlaySounds() {
  SoundManager* mainManager = main.Get();
  // The main scope's records must be loaded first, because LoadOverlaySound falls back on them.
  // The recursion stops after one step when the slot holds a manager of type Main.
  if (type != SoundManagerType::Main && mainManager && mainManager != this && !mainManager->state)
    mainManager->LoadOverlaySounds();
  CollectSounds();
  state = ReadJson(GetPath(type));
  // An absent or unreadable file still leaves an empty state, so a caller that tests state for a
  // first load does not read the file again each time.
  if (!state) {
    state.emplace();
    state->Populate();
  }
  if (type == SoundManagerType::Main) return;
  for (auto& m : sounds) LoadOverlaySound(*m);
}

void SoundManager::CollectSounds() {
  // groups and map hold raw pointers to the masters owned by sounds, so the three are cleared
  // together. Every SoundMaster pointer kept from an earlier collection is invalid after this.
  sounds.clear();
  groups.clear();
  map.clear();
  for (Sound2* emitter : Emitters()) {
    SoundGroup* group = nullptr;
    for (SoundGroup& g : groups)
      if (g.name == emitter->group) group = &g;
    if (!group) group = &groups.emplace_back(SoundGroup{emitter->group, {}});
    const std::string key = emitter->group + ":" + emitter->GetObject().Name();
    // operator[] inserts a null for a new key, which marks the first emitter of that name; it
    // becomes the master. Two emitters with the key "cars:Horn" give one master with two links.
    SoundMaster*& m = map[key];
    if (!m) {
      auto made = std::make_unique<SoundMaster>();
      made->manager = this;
      made->master.Reset(emitter);
      m = made.get();
      sounds.push_back(std::move(made));
      group->sounds.push_back(m);
    }
    m->linked.emplace_back(emitter);
  }
}

void SoundManager::LoadOverlaySound(SoundMaster& m) {
  Sound2* emitter = m.master.Get();
  if (!emitter) return;
  const std::string key = emitter->fullName();
  std::optional<SoundState> sound;
  std::optional<GrainState> grain;
  if (state) {
    if (const SoundState* s = state->FindSound(key)) sound = *s;
    if (const GrainState* g = state->FindGrain(key)) grain = *g;
  }
  // Save(true) moves useMaster records to the main file, so on the next load they are missing here
  // and come from the main state. A main sound record replaces the scope's own one; the grain
  // record is replaced only if main has one too.
  if (!sound || sound->useMaster) {
    SoundManager* mainManager = main.Get();
    if (mainManager && mainManager->state) {
      if (const SoundState* s = mainManager->state->FindSound(key)) sound = *s;
      if (const GrainState* g = mainManager->state->FindGrain(key)) grain = *g;
    }
    // The template is the last resort: its grain record is read only when no sound record was
    // found so far.
    if (!sound) {
      if (SoundManagerTemplate* t = storedState.Get()) {
        if (const SoundState* s = t->GetSoundState(key)) sound = *s;
        if (const GrainState* g = t->GetGrainState(key)) grain = *g;
      }
    }
  }
  if (sound) {
    Deserialize(m, *sound, true);
  } else {
    m.SetSample(emitter->sample);
  }
  if (grain) Deserialize(m, *grain);
}

std::optional<std::string> SoundManager::SafeSceneName(const std::string& name) {
  // A user level may carry any name: one that holds a separator or ".." would put the file
  // outside the Audio folder.
  if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos ||
      name.find('\0') != std::string::npos)
    return std::nullopt;
  return name;
}

std::optional<fs::path> SoundManager::GetPath(SoundManagerType t) {
  std::string name;
  switch (t) {
    case SoundManagerType::Main: name = "Main"; break;
    case SoundManagerType::Menu: name = "Menu"; break;
    case SoundManagerType::Character: name = "Character"; break;
    case SoundManagerType::Level: {
      const std::string scene =
          engine::Engine::HasInstance() ? engine::Engine::Instance().ActiveScene().Name() : std::string();
      auto safe = SafeSceneName(scene);
      if (!safe) {
        engine::Log::Error("[Audio] the scene name \"" + scene + "\" cannot name a sound state file");
        return std::nullopt;
      }
      name = *safe;
      break;
    }
  }
  return engine::Resources::AssetsRoot() / "Audio" / (name + "Sounds.txt");
}

std::optional<SoundManagerState> SoundManager::ReadJson(const std::optional<fs::path>& path) {
  if (!path) return std::nullopt;
  auto text = engine::FileStorage::ReadAllText(*path);
  if (!text || text->empty()) return std::nullopt;
  return SoundManagerState::FromJson(*text);
}

// Reads the master emitter alone. When it is gone the result is a default record with an empty id,
// so Save tests the emitter first.
SoundState SoundManager::Serialize(const SoundMaster& m) {
  SoundState r;
  const Sound2* e = m.master.Get();
  if (!e) return r;
  r.id = e->group + ":" + e->GetObject().Name();
  r.useMaster = e->useMaster;
  r.sample = e->sample;
  r.volume = e->baseVolume;
  r.pitch = e->basePitch;
  r.maxDistance = e->maxDistance;
  r.falloffStart = e->falloffStart;
  r.falloffPower = e->falloffPower;
  r.lpStart = e->lpStart;
  r.lpPower = e->lpPower;
  r.spreadNear = e->spreadNear;
  r.spreadFar = e->spreadFar;
  r.spatialNear = e->spatialNear;
  r.spatialFar = e->spatialFar;
  return r;
}

GrainState SoundManager::Serialize(const Grain& g) {
  GrainState r;
  r.id = g.group + ":" + g.GetObject().Name();
  r.slowVolume = g.slowVolume;
  r.slowPitch = g.slowPitch;
  r.frequency = g.frequencyAtMaxIntensity;
  r.fastJitter = g.fastJitter;
  r.slowJitter = g.slowJitter;
  return r;
}

bool SoundManager::Save(bool saveMaster) {
  SoundManagerState out;
  SoundManager* mainManager = main.Get();
  if (type == SoundManagerType::Main) {
    if (state) {
      // The maps are the source here, not the arrays: records handed over by other scopes are
      // stored only in the maps. They come out sorted by id.
      for (const auto& [id, r] : state->soundStateMap) out.sounds.push_back(r);
      for (const auto& [id, r] : state->grainStateMap) out.grains.push_back(r);
    }
  } else {
    for (const auto& m : sounds) {
      const Sound2* e = m->master.Get();
      if (!e) continue;
      const auto* g = dynamic_cast<const Grain*>(e);
      // With saveMaster false, or without a separate main manager, useMaster records stay in this
      // scope's own file.
      if (saveMaster && e->useMaster && mainManager && mainManager != this) {
        if (!mainManager->state) {
          mainManager->state.emplace();
          mainManager->state->Populate();
        }
        SoundState r = Serialize(*m);
        mainManager->state->soundStateMap[r.id] = r;
        if (g) {
          GrainState gr = Serialize(*g);
          mainManager->state->grainStateMap[gr.id] = gr;
        }
      } else {
        out.sounds.push_back(Serialize(*m));
        if (g) out.grains.push_back(Serialize(*g));
      }
    }
  }
  bool ok = false;
  const auto path = GetPath(type);
  if (path) {
    try {
      ok = engine::FileStorage::WriteAllText(*path, out.ToJson());
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[Audio] ") + e.what());
    }
    if (!ok) engine::Log::Error("[Audio] could not save the sound state to " + path->string());
  }
  // The call stands before ok in the condition, so the main file is written even after this
  // scope's write failed. Passing false keeps that call from going any further.
  if (saveMaster && mainManager && mainManager != this) ok = mainManager->Save(false) && ok;
  return ok;
}

// Repeats the lookup by name, so emitters pick up a sample that was replaced in the library since.
void SoundManager::ReapplySamples() {
  for (auto& m : sounds)
    if (Sound2* e = m->master.Get()) m->SetSample(e->sample);
}

void SoundManager::RefreshSampleParameters(const std::string& sampleName) {
  for (auto& m : sounds) {
    Sound2* e = m->master.Get();
    if (!e || !e->soundSample || e->soundSample->name != sampleName) continue;
    for (auto& l : m->linked)
      if (Sound2* s = l.Get()) s->RefreshSampleParameters();
  }
}

// Mutes or unmutes the collected masters of all four scopes, then frees the chosen one. Soloing B
// while A is soloed mutes A, leaves the rest as they are, muted already, and unmutes B. With solo
// false everything is unmuted and master is ignored.
void SoundManager::SoloSound(SoundMaster* master, bool solo) {
  hasSolo = solo;
  for (SoundManagerType t : {SoundManagerType::Main, SoundManagerType::Level, SoundManagerType::Menu,
                             SoundManagerType::Character})
    if (SoundManager* m = Slot(t).Get())
      for (auto& s : m->sounds) s->Mute(solo);
  if (solo && master) master->Mute(false);
}
