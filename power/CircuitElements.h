#pragma once
// The electrical laws of the level's circuit elements, kept apart from the level components
// (outlets, chargers, batteries, voltage loads) so that each component holds these settings and
// forwards its ICircuitComponent members to them. Currents are measured in the sense that enters
// the element at its forward end; a source's own voltage counts negative and a load's positive,
// so a ring of one source and loads balances at a positive current into the source's plus end.

class ICircuitComponent;

/// A voltage source with a current limit and a resistive reverse path.
struct CircuitSource {
  float voltage = 1.0f;   ///< Source voltage; generators and batteries change it at run time.
  float reverseR = 1.0f;  ///< Resistance met by a current driven backwards through the source.
  float maxI = 16.0f;     ///< Current above which the source delivers constant power.

  /// Above maxI the source gives maxI x voltage of power, between 0 and maxI its full voltage,
  /// and a backward current meets reverseR.
  float CalculateVoltage(float I) const;
};

/// A load that turns the current into a node signal. Its voltage is the current divided by its
/// resistance, so one source of voltage v and one load drive a ring current of v x resistance
/// and an output of v.
struct CircuitLoad {
  float resistance = 1.0f;
  bool ignorePhase = false;  ///< The output ignores the sense of the current.

  /// What a load does with a solved current: the current it records and its output value.
  struct Reading {
    float current = 0.0f;
    float output = 0.0f;
  };

  float CalculateVoltage(float I) const { return I / resistance; }
  /// The reading for a flowing current; an output above 2.5 volts (either sign) unlocks
  /// ACH_POWER_3VOLTS. After StopCurrent the reading is a default Reading (all 0).
  Reading RunCurrent(float I) const;
};

/// The signals of a charger, a source that reports whether what it feeds still draws current.
struct CircuitCharger {
  float cutoffCurrent = 0.1f;  ///< Below this the charged device counts as full.

  /// The charger's node outputs `ampers`, `charging`, `charged`.
  struct Signals {
    float ampers = 0.0f;
    float charging = 0.0f;
    float charged = 0.0f;
  };

  /// While a current flows; a current exactly at the cutoff is neither charging nor charged.
  /// After StopCurrent the signals are a default Signals (all 0).
  Signals RunCurrent(float I) const;
};

/// The charging of a battery: a source whose voltage rises while a stronger source drives
/// current backwards through it.
struct CircuitBattery {
  float maxVoltage = 1.0f;
  float chargePerStep = 0.1f;        ///< Voltage gained per charging step.
  float currentThreshold = -0.001f;  ///< The battery charges only below this current.
  float nextCharge = 0.0f;           ///< Seconds until the next charging step.

  /// Every solved current restarts the half-second countdown (also the battery's own re-solve).
  void RunCurrent() { nextCharge = 0.5f; }
  /// Once per rendered frame, on every peer: while `source.voltage` is below maxVoltage and
  /// the battery's current below the threshold, counts down and, each time the countdown falls
  /// below 0, moves the voltage toward maxVoltage by at most chargePerStep and re-solves the
  /// battery's ring (Circuit::Refresh).
  void FrameTick(float deltaTime, CircuitSource& source, ICircuitComponent& battery);
};
