// What one error line costs next to an info line, with a listener subscribed as the console's
// would be: without a trace (the default, the console closed) it should cost about the same; with
// the trace the console asks for while it is open, far more. A peer's bad packet makes an error
// line on the host, so the first case is the one a hostile peer can make the host pay.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/TimesReporter.h"
#include "engine/core/Log.h"

namespace {

void Lines(benchmark::State& state, engine::LogLevel level, bool traces) {
  engine::Log::SetEcho(false);
  engine::Log::SetCaptureStackTraces(traces);
  size_t kept = 0;
  auto token = engine::Log::Subscribe([&](const engine::LogEntry& e) { kept += e.text.size() + e.stackTrace.size(); });
  for (auto _ : state) engine::Log::Write(level, "Dropped a packet from host 3: Buffer overrun");
  engine::Log::Unsubscribe(token);
  engine::Log::SetCaptureStackTraces(false);
  benchmark::DoNotOptimize(kept);
}

void BM_InfoLine(benchmark::State& s) { Lines(s, engine::LogLevel::Info, false); }
void BM_ErrorLine(benchmark::State& s) { Lines(s, engine::LogLevel::Error, false); }
void BM_ErrorLineWithTrace(benchmark::State& s) { Lines(s, engine::LogLevel::Error, true); }
BENCHMARK(BM_InfoLine);
BENCHMARK(BM_ErrorLine);
BENCHMARK(BM_ErrorLineWithTrace);

void PrintRatios(const TimesReporter& r) {
  const double base = r.Time("BM_InfoLine_median");
  if (base <= 0) return;
  for (auto [name, time] : {std::pair{"error_line_over_info_line", r.Time("BM_ErrorLine_median")},
                            std::pair{"error_line_with_trace_over_info_line", r.Time("BM_ErrorLineWithTrace_median")}})
    if (time > 0) std::printf("%s ratio %.2f\n", name, time / base);
}

}  // namespace

// Every case runs 9 times, the repetitions shuffled together, and the ratios compare medians.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9", interleave = "--benchmark_enable_random_interleaving=true";
  if (std::none_of(args.begin(), args.end(), [](const char* a) { return std::string(a).rfind("--benchmark_repetitions", 0) == 0; })) {
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
