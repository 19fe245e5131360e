/*
 * Storage for the static hooks through which character code reaches the rest of the game, and the
 * one call that empties them. A caller tests a hook before using it, as FloppetHead does with
 * drown and unlockAchievement, because calling an empty std::function throws.
 */
#include "character/FloppetHooks.h"

// These start out empty. Install hooks only after static initialization, since C++ does not fix
// its order across source files and a hook set earlier could be lost.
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
// FloppetHead::Tick calls this before it resets its own dive clock and state.
std::function<void(Floppet&)> FloppetHooks::drown;
std::function<void(const std::string&)> FloppetHooks::unlockAchievement;
std::function<void(Floppet&, float)> FloppetHooks::addCarry;
std::function<void(float)> FloppetHooks::addShip;
std::function<void(float)> FloppetHooks::addDrive;
std::function<void(Floppet&, float)> FloppetHooks::addTravel;
std::function<void(Floppet&, float)> FloppetHooks::addClimb;
std::function<void(Floppet&)> FloppetHooks::increaseJumpCount;
std::function<bool()> FloppetHooks::climbCheat;
std::function<bool()> FloppetHooks::throwCheat;
std::function<engine::Component*(engine::Object&)> FloppetHooks::findFloatingBody;
std::function<bool()> FloppetHooks::showArmExtendParticles;
std::function<bool()> FloppetHooks::showLeftArmLockParticles;
std::function<bool()> FloppetHooks::showRightArmLockParticles;

// Assigning nullptr also destroys the installed callable and whatever it captured. A new hook
// needs a line here as well as its definition above, or it would outlive a Clear.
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
  drown = nullptr;
  unlockAchievement = nullptr;
  addCarry = nullptr;
  addShip = nullptr;
  addDrive = nullptr;
  addTravel = nullptr;
  addClimb = nullptr;
  increaseJumpCount = nullptr;
  climbCheat = nullptr;
  throwCheat = nullptr;
  findFloatingBody = nullptr;
  showArmExtendParticles = nullptr;
  showLeftArmLockParticles = nullptr;
  showRightArmLockParticles = nullptr;
}
