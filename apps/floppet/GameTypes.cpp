#include "GameTypes.h"

#include "audio/AudioTypes.h"
#include "audio/Listener.h"
#include "character/Floppet.h"
#include "character/GroundManager.h"
#include "character/LocalPlayer.h"
#include "character/NetPlayerFigure.h"
#include "core/LocalizationManager.h"
#include "core/Localize.h"
#include "core/PlatformStubs.h"
#include "core/QovResources.h"
#include "core/VersionDisplay.h"
#include "core/save/SaveSystem.h"
#include "content/WorkshopRepository.h"
#include "customization/CustomizationTypes.h"
#include "customization/PlayerSkin.h"
#include "destruction/DestructionTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/debuggui/DebugGuiTypes.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/AppTypes.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/figures/FigureHelpers.h"
#include "mechanisms/MechanismTypes.h"
#include "menus/chat/NetChat.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetGraph.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetPlayerMoves.h"
#include "multiplayer/NetTypes.h"
#include "multiplayer/stats/NetStats.h"
#include "power/PowerTypes.h"

void RegisterGameTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterAudioTypes();
  RegisterAudioGameTypes();
  engine::RegisterRenderTypes();
  engine::RegisterSceneTypes();
  engine::RegisterUiTypes();
  engine::RegisterDebugGuiTypes();
  RegisterAppTypes();
  RegisterCustomizationTypes();
  Multiplayer::RegisterReplicationTypes();
  engine::TypeRegistry::Instance()
      .Register<Multiplayer::NetStats>("Multiplayer::NetStats")
      .Field("sendGraph", &Multiplayer::NetStats::sendGraph)
      .Field("recvGraph", &Multiplayer::NetStats::recvGraph)
      .Field("latencyGraph", &Multiplayer::NetStats::latencyGraph)
      .Field("recvLabel", &Multiplayer::NetStats::recvLabel)
      .Field("sendLabel", &Multiplayer::NetStats::sendLabel)
      .Field("latencyLabel", &Multiplayer::NetStats::latencyLabel);
  Multiplayer::NetChat::RegisterType();
  FloppetAPI::RegisterLevelKitTypes();
  FloppetAPI::RegisterLevelKitFigureTypes();
  RegisterMechanismTypes();
  RegisterPowerTypes();
  RegisterDestructionTypes();
  RegisterPlatformStubTypes();
  SaveSystem::RegisterType();
  QovResources::RegisterType();
  Localize::Install();
  engine::TypeRegistry::Instance().Register<VersionDisplay>("VersionDisplay");
  // A player of this device gets its figure, controls and camera rig from the player template.
  // Its head is an ear of the listener while it lives. A player of another device gets the
  // same figure without the device's input or camera. Either way its parts replicate.
  Multiplayer::NetPlayerHooks::dressPlayer = [](Multiplayer::NetPlayer& player) {
    LocalPlayer* local = NetPlayerFigure::Dress(player);
    if (local && local->floppet && Listener::instance) Listener::instance->AddFloppet(*local->floppet);
    if (!player.skinData.empty()) PlayerSkin::Dress(player.GetObject(), player.skinData);
  };
  // The figure wears its player's look: this device's seats their stored skins, the others the
  // looks their devices sent (or the host passed on).
  Multiplayer::NetPlayerHooks::skinApplied = [](Multiplayer::NetPlayer& player) {
    PlayerSkin::Dress(player.GetObject(), player.skinData);
  };
  Multiplayer::NetPlayerHooks::localSkinData = [](uint32_t coopIndex) {
    WorkshopRepository* repo = WorkshopRepository::instance;
    auto skin = repo ? repo->presetRepo.GetPlayerSkin(static_cast<int>(coopIndex)) : nullptr;
    return skin ? skin->GetSerialized() : std::vector<uint8_t>{};
  };
  Multiplayer::NetPlayerHooks::localSkinCRC = [](uint32_t coopIndex) {
    WorkshopRepository* repo = WorkshopRepository::instance;
    auto skin = repo ? repo->presetRepo.GetPlayerSkin(static_cast<int>(coopIndex)) : nullptr;
    return skin ? skin->GetCRC() : std::vector<uint8_t>{};
  };
  Multiplayer::NetPlayerHooks::figureBodies = [](Multiplayer::NetPlayer& player) {
    return NetPlayerFigure::BodiesUnder(player.GetObject());
  };
  // Every player's input goes the session's way: read here or received, sent, merged, applied.
  Multiplayer::NetPlayerMoves::Install();
  NetPlayerFigure::InstallMoveHooks();
  Multiplayer::NetPlayerHooks::undressPlayer = [](Multiplayer::NetPlayer& player) {
    LocalPlayer* local = player.GetObject().GetComponentInChildren<LocalPlayer>(true);
    if (!local) return;
    if (local->floppet && Listener::instance) Listener::instance->RemoveFloppet(*local->floppet);
    LocalPlayer::Remove(*local);
  };
  // A contact counts only while the physics keeps reporting it: after each step the figure's
  // standing list of the step becomes the current one.
  Multiplayer::NetPlayerHooks::postStep = [](Multiplayer::NetPlayer& player) {
    if (Floppet* figure = player.GetObject().GetComponentInChildren<Floppet>(true))
      if (figure->groundManager) figure->groundManager->PostFixedUpdate();
  };
  // The chosen language lives in the engine preference store; the device reports its own.
  LocalizationManager::SetLanguageStore(
      {[] { return engine::PreferenceStore::Instance().GetString(LocalizationManager::kPreferenceKey); },
       [](const std::string& language) {
         engine::PreferenceStore::Instance().SetString(LocalizationManager::kPreferenceKey, language);
         engine::PreferenceStore::Instance().Save();
       },
       [] { return std::string(engine::DeviceInfo::LanguageName(engine::DeviceInfo::Language())); }});
}
