#pragma once
// TreeCutting: a trunk players fell with an axe. The trunk freezes on its stump at the first
// contact; each axe blow faster than cutForce is a cut, and after cutsRequired cuts the trunk is
// released and pushed over. Every blow (weak ones too) shows a pooled chip effect at the hit; the
// host (and a recording replay) sends it as an event so that every peer shows it.
#include <string>
#include <vector>

#include "core/IReset.h"
#include "core/IRespawnable.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "multiplayer/NetVector3.h"

namespace engine {
class Collider;
}
namespace Multiplayer {
class NetIdentity;
class NetStream;
}  // namespace Multiplayer
class Sound2;

class TreeCutting : public engine::Component, public IReset, public IRespawnable {
 public:
  enum class HitType { TooWeak = 0, Cut = 1 };

  engine::Ref<engine::Collider> axe;
  engine::Ref<engine::Collider> stump;
  engine::Vector3 pushDirection;
  engine::Vector3 pushLocation;
  int cutsRequired = 3;
  float cutForce = 4;
  engine::Ref<Sound2> cutSound;
  /// Template name of the chip effect; empty: no effects.
  std::string cutFxTemplate;
  int poolFxItemCount = 5;
  std::vector<engine::Ref<engine::Object>> poolObjects;
  bool isCut = false;
  bool isOnStump = false;
  int cutCount = 0;
  uint32_t evtHit = 0;
  engine::Ref<Multiplayer::NetIdentity> identity;
  Multiplayer::NetVector3Encoder posEncoder{500, 18, 4, 8};

  engine::Ref<engine::Collider> Axe() const { return axe; }
  void SetAxe(engine::Ref<engine::Collider> c) { axe = c; }
  engine::Ref<engine::Collider> Stump() const { return stump; }
  void SetStump(engine::Ref<engine::Collider> c) { stump = c; }
  engine::Vector3 PushDirection() const { return pushDirection; }
  void SetPushDirection(engine::Vector3 v) { pushDirection = v; }
  engine::Vector3 PushLocation() const { return pushLocation; }
  void SetPushLocation(engine::Vector3 v) { pushLocation = v; }
  int CutsRequired() const { return cutsRequired; }
  void SetCutsRequired(int v) { cutsRequired = v < 1 ? 1 : v; }
  float CutForce() const { return cutForce; }
  void SetCutForce(float v) { cutForce = v; }
  engine::Ref<Sound2> CutSound() const { return cutSound; }
  void SetCutSound(engine::Ref<Sound2> s) { cutSound = s; }
  const std::string& CutFxTemplate() const { return cutFxTemplate; }
  void SetCutFxTemplate(const std::string& v) { cutFxTemplate = v; }
  int PoolFxItemCount() const { return poolFxItemCount; }
  void SetPoolFxItemCount(int v) { poolFxItemCount = v < 0 ? 0 : v; }

  bool IsCut() const { return isCut; }

  void OnFirstFrame() override;
  /// Fills the effect pool up to poolFxItemCount (a reactivated trunk does not grow it).
  void OnActivated() override;
  void OnContactEnter(const engine::Contact& contact) override;
  void ResetState(int checkpoint) override;
  void Respawn(const engine::Vector3& offset) override;

  void SendHit(HitType type, const engine::Vector3& p);
  void OnHit(Multiplayer::NetStream& stream);
  /// Shows the first idle pooled effect at p; with every effect busy nothing is shown.
  /// Returns whether one was shown.
  bool DoHit(HitType type, const engine::Vector3& p);

 protected:
  /// Marks a point of the trunk's life (the level-script twin logs them).
  virtual void Trace(const char* /*what*/) const {}
};
