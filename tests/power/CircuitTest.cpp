// The ring solver: rings of sources, loads and wires, the current search, short circuits, open
// chains, and joining and separating ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "power/Circuit.h"
#include "tests/power/TestElements.h"

using namespace power_test;

namespace {

/// One element of a ring: 'S' a source of `value` volts, 'L' a load of `value` ohms, 'W' a wire;
/// `reversed` joins it reverse end first.
struct Member {
  char kind;
  float value = 0.0f;
  bool reversed = false;
  bool ignorePhase = false;
};

/// A ring built element by element: each element's far end is joined to the next one's near end,
/// and the last join (far end of the last element to the near end of the first) closes it.
class Ring {
 public:
  Ring(const std::vector<Member>& members, float maxI) {
    for (size_t i = 0; i < members.size(); ++i) {
      const Member& s = members[i];
      std::string name = std::string(1, s.kind) + std::to_string(i);
      if (s.kind == 'S') {
        auto src = std::make_unique<Source>(name, s.value);
        src->source.maxI = maxI;
        elements.push_back(std::move(src));
      } else if (s.kind == 'L') {
        auto load = std::make_unique<Load>(name, s.value, s.ignorePhase);
        loads.push_back(load.get());
        elements.push_back(std::move(load));
      } else {
        elements.push_back(std::make_unique<Wire>(name));
      }
      reversed.push_back(s.reversed);
    }
  }

  CircuitConnector& Near(size_t i) { return reversed[i] ? elements[i]->Reverse() : elements[i]->Forward(); }
  CircuitConnector& Far(size_t i) { return reversed[i] ? elements[i]->Forward() : elements[i]->Reverse(); }

  /// Joins all but the closing pair; every such join leaves an open chain and must succeed.
  void JoinChain() {
    for (size_t i = 0; i + 1 < elements.size(); ++i) ASSERT_TRUE(Circuit::Connect(Far(i), Near(i + 1)));
  }
  bool Close() { return Circuit::Connect(Far(elements.size() - 1), Near(0)); }

