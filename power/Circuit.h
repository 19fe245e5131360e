#pragma once
// The ring solver. A connected set of elements is an open chain or one closed ring; the solver
// walks the ring through a given end, finds the one ring current that balances the elements'
// voltages, hands it to every element and refuses short circuits. Called when a plug joins or
// leaves a socket and when a source changes its voltage; every peer solves its own rings.
// Main thread only; nothing here is re-entered from the elements' callbacks.
#include "power/CircuitConnector.h"
#include "power/ICircuitComponent.h"

class Circuit {
 public:
  /// A solved current above this (in absolute value) is a short circuit; exactly this is not.
  static constexpr float kShortCircuitCurrent = 100.0f;

  Circuit() = delete;

  /// True when the walk from `from` comes back to it without meeting an open element.
  static bool IsCircuitClosed(const CircuitConnector& from);
  /// Sum of the signed element voltages around the walk for the ring current I.
  static float CalculateU(const CircuitConnector& from, float I);
  /// The ring current that makes CalculateU zero (a 16-step search from 0; |result| < 128).
  static float CalculateI(const CircuitConnector& from);
  /// Gives every element on the walk its signed current.
  static void RunCurrent(const CircuitConnector& from, float I);
  /// Stops the current of every element on the walk.
  static void StopCurrent(const CircuitConnector& from);
  /// Re-solves the ring of a source after its voltage changed. False on a short circuit, which
  /// leaves the ring joined but without current so that the caller can undo the change.
  static bool Refresh(ICircuitComponent& component);
  /// Joins two free ends and solves the ring. False when an end is in use (logs "Connector
  /// already in use") or the ring would be a short circuit (then both ends stay free).
  static bool Connect(CircuitConnector& c1, CircuitConnector& c2);
  /// Stops the ring's current and separates `c1` from its partner; logs "Connector not
  /// connected" and changes nothing when either is not joined.
  static void Disconnect(CircuitConnector& c1);
};
