/*
 * Turns channel values into names; the same lookup doubles as the validity test.
 */
#include "audio/AudioChannel.h"

std::string_view AudioChannelName(AudioChannel channel) {
  switch (channel) {
    case AudioChannel::Footsteps: return "Footsteps";
    case AudioChannel::Body: return "Body";
    case AudioChannel::Grab: return "Grab";
    case AudioChannel::Dialogue: return "Dialogue";
    case AudioChannel::Tutorials: return "Tutorials";
    case AudioChannel::Music: return "Music";
    case AudioChannel::Ambience: return "Ambience";
    case AudioChannel::Effects: return "Effects";
    case AudioChannel::Physics: return "Physics";
    case AudioChannel::AmbienceFX: return "AmbienceFX";
  }
  return "";
}

// Any value without a case gets an empty name: 3 gives false, 10 gives "Dialogue" and so true.
bool IsAudioChannel(int32_t value) { return !AudioChannelName(static_cast<AudioChannel>(value)).empty(); }