  std::vector<std::unique_ptr<Element>> elements;
  std::vector<bool> reversed;
  std::vector<Load*> loads;
};

struct RingCase {
  const char* name;
  std::vector<Member> ring;
  float maxI;
  bool joined;                 ///< result of the closing join
  std::vector<float> currents;  ///< each element's current afterwards
  float output;                ///< output of the first load
  size_t threeVolts, shorts;    ///< achievements unlocked
};

class CircuitRings : public CircuitFixture {};

TEST_F(CircuitRings, SolvesEachRingAndReportsItsAchievements) {
  const RingCase cases[] = {
      {"source and load, minus wired to minus", {{'S', 1}, {'W'}, {'L', 1}, {'W'}}, 16, true, {1, 1, 1, 1}, 1, 0, 0},
      {"load the other way round", {{'S', 1}, {'W'}, {'L', 1, true}, {'W'}}, 16, true, {1, 1, -1, 1}, -1, 0, 0},
      {"load the other way round, phase ignored",
       {{'S', 1}, {'W'}, {'L', 1, true, true}, {'W'}}, 16, true, {1, 1, 1, 1}, 1, 0, 0},
      {"load of resistance 2 doubles the current", {{'S', 1}, {'L', 2}}, 16, true, {2, 2}, 1, 0, 0},
      {"two sources in series", {{'S', 2}, {'S', 2}, {'L', 1}}, 16, true, {4, 4, 4}, 4, 1, 0},
      {"an output of exactly 2.5", {{'S', 2.5f}, {'L', 1}}, 16, true, {2.5f, 2.5f}, 2.5f, 0, 0},
      {"a weaker source driven backwards", {{'S', 2}, {'W'}, {'S', 1, true}, {'W'}}, 16, true, {1, 1, -1, 1}, 0, 0, 0},
      {"equal sources against each other", {{'S', 1}, {'S', 1, true}, {'L', 1}}, 16, true, {0, 0, 0}, 0, 0, 0},
      {"voltage 0", {{'S', 0}, {'W'}, {'L', 1}}, 16, true, {0, 0, 0}, 0, 0, 0},
      {"wires only", {{'S', 1}, {'W'}, {'W'}}, 16, false, {0, 0, 0}, 0, 0, 1},
      {"a current of exactly 100", {{'S', 100}, {'L', 1}}, 1000, true, {100, 100}, 100, 1, 0},
      {"a current of 101", {{'S', 101}, {'L', 1}}, 1000, false, {0, 0}, 0, 0, 1},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    unlocks.clear();
    Ring ring(c.ring, c.maxI);
    ring.JoinChain();
    for (auto& e : ring.elements) EXPECT_TRUE(e->runs.empty()) << "an open chain carries no current";
    EXPECT_EQ(ring.Close(), c.joined);
    for (size_t i = 0; i < c.currents.size(); ++i) EXPECT_EQ(ring.elements[i]->Current(), c.currents[i]) << i;
    if (!ring.loads.empty()) {
      EXPECT_EQ(ring.loads[0]->output, c.output);
    }
    EXPECT_EQ(Unlocked(PowerAchievement::ACH_POWER_3VOLTS), c.threeVolts);
    EXPECT_EQ(Unlocked(PowerAchievement::ACH_POWER_SHORT_CIRCUIT), c.shorts);
    for (const Unlock& u : unlocks) {
      EXPECT_FALSE(std::get<1>(u));
      EXPECT_EQ(std::get<2>(u), -1);
    }
    size_t last = ring.elements.size() - 1;
    if (c.joined) {
      EXPECT_TRUE(Circuit::IsCircuitClosed(ring.Near(0)));
    } else {
      // A refused join leaves both ends free; the rest of the chain stays joined.
      EXPECT_EQ(ring.Far(last).connected, nullptr);
      EXPECT_EQ(ring.Near(0).connected, nullptr);
      for (size_t i = 0; i < last; ++i) EXPECT_EQ(ring.Far(i).connected, &ring.Near(i + 1));
    }
  }
}

TEST_F(CircuitRings, ZeroVoltageRunsZeroThroughEveryElementOnce) {
  Ring ring({{'S', 0}, {'W'}, {'L', 1, true}, {'W'}}, 16);
  ring.JoinChain();
  ASSERT_TRUE(ring.Close());
  for (auto& e : ring.elements) {
    ASSERT_EQ(e->runs.size(), 1u) << e->name;
    EXPECT_EQ(e->runs[0], 0.0f) << e->name;
  }
  for (auto& e : ring.elements) e->evaluations = 0;
  EXPECT_EQ(Circuit::CalculateI(ring.Near(0)), 0.0f);
  EXPECT_EQ(ring.elements[0]->evaluations, 1) << "a balanced ring at 0 is solved by the first evaluation";
}

TEST_F(CircuitRings, UnitRingBalancesInTheSeventhIteration) {
  Ring ring({{'S', 1}, {'W'}, {'L', 1}, {'W'}}, 16);
  ring.JoinChain();
  ASSERT_TRUE(ring.Close());
  for (auto& e : ring.elements) e->evaluations = 0;
  // Estimates 64, 32, 16, 8, 4, 2, 1: one evaluation at 0, then a probe and an estimate for
  // each of the seven iterations.
  EXPECT_EQ(Circuit::CalculateI(ring.elements[0]->Forward()), 1.0f);
  for (auto& e : ring.elements) EXPECT_EQ(e->evaluations, 15) << e->name;
  // Walking the other way round measures the same ring current in the opposite sense.
  EXPECT_EQ(Circuit::CalculateI(ring.elements[0]->Reverse()), -1.0f);
  EXPECT_EQ(Circuit::CalculateU(ring.elements[0]->Forward(), 1.0f), 0.0f);
  EXPECT_EQ(Circuit::CalculateU(ring.elements[0]->Forward(), 3.0f), 2.0f);
}

TEST_F(CircuitRings, WireOnlyRingClimbsToTheEndOfTheRange) {
  // Joined while the source gives nothing, then the source comes on: no balance point exists.
  Ring ring({{'S', 0}, {'W'}, {'W'}}, 16);
  ring.JoinChain();
  ASSERT_TRUE(ring.Close());
  auto& source = static_cast<Source&>(*ring.elements[0]);
  source.source.voltage = 1.0f;
  source.evaluations = 0;
  EXPECT_EQ(Circuit::CalculateI(source.Plus()), 128.0f - 64.0f / 32768.0f);
  EXPECT_EQ(source.evaluations, 33) << "sixteen iterations without an exact balance";

  EXPECT_FALSE(Circuit::Refresh(source));
  EXPECT_EQ(Unlocked(PowerAchievement::ACH_POWER_SHORT_CIRCUIT), 1u);
  EXPECT_TRUE(Circuit::IsCircuitClosed(source.Plus())) << "a refreshed short keeps the ring joined";
  for (auto& e : ring.elements) EXPECT_EQ(e->Current(), 0.0f) << e->name;

  // The caller undoes the voltage change and the ring is quiet again.
  source.source.voltage = 0.0f;
  EXPECT_TRUE(Circuit::Refresh(source));
  EXPECT_EQ(Unlocked(PowerAchievement::ACH_POWER_SHORT_CIRCUIT), 1u);
}

TEST_F(CircuitRings, RefreshSolvesTheNewVoltage) {
  Ring ring({{'S', 1}, {'W'}, {'L', 1}, {'W'}}, 16);
  ring.JoinChain();
  ASSERT_TRUE(ring.Close());
  auto& source = static_cast<Source&>(*ring.elements[0]);
  source.source.voltage = 2.0f;
  EXPECT_TRUE(Circuit::Refresh(source));
  EXPECT_EQ(ring.loads[0]->output, 2.0f);
  for (auto& e : ring.elements) EXPECT_EQ(e->Current(), 2.0f) << e->name;
  EXPECT_TRUE(unlocks.empty());
}

TEST_F(CircuitRings, OpenChainsCarryNoCurrent) {
  // Refresh of a chain stops what the walk reaches from the source's plus end onward: here the
  // source is last in the chain and its minus end is free, so only the source itself.
  Ring ring({{'L', 1}, {'W'}, {'S', 1}}, 16);
  ring.JoinChain();
  for (auto& e : ring.elements) e->current = 5.0f;
  EXPECT_TRUE(Circuit::Refresh(*ring.elements[2]));
  EXPECT_EQ(ring.elements[2]->stops, 1);
  EXPECT_EQ(ring.elements[2]->Current(), 0.0f);
  EXPECT_EQ(ring.elements[0]->stops, 0) << "behind the source's plus end, not reached";
  EXPECT_EQ(ring.elements[1]->stops, 0) << "behind the source's plus end, not reached";
  EXPECT_FALSE(Circuit::IsCircuitClosed(ring.Near(0)));
  // From the load's free end the walk reaches the whole chain.
  EXPECT_EQ(Circuit::CalculateU(ring.Near(0), 1.0f), 0.0f);
  EXPECT_EQ(Circuit::CalculateU(ring.Near(2), 1.0f), -1.0f) << "from the source's plus end only the source";

  // An element that interrupts the ring keeps it open even when all ends are joined.
  Ring gap({{'S', 1}, {'W'}, {'L', 1}}, 16);
  gap.elements[1]->open = true;
  gap.JoinChain();
  EXPECT_TRUE(gap.Close());
  EXPECT_FALSE(Circuit::IsCircuitClosed(gap.Near(0)));
  for (auto& e : gap.elements) EXPECT_TRUE(e->runs.empty()) << e->name;
  EXPECT_TRUE(unlocks.empty());
}

/// A source whose current makes the level react at once (through the signal graph).
class ReactingSource : public Source {
 public:
  using Source::Source;
  void RunCurrent(float I) override {
    Source::RunCurrent(I);
    if (react) react();
  }
  std::function<void()> react;
};

TEST_F(CircuitRings, WhatTheCurrentChangesIsCheckedOnceMore) {
  {
    SCOPED_TRACE("the current opens the ring");
    ReactingSource source("source", 1.0f);
    Wire wire("wire");
    Load load("load", 1.0f);
    source.react = [&wire] { wire.open = true; };
    ASSERT_TRUE(Circuit::Connect(source.Minus(), wire.Forward()));
    ASSERT_TRUE(Circuit::Connect(wire.Reverse(), load.Minus()));
    EXPECT_TRUE(Circuit::Connect(load.Plus(), source.Plus()));
    EXPECT_EQ(load.Plus().connected, &source.Plus()) << "the join stays";
    for (Element* e : std::initializer_list<Element*>{&source, &wire, &load}) {
      EXPECT_EQ(e->runs.size(), 1u) << e->name;
      EXPECT_EQ(e->Current(), 0.0f) << e->name << ": an opened ring is stopped";
    }
    EXPECT_TRUE(unlocks.empty());
  }
  {
    SCOPED_TRACE("the current raises the voltage into a short circuit");
    ReactingSource source("source", 100.0f);
    source.source.maxI = 1000.0f;
    Load load("load", 1.0f);
    source.react = [&source] { source.source.voltage = 101.0f; };
    ASSERT_TRUE(Circuit::Connect(source.Minus(), load.Minus()));
    EXPECT_FALSE(Circuit::Connect(load.Plus(), source.Plus()));
    EXPECT_EQ(source.runs, std::vector<float>{100.0f}) << "the first solve ran";
    EXPECT_EQ(load.Plus().connected, nullptr);
    EXPECT_EQ(source.Plus().connected, nullptr);
    EXPECT_EQ(source.Current(), 0.0f);
    EXPECT_EQ(load.output, 0.0f);
    EXPECT_EQ(Unlocked(PowerAchievement::ACH_POWER_SHORT_CIRCUIT), 1u);
  }
}

TEST_F(CircuitRings, ChargerReportsItsCurrentInTheRing) {
  Ring ring({{'S', 1}, {'W'}, {'L', 1}, {'W'}}, 16);
  auto& charger = static_cast<Source&>(*ring.elements[0]);
  charger.charger = CircuitCharger{};
  ring.JoinChain();
  ASSERT_TRUE(ring.Close());
  EXPECT_EQ(charger.signals.ampers, 1.0f);
  EXPECT_EQ(charger.signals.charging, 1.0f);
  EXPECT_EQ(charger.signals.charged, 0.0f);
  Circuit::Disconnect(ring.Near(0));
  EXPECT_EQ(charger.signals.ampers, 0.0f);
  EXPECT_EQ(charger.signals.charging, 0.0f);
  EXPECT_EQ(charger.signals.charged, 0.0f);
}

TEST_F(CircuitRings, DisconnectStopsTheRingAndFreesBothEnds) {
  Ring ring({{'S', 1}, {'W'}, {'L', 1}, {'W'}}, 16);
  ring.JoinChain();
  ASSERT_TRUE(ring.Close());
  CircuitConnector& end = ring.Far(1);
  CircuitConnector& partner = ring.Near(2);
  Circuit::Disconnect(end);
  EXPECT_EQ(end.connected, nullptr);
  EXPECT_EQ(partner.connected, nullptr);
  for (auto& e : ring.elements) {
    EXPECT_EQ(e->stops, 1) << e->name << ": stopped while the ring was still whole";
    EXPECT_EQ(e->Current(), 0.0f) << e->name;
  }
  EXPECT_EQ(ring.loads[0]->output, 0.0f);
  EXPECT_EQ(ring.Far(0).connected, &ring.Near(1));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(CircuitRings, JoiningOrSeparatingTheWrongEndsChangesNothing) {
  Wire a("a"), b("b"), c("c");
  ASSERT_TRUE(Circuit::Connect(a.Reverse(), b.Forward()));

  // A free end.
  Circuit::Disconnect(c.Forward());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Entries()[0].text, "Connector not connected");
  EXPECT_EQ(log.Entries()[0].context, "c.startPlug");
  EXPECT_EQ(a.Reverse().connected, &b.Forward());

  // An end already joined, as first or second end.
  log.Clear();
  EXPECT_FALSE(Circuit::Connect(a.Reverse(), c.Forward()));
  EXPECT_FALSE(Circuit::Connect(c.Forward(), b.Forward()));
  auto entries = log.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "Connector already in use");
  EXPECT_EQ(entries[0].context, "a.endPlug");
  EXPECT_EQ(entries[1].text, "Connector already in use");
  EXPECT_EQ(entries[1].context, "b.startPlug");
  EXPECT_EQ(a.Reverse().connected, &b.Forward());
  EXPECT_EQ(b.Forward().connected, &a.Reverse());
  EXPECT_EQ(c.Forward().connected, nullptr);

