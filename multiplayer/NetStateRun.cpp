// Which compiled loop the run collects take (NetStateRun.h).
#include "multiplayer/NetStateRun.h"

#include <atomic>

namespace Multiplayer::NetStateRunDetail {

namespace {
#if FLOPPET_NET_WIDE_RUNS
// Not every compiler's feature test knows this one: the processor's own feature bits (leaf 1,
// ECX bit 22), which every x86-64 processor reports.
bool HasMovbe() {
  unsigned a = 1, b = 0, c = 0, d = 0;
  __asm__("cpuid" : "+a"(a), "=b"(b), "+c"(c), "=d"(d));
  return (c >> 22) & 1u;
}
#endif

bool DetectWide() {
#if FLOPPET_NET_WIDE_RUNS
  // The detection may run before the run-time library's own start-up code has (a static
  // initialiser's frame collect): it is started here. Checks the operating system's support of
  // the wide registers too.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt") && HasMovbe();
#else
  return false;
#endif
}

std::atomic<RunCode>& Choice() {
  static std::atomic<RunCode> choice{DetectWide() ? RunCode::Wide : RunCode::Baseline};
  return choice;
}
}  // namespace

bool WideRunsSupported() {
  static const bool supported = DetectWide();
  return supported;
}

RunCode ChosenRunCode() { return Choice().load(std::memory_order_relaxed); }

RunCode ChooseRunCode(RunCode code) {
  if (code == RunCode::Wide && !WideRunsSupported()) code = RunCode::Baseline;
  return Choice().exchange(code, std::memory_order_relaxed);
}

}  // namespace Multiplayer::NetStateRunDetail
