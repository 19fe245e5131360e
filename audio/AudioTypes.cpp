/*
 * Tells the engine's type registry the name and exposed members of each audio component, then
 * installs the hook that gives a figure its sound parts. Plain members are registered by member
 * pointer; clips, atomics, JSON and a few others go through getter and setter pairs that turn them
 * into strings or numbers and back. Clip lists share one pair of helpers, so a list is exposed as
 * asset names and loaded again when those names are written. The hook runs later, per figure, and
 * ties together a FloppetAudio, the ragdoll's collision sensors and the head's FloppetHead.
 */
#include "audio/AudioTypes.h"

#include <string>
#include <vector>

#include "audio/AudioOverlay.h"
#include "audio/AudioOverlayShortcut.h"
#include "audio/AudioRouting.h"
#include "audio/CollisionAudioEngine.h"
#include "audio/CollisionAudioSensor.h"
#include "audio/CollisionSound.h"
#include "audio/AudioSourcePool.h"
#include "audio/CalculateAttenuation.h"
#include "audio/FloppetAudio.h"
#include "audio/FootCollisionAudioSensor.h"
#include "audio/Listener.h"
#include "audio/CrossFadingSource.h"
#include "audio/GameAudio.h"
#include "audio/Grain.h"
#include "audio/GrainProc.h"
#include "audio/LowPassRide.h"
#include "audio/RandomPlayback.h"
#include "audio/ServoSound.h"
#include "audio/SoundManager.h"
#include "audio/SoundManagerTemplate.h"
#include "audio/SampleLibrary.h"
#include "audio/ShatterAudio.h"
#include "audio/Sound2.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundLibrarySample.h"
#include "audio/SoundSourcePool.h"
#include "audio/TriggerEnterSound.h"
#include "engine/physics/Collider.h"
#include "character/Floppet.h"
#include "character/FloppetHead.h"
#include "character/FloppetHooks.h"
#include "character/Ragdoll.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflection.h"

namespace {

// Gives the exposed form of a clip list: one asset name per entry, in the same order. A null entry
// becomes an empty string instead of being dropped, so positions hold: {a, null, b} gives three
// names with the middle one empty.
std::vector<std::string> ClipNames(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  std::vector<std::string> out;
  for (const auto& c : clips) out.push_back(c ? c->AssetName() : std::string());
  return out;
}

// Reverses ClipNames entry by entry. An empty name turns back into a null clip without a call to
// Load, so gaps survive a round trip and the result is as long as the input. A name listed twice
// is asked for twice.
std::vector<std::shared_ptr<engine::AudioClip>> LoadClips(const std::vector<std::string>& names) {
  std::vector<std::shared_ptr<engine::AudioClip>> out;
  for (const auto& n : names) out.push_back(n.empty() ? nullptr : engine::AudioClip::Load(n));
  return out;
}

// Shared by the poolId fields of AudioSourcePool and SampleLibrary, so both offer the same
// choices. The list is built during static initialisation, so RegisterAudioGameTypes must not be
// called from another file's static initialiser, which could run before it exists.
const std::vector<std::string> kPoolIds = {"", "Impacts", "Environment"};

}  // namespace

