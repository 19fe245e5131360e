// Value signals: root and mirror chains, notification order, level resets, the combining
// members, the sine generator and the guards against wiring loops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/level/ResetWalk.h"
#include "engine/core/Log.h"
#include "levelkit/ValueSignals.h"
#include "tests/levelkit/LevelKitFixture.h"

using namespace levelkit_test;

namespace {

// Drives value signals on engine objects, with writes, level resets and frame ticks made by hand.
// Signals are built on inactive objects, wired to their sources and then activated, because
// activation connects a signal to its source and captures the value that a reset restores to a
// root. A change then runs from the root to its listeners in subscription order, and a mirror is
// one of those listeners. The checks read the values that arrive, the calls counted or logged on
// the way and the errors written when wiring loops.
class ValueSignalsTest : public LevelKitFixture {
 protected:
  /// A signal on a new inactive object: wire it, then Activate it.
  template <typename T = SignalBase>
  T& Signal(const std::string& name, float value = 0) {
    engine::Object& o = engine.CreateObject(name);
    // Switched off before the component is added, so nothing is captured or connected while the
    // value and the source references are still being set.
    o.SetActive(false);
    T& s = o.AddComponent<T>();
    s.value = value;
    return s;
  }
  static void On(engine::Component& c) { c.GetObject().SetActive(true); }
  static void Off(engine::Component& c) { c.GetObject().SetActive(false); }
  /// Records "name=value" on every notification of `s`.
  void Record(SignalBase& s, const std::string& name) {
    s.Subscribe([this, name](float v) { log.push_back(name + "=" + std::to_string(v).substr(0, 3)); });
  }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(ValueSignalsTest, OnlyARealChangeNotifies) {
  auto& s = Signal("s", 0.5f);
  On(s);
  int told = 0;
  s.Subscribe([&](float) { ++told; });
  s.SetValue(0.5f);
  EXPECT_EQ(told, 0);
  // Two float steps above 0.5, about 1.2e-7, still count as a change: the comparison has no
  // tolerance.
  s.SetValue(0.5000001f);
  EXPECT_EQ(told, 1);
  s.SetValue(true);
  EXPECT_EQ(s.value, 1.0f);
  EXPECT_TRUE(s.boolValue());
  s.SetValue(0.5f);
  EXPECT_FALSE(s.boolValue()) << "0.5 itself reads as off";
}

TEST_F(ValueSignalsTest, AWriteToAMirrorChangesTheRootFirstThenEachMirror) {
  auto& root = Signal("root");
  auto& mirror = Signal("mirror");
  auto& second = Signal("second");
  mirror.sourceSignal.Reset(&root);
  second.sourceSignal.Reset(&mirror);
  On(root);
  // Recorders are added between the activations because a listener's place is fixed when it
  // subscribes. With all three signals activated first, rootEarly would be logged after both
  // mirrors.
  Record(root, "rootEarly");
  On(mirror);
  Record(mirror, "mirror");
  On(second);
  Record(second, "second");
  Record(root, "rootLate");

  second.SetValue(1.0f);
  EXPECT_EQ(root.value, 1.0f);
  EXPECT_EQ(mirror.value, 1.0f);
  EXPECT_EQ(second.value, 1.0f);
  // The mirror subscribed on the root between the two root listeners; the second mirror's own
  // listener runs inside the mirror's notification (depth first).
  EXPECT_EQ(log, (std::vector<std::string>{"rootEarly=1.0", "mirror=1.0", "second=1.0", "rootLate=1.0"}));
}

TEST_F(ValueSignalsTest, AMirrorKeepsItsOwnValueUntilItsSourceChanges) {
  auto& root = Signal("root", 1);
  auto& mirror = Signal("mirror", 0);
  mirror.sourceSignal.Reset(&root);
  On(root);
  On(mirror);
  // Activation only connects the mirror: root already holds 1, yet nothing is copied until root
  // changes.
  EXPECT_EQ(mirror.value, 0.0f);
  root.SetValue(0.25f);
  EXPECT_EQ(mirror.value, 0.25f);
  Off(mirror);
  root.SetValue(0.75f);
  EXPECT_EQ(mirror.value, 0.25f) << "a deactivated mirror no longer follows";
}

TEST_F(ValueSignalsTest, ALevelResetRestoresRootsToTheirActivationValueAndMirrorsFollow) {
  engine::Object& level = engine.CreateObject("level");
  auto& root = Signal("root", 0.25f);
  auto& mirror = Signal("mirror", 0.25f);
  root.GetObject().SetParent(&level);
  mirror.GetObject().SetParent(&level);
  mirror.sourceSignal.Reset(&root);
  On(root);
  On(mirror);
  root.SetValue(0.9f);
  EXPECT_EQ(mirror.value, 0.9f);
  int rootTold = 0;
  root.Subscribe([&](float) { ++rootTold; });

  ResetUnder(level, 0);
  EXPECT_EQ(root.value, 0.25f);
  EXPECT_EQ(mirror.value, 0.25f) << "the mirror follows the root's notification";
  EXPECT_EQ(rootTold, 1);

  // A mirror does not restore itself: its own change is overwritten only by its root.
  mirror.InternalSetValue(0.6f);
  mirror.ResetSignal();
  EXPECT_EQ(mirror.value, 0.6f);
}

TEST_F(ValueSignalsTest, ActivationCapturesTheValueAgain) {
  auto& s = Signal("s", 0.1f);
  On(s);
  s.SetValue(0.7f);
  Off(s);
  // This second activation captures 0.7, the value held at that moment, in place of the 0.1
  // captured first, so the reset below undoes just the 0.2.
  On(s);
  s.SetValue(0.2f);
  s.ResetSignal();
  EXPECT_EQ(s.value, 0.7f);
}

TEST_F(ValueSignalsTest, ListenersChangedDuringANotificationCountFromTheNextChange) {
  auto& s = Signal("s");
  On(s);
  int late = 0, dropped = 0;
  SignalBase::Token second = 0;
  s.Subscribe([&](float) {
    s.Unsubscribe(second);
    s.Subscribe([&](float) { ++late; });
  });
  second = s.Subscribe([&](float) { ++dropped; });
  s.SetValue(1.0f);
  EXPECT_EQ(dropped, 1) << "removed during the notification, still called in it";
  EXPECT_EQ(late, 0) << "added during the notification, not called in it";
  s.Unsubscribe(999);  // unknown: nothing happens
  // The first listener runs again here: it removes a token that is already gone and adds another
  // late listener, which has to wait for a third change. So one late call is counted, not two.
  s.SetValue(2.0f);
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(late, 1);
}

// One row of the table: step i writes sources[i] and compares with expect[i], so expect needs an
// entry for each step.
struct CombineCase {
  const char* what;
  SignalBoolOperation op;
  bool staysOn;
  std::vector<std::pair<float, float>> sources;  // (source1, source2) after each step
  std::vector<float> expect;
};

// Sources are read as on or off, and 0.5 is off: 0.6 turns the unlatched Or on, while {0.5, 1}
// turns And off. State carries over between the steps of a row, so the latched Or still gives 1 at
// {0, 0}.
TEST_F(ValueSignalsTest, CombineTable) {
  using Op = SignalBoolOperation;
  const std::vector<CombineCase> cases = {
      {"or latches", Op::Or, true, {{1, 0}, {0, 0}, {0, 0.5f}}, {1, 1, 1}},
      {"or unlatched follows", Op::Or, false, {{1, 0}, {0, 0}, {0, 0.6f}}, {1, 0, 1}},
      {"and needs both", Op::And, false, {{1, 0}, {1, 1}, {0.5f, 1}}, {0, 1, 0}},
      {"xor exactly one", Op::Xor, false, {{1, 0}, {1, 1}, {0, 1}}, {1, 0, 1}},
      {"max never changes", Op::Max, false, {{1, 0}, {1, 1}}, {0, 0}},
      {"sum never changes", Op::Sum, false, {{1, 1}}, {0}},
  };
  for (const CombineCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto& a = Signal("a");
    auto& b = Signal("b");
    auto& comb = Signal<SignalCombine>("comb");
    comb.operation = c.op;
    comb.staysOn = c.staysOn;
    comb.source1.Reset(&a);
    comb.source2.Reset(&b);
    On(a);
    On(b);
    On(comb);
    for (size_t i = 0; i < c.sources.size(); ++i) {
      // The sources are written one after the other, so the combination can pass through an
      // in-between pair; only the settled result is compared.
      a.SetValue(c.sources[i].first);
      b.SetValue(c.sources[i].second);
      EXPECT_EQ(comb.value, c.expect[i]) << "step " << i;
    }
  }
}

TEST_F(ValueSignalsTest, ALatchedCombineSurvivesALevelResetAndAThresholdLatchDoesNot) {
  engine::Object& level = engine.CreateObject("level");
  auto& src = Signal("src");
  auto& comb = Signal<SignalCombine>("comb");
  auto& tresh = Signal<SignalTreshold>("tresh");
  for (engine::Component* c : std::initializer_list<engine::Component*>{&src, &comb, &tresh})
    c->GetObject().SetParent(&level);
  // staysOn is left at its default on both signals, and both hold 1 after the source falls back.
  // source2 stays unset: Or works from source1 alone.
  comb.operation = SignalBoolOperation::Or;
  comb.source1.Reset(&src);
  tresh.source.Reset(&src);
  On(src);
  On(comb);
  On(tresh);
  src.SetValue(1.0f);
  src.SetValue(0.0f);
  EXPECT_EQ(comb.value, 1.0f);
  EXPECT_EQ(tresh.value, 1.0f) << "staysOn latches the threshold too";
  // src already holds its activation value 0 here, so no source change brings tresh down; it goes
  // off through its own restore.
  ResetUnder(level, 0);
  EXPECT_EQ(comb.value, 1.0f) << "a latched combination stays on through resets";
  EXPECT_EQ(tresh.value, 0.0f) << "the threshold returns to its off activation value";
}

TEST_F(ValueSignalsTest, ThresholdComparisonsAreStrict) {
  struct Case {
    bool invert;
    float source;
    float expect;
  };
  // At 0.5 the plain and the inverted signal both give 0. So invert turns the comparison round
  // rather than negating the result, which would give 1.
  for (const Case& c : {Case{false, 0.5f, 0}, Case{true, 0.5f, 0}, Case{false, 0.51f, 1}, Case{true, 0.49f, 1}}) {
    SCOPED_TRACE(std::to_string(c.source) + (c.invert ? " inverted" : ""));
    // Starting at -1 makes each tested value a real change, so the threshold is told of it.
    auto& src = Signal("src", -1);
    auto& t = Signal<SignalTreshold>("t");
    t.invert = c.invert;
    t.staysOn = false;
    t.source.Reset(&src);
    t.value = 0.25f;  // neither result: the step must write one
    On(src);
    On(t);
    src.SetValue(c.source);
    EXPECT_EQ(t.value, c.expect);
  }
}

TEST_F(ValueSignalsTest, AverageAndProductFollowTheirSourcesWhileActive) {
  auto& s1 = Signal("s1", 0);
  auto& s2 = Signal("s2", 0);
  auto& s3 = Signal("s3", 0);
  auto& avg = Signal<SignalAverage>("avg");
  auto& mul = Signal<SignalMultiply>("mul");
  auto& empty = Signal<SignalAverage>("empty", 0.3f);
  // mul leaves out s2, which is still 0 at the first check and would hold the product at 0. The
  // average then is (1 + 0 + 0.5) / 3 = 0.5 and the product 1 * 0.5 = 0.5.
  for (SignalBase* s : {&s1, &s2, &s3}) {
    avg.sources.emplace_back(s);
    if (s != &s2) mul.sources.emplace_back(s);
  }
  for (SignalBase* s : std::initializer_list<SignalBase*>{&s1, &s2, &s3, &avg, &mul, &empty}) On(*s);
  s3.SetValue(0.5f);
  s1.SetValue(1.0f);
  EXPECT_FLOAT_EQ(avg.value, 0.5f);
  EXPECT_FLOAT_EQ(mul.value, 0.5f);
  EXPECT_FLOAT_EQ(empty.value, 0.3f) << "no sources: never changes";

  int told = 0;
  avg.Subscribe([&](float) { ++told; });
  Off(avg);
  s2.SetValue(1.0f);
  EXPECT_FLOAT_EQ(avg.value, 0.5f) << "deactivated: no longer follows";
  // Activation does not catch up with the missed change of s2: recomputing here would give 2.5 / 3
  // = 0.833 and one more notification. The next change gives (1 + 0.5 + 0.5) / 3 = 0.667. The
  // listener added before the deactivation is still attached.
  On(avg);
  s2.SetValue(0.5f);
  EXPECT_FLOAT_EQ(avg.value, 0.5f + 0.5f / 3.0f);
  EXPECT_EQ(told, 1) << "activated again it reacts once per change";
}

TEST_F(ValueSignalsTest, SineStartsInTheMiddleAndRunsOnePeriod) {
  // Frames of 0.25 s: a quarter of the default 1 s period each.
  auto& sine = Signal<SignalSine>("sine");
  On(sine);
  const float expect[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f};
  for (size_t i = 0; i < std::size(expect); ++i) {
    // A tick shows the value for the current phase and then advances it, so the first frame gives
    // 0.5 + 0.5 * sin(0) = 0.5 and the second, a quarter turn on, gives 1.0.
    sine.FrameTick();
    EXPECT_NEAR(sine.value, expect[i], 1e-5f) << "frame " << i;
  }
}

TEST_F(ValueSignalsTest, SinePhaseStaysWithinOneTurnInLongSessions) {
  auto& sine = Signal<SignalSine>("sine");
  sine.period = 0.7f;  // frames do not land on the period: the phase takes every position
  On(sine);
  const float step = 0.25f / 0.7f * 3.1415927f * 2.0f;
  // About fourteen hours of frames: an unwrapped phase would have grown past 10^5, where a
  // float's step is coarser than the error allowed here.
  for (int i = 0; i < 200000; ++i) sine.FrameTick();
  for (int i = 0; i < 50; ++i) {
    const float before = sine.phase;
    sine.FrameTick();
    ASSERT_LT(std::fabs(sine.phase), 2.0f * 3.1415927f);
    // std::remainder brings the difference to within half a turn of zero, so a frame that wraps
    // passes too: 5.0 advances by 2.244 and wraps to 0.961, and 0.961 - 5.0 - 2.244 = -6.283
    // reduces to about 0.
    const float advanced = std::remainder(sine.phase - before - step, 2.0f * 3.1415927f);
    ASSERT_NEAR(advanced, 0.0f, 1e-5f) << "frame " << i;
    // The value shown matches the phase the frame started with.
    EXPECT_NEAR(sine.value, 0.5f + 0.5f * std::sin(before), 1e-6f);
  }
}

TEST_F(ValueSignalsTest, ListenerLoopsStopAtTheDepthGuardWithALog) {
  engine::LogCapture cap;
  auto& a = Signal("a");
  auto& b = Signal("b");
  On(a);
  On(b);
  // Each raises the other: without a guard this never returns.
  int calls = 0;
  // v + 1 keeps each write a real change; passing v on unchanged would end the loop before the
  // guard is reached.
  a.Subscribe([&](float v) { ++calls, b.SetValue(v + 1); });
  b.Subscribe([&](float v) { ++calls, a.SetValue(v + 1); });
  a.SetValue(1.0f);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "nest deeper"));
  // calls counts both listeners together, so the depth is measured across signals; a limit kept
  // for each signal would allow about twice as many.
  EXPECT_EQ(calls, SignalBase::kMaxDepth);
  // The guard unwound: the next change runs as deep again.
  cap.Clear();
  calls = 0;
  b.SetValue(-100.0f);
  EXPECT_EQ(calls, SignalBase::kMaxDepth);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "nest deeper"));
}

