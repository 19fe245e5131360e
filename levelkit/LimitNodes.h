#pragma once
// Nodes that report a state of the level: a rotation or a position reaching a target, the
// checkpoint the level was last reset to, and named cheat switches that can be queried.
#include <string>
#include <vector>

#include "core/IReset.h"
#include "engine/scene/Routine.h"
#include "levelkit/Node.h"
#include "levelkit/NodeSocket.h"

namespace FloppetAPI {

/// Pulses `limitReached` (1 for 0.1 s of game time) on every frame the chosen local Euler angle
/// (0..360) lies within degreeOfAccuracy of rotationTarget, while checking is on (beginChecking
/// above 0.5, or alwaysCheck). With repeatedCheck the target starts relative to the first angle
/// and moves on by the step after each hit; a target above 360 is brought back by one turn.
class SignalHitRotLimit : public Node {
 public:
  bool checkSettings = false;
  NodeOutput limitReached;
  NodeInput beginChecking;
  float rotationTarget = 0;
  float degreeOfAccuracy = 2;
  bool xRotation = false;
  bool yRotation = false;
  bool zRotation = false;
  bool alwaysCheck = false;
  float currentRotation = 0;
  float repeatedRotationTarget = 0;
  float currentTarget = 0;
  bool onceOnly = true;
  bool repeatedCheck = false;
  bool showDebug = false;
  bool waiting = false;

  /// Reads the chosen angle into currentRotation (degrees, 0..360).
  float ReadAngle();
  void OnFirstFrame() override;
  void Process() override;
  void FrameTick() override;

 private:
  void Debug(const std::string& text) const;
  void Fire();
  engine::Routine Pulse();
};

/// Raises `limitReached` on the frames the chosen local coordinate, rounded to hundredths (halves
/// to even), equals the target (the start plus targetPosition, rounded the same way); other
/// frames set 0. Checking starts when beginChecking rises above 0.5; with onceOnly it stops at
/// the first arrival.
class SignalHitTransLimit : public Node {
 public:
  bool startChecking = false;
  NodeOutput limitReached;
  NodeInput beginChecking;
  float translationAmount = 0;
  bool xPosition = false;
  bool yPosition = false;
  bool zPosition = false;
  bool checkSettings = false;
  float currentPosition = 0;
  float targetPosition = 0;
  bool onceOnly = true;
  bool showDebug = false;

  /// x rounded to two decimals: x * 100 in single precision, to the nearest integer with halves
  /// to even, / 100.
  static float RoundHundredths(float x);
  float ReadPosition();
  void OnFirstFrame() override;
  void Process() override;
  void FrameTick() override;
};

/// Outputs, every frame, the checkpoint number of the last level reset (0 from the start and
/// after a full restart).
class SignalCheckpoint : public Node, public IReset {
 public:
  int lastCheckpointInternal = 0;
  NodeOutput lastCheckpoint;

  void FrameTick() override;
  void ResetState(int checkpoint) override { lastCheckpointInternal = checkpoint; }
};

/// Passes its input through unchanged under a named switch; AnyCheatsEnabled tells (and logs)
/// whether any loaded switch is on.
class SignalCheat : public Node {
 public:
  SignalCheat();
  ~SignalCheat() override;

  std::string cheatName;
  NodeInput input;
  NodeOutput output;
  float cheatValue = 0;
  bool enableCheat = false;

  /// "Cheat: <name> (On)" or "... (Off)".
  std::string Title() const override;
  void Process() override { output.SetValue(input.value); }

  /// The first loaded SignalCheat with enableCheat logs "Cheat <object name> enabled." and the
  /// answer is true; false when none is on.
  static bool AnyCheatsEnabled();

 private:
  static std::vector<SignalCheat*>& Loaded();
};

}  // namespace FloppetAPI
