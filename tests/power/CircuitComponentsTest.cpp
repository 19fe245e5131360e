// The level's circuit components (outlets, chargers, batteries, voltage loads) on objects of a
// running engine: their ends claimed on activation, their node outputs, the achievements they
// unlock, the battery's charging by frames, and their registration for the scene files.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"
#include "levelkit/LevelKitTypes.h"
#include "levelkit/NodeClock.h"
#include "levelkit/SignalManager.h"
#include "power/Circuit.h"
#include "power/PowerOutlet.h"
#include "power/PowerTypes.h"
#include "power/VoltageLoad.h"
#include "tests/power/TestElements.h"

using namespace power_test;

namespace {

// An eighth of a second is exact in binary floating point, so countdowns built from it carry no
// rounding: 0.5 less four frames is exactly 0, which the battery's frame numbers rely on.
constexpr float kFrame = 0.125f;

// Each test gets its own instance, and so its own engine and objects. The base fixture supplies
// the records the tests read, log and unlocks.
class CircuitComponents : public CircuitFixture {
 protected:
  // The types are registered before a test loads a scene file that names them. The scheduler is
  // reset and the clock source fixed at kFrame, so time-dependent results depend on the number of
  // frames and not on the speed of the machine.
  void SetUp() override {
    CircuitFixture::SetUp();
    FloppetAPI::RegisterLevelKitTypes();
    RegisterPowerTypes();
    FloppetAPI::SignalManager::ResetScheduler();
    FloppetAPI::NodeClock::SetSource([] { return kFrame; }, [] { return kFrame; });
  }
  // Undoes SetUp in reverse: the clock source and the scheduler are static and would carry over
  // into the next test. The base fixture is torn down last.
  void TearDown() override {
    FloppetAPI::NodeClock::UseEngineClock();
    FloppetAPI::SignalManager::ResetScheduler();
    CircuitFixture::TearDown();
  }

  /// An element on its object, with its two ends on child objects named "<name>.plus" and
  /// "<name>.minus"; active unless asked otherwise.
  template <typename T>
  T& Make(const std::string& name, bool active = true) {
    engine::Object& o = engine.CreateObject(name);
    // The object must be inactive before the component is added, because activation is when an
    // element claims its ends. Activated earlier, it would find no plus or minus to claim.
    o.SetActive(false);
    T& e = o.AddComponent<T>();
    // The ends sit on children of the element's object, so destroying that object takes both ends
    // with it.
    auto& plus = engine.CreateObject(name + ".plus", &o).AddComponent<CircuitConnector>();
    auto& minus = engine.CreateObject(name + ".minus", &o).AddComponent<CircuitConnector>();
    e.SetPlus(&plus);
    e.SetMinus(&minus);
    if (active) o.SetActive(true);
    return e;
  }
  // These overloads let the tests wire outlets and loads in the same words. They dereference
  // without a check, so they need an element whose ends are set, as Make does.
  static CircuitConnector& Plus(PowerOutlet& e) { return *e.Plus(); }
  static CircuitConnector& Minus(PowerOutlet& e) { return *e.Minus(); }
  static CircuitConnector& Plus(VoltageLoad& e) { return *e.Plus(); }
  static CircuitConnector& Minus(VoltageLoad& e) { return *e.Minus(); }

