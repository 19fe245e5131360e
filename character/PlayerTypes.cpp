/*
 * Makes the player components known to the type registry and connects two outside callers to the
 * camera code. The registry part ties type and field names to C++ members; the rest assigns
 * callbacks through which figures scroll a camera and the options change its field of view and
 * smoothing.
 */
#include "character/PlayerTypes.h"

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/FloppetHooks.h"
#include "character/GameCamera.h"
#include "character/LocalPlayer.h"
#include "character/PlayerManager.h"
#include "character/RagdollTransparency.h"
#include "character/WaterSensor.h"
#include "core/save/Options.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"

void RegisterPlayerTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // The strings are the names under which the registry knows types and fields, separate from the
  // C++ identifiers. Renaming a member leaves its string as it is, and anything that looks a field
  // up by name depends on that string.
  reg.Register<FloppetControls>("FloppetControls")
      .Field("lookHScale", &FloppetControls::lookHScale)
      .Field("lookVScale", &FloppetControls::lookVScale)
      .Field("cameraYawSpeed", &FloppetControls::cameraYawSpeed)
      .Field("cameraPitchSpeed", &FloppetControls::cameraPitchSpeed)
      .Field("cameraYawInertia", &FloppetControls::cameraYawInertia)
      .Field("cameraPitchInertia", &FloppetControls::cameraPitchInertia);
  reg.Register<LocalPlayer>("LocalPlayer").ExecutionOrder(LocalPlayer::kExecutionOrder);
  reg.Register<PlayerManager>("PlayerManager");
  reg.Register<WaterSensor>("WaterSensor").Field("showDebug", &WaterSensor::showDebug);
  // The mode field also carries a list of value names, whose order has to agree with the enum's
  // values.
  reg.Register<CameraController3>("CameraController3")
      .Field("mode", &CameraController3::mode, {"Far", "Close", "FirstPerson"})
      .Field("wallLayers", &CameraController3::wallLayers)
      .Field("farTargetOffset", &CameraController3::farTargetOffset)
      .Field("farRange", &CameraController3::farRange)
      .Field("farRangeAction", &CameraController3::farRangeAction)
      .Field("closeTargetOffset", &CameraController3::closeTargetOffset)
      .Field("closeRange", &CameraController3::closeRange)
      .Field("closeRangeLookUp", &CameraController3::closeRangeLookUp)
      .Field("zoomInForce", &CameraController3::zoomInForce)
      .Field("zoomOutForce", &CameraController3::zoomOutForce)
      .Field("fpsTargetOffset", &CameraController3::fpsTargetOffset)
      .Field("nearClip", &CameraController3::nearClip)
      .Field("ignoreWalls", &CameraController3::ignoreWalls)
      .Field("floppet", &CameraController3::floppet)
      .Field("gameCam", &CameraController3::gameCam);
  reg.Register<GameCamera>("GameCamera");
  reg.Register<RagdollTransparency>("RagdollTransparency")
      .Field("cameraFadeDistance", &RagdollTransparency::cameraFadeDistance)
      .Field("armsActiveTransparency", &RagdollTransparency::armsActiveTransparency);

  // A figure shifted without motion takes its local player's camera along.
  FloppetHooks::scrollCamera = [](Floppet& figure, const engine::Vector3& offset) {
    // Matches by figure address, so a figure that no local player owns, such as one from
    // SpawnRemote, moves no camera. The list may hold null entries, and a player may lack a camera
    // controller.
    for (const auto& p : LocalPlayer::all)
      if (p && p->floppet.Get() == &figure && p->cameraController) p->cameraController->Scroll(offset);
  };

  OptionsTargets& t = Options::Targets();
  t.setCameraFov = [](float v) { CameraController3::SetFov(v); };
  t.setCameraSmoothing = [](float v) { CameraController3::SetSmoothing(v); };
}
