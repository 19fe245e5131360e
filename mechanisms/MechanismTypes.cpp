/*
 * Describes the mechanism components to the type registry, so that scene files can create them by
 * name and fill in their settings. Each entry ties a quoted name to a getter and setter pair
 * (Property) or directly to a data member (Field). RegisterMechanismTypes runs the groups in turn,
 * and within a group a base comes before the types that name it. The quoted names are the contract
 * with the saved scenes: renaming a C++ member is harmless, but changing its string cuts off the
 * data stored under it.
 */
#include "mechanisms/MechanismTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Reflection.h"
#include "levelkit/SignalTweens.h"
#include "mechanisms/Bendable.h"
#include "mechanisms/Conveyor.h"
#include "mechanisms/ConveyorBelt.h"
#include "mechanisms/Rail.h"
#include "mechanisms/RailSnap.h"
#include "mechanisms/RailTrack.h"
#include "mechanisms/Rope.h"
#include "mechanisms/RopeExtend.h"
#include "mechanisms/RopeRender.h"
#include "mechanisms/SiegeTypes.h"
#include "mechanisms/SkinnedRope.h"
#include "mechanisms/SlidingAnchor.h"
#include "mechanisms/StringJoint.h"
#include "mechanisms/Tire.h"
#include "mechanisms/UnhookChainOnStretch.h"

