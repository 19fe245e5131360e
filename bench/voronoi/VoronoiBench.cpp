// Time of one Voronoi diagram for 10, 100 and 1000 scattered sites (plus larger sets for the
// trend). The sweep should grow as n log n: the fitted complexity line reports it, and each run
// shows its time per n log2 n in nanoseconds ("per_nlogn"), which should stay about flat.
// The baseline measured in the same run is sorting the same sites by y, itself n log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "destruction/Voronoi.h"

namespace {

struct Sites {
  std::vector<float> x, y;
};

/// Sites scattered over a square whose area grows with n (the density a shattered plate has).
Sites Scatter(int n) {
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
  return s;
}

double NLogN(int n) { return n * std::log2(static_cast<double>(n)); }

void BM_VoronoiDiagram(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Sites s = Scatter(n);
  float size = std::sqrt(static_cast<float>(n));
  size_t edges = 0;
  for (auto _ : state) {
    Voronoi v(0.1f);
    const std::vector<GraphEdge>& out = v.generateVoronoi(s.x, s.y, 0.0f, size, 0.0f, size);
    edges = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetComplexityN(n);
  state.counters["edges"] = static_cast<double>(edges);
  state.counters["per_nlogn"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * NLogN(n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoronoiDiagram)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oNLogN);

void BM_BaselineSortSitesByY(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Sites s = Scatter(n);
  std::vector<int> order(n);
  for (auto _ : state) {
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&s](int a, int b) {
      return s.y[a] < s.y[b] || (s.y[a] == s.y[b] && s.x[a] < s.x[b]);
    });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetComplexityN(n);
  state.counters["per_nlogn"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * NLogN(n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselineSortSitesByY)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