  // A one-sided link: the error names the partner that is not joined.
  log.Clear();
  c.Reverse().connected = &a.Forward();
  Circuit::Disconnect(c.Reverse());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].text, "Connector not connected");
  EXPECT_EQ(log.Entries()[0].context, "a.startPlug");
  EXPECT_EQ(c.Reverse().connected, &a.Forward());
  EXPECT_TRUE(unlocks.empty());
}

TEST_F(CircuitRings, InconsistentEndsEndTheWalk) {
  // Ends that no element claimed, that two elements claim, or whose sense is wrong must not
  // make the walk circle forever; it stops as at a free end.
  Wire a("a"), b("b");
  ASSERT_TRUE(Circuit::Connect(a.Reverse(), b.Forward()));
  ASSERT_TRUE(Circuit::Connect(b.Reverse(), a.Forward()));
  ASSERT_TRUE(Circuit::IsCircuitClosed(a.Forward()));

  b.Reverse().isForward = true;  // both of b's ends claim to be forward
  EXPECT_FALSE(Circuit::IsCircuitClosed(a.Forward()));
  EXPECT_FALSE(Circuit::IsCircuitClosed(b.Forward()));
  b.Reverse().isForward = false;

  b.Reverse().parent = &a;  // claimed by another element as well
  EXPECT_FALSE(Circuit::IsCircuitClosed(a.Forward()));
  b.Reverse().parent = nullptr;  // claimed by nobody
  EXPECT_FALSE(Circuit::IsCircuitClosed(a.Forward()));
  Circuit::StopCurrent(a.Forward());
  EXPECT_EQ(a.stops, 1);
  EXPECT_EQ(b.stops, 1);
}

}  // namespace