namespace {

// The ropes and their helpers.
void RegisterRopeTypes() {
  // Order matters in this group: RopeRender comes first, then Rope, which builds on it, then
  // RopeExtend and Bendable, which build on Rope.
  auto& r = engine::TypeRegistry::Instance();
  r.Register<RopeRender>("RopeRender")
      .Property("meshSegments", &RopeRender::MeshSegments, &RopeRender::SetMeshSegments)
      .Property("segmentsAround", &RopeRender::SegmentsAround, &RopeRender::SetSegmentsAround)
      .Property("radius", &RopeRender::Radius, &RopeRender::SetRadius);
  // The mesh settings (meshSegments, segmentsAround, radius) are not listed again here; they
  // belong to the RopeRender entry named as base.
  r.Register<Rope>("Rope")
      .Base<RopeRender>()
      .Property("handles", &Rope::Handles, &Rope::SetHandles)
      .Property("fixStart", &Rope::FixStart, &Rope::SetFixStart)
      .Property("fixEnd", &Rope::FixEnd, &Rope::SetFixEnd)
      .Property("fixStartDir", &Rope::FixStartDir, &Rope::SetFixStartDir)
      .Property("fixEndDir", &Rope::FixEndDir, &Rope::SetFixEndDir)
      .Property("startBody", &Rope::StartBody, &Rope::SetStartBody)
      .Property("endBody", &Rope::EndBody, &Rope::SetEndBody)
      .Property("rigidSegments", &Rope::RigidSegments, &Rope::SetRigidSegments)
      .Property("segmentMass", &Rope::SegmentMass, &Rope::SetSegmentMass)
      .Property("lengthMultiplier", &Rope::LengthMultiplier, &Rope::SetLengthMultiplier)
      .Property("bonePos", &Rope::BonePos, &Rope::SetBonePos)
      .Property("boneRot", &Rope::BoneRot, &Rope::SetBoneRot)
      .Property("showDebug", &Rope::ShowDebug, &Rope::SetShowDebug)
      .Property("freezeLastSegmentRotation", &Rope::FreezeLastSegmentRotation, &Rope::SetFreezeLastSegmentRotation);
  r.Register<RopeExtend>("RopeExtend")
      .Base<Rope>()
      .Property("targetExtend", &RopeExtend::TargetExtend, &RopeExtend::SetTargetExtend)
      .Property("extend", &RopeExtend::Extend, &RopeExtend::SetExtend)
      .Property("compress", &RopeExtend::Compress, &RopeExtend::SetCompress);
  // The spelling "treshold" is part of the scene format and has to stay as it is.
  // showDebugBendable is a separate switch from the showDebug that Rope registers.
  r.Register<Bendable>("Bendable")
      .Base<Rope>()
      .Property("bendMultiplier", &Bendable::BendMultiplier, &Bendable::SetBendMultiplier)
      .Property("treshold", &Bendable::Treshold, &Bendable::SetTreshold)
      .Property("showDebugBendable", &Bendable::ShowDebugBendable, &Bendable::SetShowDebugBendable);
  r.Register<BendableTool>("BendableTool")
      .Property("forceMultiplier", &BendableTool::ForceMultiplier, &BendableTool::SetForceMultiplier);
  // No base is named here, so this type lists its own mesh and segment settings, although several
  // share their names with those of RopeRender and Rope.
  r.Register<SkinnedRope>("SkinnedRope")
      .Property("start", &SkinnedRope::Start, &SkinnedRope::SetStart)
      .Property("end", &SkinnedRope::End, &SkinnedRope::SetEnd)
      .Property("meshSegments", &SkinnedRope::MeshSegments, &SkinnedRope::SetMeshSegments)
      .Property("rigidSegments", &SkinnedRope::RigidSegments, &SkinnedRope::SetRigidSegments)
      .Property("segmentMass", &SkinnedRope::SegmentMass, &SkinnedRope::SetSegmentMass)
      .Property("segmentsAround", &SkinnedRope::SegmentsAround, &SkinnedRope::SetSegmentsAround)
      .Property("radius", &SkinnedRope::Radius, &SkinnedRope::SetRadius)
      .Property("lengthMultiplier", &SkinnedRope::LengthMultiplier, &SkinnedRope::SetLengthMultiplier);
  // Mind the capitals: "autoConfigureConnectedAnchor" has a large C and
  // "autoconfigureStringLength" a small one. Making them alike would change one of the stored
  // names.
  r.Register<StringJoint>("StringJoint")
      .Property("connectedBody", &StringJoint::ConnectedBody, &StringJoint::SetConnectedBody)
      .Property("anchor", &StringJoint::Anchor, &StringJoint::SetAnchor)
      .Property("autoConfigureConnectedAnchor", &StringJoint::AutoConfigureConnectedAnchor,
                &StringJoint::SetAutoConfigureConnectedAnchor)
      .Property("connectedAnchor", &StringJoint::ConnectedAnchor, &StringJoint::SetConnectedAnchor)
      .Property("autoconfigureStringLength", &StringJoint::AutoconfigureStringLength,
                &StringJoint::SetAutoconfigureStringLength)
      .Property("stringLength", &StringJoint::StringLength, &StringJoint::SetStringLength);
  r.Register<SlidingAnchor>("SlidingAnchor")
      .Property("anchor", &SlidingAnchor::Anchor, &SlidingAnchor::SetAnchor)
      .Property("direction", &SlidingAnchor::Direction, &SlidingAnchor::SetDirection);
  r.Register<UnhookChainOnStretch>("UnhookChainOnStretch")
      .Property("chainRoot", &UnhookChainOnStretch::ChainRoot, &UnhookChainOnStretch::SetChainRoot)
      .Property("maxLength", &UnhookChainOnStretch::MaxLength, &UnhookChainOnStretch::SetMaxLength);
  // Has no settings to load, but still needs an entry for a scene to name it.
  r.Register<Tire>("Tire");
}

}  // namespace

