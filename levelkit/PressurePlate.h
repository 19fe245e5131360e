#pragma once
// Pressure plates: the local height of the plate's moving part (`sensor`) switches the plate on
// below pressTreshold and off above releaseTreshold (a hysteresis band between the two), at
// most once per holdState seconds. PressurePlate2 is a value signal of the older family;
// PressurePlate keeps only its own flag.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "levelkit/SignalBase.h"

/// The shared rule: one frame of `dt` seconds at height `y`; returns the new on/off state.
struct PlateRule {
  float pressTreshold = 0.06f;
  float releaseTreshold = 0.12f;
  /// Seconds between two switches.
  float holdState = 1;
  /// Seconds until the next switch may happen.
  float timer = 0;

  bool Frame(bool on, float y, float dt);
};

class PressurePlate2 : public SignalBase {
 public:
  engine::Ref<engine::Object> sensor;
  float pressTreshold = 0.06f;
  float releaseTreshold = 0.12f;
  float holdState = 1;
  float timer = 0;

  /// The sensor's body sleeps at a tenth of its threshold, so small loads still move it.
  void OnFirstFrame() override;
  /// The rule on the sensor's local height; while on, the sensor's body is kept awake.
  void FrameTick() override;
};

class PressurePlate : public engine::Component {
 public:
  engine::Ref<engine::Object> sensor;
  float pressTreshold = 0.06f;
  float releaseTreshold = 0.12f;
  bool isPressed = false;
  float holdState = 1;
  float timer = 0;

  void FrameTick() override;
};
