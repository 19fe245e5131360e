/*
 * Keeps a lookup from surface pairs to sound configurations and hands reported contacts to the
 * entry of their pair. RebuildMap fills it in two passes: authored configurations enter with their
 * mirrors, then default ones fill the gaps in their rows while rules get their ids. The order
 * matters, since a default may claim only cells that authored entries left empty. Contacts come in
 * through ReportCollision, while received events find their rule by id through GetConfig.
 */
#include "audio/CollisionAudioEngine.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

void CollisionAudioEngine::OnActivated() {
  instance.Reset(this);
  RebuildMap();
}

CollisionAudioSurfSurfConfig& CollisionAudioEngine::MakeConfig(const std::string& name) {
  // Generated entries need a home the next rebuild clears first.
  if (!runtimeConfigs) runtimeConfigs.Reset(&engine::Engine::Instance().CreateObject("RuntimeConfigs", &GetObject()));
  return engine::Engine::Instance().CreateObject(name, runtimeConfigs.Get()).AddComponent<CollisionAudioSurfSurfConfig>();
}

void CollisionAudioEngine::RebuildMap() {
  instance.Reset(this);
  map.clear();
  if (engine::Object* rt = runtimeConfigs.Get()) {
    // The children are copied first, so destroying them cannot disturb the loop. They go before
    // the search below, which would otherwise collect the last rebuild's mirrors and clones as
    // authored entries.
    const std::vector<engine::Object*> children = rt->Children();
    for (engine::Object* o : children)
      if (o->GetComponentInChildren<CollisionAudioSurfSurfConfig>(true)) engine::Engine::Instance().DestroyImmediate(*o);
  }
  for (SurfaceType s : SurfaceTypes::Values()) {
    if (s == SurfaceType::Unknown) continue;
    auto& row = map[s];
    for (SurfaceType t : SurfaceTypes::Values())
      if (t != SurfaceType::Unknown) row[t] = engine::Ref<CollisionAudioSurfSurfConfig>();
  }
  configIdMap.clear();
  const std::vector<CollisionAudioSurfSurfConfig*> configs =
      GetObject().GetComponentsInChildren<CollisionAudioSurfSurfConfig>(false);
  for (CollisionAudioSurfSurfConfig* c : configs)
    if (c->Enabled()) AddCofigToMap(*c);

  uint32_t n = 0;
  // A covered cell takes two ids, impact then slide: the first cell gets 0 and 1, the next 2 and
  // 3. Peers agree only if they walk the same enabled configurations in the same order. The id
  // table holds plain pointers into the components, so it is valid only as long as they live.
  const auto number = [&](CollisionAudioHitConfig& rule) {
    rule.netId = static_cast<uint16_t>(n);
    configIdMap[static_cast<uint16_t>(n)] = &rule;
    ++n;
  };
  for (CollisionAudioSurfSurfConfig* d : configs) {
    if (!d->Enabled() || !d->isDefault) continue;
    auto rowIt = map.find(d->surf1);
    if (rowIt == map.end()) continue;
    for (SurfaceType t : SurfaceTypes::Values()) {
      auto cell = rowIt->second.find(t);
      if (cell == rowIt->second.end()) continue;
      if (CollisionAudioSurfSurfConfig* c = cell->second.Get()) {
        number(c->hit);
        number(c->slide);
      } else if (t != SurfaceType::RagdollBall) {
        CollisionAudioSurfSurfConfig& g = MakeConfig(std::string(SurfaceTypes::Name(d->surf1)) +
                                                     std::string(SurfaceTypes::Name(t)) + "Cloned" +
                                                     d->GetObject().Name());
        g.surf1 = d->surf1;
        g.surf2 = t;
        // The clone gets no ids here: its link leads to the default's controlling entry, whose
        // rules are the ones played and sent. Its mirror also fills the reverse cell, so a later
        // default for that other surface finds it taken.
        g.link.Reset(&d->controlConfig());
        AddCofigToMap(g);
      }
    }
  }
  numberedRules = n;
  // Ids start at 0, so exactly 256 rules still fit and the warning begins above that.
  if (n > kMaxSentRules)
    engine::Log::Warning("Collision sounds number " + std::to_string(n) + " rules; those from " +
                             std::to_string(kMaxSentRules) + " on play on the host only",
                         GetObject().Name());
}

