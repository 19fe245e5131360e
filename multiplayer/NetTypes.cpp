/*
 * Describes the replication components to the engine's type registry, giving each one a full type
 * name and, where it has any, its editable members. Members bound with Field are reached directly
 * through a member pointer, while those bound with Property pass through a getter and setter. The
 * single function keeps no state of its own; everything it does ends up in the registry singleton.
 */
#include "multiplayer/NetTypes.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetBodySleep.h"
#include "multiplayer/NetGraph.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScene.h"
#include "multiplayer/NetSceneManager.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetSetActive.h"

namespace Multiplayer {

void RegisterReplicationTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<NetIdentity>("Multiplayer::NetIdentity").Property("sceneId", &NetIdentity::SceneId, &NetIdentity::SetSceneId);
  reg.Register<NetScope>("Multiplayer::NetScope")
      .Property("netId", &NetScope::NetId, &NetScope::SetNetId)
      .Property("AllowSuspendCollect", &NetScope::AllowSuspendCollect, &NetScope::SetAllowSuspendCollect);
  // NetScope's two properties are listed again although NetScope is named as the base, so renaming
  // one in the entry above leaves the old name in force here.
  reg.Register<NetScene>("Multiplayer::NetScene")
      .Base<NetScope>()
      .Property("netId", &NetScope::NetId, &NetScope::SetNetId)
      .Property("AllowSuspendCollect", &NetScope::AllowSuspendCollect, &NetScope::SetAllowSuspendCollect);
  reg.Register<NetSceneManager>("Multiplayer::NetSceneManager");
  // The unsigned id is exposed as an int. The setter clamps negatives, so -1 is stored as 0
  // instead of wrapping to 4294967295.
  reg.Register<NetSceneLocal>("Multiplayer::NetSceneLocal")
      .Property<int>("netId", [](const NetSceneLocal& l) { return static_cast<int>(l.netId); },
                     [](NetSceneLocal& l, const int& v) { l.netId = v < 0 ? 0u : static_cast<uint32_t>(v); });
  reg.Register<NetSetActive>("Multiplayer::NetSetActive");
  // The two name lists differ, so they can't be shared: "Relative" is the fifth name for position
  // but the eighth for rotation, after the three single-axis Euler choices. Both precisions and
  // the respawn event go through setters; the other members are written without NetBody being
  // told.
  reg.Register<NetBody>("Multiplayer::NetBody")
      .Field("relativeTo", &NetBody::relativeTo)
      .Field("syncPosition", &NetBody::syncPosition, {"None", "Absolute", "World", "Local", "Relative"})
      .Field("syncRotation", &NetBody::syncRotation,
             {"None", "Absolute", "World", "Local", "EulerX", "EulerY", "EulerZ", "Relative"})
      .Field("posRangeOverride", &NetBody::posRangeOverride)
      .Property("posPrecision", &NetBody::PosPrecision, &NetBody::SetPosPrecision)
      .Property("rotPrecision", &NetBody::RotPrecision, &NetBody::SetRotPrecision)
      .Field("smooth", &NetBody::smooth)
      .Field("respawn", &NetBody::respawn)
      .Field("despawnHeight", &NetBody::despawnHeight)
      .Field("respawnHeight", &NetBody::respawnHeight)
      .Property("m_respawnEvent", &NetBody::RespawnEvent, &NetBody::SetRespawnEvent)
      .Field("disableSleep", &NetBody::disableSleep);
  reg.Register<NetBodySleepOverride>("Multiplayer::NetBodySleepOverride")
      .Field("freezeDrag", &NetBodySleepOverride::freezeDrag)
      .Field("freezeDragAngular", &NetBodySleepOverride::freezeDragAngular)
      .Field("sleepTreshold", &NetBodySleepOverride::sleepTreshold)
      .Field("dampFrom", &NetBodySleepOverride::dampFrom)
      .Field("dampTo", &NetBodySleepOverride::dampTo);
  // The accessors belong to engine::Graphic, so this is the graphic's own colour and not a
  // separate one kept by the graph.
  reg.Register<NetGraph>("Multiplayer::NetGraph").Property("color", &engine::Graphic::GetColor, &engine::Graphic::SetColor);
}

}  // namespace Multiplayer
