#include "character/FloppetHooks.h"

std::function<bool()> FloppetHooks::isPlayingLevel;
std::function<bool()> FloppetHooks::isReplayPlaying;
std::function<bool()> FloppetHooks::isReplayRecording;
std::function<bool(Floppet&, uint32_t&)> FloppetHooks::registerScrollEvent;
std::function<void(Floppet&, uint32_t, Multiplayer::NetStream&)> FloppetHooks::raiseScrollEvent;
std::function<void(const engine::Vector3&)> FloppetHooks::scrollClouds;
std::function<void(Floppet&, const engine::Vector3&)> FloppetHooks::scrollCamera;
std::function<void()> FloppetHooks::fadeInCloudBoxes;
std::function<void(Floppet&, engine::Object&)> FloppetHooks::attachHead;
std::function<void(engine::Object&, PartSoundSensor)> FloppetHooks::addSoundSensor;
std::function<bool()> FloppetHooks::climbCheat;
std::function<bool()> FloppetHooks::throwCheat;

void FloppetHooks::Clear() {
  isPlayingLevel = nullptr;
  isReplayPlaying = nullptr;
  isReplayRecording = nullptr;
  registerScrollEvent = nullptr;
  raiseScrollEvent = nullptr;
  scrollClouds = nullptr;
  scrollCamera = nullptr;
  fadeInCloudBoxes = nullptr;
  attachHead = nullptr;
  addSoundSensor = nullptr;
  climbCheat = nullptr;
  throwCheat = nullptr;
}
