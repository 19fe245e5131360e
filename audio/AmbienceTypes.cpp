/*
 * Registers the level audio components with the engine's type registry, giving each type and its
 * exposed members a string name. The function has to be called before anything looks these types
 * up by name. Plain members are registered as fields, while values that need a check or conversion
 * go through a getter and setter pair. Run-time state, such as the lists the controllers gather,
 * is left out. The full headers are needed because a pointer to a member requires a complete
 * class.
 */
#include "audio/Ambience.h"
#include "audio/AmbienceSource.h"
#include "audio/AmbienceZone.h"
#include "audio/AmbienceManager.h"
#include "audio/AmbienceMix.h"
#include "audio/AmbienceZoneTrigger.h"
#include "audio/LegacyAmbienceSource.h"
#include "audio/AudioGrid.h"
#include "audio/AudioGridOverride.h"
#include "audio/AudioTypes.h"
#include "audio/GridSnapshot.h"
#include "audio/Reverb.h"
#include "audio/ReverbManager.h"
#include "audio/ReverbZone.h"
#include "audio/Sound2.h"
#include "audio/StartSoundTrigger.h"
#include "audio/TriggerSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"

// The strings are separate from the C++ identifiers: renaming a member leaves its registered name
// as it was, while editing a string changes the name that lookups must use.
void RegisterAmbienceTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // Only the two settings are exposed; the beds, zones and active zone are found while the level
  // runs.
  reg.Register<Ambience>("Ambience").Field("useTriggers", &Ambience::useTriggers).Field("forcedZone", &Ambience::forcedZone);
  // The duration is a property so that a written value passes through SetTransitionDuration, which
  // enforces the minimum; as a plain field, a 0 could get in. The sources and volumes lists are
  // paired by index but registered separately, so their lengths can differ and the code using them
  // has to allow for that.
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
  // The qualified name keeps this bed apart from the older global AmbienceSource registered below.
  // It names Sound2 as its base and adds no field, since its own members only describe a running
  // fade.
  reg.Register<FloppetAPI::AmbienceSource>("FloppetAPI::AmbienceSource").Base<Sound2>();
  reg.Register<ReverbZone>("ReverbZone")
      .Field("weight", &ReverbZone::weight)
      .Field("level", &ReverbZone::level)
      .Field("delay", &ReverbZone::delay)
      .Field("diffusion", &ReverbZone::diffusion)
      .Field("innerZoneOffset", &ReverbZone::innerZoneOffset)
      .Field("lowPass", &ReverbZone::lowPass)
      .Field("highPass", &ReverbZone::highPass);
  // This type and the next are registered by name alone, with no exposed members.
  reg.Register<ReverbManager>("ReverbManager");
  reg.Register<Reverb>("Reverb");
  reg.Register<TriggerSound>("TriggerSound")
      .Field("acceptPlayer", &TriggerSound::acceptPlayer)
      .Field("acceptColliders", &TriggerSound::acceptColliders)
      .Field("minVelocity", &TriggerSound::minVelocity)
      .Field("maxVelocity", &TriggerSound::maxVelocity)
      .Field("minAngular", &TriggerSound::minAngular)
      .Field("maxAngular", &TriggerSound::maxAngular)
      .Field("minVolume", &TriggerSound::minVolume)
      .Field("minDelay", &TriggerSound::minDelay)
      .Field("sound", &TriggerSound::sound)
      .Field("scenicSound", &TriggerSound::scenicSound);
  // The map is exposed through its path accessors, not as a plain member; GridSnapshot below does
  // the same.
  reg.Register<AudioGrid>("AudioGrid")
      .Property("map", &AudioGrid::MapPath, &AudioGrid::SetMapPath)
      .Field("size", &AudioGrid::size)
      .Field("sounds", &AudioGrid::sounds)
      .Field("lowPass", &AudioGrid::lowPass)
      .Field("volumeTreshold", &AudioGrid::volumeTreshold)
      .Field("interactive", &AudioGrid::interactive)
      .Field("fadeDuration", &AudioGrid::fadeDuration);
  reg.Register<AudioGridOverride>("AudioGridOverride")
      .Field("layer", &AudioGridOverride::layer)
      .Field("innerZoneOffset", &AudioGridOverride::innerZoneOffset)
      .Field("baseOpacity", &AudioGridOverride::baseOpacity);
  reg.Register<GridSnapshot>("GridSnapshot")
      .Property("map", &GridSnapshot::MapPath, &GridSnapshot::SetMapPath)
      .Field("snapshots", &GridSnapshot::snapshots)
      .Field("size", &GridSnapshot::size);
  // No fields: its zones, loops and playing mix are filled in as triggers report.
  reg.Register<AmbienceManager>("AmbienceManager");
  // Volumes belong to sources by index; a loop without a volume is faded to 0.
  reg.Register<AmbienceMix>("AmbienceMix").Field("sources", &AmbienceMix::sources).Field("volumes", &AmbienceMix::volumes);
  reg.Register<AmbienceSource>("AmbienceSource");
  // The mix reference is what AmbienceManager plays when this trigger wins; if it is empty, the
  // manager keeps the current mix.
  reg.Register<AmbienceZoneTrigger>("AmbienceZoneTrigger")
      .Field("mix", &AmbienceZoneTrigger::mix)
      .Field("priority", &AmbienceZoneTrigger::priority)
      .Property("transitionDuration", &AmbienceZoneTrigger::TransitionDuration, &AmbienceZoneTrigger::SetTransitionDuration);
  reg.Register<StartSoundTrigger>("StartSoundTrigger")
      .Field("sound2", &StartSoundTrigger::sound2)
      .Field("loop", &StartSoundTrigger::loop);
}
