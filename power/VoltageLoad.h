#pragma once
// The circuit's loads as level nodes: they turn the ring current into a node signal. Forward end
// `minus`, reverse end `plus`, both claimed when the load becomes active. A load's voltage is the
// current divided by its resistance, so one outlet of voltage v and one load give an output of v;
// an output above 2.5 (either sign) unlocks ACH_POWER_3VOLTS. VoltageToSignal names its output
// "output", GetVoltage "voltage" (sockets are found by field name). Main thread only.
#include "engine/scene/Ref.h"
#include "levelkit/Node.h"
#include "power/CircuitConnector.h"
#include "power/CircuitElements.h"
#include "power/ICircuitComponent.h"

class VoltageLoad : public FloppetAPI::Node, public ICircuitComponent {
 public:
  engine::Ref<CircuitConnector> Minus() const { return minus_; }
  void SetMinus(engine::Ref<CircuitConnector> end) { minus_ = end; }
  engine::Ref<CircuitConnector> Plus() const { return plus_; }
  void SetPlus(engine::Ref<CircuitConnector> end) { plus_ = end; }
  float Resistance() const { return law_.resistance; }
  void SetResistance(float r) { law_.resistance = r; }
  /// The output ignores the sense of the current.
  bool IgnorePhase() const { return law_.ignorePhase; }
  void SetIgnorePhase(bool on) { law_.ignorePhase = on; }
  void SetCurrent(float I) { current_ = I; }

  /// Node activation, then claims the ends: minus forward, plus reverse.
  void OnActivated() override;

  CircuitConnector* ForwardConnector() const override { return minus_.Get(); }
  CircuitConnector* ReverseConnector() const override { return plus_.Get(); }
  bool IsOpen() const override { return false; }
  float CalculateVoltage(float I) const override { return law_.CalculateVoltage(I); }
  /// Records the current (its absolute value with ignorePhase) and sets the signal to it over
  /// the resistance.
  void RunCurrent(float I) override;
  /// Signal and current back to 0.
  void StopCurrent() override;
  float Current() const override { return current_; }

 protected:
  /// The node output the load drives.
  virtual FloppetAPI::NodeOutput& Signal() = 0;

 private:
  engine::Ref<CircuitConnector> minus_, plus_;
  CircuitLoad law_;
  float current_ = 0.0f;
};

class VoltageToSignal : public VoltageLoad {
 public:
  FloppetAPI::NodeOutput output;

 protected:
  FloppetAPI::NodeOutput& Signal() override { return output; }
};

class GetVoltage : public VoltageLoad {
 public:
  FloppetAPI::NodeOutput voltage;

 protected:
  FloppetAPI::NodeOutput& Signal() override { return voltage; }
};