  engine::Engine engine;
};

TEST_F(CircuitComponents, ElementsClaimTheirEndsWhenActivated) {
  auto& outlet = Make<PowerOutlet>("outlet", false);
  auto& load = Make<VoltageToSignal>("load", false);
  EXPECT_EQ(Plus(outlet).parent, nullptr) << "not claimed before activation";
  outlet.GetObject().SetActive(true);
  load.GetObject().SetActive(true);
  EXPECT_EQ(Plus(outlet).parent, &outlet);
  // Forward and reverse set the sign of the current. An outlet's plus is forward and so is a
  // load's minus, so a walk that leaves the outlet by its minus and enters the load by its minus
  // goes forward through both, and the load reads a positive current.
  EXPECT_TRUE(Plus(outlet).isForward);
  EXPECT_EQ(Minus(outlet).parent, &outlet);
  EXPECT_FALSE(Minus(outlet).isForward);
  EXPECT_EQ(outlet.ForwardConnector(), &Plus(outlet));
  EXPECT_EQ(outlet.ReverseConnector(), &Minus(outlet));
  // A load's forward end is its minus.
  EXPECT_EQ(Minus(load).parent, &load);
  EXPECT_TRUE(Minus(load).isForward);
  EXPECT_EQ(Plus(load).parent, &load);
  EXPECT_FALSE(Plus(load).isForward);
  EXPECT_EQ(load.ForwardConnector(), &Minus(load));
  EXPECT_FALSE(outlet.IsOpen());
  EXPECT_FALSE(load.IsOpen());
  EXPECT_EQ(Plus(outlet).name, "outlet.plus") << "errors name the end's object";
}

// Both load types run through the same wirings with values left as placed. The results are those
// of 1 V over a resistance of 1, so the size is 1 each time and only the sign depends on the
// wiring and the phase option.
TEST_F(CircuitComponents, LoadOutputFollowsTheWiringSense) {
  struct Case { const char* name; bool getVoltage; bool minusToMinus; bool ignorePhase; float output; };
  const Case cases[] = {
      {"minus wired to the outlet's minus", false, true, false, 1.0f},
      {"plus wired to the outlet's minus", false, false, false, -1.0f},
      {"reversed, phase ignored", false, false, true, 1.0f},
      {"GetVoltage, minus to minus", true, true, false, 1.0f},
      {"GetVoltage, reversed", true, false, false, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Elements of earlier cases stay in the engine, so the case name keeps the object names
    // distinct.
    auto& outlet = Make<PowerOutlet>(std::string("outlet ") + c.name);
    VoltageLoad* load = c.getVoltage ? static_cast<VoltageLoad*>(&Make<GetVoltage>(std::string("load ") + c.name))
                                     : static_cast<VoltageLoad*>(&Make<VoltageToSignal>(std::string("load ") + c.name));
    load->SetIgnorePhase(c.ignorePhase);
    // The two types name their socket differently: "voltage" for GetVoltage and "output" for
    // VoltageToSignal.
    FloppetAPI::NodeOutput* out = load->GetOutput(c.getVoltage ? "voltage" : "output");
    ASSERT_NE(out, nullptr) << "the output socket is found by its field name";
    float notified = 0.0f;
    out->onValueChanged.Subscribe([&notified](float v) { notified = v; });
    CircuitConnector& near = c.minusToMinus ? Minus(*load) : Plus(*load);
    CircuitConnector& far = c.minusToMinus ? Plus(*load) : Minus(*load);
    // The first join leaves an open chain. The second closes the ring and solves it at once, so
    // the output can be read without running a frame.
    ASSERT_TRUE(Circuit::Connect(Minus(outlet), near));
    ASSERT_TRUE(Circuit::Connect(far, Plus(outlet)));
    EXPECT_EQ(out->value, c.output);
    EXPECT_EQ(notified, c.output) << "linked inputs hear the new value";
    EXPECT_EQ(outlet.Current(), 1.0f);
    // Ignoring the phase makes the load's own current positive too, not just its output. The
    // outlet's current stays 1 in each wiring.
    EXPECT_EQ(load->Current(), c.ignorePhase ? 1.0f : c.output);
    // Separating one link stops the whole ring, so the outlet drops to 0 as well, although its own
    // plus and the load's other end were not both named here.
    Circuit::Disconnect(far);
    EXPECT_EQ(out->value, 0.0f);
    EXPECT_EQ(load->Current(), 0.0f);
    EXPECT_EQ(outlet.Current(), 0.0f);
  }
  // The loads reach 1 V at most, below the 2.5 V mark of the achievement.
  EXPECT_TRUE(unlocks.empty());
}

// Two outlets of 2 V in series and one load of 1 ohm, as a level file describes them.
const char* kSeriesLevel = R"({"objects": [
  {"name": "A", "components": [{"type": "PowerOutlet", "id": 1, "fields": {"voltage": 2,
     "plus": {"component": 11}, "minus": {"component": 12}}}],
   "children": [{"name": "A.plus", "components": [{"type": "CircuitConnector", "id": 11}]},
                {"name": "A.minus", "components": [{"type": "CircuitConnector", "id": 12}]}]},
  {"name": "B", "components": [{"type": "PowerOutlet", "id": 2, "fields": {"voltage": 2,
     "plus": {"component": 21}, "minus": {"component": 22}}}],
   "children": [{"name": "B.plus", "components": [{"type": "CircuitConnector", "id": 21}]},
                {"name": "B.minus", "components": [{"type": "CircuitConnector", "id": 22}]}]},
  {"name": "Lamp", "components": [{"type": "VoltageToSignal", "id": 3, "fields": {"resistance": 1,
     "minus": {"component": 31}, "plus": {"component": 32}}}],
   "children": [{"name": "Lamp.minus", "components": [{"type": "CircuitConnector", "id": 31}]},
                {"name": "Lamp.plus", "components": [{"type": "CircuitConnector", "id": 32}]}]}
]})";

