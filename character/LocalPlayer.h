#pragma once
// The device's own player in the offline game: the root component of the player object made
// from the player template (figure, controls, camera rig). Unless a session player owns it (then
// the session's input path does this, see sessionInput) it does the player's part of every
// physics step: before the other components it reads the device into
// its input state (not while the pause menu shows, when walk and jump drop to zero), sets the
// holding flag from the figure and applies the state to the controls; after the step it lets the
// camera advance its head smoothing. Main thread only.
#include <string>
#include <vector>

#include "character/FloppetControls.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Floppet;
class CameraController3;

class LocalPlayer : public engine::Component {
 public:
  /// Runs before every other component's physics step (after the network game).
  static constexpr int kExecutionOrder = -900000;

  /// The local players of the game, in the order they were added.
  static std::vector<engine::Ref<LocalPlayer>> all;

  engine::Ref<Floppet> floppet;
  engine::Ref<FloppetControls> controls;
  engine::Ref<CameraController3> cameraController;
  /// This step's input (kept between steps: a field a step does not write keeps its value).
  FloppetControls::InputState inputState;
  /// Set when a session player owns this player: the session's input path reads, sends and
  /// applies the input each step, and PhysicsTick leaves it alone.
  bool sessionInput = false;

  /// Finds the figure, the controls and the rig under its object.
  void OnBuilt() override;
  void OnActivated() override;
  void OnDeactivated() override;
  /// The pre-step input work (see the file comment).
  void PhysicsTick() override;
  /// While the menus are closed and no text entry owns the keyboard the devices are sampled per
  /// physics step (play: keyboard and mouse then drive the virtual controller); otherwise per
  /// frame.
  void FrameTick() override;

  /// Makes the player from `templateName` under `parent` (the session's player object), or kept
  /// across scene loads on its own without one: binds the figure's ball,
  /// initialises it, marks it local, gives the rig a rendering camera when it has none and adds
  /// it to the player slots. Returns null (logged) when the template cannot be made or has no
  /// figure. The caller spawns the figure (Floppet::SpawnAt or the level's respawn).
  static LocalPlayer* Spawn(const std::string& templateName = "Player", engine::Object* parent = nullptr);
  /// Spawn, unless a local player exists already (then that one).
  static LocalPlayer* EnsureSpawned(const std::string& templateName = "Player");
  /// Takes the player out of the slots and destroys its object.
  static void Remove(LocalPlayer& player);

 private:
  engine::Routine FollowSteps();
};
