#include "GameTypes.h"

#include "core/Localize.h"
#include "core/PlatformStubs.h"
#include "core/QovResources.h"
#include "core/app/AppTypes.h"
#include "core/VersionDisplay.h"
#include "core/LocalizationManager.h"
#include "core/save/SaveSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/UiTypes.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/figures/FigureHelpers.h"
#include "multiplayer/NetGraph.h"
#include "multiplayer/NetTypes.h"
#include "multiplayer/stats/NetStats.h"
#include "engine/ui/Text.h"
#include "power/PowerTypes.h"

void RegisterGameTypes() {
  engine::RegisterPhysicsTypes();
  engine::RegisterAudioTypes();
  engine::RegisterRenderTypes();
  engine::RegisterUiTypes();
  RegisterAppTypes();
  Multiplayer::RegisterReplicationTypes();
  engine::TypeRegistry::Instance()
      .Register<Multiplayer::NetStats>("Multiplayer::NetStats")
      .Field("sendGraph", &Multiplayer::NetStats::sendGraph)
      .Field("recvGraph", &Multiplayer::NetStats::recvGraph)
      .Field("latencyGraph", &Multiplayer::NetStats::latencyGraph)
      .Field("recvLabel", &Multiplayer::NetStats::recvLabel)
      .Field("sendLabel", &Multiplayer::NetStats::sendLabel)
      .Field("latencyLabel", &Multiplayer::NetStats::latencyLabel);
  FloppetAPI::RegisterLevelKitTypes();
  FloppetAPI::RegisterLevelKitFigureTypes();
  RegisterPowerTypes();
  RegisterPlatformStubTypes();
  SaveSystem::RegisterType();
  QovResources::RegisterType();
  Localize::Install();
  engine::TypeRegistry::Instance().Register<VersionDisplay>("VersionDisplay");
  // The chosen language lives in the engine preference store; the device reports its own.
  LocalizationManager::SetLanguageStore(
      {[] { return engine::PreferenceStore::Instance().GetString(LocalizationManager::kPreferenceKey); },
       [](const std::string& language) {
         engine::PreferenceStore::Instance().SetString(LocalizationManager::kPreferenceKey, language);
         engine::PreferenceStore::Instance().Save();
       },
       [] { return std::string(engine::DeviceInfo::LanguageName(engine::DeviceInfo::Language())); }});
}
