/*
 * Registers components under the names scene files use and deactivates the objects that carry
 * either console switch. Registration has to happen before a scene that names these types is
 * loaded.
 */
#include "core/PlatformStubs.h"

#include "core/FloppetAnalytics.h"
#include "core/GorvanStart.h"
#include "core/HandheldBrightness.h"
#include "engine/scene/Reflection.h"

void Tressel_DisableIfNotConsoleA::OnFirstFrame() { GetObject().SetActive(false); }
void Tressel_DisableIfNotConsoleB::OnFirstFrame() { GetObject().SetActive(false); }

void RegisterPlatformStubTypes() {
  auto& r = engine::TypeRegistry::Instance();
  // The string is what a scene file must spell, independently of the C++ identifier.
  r.Register<Tressel_DisableIfNotConsoleA>("Tressel_DisableIfNotConsoleA");
  r.Register<Tressel_DisableIfNotConsoleB>("Tressel_DisableIfNotConsoleB");
  r.Register<TresselManager::AchievementManager>("TresselManager::AchievementManager");
  r.Register<TresselManager::PlayersManager>("TresselManager::PlayersManager");
  r.Register<custom1>("custom1");
  r.Register<HandheldMovieUpdate>("HandheldMovieUpdate");
  r.Register<PauseOnLag>("PauseOnLag");
  r.Register<GorvanStart>("GorvanStart");
  r.Register<FloppetAnalytics>("FloppetAnalytics");
  // This registration also exposes a field, read and written through the getter and setter pair.
  r.Register<HandheldBrightness>("HandheldBrightness")
      .Property("shaderBrightness", &HandheldBrightness::ShaderName, &HandheldBrightness::SetShaderName);
}
