/*
 * Moves reverb settings between the live zones and their stored records. Activation collects the
 * zones, and the first frame then applies the record held by the sound manager's stored state, so
 * the collecting has to come first. Load takes the same path from the developer's file, while Save
 * captures the zones and writes them back. Both directions go through Serialize and Deserialize,
 * which must cover the same settings.
 */
#include "audio/Reverb.h"

#include <fstream>
#include <iterator>

#include "audio/ReverbZone.h"
#include "audio/SoundManager.h"
#include "audio/SoundManagerTemplate.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"

ReverbZoneState Reverb::Serialize(const ReverbZone& zone) {
  // Positional initialisation: the order must match the fields of ReverbZoneState, where lowPass
  // precedes highPass. Swapping two floats would still compile.
  return {zone.GetObject().Name(), zone.level, zone.delay, zone.diffusion, zone.lowPass, zone.highPass};
}

void Reverb::Deserialize(ReverbZone& zone, const ReverbZoneState& state) {
  zone.level = state.level;
  zone.delay = state.delay;
  zone.diffusion = state.diffusion;
  zone.lowPass = state.lowPass;
  zone.highPass = state.highPass;
}

void Reverb::OnActivated() {
  instance.Reset(this);
  // Clearing first keeps a second activation from listing every zone twice.
  zones.clear();
  for (ReverbZone* z : GetObject().GetComponentsInChildren<ReverbZone>()) zones.emplace_back(z);
}

void Reverb::OnFirstFrame() {
  const SoundManager* manager = GetObject().GetComponentInParent<SoundManager>(true);
  const SoundManagerTemplate* stored = manager ? manager->storedState.Get() : nullptr;
  // A missing manager, template or record is a normal case and leaves the scene's settings without
  // a warning.
  if (!stored || stored->reverb.empty()) return;
  if (!LoadJson(stored->reverb))
    engine::Log::Warning("[Audio] the stored reverb record is not readable; the zones keep the scene's settings");
}

std::optional<std::filesystem::path> Reverb::GetPath() {
  const std::string scene =
      engine::Engine::HasInstance() ? engine::Engine::Instance().ActiveScene().Name() : std::string();
  auto safe = SoundManager::SafeSceneName(scene);
  if (!safe) return std::nullopt;
  return engine::Resources::AssetsRoot() / "Audio" / (*safe + "Reverb.txt");
}

bool Reverb::Load() {
  auto path = GetPath();
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return false;
  return LoadJson(std::string(std::istreambuf_iterator<char>(in), {}));
}

bool Reverb::LoadJson(const std::string& json) {
  auto state = ReverbState::FromJson(json);
  if (!state) return false;
  LoadJson(*state);
  return true;
}

// Zones without a record keep their values. If two records share an id, both land on the same
// first zone and the later one wins.
void Reverb::LoadJson(const ReverbState& state) {
  for (const ReverbZoneState& record : state.zones)
    for (auto& ref : zones)
      if (ReverbZone* z = ref.Get(); z && z->GetObject().Name() == record.id) {
        Deserialize(*z, record);
        break;
      }
}

ReverbState Reverb::Capture() const {
  ReverbState state;
  for (const auto& ref : zones)
    if (const ReverbZone* z = ref.Get()) state.zones.push_back(Serialize(*z));
  return state;
}

bool Reverb::Save() const {
  auto path = GetPath();
  std::ofstream out;
  // Opening with trunc empties an existing file before the new text is written.
  if (path) out.open(*path, std::ios::binary | std::ios::trunc);
  if (!path || !out) {
    engine::Log::Error("[Audio] cannot write the reverb file");
    return false;
  }
  out << Capture().ToJson();
  return static_cast<bool>(out);
}
