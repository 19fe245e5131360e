/*
 * Gives a session player its body in the scene and connects that body to the multiplayer movement
 * code. Dress picks the path: a player whose host is local gets the device's own player through
 * LocalPlayer::Spawn, any other goes through SpawnRemote, and both end with a follower bound to
 * the ragdoll. Once InstallMoveHooks has run, the movement code reaches the figure through hooks
 * that look up figure and controls afresh on each call, so no pointer is kept between steps.
 * Bodies and BodiesUnder list the ragdoll's parts in the order of the network table.
 */
#include "character/NetPlayerFigure.h"

#include <utility>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/LocalPlayer.h"
#include "character/NetFigureFollower.h"
#include "character/Ragdoll.h"
#include "core/AppSate.h"
#include "core/MenuStates.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetPlayerMoves.h"

namespace NetPlayerFigure {

namespace {

Floppet* FigureOf(Multiplayer::NetPlayer& player) { return player.GetObject().GetComponentInChildren<Floppet>(true); }

// Prefers the controls the figure itself refers to. The search under the player's object covers a
// figure that is missing or not yet linked to its controls, and may still return null.
FloppetControls* ControlsOf(Multiplayer::NetPlayer& player) {
  Floppet* f = FigureOf(player);
  if (f && f->controls) return f->controls.Get();
  return player.GetObject().GetComponentInChildren<FloppetControls>(true);
}

/// The same input in the other struct (both have the same fields).
template <typename To, typename From>
To CopyInput(const From& in) {
  // Copies field by field, so a field added to both structs also has to be added here; otherwise
  // it silently keeps its default value in each direction.
  To out;
  out.walkForward = in.walkForward;
  out.walkRight = in.walkRight;
  out.cameraPitch = in.cameraPitch;
  out.cameraYaw = in.cameraYaw;
  out.bodyPitch = in.bodyPitch;
  out.leftArmPitch = in.leftArmPitch;
  out.rightArmPitch = in.rightArmPitch;
  out.leftExtend = in.leftExtend;
  out.rightExtend = in.rightExtend;
  out.jump = in.jump;
  out.playDead = in.playDead;
  out.holding = in.holding;
  out.releaseArms = in.releaseArms;
  return out;
}

FloppetControls::InputState ToControls(const Multiplayer::NetInputState& in) { return CopyInput<FloppetControls::InputState>(in); }
Multiplayer::NetInputState FromControls(const FloppetControls::InputState& in) { return CopyInput<Multiplayer::NetInputState>(in); }

/// Every session figure follows its received parts wherever its bodies are not master.
void AddFollower(Floppet& figure) {
  Ragdoll* body = figure.ragdoll ? figure.ragdoll.Get() : figure.GetObject().GetComponentInChildren<Ragdoll>(true);
  if (!body) return;
  // An existing follower is reused and bound again, so a second call for the same figure does not
  // stack another component.
  NetFigureFollower* follower = figure.GetObject().GetComponent<NetFigureFollower>();
  if (!follower) follower = &figure.GetObject().AddComponent<NetFigureFollower>();
  follower->Bind(*body);
}

}  // namespace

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
  // The match is exact and case-sensitive, unlike the lowercased object names that Ragdoll::Build
  // looks up.
  for (const auto& [name, segment] : fields)
    if (name == field) return segment;
  return nullptr;
}

std::vector<engine::Object*> Bodies(const Ragdoll& ragdoll) {
  std::vector<engine::Object*> bodies;
  for (const Multiplayer::NetPlayerBodyPart& part : Multiplayer::NetPlayer::kBodyParts) {
    const FloppetSegment* s = Segment(ragdoll, part.segment);
    // A missing part still takes its slot as null. Skipping it would shift the later entries, and
    // index i would no longer belong to kBodyParts[i].
    bodies.push_back(s ? s->transform.Get() : nullptr);
  }
  return bodies;
}

std::vector<engine::Object*> BodiesUnder(engine::Object& player) {
  const Floppet* figure = player.GetComponentInChildren<Floppet>(true);
  // No figure or no ragdoll gives an empty vector, whereas a ragdoll with unbound parts gives a
  // full-length one containing nulls. Callers have to handle both.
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
    // The template was instantiated under the holder, so destroying the holder also discards
    // whatever was made without a figure.
    engine::Engine::Instance().Destroy(holder);
    return nullptr;
  }
  // Removal is immediate because the component has to be gone before the holder is activated
  // below.
  if (LocalPlayer* local = root->GetComponent<LocalPlayer>()) engine::Engine::Instance().DestroyImmediate(*local);
  if (CameraController3* rig = root->GetComponentInChildren<CameraController3>(true)) rig->GetObject().SetActive(false);
  holder.SetActive(true);
  // BindBall needs the hips that Ragdoll::Build finds; without them it logs an error and leaves
  // the spring unconnected.
  if (Ragdoll* body = figure->GetObject().GetComponentInChildren<Ragdoll>(true)) body->BindBall(figure->GetObject());
  figure->isLocalPlayer = false;
  figure->Initialize();
  AddFollower(*figure);
  return figure;
}

LocalPlayer* Dress(Multiplayer::NetPlayer& player) {
  // A player with no host is treated like one from another device.
  if (!player.host || !player.host->isLocal) {
    SpawnRemote(player.GetObject());
    return nullptr;
  }
  LocalPlayer* local = LocalPlayer::Spawn("Player", &player.GetObject());
  if (local) local->sessionInput = true;
  // The figure is looked up through the player rather than through local, so the follower is added
  // to whichever figure is found under the player's object.
  if (Floppet* figure = FigureOf(player)) AddFollower(*figure);
  return local;
}

void InstallMoveHooks() {
  using Multiplayer::NetMoveHooks;
  // The hooks are static and capture nothing, so installing them again merely assigns the same
  // behaviour.
  NetMoveHooks::takesInput = [](Multiplayer::NetPlayer& p) {
    const Floppet* f = FigureOf(p);
    return f && !f->disableInput && ControlsOf(p);
  };
  NetMoveHooks::readInput = [](Multiplayer::NetPlayer& p, Multiplayer::NetInputState& in) {
    FloppetControls* controls = ControlsOf(p);
    if (!controls) return;
    // ReadInput writes only what the devices give; the rest keeps the step's earlier values.
    FloppetControls::InputState state = ToControls(in);
    controls->ReadInput(state);
    in = FromControls(state);
  };
  NetMoveHooks::inputPaused = [] {
    // The pause menu counts in every application state. Other menus count only in a lobby:
    // ServerLobby with some other menu open pauses input, while the same menu outside a lobby does
    // not.
    if (MenuStates::state == MenuSystemState::PauseMenu) return true;
    const AppSate s = AppStatus::State();
    return (s == AppSate::ServerLobby || s == AppSate::ClientLobby) && MenuStates::state != MenuSystemState::Inactive;
  };
  NetMoveHooks::hasGrabbed = [](Multiplayer::NetPlayer& p) {
    const Floppet* f = FigureOf(p);
    return f && f->hasGrabbed;
  };
  NetMoveHooks::handleInput = [](Multiplayer::NetPlayer& p, const Multiplayer::NetInputState& in) {
    if (FloppetControls* controls = ControlsOf(p)) controls->HandleInput(ToControls(in));
  };
}

}  // namespace NetPlayerFigure
