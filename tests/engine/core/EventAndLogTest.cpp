/*
 * Exercises the event and the log through what callers can observe. The event handlers write to a
 * call list or a counter while they change the subscriptions of the very event being raised, so
 * two raises in a row show which changes take effect at once and which wait. The log test reads
 * back what a LogCapture collected during its lifetime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(Event, HandlersRunInOrderAndUnsubscribeDuringInvoke) {
  Event<int> ev;
  std::vector<std::string> calls;
  Event<int>::Token second = 0;
  ev.Subscribe([&](int v) {
    calls.push_back("a" + std::to_string(v));
    ev.Unsubscribe(second);  // removes a later handler during the call
  });
  second = ev.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
  Event<int>::Token self = 0;
  self = ev.Subscribe([&](int v) {
    calls.push_back("c" + std::to_string(v));
    ev.Unsubscribe(self);  // removes itself
    ev.Subscribe([&](int w) { calls.push_back("d" + std::to_string(w)); });  // runs from the next raise
  });
  ev.Invoke(1);
  ev.Invoke(2);
  // In the second raise the first handler unsubscribes a token that is already gone, which must do
  // nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1", "a2", "d2"}));
}

TEST(Event, ClearDuringInvokeStopsRemainingHandlers) {
  Event<> ev;
  int n = 0;
  ev.Subscribe([&] { ++n; ev.Clear(); });
  ev.Subscribe([&] { ++n; });
  ev.Invoke();
  ev.Invoke();
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(ev.Empty());
}

TEST(Log, CaptureSeesTextExactlyAsGiven) {
  Log::SetEcho(false);
  LogCapture cap;
  Log::Warning("[SAVE] disk full\n", "Saver");
  Log::Error("boom");
  auto e = cap.Entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].text, "[SAVE] disk full\n");
  EXPECT_EQ(e[0].context, "Saver");
  EXPECT_EQ(e[0].level, LogLevel::Warning);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "boom"));
  EXPECT_FALSE(cap.Contains(LogLevel::Info, "boom"));
  Log::SetEcho(true);
}
