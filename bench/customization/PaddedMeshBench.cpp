// Padding a painted part's mesh: GeneratePadded on grid meshes of 2.5k and 10k triangles, cut into
// texture islands by seams, against a reference measured in the same run: finding the same open
// edges with a hash map of directed edges (linear in the edge count). Our edge matching compares
// every open edge with the later ones, so its ratio grows with the mesh; the 10k case is the
// figure the painting start-up waits for, one part a frame. Before any timing both sides must find
// the same number of open edges, else the case prints an error and no ratio.
// Output: the usual table, then one line per case, "<name> ratio N.NN".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/TimesReporter.h"
#include "customization/BuildPaddedMesh.h"

namespace {

constexpr int kTriangles[] = {2500, 10000};

/// A grid of quads two triangles each, `cols` x `rows`, whose UVs jump every 10 columns (a seam:
/// equal positions, different texture coordinates), so there are islands to pad.
std::shared_ptr<engine::Mesh> Grid(int triangles) {
  const int rows = 50, cols = triangles / (2 * rows);
  std::vector<engine::Vector3> v;
  std::vector<engine::Vector2> uv;
  std::vector<int> t;
  for (int c = 0; c < cols; ++c) {
    const float island = static_cast<float>(c / 10);
    for (int r = 0; r < rows; ++r) {
      const int base = static_cast<int>(v.size());
      const float x = static_cast<float>(c), y = static_cast<float>(r);
      // Corners are separate vertices per quad: sharing is found by position and UV, as in
      // meshes exported with split normals.
      for (auto [dx, dy] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
        v.push_back({x + dx, y + dy, 0});
        uv.push_back({(x + dx) * 0.01f + island, (y + dy) * 0.01f});
      }
      t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  auto m = engine::Mesh::Make("Grid");
  m->SetVertices(v);
  m->SetUV(uv);
  m->SetTriangles(t);
  return m;
}

/// The reference: open edges are directed edges whose reverse (by position and UV) is absent.
size_t OpenEdgesHashed(const engine::Mesh& m) {
  struct Key {
    float a[10];
    bool operator<(const Key& o) const {
      for (int i = 0; i < 10; ++i)
        if (a[i] != o.a[i]) return a[i] < o.a[i];
      return false;
    }
  };
  const auto& v = m.Vertices();
  const auto& uv = m.UV();
  auto key = [&](int p, int q) {
    Key k{};
    const engine::Vector3 a = v[static_cast<size_t>(p)], b = v[static_cast<size_t>(q)];
    const engine::Vector2 s = uv[static_cast<size_t>(p)], e = uv[static_cast<size_t>(q)];
    float vals[10] = {a.x, a.y, a.z, s.x, s.y, b.x, b.y, b.z, e.x, e.y};
    for (int i = 0; i < 10; ++i) k.a[i] = vals[i];
    return k;
  };
  std::map<Key, int> count;
  const std::vector<int> t = m.Triangles();
  for (size_t i = 0; i < t.size(); i += 3)
    for (int e = 0; e < 3; ++e) ++count[key(t[i + e], t[i + (e + 1) % 3])];
  size_t open = 0;
  for (size_t i = 0; i < t.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      auto it = count.find(key(t[i + (e + 1) % 3], t[i + e]));
      if (it == count.end() || it->second == 0) ++open;
    }
  return open;
}

std::map<int, bool> agreed;

void BM_GeneratePadded(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto mesh = Grid(n);
  const size_t ours = BuildPaddedMesh::GeneratePadded(*mesh, 1.0f / 256)->VertexCount() - mesh->VertexCount();
  const size_t ref = OpenEdgesHashed(*mesh);
  agreed[n] = ours == ref && ours > 0;
  if (!agreed[n]) {
    state.SkipWithError("open edge counts differ");
    std::fprintf(stderr, "GeneratePadded_%d: %zu open edges, reference %zu\n", n, ours, ref);
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(BuildPaddedMesh::GeneratePadded(*mesh, 1.0f / 256));
  state.counters["openEdges"] = static_cast<double>(ours);
}

void BM_HashedOpenEdges(benchmark::State& state) {
  auto mesh = Grid(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(OpenEdgesHashed(*mesh));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kTriangles) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_GeneratePadded)->Apply(Sizes);
BENCHMARK(BM_HashedOpenEdges)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\npadding over finding the same open edges by hashing:\n");
  for (int n : kTriangles) {
    const std::string arg = "/" + std::to_string(n);
    const double ours = reporter.Time("BM_GeneratePadded" + arg), ref = reporter.Time("BM_HashedOpenEdges" + arg);
    if (agreed[n] && ours > 0 && ref > 0) std::printf("GeneratePadded_%d ratio %.2f\n", n, ours / ref);
  }
  benchmark::Shutdown();
  return 0;
}
