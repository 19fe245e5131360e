/*
 * Tells the type registry which component names and fields a scene may use for things that break,
 * shatter or crumble. One function walks through the classes, giving each a string name, its
 * registered base if it has one, and its settable fields. Values that components work out during
 * play are mostly left out. At the end it also connects the level kit's breakable lever to the
 * game's sound emitters. The strings are the link to scene data, so a member can be renamed freely
 * as long as its string stays the same.
 */
#include "destruction/DestructionTypes.h"

#include <type_traits>

#include "audio/Sound2.h"
#include "destruction/BreakOnImpact.h"
#include "destruction/CrumblingFloor.h"
#include "destruction/Breakable.h"
#include "destruction/JointBreakers.h"
#include "destruction/MusicPlayerOnBreak.h"
#include "destruction/OfflineShatter.h"
#include "destruction/ScriptCrumblingFloorWS1.h"
#include "destruction/ShatterBase.h"
#include "destruction/ShatterHardness.h"
#include "destruction/VoronoiShatter.h"
#include "destruction/VoronoiShatterLinked.h"
#include "destruction/VoronoiTriangulate.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Reflection.h"
#include "levelkit/BreakableLever.h"
#include "levelkit/Node.h"
#include "levelkit/SignalBase.h"

namespace {
/// A field a class inherits, as a member of that class (the registry takes the class's own).
template <class T, class M, class B>
M T::*Own(M B::*member) {
  // `&CrumblingFloor::standTime` has the type `float CrumblingSlab<engine::Component>::*`, because
  // the template declares the field, and deduction would then see the template and not
  // CrumblingFloor. The cast turns it into `float CrumblingFloor::*`. The caller names T; M and B
  // are deduced from the argument.
  return static_cast<M T::*>(member);
}
}  // namespace

