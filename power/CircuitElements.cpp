/*
 * Turns a solved current into element voltages, load readings and charger signals, and raises a
 * charging battery's voltage in timed steps.
 */
#include "power/CircuitElements.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "power/Circuit.h"
#include "power/PowerAchievements.h"

float CircuitSource::CalculateVoltage(float I) const {
  // With voltage 1 and maxI 16, a current of 32 gives -0.5, and 16 gives -1, so the two branches
  // meet without a jump. With reverseR 1, a current of -2 gives -3.
  if (I > maxI) return -(maxI * voltage) / I;
  if (I >= 0.0f) return -voltage;
  return I / reverseR - voltage;
}

CircuitLoad::Reading CircuitLoad::RunCurrent(float I) const {
  Reading r;
  r.current = ignorePhase ? std::fabs(I) : I;
  r.output = r.current / resistance;
  if (std::fabs(r.output) > 2.5f) PowerAchievements::Unlock(PowerAchievement::ACH_POWER_3VOLTS);
  return r;
}

CircuitCharger::Signals CircuitCharger::RunCurrent(float I) const {
  Signals s;
  s.ampers = I;
  s.charging = I > cutoffCurrent ? 1.0f : 0.0f;
  s.charged = I < cutoffCurrent ? 1.0f : 0.0f;
  return s;
}

void CircuitBattery::FrameTick(float deltaTime, CircuitSource& source, ICircuitComponent& battery) {
  if (!(source.voltage < maxVoltage && battery.Current() < currentThreshold)) return;
  nextCharge -= deltaTime;
  if (nextCharge < 0.0f) {
    source.voltage = engine::Mathf::MoveTowards(source.voltage, maxVoltage, chargePerStep);
    Circuit::Refresh(battery);
    // Set whatever the re-solve returned, so steps stay half a second apart.
    nextCharge = 0.5f;
  }
}
