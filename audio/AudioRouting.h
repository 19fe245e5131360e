#pragma once
// Maps each mixer channel of the game (AudioChannel) to a group of the engine's mixer. The
// groups are named in the scene data and looked up in the mixer on use, so a routing built
// before the mixer has its groups still resolves. One per game (the game root carries it).
#include <array>
#include <string>

#include "audio/AudioChannel.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioMixerGroup;
}

class AudioRouting : public engine::Component {
 public:
  /// The routing built last; never cleared (it outlives its object only as a dangling handle
  /// reading null).
  static engine::Ref<AudioRouting> instance;

  /// Group names in channel order: footsteps, body, grab, dialogue, tutorials, music, ambience,
  /// effects, physics, ambienceFX. Defaults name the groups of the default mixer layout.
  std::string footsteps = "Footsteps", body = "Body", grab = "Grab", dialogue = "Voice", tutorials = "Voice",
              music = "Music", ambience = "Ambience", effects = "Effects", physics = "Physics",
              ambienceFX = "AmbienceFx";

  /// The group of `channel` in the running mixer; null when there is no routing, no audio engine
  /// or no group of that name (then the source plays into the master group). Throws
  /// std::logic_error("Invalid audio channel") for a value outside AudioChannel.
  static engine::AudioMixerGroup* GetChannel(AudioChannel channel);
  /// The group name this routing gives `channel` (same error for an invalid value).
  const std::string& GroupName(AudioChannel channel) const;

  void OnBuilt() override;
};