// Keeps each base ahead of the classes that name it: ShatterBase before OfflineShatter and
// VoronoiShatter, and Breakable before BreakableLock and BreakableOnPull. A new type should keep
// to that order.
void RegisterDestructionTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<ShatterHardness>("ShatterHardness").Field("hardness", &ShatterHardness::hardness);
  // The classes below that name ShatterBase as their base do not list these four fields again.
  r.Register<ShatterBase>("ShatterBase")
      .Field("impulseTreshold", &ShatterBase::impulseTreshold)
      .Field("breakTreshold", &ShatterBase::breakTreshold)
      .Field("accumulatedBreakTreshold", &ShatterBase::accumulatedBreakTreshold)
      .Field("floppetHardness", &ShatterBase::floppetHardness);
  r.Register<OfflineShatter>("OfflineShatter")
      .Base<ShatterBase>()
      .Field("shardRoot", &OfflineShatter::shardRoot)
      .Field("minExplodeImpulse", &OfflineShatter::minExplodeImpulse)
      .Field("maxExplodeImpulse", &OfflineShatter::maxExplodeImpulse)
      .Field("perShardImpulseFraction", &OfflineShatter::perShardImpulseFraction)
      .Field("maxShardVelocity", &OfflineShatter::maxShardVelocity);
  // This name includes its namespace, unlike the others registered here, so a scene has to write
  // it in full.
  r.Register<FloppetAPI::MusicPlayerOnBreak>("FloppetAPI::MusicPlayerOnBreak")
      .Base<FloppetAPI::Music>()
      .Field("wall", &FloppetAPI::MusicPlayerOnBreak::wall);
  // The explode and shard velocity fields have the same names as OfflineShatter's, but the common
  // base does not list them, so each class registers its own.
  r.Register<VoronoiShatter>("VoronoiShatter")
      .Base<ShatterBase>()
      .Field("shardTemplate", &VoronoiShatter::shardTemplate)
      .Property<std::string>(
          "physicsMaterial", [](const VoronoiShatter& v) { return v.physicsMaterial ? v.physicsMaterial->name : ""; },
          [](VoronoiShatter& v, const std::string& name) {
            // A scene holds the material's name where the component holds a pointer, so this
            // property translates in both directions. An empty name clears the material without a
            // lookup.
            v.physicsMaterial = name.empty() ? nullptr : engine::PhysicsMaterial::Named(name);
          })
      .Field("thicknessLocalAxis", &VoronoiShatter::thicknessLocalAxis, {"X", "Y", "Z"})
      .Field("densityPerSqMeter", &VoronoiShatter::densityPerSqMeter)
      .Field("totalMass", &VoronoiShatter::totalMass)
      .Field("shardLayer", &VoronoiShatter::shardLayer)
      .Field("adjustColliderSize", &VoronoiShatter::adjustColliderSize)
      .Field("minExplodeImpulse", &VoronoiShatter::minExplodeImpulse)
      .Field("maxExplodeImpulse", &VoronoiShatter::maxExplodeImpulse)
      .Field("perShardImpulseFraction", &VoronoiShatter::perShardImpulseFraction)
      .Field("maxShardVelocity", &VoronoiShatter::maxShardVelocity)
      .Field("cellInset", &VoronoiShatter::cellInset);
  // Names no base, so its thresholds are written out here; accumulatedBreakTreshold is not among
  // them.
  r.Register<VoronoiShatterLinked>("VoronoiShatterLinked")
      .Field("toShatter", &VoronoiShatterLinked::toShatter)
      .Field("impulseTreshold", &VoronoiShatterLinked::impulseTreshold)
      .Field("breakTreshold", &VoronoiShatterLinked::breakTreshold)
      .Field("floppetHardness", &VoronoiShatterLinked::floppetHardness);
  r.Register<VoronoiTriangulate>("VoronoiTriangulate")
      .Field("thicknessLocalAxis", &VoronoiTriangulate::thicknessLocalAxis, {"X", "Y", "Z"})
      .Field("vertices", &VoronoiTriangulate::vertices)
      .Field("triangles", &VoronoiTriangulate::triangles)
      .Field("depth", &VoronoiTriangulate::depth)
      .Field("regenerate", &VoronoiTriangulate::regenerate);
  // The impact fields repeat names from ShatterBase, but the base named here is Node, so they have
  // to be listed again.
  r.Register<Breakable>("Breakable")
      .Base<FloppetAPI::Node>()
      .Field("connectedBody", &Breakable::connectedBody)
      .Field("sound", &Breakable::sound)
      .Field("showDebug", &Breakable::showDebug)
      .Field("collideWithConnected", &Breakable::collideWithConnected)
      .Field("breakSignal", &Breakable::breakSignal)
      .Field("broken", &Breakable::broken)
      .Field("signalTreshold", &Breakable::signalTreshold)
      .Field("breakOnImpact", &Breakable::breakOnImpact)
      .Field("impulseTreshold", &Breakable::impulseTreshold)
      .Field("breakTreshold", &Breakable::breakTreshold)
      .Field("accumulatedBreakTreshold", &Breakable::accumulatedBreakTreshold)
      .Field("floppetHardness", &Breakable::floppetHardness)
      .Field("breakOnPull", &Breakable::breakOnPull)
      .Field("grabbedBreakForce", &Breakable::grabbedBreakForce)
      .Field("grabbedBreakTorque", &Breakable::grabbedBreakTorque)
      .Field("pullRelief", &Breakable::pullRelief)
      .Field("breakForce", &Breakable::breakForce)
      .Field("breakTorque", &Breakable::breakTorque)
      .Field("breakNormal", &Breakable::breakNormal);
  // Adds no fields of its own: the entry gives scenes the name, and the base supplies Breakable's
  // fields.
  r.Register<BreakableLock>("BreakableLock").Base<Breakable>();
  r.Register<BreakableOnPull>("BreakableOnPull").Base<Breakable>();
  r.Register<BreakableLockSensor>("BreakableLockSensor")
      .Field("theLock", &BreakableLockSensor::theLock)
      .Field("showDebug", &BreakableLockSensor::showDebug);
  r.Register<BreakOnImpact>("BreakOnImpact")
      .Field("jointToBreak", &BreakOnImpact::jointToBreak)
      .Field("treshold", &BreakOnImpact::treshold)
      .Field("clampImpact", &BreakOnImpact::clampImpact)
      .Field("windowFrames", &BreakOnImpact::windowFrames);

  // The subscription itself is not listed, since OnActivated makes it anew from `source`.
  r.Register<BreakOnSignal>("BreakOnSignal")
      .Field("sound", &BreakOnSignal::sound)
      .Field("treshold", &BreakOnSignal::treshold)
      .Field("jointToBreak", &BreakOnSignal::jointToBreak)
      .Field("source", &BreakOnSignal::source)
      .Field("jointHolder", &BreakOnSignal::jointHolder);
  // startChecking and broken are node ports, registered in the same way as plain values.
  // areWeBroken and startingPos are left out because Process and OnFirstFrame set them during
  // play.
  r.Register<BreakOnDisplacement>("BreakOnDisplacement")
      .Base<FloppetAPI::Node>()
      .Field("breakDiscplacement", &BreakOnDisplacement::breakDiscplacement)
      .Field("startChecking", &BreakOnDisplacement::startChecking)
      .Field("broken", &BreakOnDisplacement::broken)
      .Field("showDebug", &BreakOnDisplacement::showDebug);
  // The contact count and the initial break force are left out: one is counted during play, the
  // other read from the joint on the first frame.
  r.Register<BreakForceScale>("BreakForceScale")
      .Field("joint", &BreakForceScale::joint)
      .Field("scaleFactor", &BreakForceScale::scaleFactor)
      .Field("contactBody", &BreakForceScale::contactBody);
  // Has no data to set; the entry only lets a scene name the component.
  r.Register<FixFixedJoint>("FixFixedJoint");
  // The slab template has no entry of its own to serve as a base, so its settings are listed here
  // through Own. Strengths, joints, `moved` and the break count are play state and stay out.
  r.Register<CrumblingFloor>("CrumblingFloor")
      .Field("sound2", &CrumblingFloor::sound2)
      .Field("standTime", Own<CrumblingFloor>(&CrumblingFloor::standTime))
      .Field("standRecovery", Own<CrumblingFloor>(&CrumblingFloor::standRecovery))
      .Field("hangTime", Own<CrumblingFloor>(&CrumblingFloor::hangTime))
      .Field("hangRecovery", Own<CrumblingFloor>(&CrumblingFloor::hangRecovery))
      .Field("breakForce", Own<CrumblingFloor>(&CrumblingFloor::breakForce))
      .Field("showDebug", Own<CrumblingFloor>(&CrumblingFloor::showDebug));
  // Registers one script slab class, so that both classes below keep the same field list. The tag
  // is a null pointer that is never dereferenced: it only carries the type, which T recovers by
  // dropping the pointer. Own makes each field count as T's whichever class in its line declares
  // it.
  const auto scriptSlab = [&r](auto* tag, const char* name) {
    using T = std::remove_pointer_t<decltype(tag)>;
    // The chain needs `.template` before Base because the type returned here depends on T; without
    // it the `<` would be read as a comparison.
    r.Register<T>(name)
        .template Base<FloppetAPI::Node>()
        .Field("standTime", Own<T>(&T::standTime))
        .Field("standRecovery", Own<T>(&T::standRecovery))
        .Field("hangTime", Own<T>(&T::hangTime))
        .Field("hangRecovery", Own<T>(&T::hangRecovery))
        .Field("breakForce", Own<T>(&T::breakForce))
        .Field("leftJointBroken", Own<T>(&T::leftJointBroken))
        .Field("rightJointBroken", Own<T>(&T::rightJointBroken))
        .Field("showDebug", Own<T>(&T::showDebug));
  };
  scriptSlab(static_cast<ScriptCrumblingFloorWS1*>(nullptr), "ScriptCrumblingFloorWS1");
  scriptSlab(static_cast<SignalScriptCrumblingFloorWS1*>(nullptr), "SignalScriptCrumblingFloorWS1");
  // Only the scale is set from a scene; OnActivated takes the collider and its size from the
  // object.
  r.Register<ShrinkColliderOnImpact>("ShrinkColliderOnImpact").Field("scale", &ShrinkColliderOnImpact::scale);

  // The kit's breakable lever sounds through the game's emitters.
  FloppetAPI::BreakableLever::playSoundOnce = [](engine::Component& emitter) {
    // The kit hands over a plain component, so the cast picks out the game's own emitter type; any
    // other component stays silent.
    if (auto* s = dynamic_cast<Sound2*>(&emitter)) s->PlayOneShot(1, 1, 0);
  };
}
