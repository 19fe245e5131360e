/*
 * Binds the names used in scene files to the siege component classes and their settings, in one
 * straight run over the shared type registry. Each Register call enters one class under a string
 * name, and the Property calls chained to it pair a setting's name with a getter and a setter.
 * Because the pairs are member functions and not bare fields, a limit imposed by a setter also
 * holds for values set through the registry. The strings are the contract with the scene files: a
 * C++ accessor can be renamed freely, but its string has to stay.
 */
#include "mechanisms/SiegeTypes.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Reflection.h"
#include "levelkit/RatchetJoint.h"
#include "mechanisms/Catapult.h"
#include "mechanisms/CatapultNew.h"
#include "mechanisms/CatapultRope.h"
#include "mechanisms/CementBag.h"
#include "mechanisms/MechScriptCatapult1.h"
#include "mechanisms/MechScriptTreeCutting1.h"
#include "engine/audio/AudioSource.h"
#include "mechanisms/ContainerWheel.h"
#include "mechanisms/Projectile.h"
#include "mechanisms/RopeRender.h"
#include "mechanisms/TreeCutting.h"
#include "audio/Sound2.h"
#include "engine/physics/Collider.h"

// A new siege class, or a new setting on one of these classes, becomes known to the scene files
// through an entry here; adding the accessor pair to the class alone is not enough.
void RegisterSiegeTypes() {
  // Held by reference so that the entries land in the one shared registry and not in a local copy.
  auto& r = engine::TypeRegistry::Instance();
  // The one entry here with a Base link. The tube's own settings, such as radius and meshSegments,
  // belong to RopeRender, which is why they are not repeated in this list.
  r.Register<CatapultRope>("CatapultRope")
      .Base<RopeRender>()
      .Property("target", &CatapultRope::Target, &CatapultRope::SetTarget)
      .Property("windThickness", &CatapultRope::WindThickness, &CatapultRope::SetWindThickness)
      .Property("windCoreRadius", &CatapultRope::WindCoreRadius, &CatapultRope::SetWindCoreRadius)
      .Property("totalLen", &CatapultRope::TotalLen, &CatapultRope::SetTotalLen)
      .Property("autoWind", &CatapultRope::AutoWind, &CatapultRope::SetAutoWind)
      .Property("isDynamic", &CatapultRope::IsDynamic, &CatapultRope::SetIsDynamic)
      .Property("attachedBody", &CatapultRope::AttachedBody, &CatapultRope::SetAttachedBody)
      .Property("wheel", &CatapultRope::Wheel, &CatapultRope::SetWheel)
      .Property("applyForceToWheel", &CatapultRope::ApplyForceToWheel, &CatapultRope::SetApplyForceToWheel)
      .Property("applyForceToAttachedBody", &CatapultRope::ApplyForceToAttachedBody,
                &CatapultRope::SetApplyForceToAttachedBody)
      .Property("showDebug", &CatapultRope::ShowDebug, &CatapultRope::SetShowDebug);
  // The spelling impactTreshold is part of the scene format. Correcting the string alone would cut
  // off scene files that still use the old one.
  r.Register<CementBag>("CementBag")
      .Property("impactTreshold", &CementBag::ImpactTreshold, &CementBag::SetImpactTreshold)
      .Property("particlesPrefab", &CementBag::ParticlesPrefab, &CementBag::SetParticlesPrefab)
      .Property("explodeDelay", &CementBag::ExplodeDelay, &CementBag::SetExplodeDelay);
  // Has no settings, yet needs its entry so that a scene file can name the class.
  r.Register<CementBagSegment>("CementBagSegment");
  // As with the cement bag, treshold is spelled the way the scene files have to spell it.
  r.Register<ContainerWheel>("ContainerWheel")
      .Property("staticFriction", &ContainerWheel::StaticFriction, &ContainerWheel::SetStaticFriction)
      .Property("rollingFriction", &ContainerWheel::RollingFriction, &ContainerWheel::SetRollingFriction)
      .Property("connectedMass", &ContainerWheel::ConnectedMass, &ContainerWheel::SetConnectedMass)
      .Property("treshold", &ContainerWheel::Treshold, &ContainerWheel::SetTreshold)
      .Property("mesh", &ContainerWheel::Mesh, &ContainerWheel::SetMesh)
      .Property("upAxis", &ContainerWheel::UpAxis, &ContainerWheel::SetUpAxis)
      .Property("forwardAxis", &ContainerWheel::ForwardAxis, &ContainerWheel::SetForwardAxis);
  r.Register<Projectile>("Projectile")
      .Property("explodeForce", &Projectile::ExplodeForce, &Projectile::SetExplodeForce);
  // cutForce is compared with the relative speed of the axe contact, not with a force, and
  // cutsRequired counts only the hits above it. pushDirection is applied as it stands, so its
  // length sets the strength of the push. poolFxItemCount is read on activation; a later change
  // takes effect at the next one.
  r.Register<TreeCutting>("TreeCutting")
      .Property("axe", &TreeCutting::Axe, &TreeCutting::SetAxe)
      .Property("stump", &TreeCutting::Stump, &TreeCutting::SetStump)
      .Property("pushDirection", &TreeCutting::PushDirection, &TreeCutting::SetPushDirection)
      .Property("pushLocation", &TreeCutting::PushLocation, &TreeCutting::SetPushLocation)
      .Property("cutsRequired", &TreeCutting::CutsRequired, &TreeCutting::SetCutsRequired)
      .Property("cutForce", &TreeCutting::CutForce, &TreeCutting::SetCutForce)
      .Property("cutSound", &TreeCutting::CutSound, &TreeCutting::SetCutSound)
      .Property("cutFxTemplate", &TreeCutting::CutFxTemplate, &TreeCutting::SetCutFxTemplate)
      .Property("poolFxItemCount", &TreeCutting::PoolFxItemCount, &TreeCutting::SetPoolFxItemCount);
  // Shares rope, arm, release and releaseSound with the two catapult classes below, but each entry
  // binds these names to its own class, so a change to one accessor does not reach the others.
  r.Register<Catapult>("Catapult")
      .Property("ratchetSound", &Catapult::RatchetSound, &Catapult::SetRatchetSound)
      .Property("releaseSound", &Catapult::ReleaseSound, &Catapult::SetReleaseSound)
      .Property("rope", &Catapult::Rope, &Catapult::SetRope)
      .Property("arm", &Catapult::Arm, &Catapult::SetArm)
      .Property("body", &Catapult::Body, &Catapult::SetBody)
      .Property("windlass", &Catapult::Windlass, &Catapult::SetWindlass)
      .Property("release", &Catapult::Release, &Catapult::SetRelease)
      .Property("springRatchet", &Catapult::SpringRatchet, &Catapult::SetSpringRatchet)
      .Property("gearRatio", &Catapult::GearRatio, &Catapult::SetGearRatio)
      .Property("windlassAngle", &Catapult::WindlassAngle, &Catapult::SetWindlassAngle)
      .Property("topWindlassAngle", &Catapult::TopWindlassAngle, &Catapult::SetTopWindlassAngle)
      .Property("bottomWindlassAngle", &Catapult::BottomWindlassAngle, &Catapult::SetBottomWindlassAngle)
      .Property("toothStep", &Catapult::ToothStep, &Catapult::SetToothStep)
      .Property("acceleration", &Catapult::Acceleration, &Catapult::SetAcceleration);
  // Takes ratchet where Catapult takes springRatchet, and initialAcceleration with
  // accelerationAcceleration where Catapult has a single acceleration. Changing only the type name
  // in a scene entry therefore does not carry those settings over.
  r.Register<CatapultNew>("CatapultNew")
      .Property("ratchet", &CatapultNew::Ratchet, &CatapultNew::SetRatchet)
      .Property("arm", &CatapultNew::Arm, &CatapultNew::SetArm)
      .Property("release", &CatapultNew::Release, &CatapultNew::SetRelease)
      .Property("releaseSound", &CatapultNew::ReleaseSound, &CatapultNew::SetReleaseSound)
      .Property("rope", &CatapultNew::Rope, &CatapultNew::SetRope)
      .Property("initialAcceleration", &CatapultNew::InitialAcceleration, &CatapultNew::SetInitialAcceleration)
      .Property("accelerationAcceleration", &CatapultNew::AccelerationAcceleration,
                &CatapultNew::SetAccelerationAcceleration);
  // Offers the seven names of CatapultNew plus showDebug. Two strings differ from their accessors:
  // ratchet leads to ScriptRatchet and releaseSound to ReleaseSource, so look up the string here
  // before tracing a scene value into the class.
  r.Register<MechScriptCatapult1>("MechScriptCatapult1")
      .Property("ratchet", &MechScriptCatapult1::ScriptRatchet, &MechScriptCatapult1::SetScriptRatchet)
      .Property("arm", &MechScriptCatapult1::Arm, &MechScriptCatapult1::SetArm)
      .Property("release", &MechScriptCatapult1::Release, &MechScriptCatapult1::SetRelease)
      .Property("releaseSound", &MechScriptCatapult1::ReleaseSource, &MechScriptCatapult1::SetReleaseSource)
      .Property("rope", &MechScriptCatapult1::Rope, &MechScriptCatapult1::SetRope)
      .Property("initialAcceleration", &MechScriptCatapult1::InitialAcceleration, &MechScriptCatapult1::SetInitialAcceleration)
      .Property("accelerationAcceleration", &MechScriptCatapult1::AccelerationAcceleration,
                &MechScriptCatapult1::SetAccelerationAcceleration)
      .Property("showDebug", &MechScriptCatapult1::ShowDebug, &MechScriptCatapult1::SetShowDebug);
  // The names match those of TreeCutting, except that cutSound is absent and showDebug is added.
  r.Register<MechScriptTreeCutting1>("MechScriptTreeCutting1")
      .Property("axe", &MechScriptTreeCutting1::Axe, &MechScriptTreeCutting1::SetAxe)
      .Property("stump", &MechScriptTreeCutting1::Stump, &MechScriptTreeCutting1::SetStump)
      .Property("pushDirection", &MechScriptTreeCutting1::PushDirection, &MechScriptTreeCutting1::SetPushDirection)
      .Property("pushLocation", &MechScriptTreeCutting1::PushLocation, &MechScriptTreeCutting1::SetPushLocation)
      .Property("cutsRequired", &MechScriptTreeCutting1::CutsRequired, &MechScriptTreeCutting1::SetCutsRequired)
      .Property("cutForce", &MechScriptTreeCutting1::CutForce, &MechScriptTreeCutting1::SetCutForce)
      .Property("cutFxTemplate", &MechScriptTreeCutting1::CutFxTemplate, &MechScriptTreeCutting1::SetCutFxTemplate)
      .Property("poolFxItemCount", &MechScriptTreeCutting1::PoolFxItemCount, &MechScriptTreeCutting1::SetPoolFxItemCount)
      .Property("showDebug", &MechScriptTreeCutting1::ShowDebug, &MechScriptTreeCutting1::SetShowDebug);
}
