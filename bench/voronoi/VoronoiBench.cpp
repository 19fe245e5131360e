// Time of one Voronoi diagram of n scattered sites, n from 1e3 to 1e6, against a reference
// measured in the same run: sorting the same sites, copied fresh from their scattered order every
// iteration, by the order the sweep visits them (y, then x). Both are n log n, so each case's
// ratio should stay about flat as n grows. A last line compares the diagram's own cost per
// n log2 n at 1e6 sites with that at 1e3 (1.00 means the sweep scales exactly as n log n).
// Output: the usual table, then one line per case, "<name> ratio N.NN".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/TimesReporter.h"
#include "destruction/Voronoi.h"

namespace {

constexpr int kSizes[] = {1000, 10000, 100000, 1000000};

struct Sites {
  std::vector<float> x, y;
};

/// Sites scattered over a square whose area grows with n (the density a shattered plate has).
const Sites& Scatter(int n) {
  static std::map<int, Sites> made;
  auto it = made.find(n);
  if (it != made.end()) return it->second;
  Sites s;
  uint32_t r = 2463534242u;
  auto next = [&r] {
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return static_cast<float>(r >> 8) * (1.0f / 16777216.0f);
  };
  float size = std::sqrt(static_cast<float>(n));
  for (int i = 0; i < n; ++i) {
    s.x.push_back(next() * size);
    s.y.push_back(next() * size);
  }
  return made.emplace(n, std::move(s)).first->second;
}

void BM_Voronoi(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Sites& s = Scatter(n);
  const float size = std::sqrt(static_cast<float>(n));
  size_t edges = 0;
  for (auto _ : state) {
    Voronoi v(0.1f);
    const std::vector<GraphEdge>& out = v.generateVoronoi(s.x, s.y, 0.0f, size, 0.0f, size);
    edges = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["edges"] = static_cast<double>(edges);
}

struct Point {
  float x, y;
};

void BM_SortSites(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const Sites& s = Scatter(n);
  std::vector<Point> scattered(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) scattered[static_cast<size_t>(i)] = {s.x[static_cast<size_t>(i)], s.y[static_cast<size_t>(i)]};
  std::vector<Point> work;
  for (auto _ : state) {
    work = scattered;  // fresh, unsorted input every iteration
    std::sort(work.begin(), work.end(), [](const Point& a, const Point& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    benchmark::DoNotOptimize(work.data());
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Voronoi)->Apply(Sizes);
BENCHMARK(BM_SortSites)->Apply(Sizes);

double NLogN(int n) { return n * std::log2(static_cast<double>(n)); }

double Time(const TimesReporter& reporter, const char* name, int n) {
  return reporter.Time(std::string(name) + "/" + std::to_string(n));
}

/// One line per size (the diagram over the sort), then the diagram's cost per n log2 n at the
/// largest size over that at the smallest.
void PrintRatios(const TimesReporter& reporter) {
  std::printf("\ndiagram over sorting the same fresh sites:\n");
  for (int n : kSizes) {
    double v = Time(reporter, "BM_Voronoi", n), s = Time(reporter, "BM_SortSites", n);
    if (v > 0 && s > 0) std::printf("Voronoi_%d ratio %.2f\n", n, v / s);
  }
  const int lo = kSizes[0], hi = kSizes[std::size(kSizes) - 1];
  double a = Time(reporter, "BM_Voronoi", lo), b = Time(reporter, "BM_Voronoi", hi);
  if (a > 0 && b > 0) std::printf("VoronoiPerNLogN_%d_over_%d ratio %.2f\n", hi, lo, (b / NLogN(hi)) / (a / NLogN(lo)));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
