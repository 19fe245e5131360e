#include "character/NetPlayerFigure.h"

#include <utility>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/LocalPlayer.h"
#include "character/Ragdoll.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "multiplayer/NetPlayer.h"

namespace NetPlayerFigure {

const FloppetSegment* Segment(const Ragdoll& r, std::string_view field) {
  const std::pair<std::string_view, const FloppetSegment*> fields[] = {
      {"partBall", &r.partBall},           {"partHips", &r.partHips},
      {"partWaist", &r.partWaist},         {"partChest", &r.partChest},
      {"partHead", &r.partHead},           {"partLeftArm", &r.partLeftArm},
      {"partLeftForearm", &r.partLeftForearm}, {"partLeftHand", &r.partLeftHand},
      {"partLeftThigh", &r.partLeftThigh}, {"partLeftLeg", &r.partLeftLeg},
      {"partLeftFoot", &r.partLeftFoot},   {"partRightArm", &r.partRightArm},
      {"partRightForearm", &r.partRightForearm}, {"partRightHand", &r.partRightHand},
      {"partRightThigh", &r.partRightThigh}, {"partRightLeg", &r.partRightLeg},
      {"partRightFoot", &r.partRightFoot},
  };
  for (const auto& [name, segment] : fields)
    if (name == field) return segment;
  return nullptr;
}

std::vector<engine::Object*> Bodies(const Ragdoll& ragdoll) {
  std::vector<engine::Object*> bodies;
  for (const Multiplayer::NetPlayerBodyPart& part : Multiplayer::NetPlayer::kBodyParts) {
    const FloppetSegment* s = Segment(ragdoll, part.segment);
    bodies.push_back(s ? s->transform.Get() : nullptr);
  }
  return bodies;
}

std::vector<engine::Object*> BodiesUnder(engine::Object& player) {
  const Floppet* figure = player.GetComponentInChildren<Floppet>(true);
  if (!figure || !figure->ragdoll) return {};
  return Bodies(*figure->ragdoll);
}

Floppet* SpawnRemote(engine::Object& player, const std::string& templateName) {
  // Built inactive, so the template's own input reading never starts on this figure.
  engine::Object& holder = engine::Engine::Instance().CreateObject("Remote figure", &player);
  holder.SetActive(false);
  engine::Object* root = engine::SceneFile::Instantiate(templateName, &holder);
  Floppet* figure = root ? root->GetComponentInChildren<Floppet>(true) : nullptr;
  if (!figure) {
    engine::Log::Error("the player template \"" + templateName + "\" has no figure");
    engine::Engine::Instance().Destroy(holder);
    return nullptr;
  }
  if (LocalPlayer* local = root->GetComponent<LocalPlayer>()) engine::Engine::Instance().DestroyImmediate(*local);
  if (CameraController3* rig = root->GetComponentInChildren<CameraController3>(true)) rig->GetObject().SetActive(false);
  holder.SetActive(true);
  if (Ragdoll* body = figure->GetObject().GetComponentInChildren<Ragdoll>(true)) body->BindBall(figure->GetObject());
  figure->isLocalPlayer = false;
  figure->Initialize();
  return figure;
}

}  // namespace NetPlayerFigure
