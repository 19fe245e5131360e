#include "audio/Ambience.h"
#include "audio/AmbienceSource.h"
#include "audio/AmbienceZone.h"
#include "audio/AudioTypes.h"
#include "audio/Sound2.h"
#include "engine/scene/Reflection.h"

void RegisterAmbienceTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Register<Ambience>("Ambience").Field("useTriggers", &Ambience::useTriggers).Field("forcedZone", &Ambience::forcedZone);
  reg.Register<AmbienceZone>("AmbienceZone")
      .Field("priority", &AmbienceZone::priority)
      .Property("transitionDuration", &AmbienceZone::TransitionDuration, &AmbienceZone::SetTransitionDuration)
      .Field("mainVerbLevel", &AmbienceZone::mainVerbLevel)
      .Field("musicLevel", &AmbienceZone::musicLevel)
      .Field("ambienceLevel", &AmbienceZone::ambienceLevel)
      .Field("effectsLevel", &AmbienceZone::effectsLevel)
      .Field("physicsLevel", &AmbienceZone::physicsLevel)
      .Field("characterLevel", &AmbienceZone::characterLevel)
      .Field("ambienceFxLevel", &AmbienceZone::ambienceFxLevel)
      .Field("sources", &AmbienceZone::sources)
      .Field("volumes", &AmbienceZone::volumes);
  reg.Register<FloppetAPI::AmbienceSource>("FloppetAPI::AmbienceSource").Base<Sound2>();
}