// Each Register call starts a chain that adds members to that one type. The string is the member's
// outside name and is independent of the C++ name, so renaming a C++ member leaves stored data
// readable, while changing a string breaks the link to data stored under the old one. Lambdas used
// as accessors capture nothing and work on the instance handed to them.
void RegisterAudioGameTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // The ambience and music components live in their own registration functions; calling both from
  // here lets start-up code make a single call for the whole audio side.
  RegisterAmbienceTypes();
  RegisterMusicTypes();
  reg.Register<AudioRouting>("AudioRouting")
      .Field("footsteps", &AudioRouting::footsteps)
      .Field("body", &AudioRouting::body)
      .Field("grab", &AudioRouting::grab)
      .Field("dialogue", &AudioRouting::dialogue)
      .Field("tutorials", &AudioRouting::tutorials)
      .Field("music", &AudioRouting::music)
      .Field("ambience", &AudioRouting::ambience)
      .Field("effects", &AudioRouting::effects)
      .Field("physics", &AudioRouting::physics)
      .Field("ambienceFX", &AudioRouting::ambienceFX);
  // Registered by type name alone, as CrossFadingSource and AudioOverlay are further down: the
  // registry knows the type, but no member is exposed here.
  reg.Register<SoundSourcePool>("SoundSourcePool");
  // Writing one of these fields only changes the number. The curves on the audio sources are built
  // from them in Generate, which is registered as a method so that it can be called by name once
  // the fields are set.
  reg.Register<CalculateAttenuation>("CalculateAttenuation")
      .Field("falloffStart", &CalculateAttenuation::falloffStart)
      .Field("falloffPower", &CalculateAttenuation::falloffPower)
      .Field("lpStart", &CalculateAttenuation::lpStart)
      .Field("lpPower", &CalculateAttenuation::lpPower)
      .Field("spreadNear", &CalculateAttenuation::spreadNear)
      .Field("spreadFar", &CalculateAttenuation::spreadFar)
      .Field("spatialNear", &CalculateAttenuation::spatialNear)
      .Field("spatialFar", &CalculateAttenuation::spatialFar)
      .Method("Generate", &CalculateAttenuation::Generate);
  // SurfaceTypes::FieldNames() is called while this registration runs, so the surface names must
  // be ready by then. The same list serves surf1 and surf2 of the next type, which keeps the
  // choices for a surface the same in the three places.
  reg.Register<CollisionAudioEngine>("CollisionAudioEngine")
      .Field("minVelocity", &CollisionAudioEngine::minVelocity)
      .Field("minImpulse", &CollisionAudioEngine::minImpulse)
      .Field("hitDelay", &CollisionAudioEngine::hitDelay)
      .Field("unitImpulse", &CollisionAudioEngine::unitImpulse)
      .Field("unitVelocity", &CollisionAudioEngine::unitVelocity)
      .Field("runtimeConfigs", &CollisionAudioEngine::runtimeConfigs)
      .Field("soloSurface", &CollisionAudioEngine::soloSurface, SurfaceTypes::FieldNames());
  reg.Register<CollisionAudioSurfSurfConfig>("CollisionAudioSurfSurfConfig")
      .Field("surf1", &CollisionAudioSurfSurfConfig::surf1, SurfaceTypes::FieldNames())
      .Field("surf2", &CollisionAudioSurfSurfConfig::surf2, SurfaceTypes::FieldNames())
      .Field("isDefault", &CollisionAudioSurfSurfConfig::isDefault)
      .Field("link", &CollisionAudioSurfSurfConfig::link)
      .Field("hit", &CollisionAudioSurfSurfConfig::hit)
      .Field("slide", &CollisionAudioSurfSurfConfig::slide)
      .Field("slideTreshold", &CollisionAudioSurfSurfConfig::slideTreshold);
  reg.Register<CollisionAudioSensor>("CollisionAudioSensor")
      .Field("showDebug", &CollisionAudioSensor::showDebug)
      .Field("pitch", &CollisionAudioSensor::pitch)
      .Field("volume", &CollisionAudioSensor::volume);
  // Base brings in the members registered for CollisionAudioSensor, so only the extra one is
  // listed. In this function a base type is registered ahead of the types that name it; keep that
  // order when adding or moving entries.
  reg.Register<FootCollisionAudioSensor>("FootCollisionAudioSensor")
      .Base<CollisionAudioSensor>()
      .Field("floppet", &FootCollisionAudioSensor::floppet);
  reg.Register<Listener>("Listener")
      .Field("originalParent", &Listener::originalParent)
      .Field("transformOverride", &Listener::transformOverride);
  // The outside name "template" cannot be the member's own name, because it is a C++ keyword; the
  // member is therefore templateName.
  reg.Register<AudioSourcePool>("AudioSourcePool")
      .Field("poolId", &AudioSourcePool::poolId, kPoolIds)
      .Field("template", &AudioSourcePool::templateName)
      .Field("minItems", &AudioSourcePool::minItems)
      .Field("maxItems", &AudioSourcePool::maxItems);
  // The path is read and written through Path and SetPath and not by member pointer, so a write
  // through the registry runs the same code as a direct call to SetPath.
  reg.Register<SoundLibrary>("SoundLibrary")
      .Property("path", &SoundLibrary::Path, &SoundLibrary::SetPath)
      .Field("isMain", &SoundLibrary::isMain);
  // Writing "clips" builds a complete new list and then assigns it, so the former entries are
  // replaced and not added to.
  reg.Register<SoundLibrarySample>("SoundLibrarySample")
      .Field("category", &SoundLibrarySample::category)
      .Field("vB", &SoundLibrarySample::vB)
      .Field("vR", &SoundLibrarySample::vR)
      .Field("pB", &SoundLibrarySample::pB)
      .Field("pR", &SoundLibrarySample::pR)
      .Field("crossFade", &SoundLibrarySample::crossFade)
      .Property<std::vector<std::string>>(
          "clips", [](const SoundLibrarySample& s) { return ClipNames(s.clips); },
          [](SoundLibrarySample& s, const std::vector<std::string>& names) { s.clips = LoadClips(names); });
  // "clips" and "clipsRms" are separate entries: writing the clip names replaces the clips and
  // leaves the stored loudness values as they were. Whoever changes one list has to bring the
  // other into line.
  reg.Register<SampleLibrary>("SampleLibrary")
      .Field("poolId", &SampleLibrary::poolId, kPoolIds)
      .Field("levelDB", &SampleLibrary::levelDB)
      .Field("maxVoices", &SampleLibrary::maxVoices)
      .Field("maxVoicesPerEntity", &SampleLibrary::maxVoicesPerEntity)
      .Field("blockTime", &SampleLibrary::blockTime)
      .Field("dontBlockLouder", &SampleLibrary::dontBlockLouder)
      .Field("rndVolumeMin", &SampleLibrary::rndVolumeMin)
      .Field("rndVolumeMax", &SampleLibrary::rndVolumeMax)
      .Field("rndPitchMin", &SampleLibrary::rndPitchMin)
      .Field("rndPitchMax", &SampleLibrary::rndPitchMax)
      .Field("compressorTresholdDB", &SampleLibrary::compressorTresholdDB)
      .Field("compressorRate", &SampleLibrary::compressorRate)
      .Field("unitImpact", &SampleLibrary::unitImpact)
      .Field("unitVelocity", &SampleLibrary::unitVelocity)
      .Field("volumeMix", &SampleLibrary::volumeMix, {"Lerp", "Max", "Impact", "Velocity"})
      .Field("lerpImpactWeight", &SampleLibrary::lerpImpactWeight)
      .Field("isSlide", &SampleLibrary::isSlide)
      .Field("slideLibrary", &SampleLibrary::slideLibrary)
      .Property<std::vector<std::string>>(
          "clips", [](const SampleLibrary& s) { return ClipNames(s.clips); },
          [](SampleLibrary& s, const std::vector<std::string>& names) { s.clips = LoadClips(names); })
      .Field("clipsRms", &SampleLibrary::clipsRms);
  // Two members need conversion. currentChoice is exposed as a one-character string: "B" selects
  // B, "Bx" also selects B because only the first character counts, and an empty string falls back
  // to A. The getter narrows the character to char, so ASCII choices come back unchanged. The
  // channel is exposed as an int and written through SetChannel, not straight into a member.
  reg.Register<Sound2>("Sound2")
      .Field("group", &Sound2::group)
      .Field("sample", &Sound2::sample)
      .Field("useMaster", &Sound2::useMaster)
      .Property<std::string>(
          "currentChoice", [](const Sound2& s) { return std::string(1, static_cast<char>(s.currentChoice)); },
          [](Sound2& s, const std::string& v) { s.currentChoice = v.empty() ? u'A' : static_cast<char16_t>(v[0]); })
      .Field("startOnLoad", &Sound2::startOnLoad)
      .Property<int>(
          "channel", [](const Sound2& s) { return static_cast<int>(s.Channel()); },
          [](Sound2& s, const int& v) { s.SetChannel(v); })
      .Field("rtVolume", &Sound2::rtVolume)
      .Field("rtPitch", &Sound2::rtPitch)
      .Field("baseVolume", &Sound2::baseVolume)
      .Field("basePitch", &Sound2::basePitch)
      .Field("maxDistance", &Sound2::maxDistance)
      .Field("falloffStart", &Sound2::falloffStart)
      .Field("falloffPower", &Sound2::falloffPower)
      .Field("lpStart", &Sound2::lpStart)
      .Field("lpPower", &Sound2::lpPower)
      .Field("spreadNear", &Sound2::spreadNear)
      .Field("spreadFar", &Sound2::spreadFar)
      .Field("spatialNear", &Sound2::spatialNear)
      .Field("spatialFar", &Sound2::spatialFar);
  // Takes over the members registered for Sound2 and adds its own. The registered name includes
  // the namespace, unlike that of GrainProc below, so a lookup has to use exactly this form.
  reg.Register<FloppetAPI::Grain>("FloppetAPI::Grain")
      .Base<Sound2>()
      .Field("intensity", &FloppetAPI::Grain::intensity)
      .Field("minIntensity", &FloppetAPI::Grain::minIntensity)
      .Field("frequencyAtMaxIntensity", &FloppetAPI::Grain::frequencyAtMaxIntensity)
      .Field("slowPitch", &FloppetAPI::Grain::slowPitch)
      .Field("slowVolume", &FloppetAPI::Grain::slowVolume)
      .Field("slowJitter", &FloppetAPI::Grain::slowJitter)
      .Field("fastJitter", &FloppetAPI::Grain::fastJitter)
      .Field("startSound", &FloppetAPI::Grain::startSound)
      .Field("stopSound", &FloppetAPI::Grain::stopSound)
      .Field("startStopSoundCooldown", &FloppetAPI::Grain::startStopSoundCooldown);
  // The four controls tune, density, volume and play are read with load() and written with
  // store(), so each value passes between threads whole. They are still four separate writes:
  // after a new tune and before a new density, a reader can see the new one beside the old one.
  // The getters dereference shared() directly, so it must be non-null when they run.
  reg.Register<FloppetAPI::GrainProc>("GrainProc")
      .Property<std::string>(
          "clip", [](const FloppetAPI::GrainProc& g) { return g.clip ? g.clip->AssetName() : std::string(); },
          [](FloppetAPI::GrainProc& g, const std::string& name) {
            // The getter gives an empty name when there is no clip; mapping that name to null
            // here, without a Load, lets "no clip" survive being stored and read back.
            g.clip = name.empty() ? nullptr : engine::AudioClip::Load(name);
          })
      .Property<float>(
          "tune", [](const FloppetAPI::GrainProc& g) { return g.shared()->tune.load(); },
          [](FloppetAPI::GrainProc& g, const float& v) { g.state().tune.store(v); })
      .Property<float>(
          "density", [](const FloppetAPI::GrainProc& g) { return g.shared()->density.load(); },
          [](FloppetAPI::GrainProc& g, const float& v) { g.state().density.store(v); })
      .Property<float>(
          "volume", [](const FloppetAPI::GrainProc& g) { return g.shared()->volume.load(); },
          [](FloppetAPI::GrainProc& g, const float& v) { g.state().volume.store(v); })
      .Property<bool>(
          "play", [](const FloppetAPI::GrainProc& g) { return g.shared()->play.load(); },
          [](FloppetAPI::GrainProc& g, const bool& v) { g.state().play.store(v); });
  reg.Register<CrossFadingSource>("CrossFadingSource");
  // The six clip lists form two sets of start, loop and end, the second marked with a 2. Each is
  // its own property, so writing one leaves the other five alone, and nothing here compares their
  // lengths.
  reg.Register<ServoSound>("ServoSound")
      .Field("crossfadeStart", &ServoSound::crossfadeStart)
      .Field("crossfadeEnd", &ServoSound::crossfadeEnd)
      .Property<std::vector<std::string>>(
          "startClips", [](const ServoSound& s) { return ClipNames(s.startClips); },
          [](ServoSound& s, const std::vector<std::string>& n) { s.startClips = LoadClips(n); })
      .Property<std::vector<std::string>>(
          "loopClips", [](const ServoSound& s) { return ClipNames(s.loopClips); },
          [](ServoSound& s, const std::vector<std::string>& n) { s.loopClips = LoadClips(n); })
      .Property<std::vector<std::string>>(
          "endClips", [](const ServoSound& s) { return ClipNames(s.endClips); },
          [](ServoSound& s, const std::vector<std::string>& n) { s.endClips = LoadClips(n); })
      .Property<std::vector<std::string>>(
          "startClips2", [](const ServoSound& s) { return ClipNames(s.startClips2); },
          [](ServoSound& s, const std::vector<std::string>& n) { s.startClips2 = LoadClips(n); })
      .Property<std::vector<std::string>>(
          "loopClips2", [](const ServoSound& s) { return ClipNames(s.loopClips2); },
          [](ServoSound& s, const std::vector<std::string>& n) { s.loopClips2 = LoadClips(n); })
      .Property<std::vector<std::string>>(
          "endClips2", [](const ServoSound& s) { return ClipNames(s.endClips2); },
          [](ServoSound& s, const std::vector<std::string>& n) { s.endClips2 = LoadClips(n); })
      .Field("pitch", &ServoSound::pitch)
      .Field("volume", &ServoSound::volume);
  reg.Register<GameAudio>("GameAudio")
      .Field("physicsLevel", &GameAudio::physicsLevel)
      .Field("characterLevel", &GameAudio::characterLevel)
      .Field("ambienceLevel", &GameAudio::ambienceLevel)
      .Field("effectsLevel", &GameAudio::effectsLevel)
      .Field("ambienceFxLevel", &GameAudio::ambienceFxLevel);
  reg.Register<LowPassRide>("LowPassRide")
      .Field("durationLow", &LowPassRide::durationLow)
      .Field("durationHigh", &LowPassRide::durationHigh)
      .Field("min", &LowPassRide::min)
      .Field("max", &LowPassRide::max);
  // The whole sound state is exposed as one JSON string, so its inner layout is settled by ToJson
  // and FromJson and not by entries in this registry.
  reg.Register<SoundManagerTemplate>("SoundManagerTemplate")
      .Property<std::string>(
          "sounds", [](const SoundManagerTemplate& t) { return t.sounds.ToJson(); },
          [](SoundManagerTemplate& t, const std::string& text) {
            // The result is tested before use, since text that cannot be parsed gives no state.
            auto parsed = SoundManagerState::FromJson(text);
            if (!parsed) engine::Log::Warning("[Audio] a stored sound state is not readable JSON; it is left empty");
            // The state is replaced in both cases. After unreadable text the template holds a
            // default SoundManagerState, not the sounds it had before the write; a parsed state is
            // moved in to spare a copy.
            t.sounds = parsed ? std::move(*parsed) : SoundManagerState{};
          })
      .Field("ambience", &SoundManagerTemplate::ambience)
      .Field("reverb", &SoundManagerTemplate::reverb);
  reg.Register<SoundManager>("SoundManager")
      .Field("storedState", &SoundManager::storedState)
      .Field("type", &SoundManager::type, {"Level", "Main", "Menu", "Character"});
  reg.Register<AudioOverlay>("AudioOverlay");
  reg.Register<AudioOverlayShortcut>("AudioOverlayShortcut").Field("overlay", &AudioOverlayShortcut::overlay);
  reg.Register<TriggerEnterSound>("TriggerEnterSound")
      .Field("volume", &TriggerEnterSound::volume)
      .Field("acceptedColliders", &TriggerEnterSound::acceptedColliders)
      .Field("minDelay", &TriggerEnterSound::minDelay)
      .Field("lastSoundTime", &TriggerEnterSound::lastSoundTime);
  reg.Register<CollisionSound>("CollisionSound")
      .Field("acceptPlayer", &CollisionSound::acceptPlayer)
      .Field("acceptColliders", &CollisionSound::acceptColliders)
      .Field("minImpulse", &CollisionSound::minImpulse)
      .Field("maxImpulse", &CollisionSound::maxImpulse)
      .Field("minVolume", &CollisionSound::minVolume)
      .Field("minDelay", &CollisionSound::minDelay)
      .Field("sound", &CollisionSound::sound);
  // Holds the nine settings that the next two types share through Base, so a setting added here
  // reaches both of them.
  reg.Register<ShatterAudioSettings>("ShatterAudioSettings")
      .Field("scenicImpact", &ShatterAudioSettings::scenicImpact)
      .Field("compressTreshold", &ShatterAudioSettings::compressTreshold)
      .Field("compressRatio", &ShatterAudioSettings::compressRatio)
      .Field("limitTreshold", &ShatterAudioSettings::limitTreshold)
      .Field("showDebug", &ShatterAudioSettings::showDebug)
      .Field("volume", &ShatterAudioSettings::volume)
      .Field("pitch", &ShatterAudioSettings::pitch)
      .Field("volumeCrack", &ShatterAudioSettings::volumeCrack)
      .Field("pitchCrack", &ShatterAudioSettings::pitchCrack);
  reg.Register<ShatterAudio>("ShatterAudio")
      .Base<ShatterAudioSettings>()
      .Field("shatter", &ShatterAudio::shatter)
      .Field("crack", &ShatterAudio::crack)
      .Field("audioShatter", &ShatterAudio::audioShatter)
      .Field("audioCrack", &ShatterAudio::audioCrack);
  // Where ShatterAudio registers its sound members directly, this variant exposes two clip lists
  // by name, using the same null and empty-name rule as the other lists.
  reg.Register<ShatterAudioAudioSource>("ShatterAudioAudioSource")
      .Base<ShatterAudioSettings>()
      .Property<std::vector<std::string>>(
          "shatterAudioClips", [](const ShatterAudioAudioSource& s) { return ClipNames(s.shatterAudioClips); },
          [](ShatterAudioAudioSource& s, const std::vector<std::string>& names) { s.shatterAudioClips = LoadClips(names); })
      .Property<std::vector<std::string>>(
          "crackAudioClips", [](const ShatterAudioAudioSource& s) { return ClipNames(s.crackAudioClips); },
          [](ShatterAudioAudioSource& s, const std::vector<std::string>& names) { s.crackAudioClips = LoadClips(names); });
  reg.Register<RandomPlayback>("RandomPlayback")
      .Field("minDelay", &RandomPlayback::minDelay)
      .Field("maxDelay", &RandomPlayback::maxDelay);
  reg.Register<FloppetAudio>("FloppetAudio")
      .Field("grab", &FloppetAudio::grab)
      .Field("underwater", &FloppetAudio::underwater)
      .Field("underwaterBubble", &FloppetAudio::underwaterBubble);

  // The figure calls this when its head is set up: its sound component, with its emitters.
  // The head gets its underwater state, which sounds through that component.
  FloppetHooks::attachHead = [](Floppet& figure, engine::Object& head) {
    // An existing FloppetAudio is looked for first, so one that was placed with the figure keeps
    // its values and a second head set-up does not add another.
    FloppetAudio* audio = figure.GetObject().GetComponentInChildren<FloppetAudio>(true);
    // AddComponent returns a reference, so from here on the pointer is non-null and the steps
    // below use it unchecked.
    if (!audio) audio = &figure.GetObject().AddComponent<FloppetAudio>();
    // Runs for a found component as well as a new one, and before the head is given a link to it.
    audio->EnsureEmitters();
    // A figure whose ragdoll is not set yet is skipped without an error. The hook does not come
    // back to it, so the ragdoll should be in place before the head is attached if its sensors are
    // to be made here.
    if (Ragdoll* r = figure.ragdoll.Get()) FloppetAudio::EnsureCollisionSensors(*r);
    // The same find-or-add pattern, but on the head object itself and not on its children.
    FloppetHead* underwater = head.GetComponent<FloppetHead>();
    if (!underwater) underwater = &head.AddComponent<FloppetHead>();
    // Set on each run, even when the FloppetHead already existed, so the head refers to the
    // component found or made for this figure.
    underwater->floppetAudio = audio;
  };
}