TEST_F(CircuitComponents, ALoadLeftAsPlacedKeepsTheSenseOfItsCurrent) {
  // A level that never sets the phase option gets a load whose output turns with the wiring.
  for (bool getVoltage : {false, true}) {
    SCOPED_TRACE(getVoltage ? "GetVoltage" : "VoltageToSignal");
    auto& outlet = Make<PowerOutlet>(std::string("outlet ") + (getVoltage ? "a" : "b"));
    VoltageLoad* load = getVoltage ? static_cast<VoltageLoad*>(&Make<GetVoltage>("load a"))
                                   : static_cast<VoltageLoad*>(&Make<VoltageToSignal>("load b"));
    // Leaving the outlet by its minus, the walk enters the load by its plus, the reverse end,
    // hence -1 for both output and current.
    ASSERT_TRUE(Circuit::Connect(Minus(outlet), Plus(*load)));
    ASSERT_TRUE(Circuit::Connect(Minus(*load), Plus(outlet)));
    EXPECT_EQ(load->GetOutput(getVoltage ? "voltage" : "output")->value, -1.0f);
    EXPECT_EQ(load->Current(), -1.0f);
  }
}

TEST_F(CircuitComponents, FourVoltsFromALevelFileUnlockTheThreeVoltAchievement) {
  // The result counts the three top-level objects; the six children that hold the ends are not
  // included.
  ASSERT_EQ(engine::SceneFile::Load(kSeriesLevel, "series.json").size(), 3u);
  // The elements refer to ends by ids that appear later in the text, such as 11 before its child
  // is described. An empty error log shows that these references were resolved.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  auto& a = *engine.FindObject("A")->GetComponent<PowerOutlet>();
  auto& b = *engine.FindObject("B")->GetComponent<PowerOutlet>();
  auto& lamp = *engine.FindObject("Lamp")->GetComponent<VoltageToSignal>();
  EXPECT_EQ(a.Voltage(), 2.0f);
  EXPECT_EQ(lamp.Resistance(), 1.0f);
  // Minus to plus puts the outlets in series, so their voltages add: 2 + 2 = 4 V over 1 ohm gives
  // 4 in every element. The ring closes only with the third join, so a single solve unlocks the
  // achievement once.
  ASSERT_TRUE(Circuit::Connect(Minus(a), Plus(b)));
  ASSERT_TRUE(Circuit::Connect(Minus(b), Minus(lamp)));
  ASSERT_TRUE(Circuit::Connect(Plus(lamp), Plus(a)));
  EXPECT_EQ(lamp.output.value, 4.0f);
  EXPECT_EQ(a.Current(), 4.0f);
  EXPECT_EQ(b.Current(), 4.0f);
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0], Unlock(PowerAchievement::ACH_POWER_3VOLTS, false, -1));
  // Pins the number behind the enumerator, so a change in the order of the enumeration shows up
  // here.
  EXPECT_EQ(static_cast<int>(std::get<0>(unlocks[0])), 45);

  // Half the voltage gives 2.5 V exactly, which is not above the mark.
  unlocks.clear();
  // Setting a voltage does not solve the ring by itself. A solve between these two calls would see
  // 1.25 + 2 = 3.25 V and unlock the achievement again; Refresh solves once, with both values in
  // place.
  a.SetVoltage(1.25f);
  b.SetVoltage(1.25f);
  EXPECT_TRUE(Circuit::Refresh(a));
  EXPECT_EQ(lamp.output.value, 2.5f);
  EXPECT_TRUE(unlocks.empty());
}

