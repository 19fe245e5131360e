/*
 * Describes the audio components to the type registry as named properties, each a getter and a
 * setter, so that they can be read and filled by name. The names are the keys, so renaming one
 * cuts it off from data stored under the old name. Curves that a component may lack travel as
 * plain curves, with an empty one standing for none in both directions.
 */
#include "engine/audio/AudioTypes.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflection.h"

namespace engine {
namespace {

// A curve property where an empty curve means "none".
TypeBuilder<AudioSource>& CurveProperty(TypeBuilder<AudioSource>& b, const char* name, AudioCurveType type) {
  // The lambdas take type by value because the registry calls them after this function has
  // returned; a reference would dangle.
  return b.Property<Curve>(
      name, [type](const AudioSource& s) { return s.GetCustomCurve(type).value_or(Curve()); },
      [type](AudioSource& s, const Curve& c) {
        // A source without the curve reads as an empty Curve, and an empty Curve written here
        // turns into nullopt again, so a missing curve survives a round trip.
        s.SetCustomCurve(type, c.Keys().empty() ? std::nullopt : std::optional<Curve>(c));
      });
}

}  // namespace

void RegisterAudioTypes() {
  auto& reg = TypeRegistry::Instance();
  TypeBuilder<AudioSource> source = reg.Register<AudioSource>("engine::AudioSource");
  // The clip travels as its asset name: setting a name calls Load at once, and an empty name
  // clears the clip without calling it.
  source.Property<std::string>(
              "clip", [](const AudioSource& s) { return s.Clip() ? s.Clip()->AssetName() : std::string(); },
              [](AudioSource& s, const std::string& name) { s.SetClip(name.empty() ? nullptr : AudioClip::Load(name)); })
          .Property("playOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake)
          .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
          .Property("mute", &AudioSource::Mute, &AudioSource::SetMute)
          .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
          .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
          .Property("priority", &AudioSource::Priority, &AudioSource::SetPriority)
          .Property("outputGroup", &AudioSource::OutputGroupName, &AudioSource::SetOutputGroupName)
          .Property("reverbZoneMix", &AudioSource::ReverbZoneMix, &AudioSource::SetReverbZoneMix)
          .Property("spatialBlend", &AudioSource::SpatialBlend, &AudioSource::SetSpatialBlend)
          .Property("spread", &AudioSource::Spread, &AudioSource::SetSpread)
          .Property("minDistance", &AudioSource::MinDistance, &AudioSource::SetMinDistance)
          .Property("maxDistance", &AudioSource::MaxDistance, &AudioSource::SetMaxDistance)
          .Property("rolloffMode", &AudioSource::RolloffMode, &AudioSource::SetRolloffMode,
                    {"Logarithmic", "Linear", "Custom"});
  CurveProperty(source, "customRolloffCurve", AudioCurveType::CustomRolloff);
  CurveProperty(source, "spreadCurve", AudioCurveType::Spread);
  CurveProperty(source, "spatialBlendCurve", AudioCurveType::SpatialBlend);
  reg.Register<AudioListener>("engine::AudioListener");
  reg.Register<AudioLowPassFilter>("engine::AudioLowPassFilter")
      .Property("cutoffFrequency", &AudioLowPassFilter::CutoffFrequency, &AudioLowPassFilter::SetCutoffFrequency)
      .Property<Curve>(
          "customCutoffCurve", [](const AudioLowPassFilter& f) { return f.CustomCutoffCurve().value_or(Curve()); },
          [](AudioLowPassFilter& f, const Curve& c) {
            // CurveProperty accepts only AudioSource builders, so the rule that empty means none
            // is repeated here.
            f.SetCustomCutoffCurve(c.Keys().empty() ? std::nullopt : std::optional<Curve>(c));
          });
}

}  // namespace engine