void CollisionAudioEngine::AddCofigToMap(CollisionAudioSurfSurfConfig& cfg) {
  auto row = map.find(cfg.surf1);
  if (row == map.end() || !row->second.count(cfg.surf2)) {
    engine::Log::Error("CollisionAudioSurfSurfConfig needs two known surfaces", cfg.GetObject().Name());
    return;
  }
  auto& cell = row->second[cfg.surf2];
  // A repeated pair is logged, and the later entry replaces the earlier. Entering both A-B and B-A
  // counts as a repeat, because the first one's mirror already holds the reverse cell.
  if (cell)
    engine::Log::Error("CollisionAudioSurfSurfConfig already defined for " + std::string(SurfaceTypes::Name(cfg.surf1)) +
                           " " + std::string(SurfaceTypes::Name(cfg.surf2)),
                       cfg.GetObject().Name());
  cell.Reset(&cfg);
  // A pair of equal surfaces is its own reverse. The mirror is written straight into its cell, as
  // passing it through this method would create mirrors without end.
  if (cfg.surf1 != cfg.surf2) {
    CollisionAudioSurfSurfConfig& m =
        MakeConfig(std::string(SurfaceTypes::Name(cfg.surf2)) + std::string(SurfaceTypes::Name(cfg.surf1)) + "Mirror");
    m.surf1 = cfg.surf2;
    m.surf2 = cfg.surf1;
    m.mirror.Reset(&cfg);
    map[cfg.surf2][cfg.surf1].Reset(&m);
  }
}

CollisionAudioSurfSurfConfig* CollisionAudioEngine::Resolve(SurfaceType surf1, SurfaceType surf2) const {
  auto row = map.find(surf1);
  if (row == map.end()) return nullptr;
  auto cell = row->second.find(surf2);
  return cell == row->second.end() ? nullptr : cell->second.Get();
}

CollisionAudioSurfSurfConfig* CollisionAudioEngine::ResolveFinal(SurfaceType surf1, SurfaceType surf2) const {
  CollisionAudioSurfSurfConfig* c = Resolve(surf1, surf2);
  return c ? &c->controlConfig() : nullptr;
}

CollisionAudioHitConfig* CollisionAudioEngine::GetConfig(uint16_t libId) const {
  auto it = configIdMap.find(libId);
  return it == configIdMap.end() ? nullptr : it->second;
}

AudioChannel CollisionAudioEngine::ChannelOf(SurfaceType a, SurfaceType b) {
  if (a == SurfaceType::RagdollBody || b == SurfaceType::RagdollBody) return AudioChannel::Body;
  if (a == SurfaceType::RagdollFeet || b == SurfaceType::RagdollFeet) return AudioChannel::Footsteps;
  return AudioChannel::Physics;
}

bool CollisionAudioEngine::ReportCollision(CollisionAudioSensor* sensor, SurfaceType surf1, SurfaceType surf2,
                                           const engine::Vector3& pos, float impulse, float normalVelocity,
                                           float tangentVelocity, float volume, float pitch) {
  if (surf1 == SurfaceType::RagdollBall || surf2 == SurfaceType::RagdollBall) return false;
  // With a solo surface set, a pair may sound if either side matches it.
  if (soloSurface != SurfaceType::Unknown && surf1 != soloSurface && surf2 != soloSurface) return false;
  CollisionAudioSurfSurfConfig* c = Resolve(surf1, surf2);
  if (!c) return false;
  return c->PlayImpact(sensor, ChannelOf(surf1, surf2), pos, impulse, normalVelocity, tangentVelocity, volume, pitch);
}
