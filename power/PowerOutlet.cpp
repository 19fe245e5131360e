/*
 * Answers the circuit solver from a voltage law and stores the current it hands back. The derived
 * classes extend RunCurrent to drive node outputs or to time a battery's charging.
 */
#include "power/PowerOutlet.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "levelkit/NodeClock.h"

void PowerOutlet::Debug(std::string_view label) const {
  if (!showDebug_) return;
  const std::string& n = GetObject().Name();
  engine::Log::Info(n + std::string(label), n);
}

void PowerOutlet::OnActivated() {
  Node::OnActivated();
  Debug(" On Activated ");
  CircuitConnector::Claim(*this, plus_.Get(), minus_.Get());
}

CircuitConnector* PowerOutlet::ForwardConnector() const {
  Debug(" Forward Connector ");
  return plus_.Get();
}

CircuitConnector* PowerOutlet::ReverseConnector() const {
  Debug(" Reverse Connector ");
  return minus_.Get();
}

bool PowerOutlet::IsOpen() const {
  Debug(" Is Open ");
  return false;
}

float PowerOutlet::CalculateVoltage(float I) const {
  Debug(" Calculate Voltage ");
  return source_.CalculateVoltage(I);
}

void PowerOutlet::RunCurrent(float I) {
  Debug(" Run Current ");
  current_ = I;
}

void PowerOutlet::StopCurrent() {
  Debug(" Stop Current ");
  current_ = 0.0f;
}

void Charger::RunCurrent(float I) {
  PowerOutlet::RunCurrent(I);
  CircuitCharger::Signals s = law_.RunCurrent(I);
  ampers.SetValue(s.ampers);
  charging.SetValue(s.charging);
  charged.SetValue(s.charged);
}

void Charger::StopCurrent() {
  PowerOutlet::StopCurrent();
  // Zeroes are written directly because the law would count no current as below a positive cut-off
  // and set `charged`.
  ampers.SetValue(0.0f);
  charging.SetValue(0.0f);
  charged.SetValue(0.0f);
}

void ChargeableBattery::RunCurrent(float I) {
  law_.RunCurrent();
  PowerOutlet::RunCurrent(I);
}

// The law gets the source to raise its voltage and the component to re-solve the ring; that solve
// comes back through RunCurrent, which restarts the countdown.
void ChargeableBattery::FrameTick() { law_.FrameTick(FloppetAPI::NodeClock::FrameTime(), source_, *this); }