TEST_F(CircuitComponents, ChargerSignalsAroundItsCutoff) {
  // One charger of 0.5 V and one load of 1 ohm: the ring current is exactly 0.5.
  struct Case { float cutoff, charging, charged; };
  // Above the cut-off the charger is charging, below it charged, and at exactly the cut-off
  // neither: 0.5 against 0.25 gives 1 and 0, against 0.5 gives 0 and 0, against 1.0 gives 0 and 1.
  const Case cases[] = {{0.25f, 1, 0}, {0.5f, 0, 0}, {1.0f, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cut-off " << c.cutoff);
    auto& charger = Make<Charger>("charger");
    auto& load = Make<VoltageToSignal>("load");
    charger.SetVoltage(0.5f);
    // Voltage and cut-off must be set before the ring closes, since the closing join computes the
    // signals.
    charger.SetCutoffCurrent(c.cutoff);
    ASSERT_NE(charger.GetOutput("ampers"), nullptr);
    ASSERT_NE(charger.GetOutput("charging"), nullptr);
    ASSERT_NE(charger.GetOutput("charged"), nullptr);
    ASSERT_TRUE(Circuit::Connect(Minus(charger), Minus(load)));
    ASSERT_TRUE(Circuit::Connect(Plus(load), Plus(charger)));
    EXPECT_EQ(charger.Current(), 0.5f);
    EXPECT_EQ(charger.ampers.value, 0.5f);
    EXPECT_EQ(charger.charging.value, c.charging);
    EXPECT_EQ(charger.charged.value, c.charged);
    // Stopping clears all three signals. It is not the same as running a current of 0, which lies
    // below the cut-off and would report charged.
    Circuit::Disconnect(Plus(load));
    EXPECT_EQ(charger.ampers.value, 0.0f);
    EXPECT_EQ(charger.charging.value, 0.0f);
    EXPECT_EQ(charger.charged.value, 0.0f);
  }
}

TEST_F(CircuitComponents, BatteryChargesFromAStrongerSourceThenFeedsALoad) {
  auto& source = Make<PowerOutlet>("source");
  auto& battery = Make<ChargeableBattery>("battery");
  source.SetVoltage(2.0f);
  battery.SetVoltage(1.0f);
  battery.SetMaxVoltage(1.5f);
  // Plus meets plus: the source drives current backwards through the battery.
  ASSERT_TRUE(Circuit::Connect(Minus(source), Minus(battery)));
  ASSERT_TRUE(Circuit::Connect(Plus(battery), Plus(source)));
  ASSERT_EQ(battery.Current(), -1.0f);
  // The voltages oppose each other, 2 - 1 = 1 V, and the battery's reverse path turns that into a
  // current of -1.
  ASSERT_EQ(battery.NextCharge(), 0.5f) << "a solved current restarts the countdown";

  std::vector<int> chargeFrames;
  float last = battery.Voltage();
  // Forty frames are 5 s. Five steps of up to 0.1 V lift the battery from 1.0 to 1.5 by frame 25,
  // and the other fifteen frames show that a full battery takes no more. Each step solves the ring
  // again, which restarts the countdown and gives the even spacing of five frames.
  for (int frame = 1; frame <= 40; ++frame) {
    engine.Frame(kFrame);
    float v = battery.Voltage();
    if (v != last) {
      chargeFrames.push_back(frame);
      EXPECT_GT(v, last);
      // The last step may be cut short by the maximum voltage, so only an upper bound is checked,
      // with a little room for rounding.
      EXPECT_LE(v - last, 0.1f + 1e-6f);
      // Each step re-solved the ring: the fuller battery takes less current.
      EXPECT_NEAR(battery.Current(), -(2.0f - v), 64.0f / 32768.0f);
      last = v;
    }
  }
  // Four frames of 0.125 s bring the countdown to 0, the fifth below it.
  EXPECT_EQ(chargeFrames, (std::vector<int>{5, 10, 15, 20, 25}));
  EXPECT_EQ(battery.Voltage(), 1.5f);

  // The charged battery alone drives a load of 1 ohm.
  Circuit::Disconnect(Plus(battery));
  // Both links have to go before the load is wired in, because Connect refuses an end that is
  // already in use.
  Circuit::Disconnect(Minus(battery));
  auto& load = Make<VoltageToSignal>("load");
  ASSERT_TRUE(Circuit::Connect(Minus(battery), Minus(load)));
  ASSERT_TRUE(Circuit::Connect(Plus(load), Plus(battery)));
  EXPECT_EQ(load.output.value, 1.5f);
  EXPECT_EQ(battery.Current(), 1.5f);
  // Twenty frames are 2.5 s, long enough for several charges if the direction of the current were
  // ignored.
  for (int frame = 0; frame < 20; ++frame) engine.Frame(kFrame);
  EXPECT_EQ(battery.Voltage(), 1.5f) << "delivering current never charges";
  EXPECT_TRUE(unlocks.empty());
}

TEST_F(CircuitComponents, BatteryChargesOnlyWhenDrivenBackwards) {
  struct Case { const char* name; float current; float voltage; bool charges; };
  // The current must be strictly below -0.001 and the voltage below the maximum of 1.5. So -0.0011
  // charges and -0.001 does not, and neither does a battery at 1.5 V, however strong the reverse
  // current.
  const Case cases[] = {
      {"driven backwards", -0.0011f, 1.0f, true},
      {"exactly at the threshold", -0.001f, 1.0f, false},
      {"no current", 0.0f, 1.0f, false},
      {"delivering current", 1.0f, 1.0f, false},
      {"already full", -1.0f, 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A battery on its own: an open chain, so its own re-solve only stops its current.
    auto& battery = Make<ChargeableBattery>(c.name);
    battery.SetVoltage(c.voltage);
    battery.SetMaxVoltage(1.5f);
    battery.SetNextCharge(0.5f);
    // The current is set directly, without a solve. Solving this open chain would put it to 0 and
    // leave nothing to test.
    battery.SetCurrent(c.current);
    // Eight frames are 1 s. The countdown passes below 0 in the fifth; the step then re-solves the
    // open chain, the current becomes 0 and no second step can follow, so the gain is 0.1 V once.
    for (int frame = 0; frame < 8; ++frame) engine.Frame(kFrame);
    if (c.charges) {
      EXPECT_FLOAT_EQ(battery.Voltage(), c.voltage + 0.1f);
      EXPECT_EQ(battery.Current(), 0.0f) << "the re-solve of an open chain stops its current";
    } else {
      EXPECT_EQ(battery.Voltage(), c.voltage);
      EXPECT_EQ(battery.Current(), c.current);
    }
    battery.GetObject().SetActive(false);
  }
}

TEST_F(CircuitComponents, DebugLinesNameTheOutletAndTheOperation) {
  // Debug output is off unless asked for, so neither activation nor a calculation writes a line.
  auto& quiet = Make<PowerOutlet>("quiet");
  quiet.CalculateVoltage(1.0f);
  EXPECT_TRUE(log.Entries().empty());

  // Made inactive so that the debug flag is set before activation; otherwise the "On Activated"
  // line would be missing.
  auto& outlet = Make<PowerOutlet>("loud", false);
  outlet.SetShowDebug(true);
  outlet.GetObject().SetActive(true);
  outlet.ForwardConnector();
  outlet.ReverseConnector();
  outlet.IsOpen();
  outlet.CalculateVoltage(1.0f);
  outlet.RunCurrent(2.0f);
  (void)outlet.Current();
  outlet.StopCurrent();
  std::vector<std::string> texts;
  for (const auto& e : log.Entries()) {
    EXPECT_EQ(e.level, engine::LogLevel::Info);
    EXPECT_EQ(e.context, "loud");
    texts.push_back(e.text);
  }
  // A line is the object's name, the operation and a trailing space, in the order of the calls.
  // Reading Current() between the last two writes nothing.
  EXPECT_EQ(texts, (std::vector<std::string>{"loud On Activated ", "loud Forward Connector ", "loud Reverse Connector ",
                                             "loud Is Open ", "loud Calculate Voltage ", "loud Run Current ",
                                             "loud Stop Current "}));
}

TEST_F(CircuitComponents, ADestroyedEndLeavesItsPartnerFree) {
  auto& outlet = Make<PowerOutlet>("outlet");
  auto& load = Make<VoltageToSignal>("load");
  ASSERT_TRUE(Circuit::Connect(Minus(outlet), Minus(load)));
  // This destroys the load's ends along with it, and the outlet's minus must drop its pointer to
  // one of them. The reference load is invalid from here on.
  engine.DestroyImmediate(load.GetObject());
  EXPECT_EQ(Minus(outlet).connected, nullptr);
  EXPECT_FALSE(Circuit::IsCircuitClosed(Plus(outlet)));
  auto& other = Make<VoltageToSignal>("other");
  EXPECT_TRUE(Circuit::Connect(Minus(outlet), Minus(other))) << "the end is free for another link";
  EXPECT_TRUE(Circuit::Connect(Plus(other), Plus(outlet)));
  EXPECT_EQ(other.output.value, 1.0f);
}

}  // namespace
