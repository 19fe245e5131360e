#pragma once
// An electric wire: a physical rope between two plugs, and a circuit element of its own with no
// voltage, so a ring closed through it carries the sources' current. The rope leaves each plug
// straight back along the plug's axis, is fixed to the plugs' bodies, and holding the plug or
// either of the two bones next to it counts as holding the plug. Main thread only.
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "mechanisms/Rope.h"
#include "power/ICircuitComponent.h"

class PowerPlug;

class Wire : public Rope, public ICircuitComponent {
 public:
  engine::Ref<PowerPlug> StartPlug() const { return startPlug_; }
  void SetStartPlug(engine::Ref<PowerPlug> p) { startPlug_ = p; }
  engine::Ref<PowerPlug> EndPlug() const { return endPlug_; }
  void SetEndPlug(engine::Ref<PowerPlug> p) { endPlug_ = p; }

  /// Claims the plugs as the wire's ends and fixes the rope to them, builds the rope, then gives
  /// each plug its grab list.
  void OnActivated() override;
  /// Start plug's fix point and 2 back along its axis, the rope's handles, then the end plug's.
  std::vector<engine::Vector3> GetHandlePositions() override;

  // --- ICircuitComponent: forward end the start plug, reverse end the end plug ---
  CircuitConnector* ForwardConnector() const override;
  CircuitConnector* ReverseConnector() const override;
  bool IsOpen() const override { return false; }
  float CalculateVoltage(float) const override { return 0.0f; }
  void RunCurrent(float I) override { current_ = I; }
  void StopCurrent() override { current_ = 0.0f; }
  float Current() const override { return current_; }

 private:
  engine::Ref<PowerPlug> startPlug_, endPlug_;
  float current_ = 0.0f;
};
