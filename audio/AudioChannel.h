#pragma once
// The mixer channels every game sound is routed by (AudioRouting maps each to a mixer group).
// The values are stored in scene data, so they never change.
#include <cstdint>
#include <optional>
#include <string_view>

enum class AudioChannel : int32_t {
  Footsteps = 0,
  Body = 1,
  Grab = 2,
  Dialogue = 10,
  Tutorials = 11,
  Music = 20,
  Ambience = 30,
  Effects = 31,
  Physics = 32,
  AmbienceFX = 33,
};

/// Whether `value` is one of the channels above.
bool IsAudioChannel(int32_t value);
/// The channel's name ("Effects"), or "" for a value outside the enumeration.
std::string_view AudioChannelName(AudioChannel channel);
