#pragma once
// The circuit's voltage sources as level nodes: PowerOutlet (a source with a current limit and a
// resistive reverse path), Charger (an outlet that reports on node outputs whether what it feeds
// still draws current) and ChargeableBattery (an outlet whose voltage rises while a stronger
// source drives current backwards through it). Forward end `plus`, reverse end `minus`; both are
// claimed when the outlet becomes active. Generators, lightning collectors and the battery change
// the voltage and then re-solve the ring (Circuit::Refresh). Main thread only.
#include <string_view>

#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "power/CircuitConnector.h"
#include "power/CircuitElements.h"
#include "power/ICircuitComponent.h"

class PowerOutlet : public FloppetAPI::Node, public ICircuitComponent {
 public:
  // --- settings (scene fields) ---
  engine::Ref<CircuitConnector> Plus() const { return plus_; }
  void SetPlus(engine::Ref<CircuitConnector> end) { plus_ = end; }
  engine::Ref<CircuitConnector> Minus() const { return minus_; }
  void SetMinus(engine::Ref<CircuitConnector> end) { minus_ = end; }
  /// Source voltage (default 1); changed at run time by whoever owns the source.
  float Voltage() const { return source_.voltage; }
  void SetVoltage(float v) { source_.voltage = v; }
  /// Resistance met by a current driven backwards (default 1).
  float ReverseR() const { return source_.reverseR; }
  void SetReverseR(float r) { source_.reverseR = r; }
  /// Current above which the outlet delivers constant power (default 16).
  float MaxI() const { return source_.maxI; }
  void SetMaxI(float i) { source_.maxI = i; }
  /// Logs every circuit operation (not reading the current) with the object's name.
  bool ShowDebug() const { return showDebug_; }
  void SetShowDebug(bool on) { showDebug_ = on; }
  void SetCurrent(float I) { current_ = I; }

  /// Node activation, then claims the ends: plus forward, minus reverse.
  void OnActivated() override;

  // --- ICircuitComponent ---
  CircuitConnector* ForwardConnector() const override;
  CircuitConnector* ReverseConnector() const override;
  bool IsOpen() const override;
  float CalculateVoltage(float I) const override;
  void RunCurrent(float I) override;
  void StopCurrent() override;
  float Current() const override { return current_; }

 protected:
  void Debug(std::string_view label) const;

  CircuitSource source_;

 private:
  engine::Ref<CircuitConnector> plus_, minus_;
  bool showDebug_ = false;
  float current_ = 0.0f;
};

/// Outputs `ampers` (the current), `charging` (1 above the cut-off) and `charged` (1 below it);
/// a current exactly at the cut-off is neither. All three are 0 while no current flows.
class Charger : public PowerOutlet {
 public:
  FloppetAPI::NodeOutput ampers, charging, charged;

  float CutoffCurrent() const { return law_.cutoffCurrent; }
  void SetCutoffCurrent(float i) { law_.cutoffCurrent = i; }

  void RunCurrent(float I) override;
  void StopCurrent() override;

 private:
  CircuitCharger law_;
};

/// Every rendered frame, while its voltage is below `maxVoltage` and a current below
/// `currentThreshold` flows (driven backwards through it), counts down half a second and then
/// gains up to `chargePerStep` volts and re-solves its ring. Every solved current restarts the
/// countdown.
class ChargeableBattery : public PowerOutlet {
 public:
  float MaxVoltage() const { return law_.maxVoltage; }
  void SetMaxVoltage(float v) { law_.maxVoltage = v; }
  float ChargePerStep() const { return law_.chargePerStep; }
  void SetChargePerStep(float v) { law_.chargePerStep = v; }
  float CurrentThreshold() const { return law_.currentThreshold; }
  void SetCurrentThreshold(float i) { law_.currentThreshold = i; }
  /// Seconds until the next charging step.
  float NextCharge() const { return law_.nextCharge; }
  void SetNextCharge(float s) { law_.nextCharge = s; }

  void RunCurrent(float I) override;
  void FrameTick() override;

 private:
  CircuitBattery law_;
};
