#include "mechanisms/MechanismTypes.h"

#include "engine/scene/Reflection.h"
#include "mechanisms/Bendable.h"
#include "mechanisms/Rope.h"
#include "mechanisms/RopeExtend.h"
#include "mechanisms/RopeRender.h"
#include "mechanisms/SkinnedRope.h"
#include "mechanisms/SlidingAnchor.h"
#include "mechanisms/StringJoint.h"
#include "mechanisms/Tire.h"
#include "mechanisms/UnhookChainOnStretch.h"

void RegisterMechanismTypes() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<RopeRender>("RopeRender")
      .Property("meshSegments", &RopeRender::MeshSegments, &RopeRender::SetMeshSegments)
      .Property("segmentsAround", &RopeRender::SegmentsAround, &RopeRender::SetSegmentsAround)
      .Property("radius", &RopeRender::Radius, &RopeRender::SetRadius);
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
  r.Register<Bendable>("Bendable")
      .Base<Rope>()
      .Property("bendMultiplier", &Bendable::BendMultiplier, &Bendable::SetBendMultiplier)
      .Property("treshold", &Bendable::Treshold, &Bendable::SetTreshold)
      .Property("showDebugBendable", &Bendable::ShowDebugBendable, &Bendable::SetShowDebugBendable);
  r.Register<BendableTool>("BendableTool")
      .Property("forceMultiplier", &BendableTool::ForceMultiplier, &BendableTool::SetForceMultiplier);
  r.Register<SkinnedRope>("SkinnedRope")
      .Property("start", &SkinnedRope::Start, &SkinnedRope::SetStart)
      .Property("end", &SkinnedRope::End, &SkinnedRope::SetEnd)
      .Property("meshSegments", &SkinnedRope::MeshSegments, &SkinnedRope::SetMeshSegments)
      .Property("rigidSegments", &SkinnedRope::RigidSegments, &SkinnedRope::SetRigidSegments)
      .Property("segmentMass", &SkinnedRope::SegmentMass, &SkinnedRope::SetSegmentMass)
      .Property("segmentsAround", &SkinnedRope::SegmentsAround, &SkinnedRope::SetSegmentsAround)
      .Property("radius", &SkinnedRope::Radius, &SkinnedRope::SetRadius)
      .Property("lengthMultiplier", &SkinnedRope::LengthMultiplier, &SkinnedRope::SetLengthMultiplier);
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
  r.Register<Tire>("Tire");
}