TEST_F(ValueSignalsTest, ASourceChainThatLoopsIsCutWithALog) {
  engine::LogCapture cap;
  auto& a = Signal("a", 0.5f);
  auto& b = Signal("b", 0.5f);
  // Each signal names the other as its source, so there is no root for a write to land on. The
  // write is dropped and both keep 0.5.
  a.sourceSignal.Reset(&b);
  b.sourceSignal.Reset(&a);
  On(a);
  On(b);
  a.SetValue(1.0f);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "source chain"));
  EXPECT_EQ(a.value, 0.5f);
  EXPECT_EQ(b.value, 0.5f);
}

TEST_F(ValueSignalsTest, SignalsLoadFromASceneFile) {
  engine::LogCapture cap;
  // Components refer to each other by id; the average has none, as nothing points at it. No object
  // is activated by hand afterwards, so the load itself has to connect the signals.
  const char* kScene = R"({"objects": [
    {"name": "A", "components": [{"type": "SignalBase", "id": 1, "fields": {"value": 0}}]},
    {"name": "B", "components": [{"type": "SignalBase", "id": 2, "fields": {"value": 0}}]},
    {"name": "C", "components": [{"type": "SignalCombine", "id": 3, "fields": {"operation": "Xor", "staysOn": false,
       "source1": {"component": 1}, "source2": {"component": 2}}}]},
    {"name": "D", "components": [{"type": "SignalAverage", "fields": {"sources": [{"component": 1}, {"component": 2}]}}]}
  ]})";
  ASSERT_EQ(engine::SceneFile::Load(kScene, "signals.json").size(), 4u);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);
  auto* a = engine.FindObject("A")->GetComponent<SignalBase>();
  auto* c = engine.FindObject("C")->GetComponent<SignalCombine>();
  ASSERT_TRUE(a && c);
  auto* d = engine.FindObject("D")->GetComponent<SignalAverage>();
  ASSERT_TRUE(d);
  a->SetValue(1.0f);
  // Xor of 1 and 0 is on, and the average is (1 + 0) / 2 = 0.5.
  EXPECT_EQ(c->value, 1.0f);
  EXPECT_EQ(d->value, 0.5f);
}
