/*
 * Fills the shared type registry with an entry per component: its name and, where it has them, its
 * base, its fields and the methods that can be called by name. Two templates hold what related
 * types have in common: GiftIds adds the id properties to the three gift types, and RegisterCane
 * adds the cane's fields to both cane types. GiftIds hands its builder back so that the chain can
 * go on, while RegisterCane ends it.
 */
#include "levels/XmasTypes.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "audio/Sound2.h"
#include "customization/SkinnedDoll.h"
#include "levels/CandyCane.h"
#include "levels/Fireworks.h"
#include "levels/FireworksProjectile.h"
#include "levels/FireworksWeapon.h"
#include "levels/Gift.h"
#include "levels/GiftBase.h"
#include "levels/GiftGroup.h"
#include "levels/GiftHole.h"
#include "levels/GiftParachute.h"
#include "levels/GiftProgress.h"
#include "levels/GiftService.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetScope.h"

namespace {

// Ids are whole numbers in the scene files; negative ones read as 0.
template <typename T>
engine::TypeBuilder<T> GiftIds(engine::TypeBuilder<T> b) {
  // Both ids go through accessors because the scene sees an int and a text where the members are
  // unsigned. As a text, userId can exceed the range of an int.
  return b
      .template Property<int>(
          "giftId", [](const T& g) { return static_cast<int>(g.giftId); },
          [](T& g, const int& v) { g.giftId = v < 0 ? 0u : static_cast<uint32_t>(v); })
      .template Property<std::string>(
          "userId", [](const T& g) { return std::to_string(g.userId); },
          [](T& g, const std::string& v) {
            try {
              // stoull takes a minus sign and wraps the result, so "-1" would become
              // 18446744073709551615 without the test of the first character. Empty text is
              // settled here too, without a throw.
              g.userId = v.empty() || v[0] == '-' ? 0 : std::stoull(v);
            } catch (const std::exception&) {
              // Reached when the text does not begin with a number or the number is too large.
              // Trailing letters do not throw: "12ab" reads as 12.
              g.userId = 0;
            }
          });
}

// A field declared in the cane, named as a member of the registered type.
template <typename T, typename M>
M T::*CaneField(M CandyCane::*m) {
  // &CandyCane::axis is typed as a member of CandyCane even when T derives from it, and T's
  // builder is given a member of T. The language allows this cast from base to derived; for T =
  // CandyCane it changes nothing.
  return static_cast<M T::*>(m);
}

template <typename T>
void RegisterCane(engine::TypeBuilder<T> b) {
  b.Field("axis", CaneField<T>(&CandyCane::axis))
      .Field("holdDamper", CaneField<T>(&CandyCane::holdDamper))
      .Field("breakAngleTravel", CaneField<T>(&CandyCane::breakAngleTravel))
      .Field("groundedIgnoreCollider", CaneField<T>(&CandyCane::groundedIgnoreCollider));
}

}  // namespace

void RegisterXmasTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<GiftService>("GiftService");
  reg.Register<GiftProgressDigit>("GiftProgressDigit");
  reg.Register<GiftProgress>("GiftProgress")
      .Field("doll", &GiftProgress::doll)
      .Field("digits", &GiftProgress::digits)
      .Field("progressBar", &GiftProgress::progressBar);
  GiftIds(reg.Register<GiftBase>("GiftBase")).Method("Respawned", &GiftBase::Respawned);
  // BigGift and Gift list the ids and Respawned themselves besides naming their base. A property
  // added in GiftIds reaches all three types.
  GiftIds(reg.Register<BigGift>("BigGift").Base<GiftBase>()).Method("Respawned", &GiftBase::Respawned);
  GiftIds(reg.Register<Gift>("Gift").Base<GiftBase>())
      .Field("group", &Gift::group)
      .Field("netBody", &Gift::netBody)
      .Field("body", &Gift::body)
      .Method("Respawned", &GiftBase::Respawned);
  reg.Register<GiftModel>("GiftModel").Field("probability", &GiftModel::probability);
  reg.Register<GiftSpawn>("GiftSpawn").Field("probability", &GiftSpawn::probability);
  reg.Register<GiftGroup>("GiftGroup");
  reg.Register<GiftParachute>("GiftParachute").Field("master", &GiftParachute::master).Field("sound", &GiftParachute::sound);
  reg.Register<GiftHole>("GiftHole");
  reg.Register<Fireworks>("Fireworks")
      .Base<Multiplayer::NetScope>()
      .Property("netId", &Multiplayer::NetScope::NetId, &Multiplayer::NetScope::SetNetId)
      .Field("prefab", &Fireworks::prefab)
      .Field("weaponPrefab", &Fireworks::weaponPrefab);
  reg.Register<FireworksProjectile>("FireworksProjectile")
      .Field("visual", &FireworksProjectile::visual)
      .Field("shootSound", &FireworksProjectile::shootSound)
      .Field("explodeSound", &FireworksProjectile::explodeSound)
      .Field("flyParticles", &FireworksProjectile::flyParticles)
      .Field("explodeParticles", &FireworksProjectile::explodeParticles)
      .Field("light", &FireworksProjectile::light)
      .Field("body", &FireworksProjectile::body);
  reg.Register<FireworksWeapon>("FireworksWeapon").Field("muzzle", &FireworksWeapon::muzzle);
  RegisterCane(reg.Register<CandyCane>("CandyCane").Field("sound", &CandyCane::sound));
  // The type's own fields are chained inside the argument because RegisterCane returns nothing to
  // chain on.
  RegisterCane(reg.Register<CandyCaneDirect>("CandyCaneDirect")
                   .Base<CandyCane>()
                   .Field("audioSource", &CandyCaneDirect::audioSource)
                   .Field("showDebug", &CandyCaneDirect::showDebug));
  reg.Register<Lantern>("Lantern");
}
