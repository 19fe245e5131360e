// Stack traces for error reports: the caller's frames, by name, and none from the walker itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StackTrace.h"

namespace {

// noinline keeps this function as a frame of its own; inlined into the test, its name could be
// missing from the trace.
__attribute__((noinline)) std::string TraceFromHere() { return engine::StackTrace::Current(); }

TEST(StackTrace, NamesTheCallersFunctions) {
  const std::string trace = TraceFromHere();
  EXPECT_NE(trace.find("TraceFromHere"), std::string::npos) << trace;
  EXPECT_NE(trace.find("NamesTheCallersFunctions"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("StackTrace::Current"), std::string::npos) << "the walker leaves itself out\n" << trace;
}

TEST(StackTrace, TheDeveloperOptionGivesEveryErrorATrace) {
  engine::Log::SetEcho(false);
  engine::LogCapture log;
  // The variable changes before each error, so the setting has to be looked up again after a
  // change. Entry 0 is logged under "1" and must carry a trace; entries 1 to 3, the last one
  // logged after unsetenv, must not.
  for (const char* value : {"1", "0", ""}) {
    ::setenv(engine::Log::kStackTracesVariable, value, 1);
    engine::Log::Error(std::string("with ") + value);
  }
  ::unsetenv(engine::Log::kStackTracesVariable);
  engine::Log::Error("without");
  const auto entries = log.Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_NE(entries[0].stackTrace.find("TheDeveloperOptionGivesEveryErrorATrace"), std::string::npos) << entries[0].stackTrace;
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_TRUE(entries[i].stackTrace.empty()) << entries[i].text;
}

TEST(StackTrace, ErrorsCarryTheTraceOnlyWhileCaptureIsOn) {
  engine::Log::SetEcho(false);
  engine::LogCapture log;
  engine::Log::Error("first");
  engine::Log::SetCaptureStackTraces(true);
  engine::Log::Error("second");
  engine::Log::Warning("third");
  // Capture is a static setting. Switching it off before the first ASSERT, which leaves the test
  // when it fails, keeps it from leaking into later tests.
  engine::Log::SetCaptureStackTraces(false);
  const auto entries = log.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[0].stackTrace.empty());
  EXPECT_NE(entries[1].stackTrace.find("ErrorsCarryTheTraceOnlyWhileCaptureIsOn"), std::string::npos) << entries[1].stackTrace;
  // Log::Write is on the stack when the trace is taken, so its frame has to be left out.
  EXPECT_EQ(entries[1].stackTrace.find("Log::Write"), std::string::npos) << "the trace starts at the writer";
  EXPECT_TRUE(entries[2].stackTrace.empty()) << "warnings carry none";
}

}  // namespace
