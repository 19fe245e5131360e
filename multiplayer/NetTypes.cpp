#include "multiplayer/NetTypes.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"
#include "multiplayer/NetGraph.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetScope.h"

namespace Multiplayer {

void RegisterReplicationTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<NetIdentity>("Multiplayer::NetIdentity").Property("sceneId", &NetIdentity::SceneId, &NetIdentity::SetSceneId);
  reg.Register<NetScope>("Multiplayer::NetScope")
      .Property("netId", &NetScope::NetId, &NetScope::SetNetId)
      .Property("AllowSuspendCollect", &NetScope::AllowSuspendCollect, &NetScope::SetAllowSuspendCollect);
  reg.Register<NetGraph>("Multiplayer::NetGraph").Property("color", &engine::Graphic::GetColor, &engine::Graphic::SetColor);
}

}  // namespace Multiplayer
