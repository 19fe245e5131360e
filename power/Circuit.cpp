#include "power/Circuit.h"

#include <cmath>

#include "engine/core/Log.h"
#include "power/PowerAchievements.h"

namespace {

enum class WalkEnd { Closed, Open, Stopped };

/// The one walk every ring operation shares. Starting at `from`, it enters each element at a
/// connector, leaves it at the element's other end and continues at the end joined to that one,
/// until it is back at `from` (a ring) or meets a free end (a chain). `visit(element,
/// enteredForward)` returns false to stop the walk.
///
/// Links made by a level that are not consistent (an end nobody claimed, an end claimed by two
/// elements, an element whose two ends are the same, a one-sided link) end the walk as if the
/// chain were open there: with those checks each connector leads to exactly one next connector
/// and is reached from at most one, so the walk cannot circle forever short of `from`.
template <typename Visit>
WalkEnd Walk(const CircuitConnector& from, Visit&& visit) {
  const CircuitConnector* c = &from;
  for (;;) {
    ICircuitComponent* e = c->parent;
    if (e == nullptr) return WalkEnd::Open;
    if ((c->isForward ? e->ForwardConnector() : e->ReverseConnector()) != c) return WalkEnd::Open;
    if (!visit(*e, c->isForward)) return WalkEnd::Stopped;
    const CircuitConnector* exit = c->isForward ? e->ReverseConnector() : e->ForwardConnector();
    if (exit == nullptr || exit->parent != e || exit->isForward == c->isForward) return WalkEnd::Open;
    const CircuitConnector* next = exit->connected;
    if (next == nullptr || next->connected != exit) return WalkEnd::Open;
    if (next == &from) return WalkEnd::Closed;
    c = next;
  }
}

bool IsShort(float I) { return std::fabs(I) > Circuit::kShortCircuitCurrent; }

}  // namespace

bool Circuit::IsCircuitClosed(const CircuitConnector& from) {
  return Walk(from, [](ICircuitComponent& e, bool) { return !e.IsOpen(); }) == WalkEnd::Closed;
}

float Circuit::CalculateU(const CircuitConnector& from, float I) {
  float u = 0.0f;
  Walk(from, [&](ICircuitComponent& e, bool forward) {
    if (forward) {
      u += e.CalculateVoltage(I);
    } else {
      u -= e.CalculateVoltage(-I);
    }
    return true;
  });
  return u;
}

float Circuit::CalculateI(const CircuitConnector& from) {
  // Halving steps on the ring current without a bracket: the local slope of U, probed just above
  // the estimate, tells which way the balance lies. A flat U moves the estimate up, and a ring
  // without a balance point runs to the end of the range (just below 128), which then reads as a
  // short circuit.
  float u = CalculateU(from, 0.0f);
  float I = 0.0f;
  if (u == 0.0f) return 0.0f;
  float step = 128.0f;
  for (int k = 1; k <= 16; ++k) {
    float p = CalculateU(from, I + step / 1024.0f);
    float half = step * 0.5f;
    if (u * (p - u) > 0.0f) {
      I = I - half;
    } else {
      I = I + half;
    }
    u = CalculateU(from, I);
    if (k == 16) break;
    step = half;
    if (u == 0.0f) break;
  }
  return I;
}

void Circuit::RunCurrent(const CircuitConnector& from, float I) {
  Walk(from, [I](ICircuitComponent& e, bool forward) {
    e.RunCurrent(forward ? I : -I);
    return true;
  });
}

void Circuit::StopCurrent(const CircuitConnector& from) {
  Walk(from, [](ICircuitComponent& e, bool) {
    e.StopCurrent();
    return true;
  });
}

namespace {

enum class Solved { Running, Opened, Short };

/// Solves the closed ring through `from` and runs its current unless it is a short circuit.
/// Running the current may change the elements (a load's signal can open the ring); the second
/// solve only checks that what now flows is no short circuit.
Solved SolveRing(const CircuitConnector& from) {
  float I = Circuit::CalculateI(from);
  if (IsShort(I)) return Solved::Short;
  Circuit::RunCurrent(from, I);
  if (!Circuit::IsCircuitClosed(from)) {
    Circuit::StopCurrent(from);
    return Solved::Opened;
  }
  return IsShort(Circuit::CalculateI(from)) ? Solved::Short : Solved::Running;
}

}  // namespace

bool Circuit::Refresh(ICircuitComponent& component) {
  const CircuitConnector* from = component.ForwardConnector();
  if (from == nullptr) return true;  // an element without ends is never part of a ring
  if (!IsCircuitClosed(*from)) {
    StopCurrent(*from);
    return true;
  }
  if (SolveRing(*from) != Solved::Short) return true;
  PowerAchievements::Unlock(PowerAchievement::ACH_POWER_SHORT_CIRCUIT);
  StopCurrent(*from);
  return false;
}

bool Circuit::Connect(CircuitConnector& c1, CircuitConnector& c2) {
  if (c1.connected != nullptr) {
    engine::Log::Error("Connector already in use", c1.name);
    return false;
  }
  if (c2.connected != nullptr) {
    engine::Log::Error("Connector already in use", c2.name);
    return false;
  }
  c1.connected = &c2;
  c2.connected = &c1;
  if (!IsCircuitClosed(c1)) return true;  // an open chain carries no current
  if (SolveRing(c1) != Solved::Short) return true;
  // Refused: separating the ends stops the current of the whole former ring first.
  PowerAchievements::Unlock(PowerAchievement::ACH_POWER_SHORT_CIRCUIT);
  Disconnect(c1);
  return false;
}

void Circuit::Disconnect(CircuitConnector& c1) {
  if (c1.connected == nullptr) {
    engine::Log::Error("Connector not connected", c1.name);
    return;
  }
  CircuitConnector& partner = *c1.connected;
  if (partner.connected == nullptr) {
    engine::Log::Error("Connector not connected", partner.name);
    return;
  }
  StopCurrent(c1);  // while the ring is still joined, so every element of it is reached
  partner.connected = nullptr;
  c1.connected = nullptr;
}
