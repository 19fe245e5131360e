#pragma once
// What the figure tells and asks of the game around it where that lives above the character
// (the level runner's state, the replay recorder) or in parts that come later (the player's
// network identity and its scroll event, the camera, the clouds, the figure's sounds, the
// statistics, the console's cheats, boats, the touch scheme). The game
// installs them at start-up; an empty hook means "not there": no event, no sound, not playing.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class Object;
class Component;
}
namespace Multiplayer {
class NetStream;
}
class Floppet;

/// The audio sensor a body part gets when the ragdoll is built.
enum class PartSoundSensor { Collision, FootCollision };

struct FloppetHooks {
  /// The level runner plays a level (its state is PlayingLevel).
  static std::function<bool()> isPlayingLevel;
  /// The replay recorder plays back / records.
  static std::function<bool()> isReplayPlaying;
  static std::function<bool()> isReplayRecording;
  /// Finds the player's network identity among the figure's parents and registers the scroll
  /// event on it; returns false when there is none (the event id is written to `eventId`).
  static std::function<bool(Floppet&, uint32_t& eventId)> registerScrollEvent;
  /// Raises the figure's scroll event with its 36-bit payload.
  static std::function<void(Floppet&, uint32_t eventId, Multiplayer::NetStream& payload)> raiseScrollEvent;
  /// The local player's shift of the clouds, its camera and the cloud boxes' fade-in.
  static std::function<void(const engine::Vector3&)> scrollClouds;
  static std::function<void(Floppet&, const engine::Vector3&)> scrollCamera;
  static std::function<void()> fadeInCloudBoxes;
  /// Puts the head's sound and underwater state on the head part (with the figure's servo
  /// sound moved under it).
  static std::function<void(Floppet&, engine::Object& head)> attachHead;
  /// Adds the audio sensor of a body part.
  static std::function<void(engine::Object& part, PartSoundSensor kind)> addSoundSensor;

  /// The level runner takes a drowned figure out (as a fall that drowned).
  static std::function<void(Floppet&)> drown;
  /// The statistics service unlocks an achievement this device earned.
  static std::function<void(const std::string& id)> unlockAchievement;
  /// The lifetime statistics: metres an object was carried by the figure, and metres ridden on
  /// a boat or a land vehicle (horizontal distances, > 0).
  static std::function<void(Floppet&, float metres)> addCarry;
  static std::function<void(float metres)> addShip;
  static std::function<void(float metres)> addDrive;
  /// The figure's own movement, as its statistics monitor measures it: metres walked
  /// (horizontal), metres climbed, and one jump.
  static std::function<void(Floppet&, float metres)> addTravel;
  static std::function<void(Floppet&, float metres)> addClimb;
  static std::function<void(Floppet&)> increaseJumpCount;
  /// The console's climb cheat (a hand may grab the same object however high above the other,
  /// and re-arms four times sooner) and throw cheat (a figure let go keeps who held it; held and
  /// falling it hangs loose).
  static std::function<bool()> climbCheat;
  static std::function<bool()> throwCheat;
  /// The floating-body component (a boat) on `o` or its parents, or null; boats key the ship
  /// rides of the ground managers.
  static std::function<engine::Component*(engine::Object& o)> findFloatingBody;
  /// The touch-control scheme's feedback switches; empty while no touch scheme is in use.
  static std::function<bool()> showArmExtendParticles;
  static std::function<bool()> showLeftArmLockParticles;
  static std::function<bool()> showRightArmLockParticles;

  /// Every hook back to empty.
  static void Clear();
};