namespace FloppetAPI {

namespace {

// The belt settings live in the component's ConveyorLoop; both conveyor types load them through
// the same accessors.
template <typename T, typename M>
void LoopSetting(engine::TypeBuilder<T>& b, const char* name, M ConveyorLoop::*member) {
  // The member pointer is captured by value because the accessors may be called long after this
  // function has returned. T must have a member called loop; t.loop.*member reads as
  // (t.loop).*member. The word template is required since the type of b depends on T.
  b.template Property<M>(
      name, [member](const T& t) -> M { return t.loop.*member; }, [member](T& t, const M& v) { t.loop.*member = v; });
}

// Works on the builder the caller has already begun, so the loop settings join the same entry as
// the component's own fields. A new belt setting added here reaches both conveyor types at once.
template <typename T>
void RegisterLoop(engine::TypeBuilder<T>& b) {
  LoopSetting(b, "forward", &ConveyorLoop::forward);
  LoopSetting(b, "right", &ConveyorLoop::right);
  LoopSetting(b, "itemPrefab", &ConveyorLoop::itemPrefab);
  LoopSetting(b, "segmentCount", &ConveyorLoop::segmentCount);
  LoopSetting(b, "length", &ConveyorLoop::length);
  LoopSetting(b, "radius", &ConveyorLoop::radius);
  LoopSetting(b, "speed", &ConveyorLoop::speed);
}

}  // namespace

// The conveyors, rails, rail snaps, junctions and derail tracks.
void RegisterConveyorAndRailTypes() {
  auto& r = engine::TypeRegistry::Instance();
  // Kept in a variable because RegisterLoop takes the builder by non-const reference and goes on
  // with it after the chain. The registered name carries the namespace, while ConveyorBelt, Rail
  // and RailTrack are registered without it; scenes must use each form exactly.
  auto conveyor = r.Register<Conveyor>("FloppetAPI::Conveyor");
  conveyor.Base<Node>().Field("input", &Conveyor::input);
  RegisterLoop(conveyor);
  auto belt = r.Register<ConveyorBelt>("ConveyorBelt");
  belt.Base<SignalTweenBase>().Field("power", &ConveyorBelt::power);
  RegisterLoop(belt);

  // Rails and their ends refer to each other: an end names its rail, and the rail names its two
  // ends. Both directions are needed, as Rail::Next goes from an end to its rail and then compares
  // that rail's start with the end it came in by.
  r.Register<RailEnd>("RailEnd").Field("rail", &RailEnd::rail).Field("connectedTo", &RailEnd::connectedTo);
  // The points are loaded in the rail object's local space, and Rail::OnBuilt turns them into
  // world points, so they have to be filled in before that runs.
  r.Register<Rail>("Rail")
      .Field("start", &Rail::start)
      .Field("end", &Rail::end)
      .Field("first", &Rail::first)
      .Field("hide", &Rail::hide)
      .Field("points", &Rail::points)
      .Field("precision", &Rail::precision);
  r.Register<RailSnapParameters>("RailSnapParameters")
      .Field("maxSpeed", &RailSnapParameters::maxSpeed)
      .Field("accelerationTime", &RailSnapParameters::accelerationTime)
      .Field("decelerationTime", &RailSnapParameters::decelerationTime)
      .Field("posSpringX", &RailSnapParameters::posSpringX)
      .Field("posDampX", &RailSnapParameters::posDampX)
      .Field("posSpringY", &RailSnapParameters::posSpringY)
      .Field("posDampY", &RailSnapParameters::posDampY);
  // Just the settings are registered. The joint, the body, the current rail and the speed are
  // worked out in play. maxSpeed counts only when parameters is left empty: with 5 here and an
  // assigned set that says 3, full speed is 3.
  r.Register<RailSnap>("FloppetAPI::RailSnap")
      .Base<Node>()
      .Field("input", &RailSnap::input)
      .Field("maxSpeed", &RailSnap::maxSpeed)
      .Field("parameters", &RailSnap::parameters)
      .Field("showDebug", &RailSnap::showDebug);
  // forkA and forkB are rail ends whose connectedTo must name the trunk's end, because the
  // junction finds the trunk through them.
  r.Register<RailJunction>("FloppetAPI::RailJunction")
      .Base<Node>()
      .Field("showDebug", &RailJunction::showDebug)
      .Field("select", &RailJunction::select)
      .Field("forkA", &RailJunction::forkA)
      .Field("forkB", &RailJunction::forkB)
      .Field("junctionLock", &RailJunction::junctionLock)
      .Field("trackA", &RailJunction::trackA)
      .Field("trackB", &RailJunction::trackB);
  r.Register<RailTrack>("RailTrack")
      .Field("m_mineCart", &RailTrack::m_mineCart)
      .Field("m_derailedTime", &RailTrack::m_derailedTime)
      .Field("m_minimumContacts", &RailTrack::m_minimumContacts)
      .Field("m_centralRail", &RailTrack::m_centralRail);
}

}  // namespace FloppetAPI

void RegisterMechanismTypes() {
  // The rope and the rail groups name no base from each other, so these first two calls do not
  // depend on their order.
  RegisterRopeTypes();
  FloppetAPI::RegisterConveyorAndRailTypes();
  RegisterSiegeTypes();
}
