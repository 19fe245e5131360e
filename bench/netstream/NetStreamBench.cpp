// Encode and decode throughput of one state frame of 100 replicated bodies (position and
// rotation, as a rigid body's default encoders write them), in full and as a delta against the
// previous frame. The reference is one copy of the same poses as raw floats (what a frame would
// cost if it were sent unencoded); each case is timed alone (an encode, or a decode of a ready
// frame), and the lines printed at the end say how many such copies one encode or decode costs.
// The full frame is encoded as the game collects it each step: a scope of 100 identities, each
// with one body component, collecting its full state (one frame writer; the bodies, all of one
// type, collect as one run). BM_EncodeFullNetBodies is the same frame of the game's own bodies
// (NetBody, world position and rotation, under a level root): it adds reading each body's world
// pose from its transform to the encode. It is the goal case (at most 30 copies), printed only
// after each body's state, read back by a NetBody, gave the pose it was taken from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/TimesReporter.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetQuaternion.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"
#include "multiplayer/NetVector3.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"

using namespace Multiplayer;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr int kBodies = 100;

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

struct Frames {
  NetVector3Encoder pos{500, 18, 4, 8};
  NetQuaternionEncoder rot{9, 4, 6};
  std::vector<Pose> previous, current;
  engine::Engine engine;
  NetScope* scope = nullptr;
  std::vector<TestUtil::PoseBehavior*> bodies;
  NetScope* bodyScope = nullptr;
  NetStream* full0 = nullptr;
  NetStream* full1 = nullptr;
  NetStream* delta = nullptr;

  Frames() {
    engine::Random rng(2024);
    for (int i = 0; i < kBodies; ++i) {
      Pose p{rng.InsideUnitSphere() * 100.0f, rng.Rotation()};
      previous.push_back(p);
      // Most bodies move a little between steps, a few rest, a few jump.
      Pose q = p;
      if (i % 10 != 0) {
        q.position += rng.InsideUnitSphere() * (i % 17 == 0 ? 5.0f : 0.02f);
        q.rotation = Quaternion::AngleAxis(rng.Range(-2.0f, 2.0f), rng.OnUnitSphere()) * p.rotation;
      }
      current.push_back(q);
    }
    engine::Object& root = engine.CreateObject("level");
    scope = &root.AddComponent<NetScope>();
    for (int i = 0; i < kBodies; ++i) {
      engine::Object& o = engine.CreateObject("body" + std::to_string(i + 1), &root);
      o.AddComponent<NetIdentity>().sceneId = static_cast<uint32_t>(i + 1);
      auto& body = o.AddComponent<TestUtil::PoseBehavior>();
      body.positionEncoder = pos;
      body.rotationEncoder = rot;
      bodies.push_back(&body);
    }
    scope->StartNetwork(true);
    engine::Object& bodyLevel = engine.CreateObject("bodies");
    bodyScope = &bodyLevel.AddComponent<NetScope>();
    std::vector<engine::Object*> netBodies;
    for (int i = 0; i < kBodies; ++i) {
      engine::Object& o = engine.CreateObject("netbody" + std::to_string(i + 1), &bodyLevel);
      o.AddComponent<NetIdentity>().sceneId = static_cast<uint32_t>(i + 1);
      o.AddComponent<NetBody>().disableSleep = true;
      netBodies.push_back(&o);
    }
    bodyScope->StartNetwork(true);
    for (int i = 0; i < kBodies; ++i) netBodies[i]->GetTransform().SetPositionAndRotation(current[i].position, current[i].rotation);
    Place(previous);
    full0 = scope->CollectFullState();
    Place(current);
    full1 = scope->CollectFullState();
    delta = NetStream::AllocStream(0);
    WriteDelta(*delta);
  }
  /// Whether every NetBody's state carries its pose: read back into a twin body, it lands within
  /// the quantisation of where the body is.
  bool NetBodiesCarryTheirPoses() {
    engine::Object& twin = engine.CreateObject("twin", bodyScope ? &bodyScope->GetObject() : nullptr);
    NetBody& reader = twin.AddComponent<NetBody>();
    reader.disableSleep = true;
    bool ok = true;
    for (int i = 0; i < kBodies && ok; ++i) {
      NetBody* body = bodyScope->GetObject().GetChild(static_cast<size_t>(i))->GetComponent<NetBody>();
      NetStream* s = NetStream::AllocStream(0);
      body->CollectState(*s);
      s->Seek(0);
      reader.ApplyState(*s);
      s->Release();
      const engine::Transform& t = twin.GetTransform();
      ok = (t.Position() - current[static_cast<size_t>(i)].position).Magnitude() < 0.05f &&
           Quaternion::Angle(t.Rotation(), current[static_cast<size_t>(i)].rotation) < 2.0f;
    }
    engine.DestroyImmediate(twin);
    return ok;
  }

  ~Frames() {
    full0->Release();
    full1->Release();
    delta->Release();
  }

  /// Moves the scope's bodies to `poses`.
  void Place(const std::vector<Pose>& poses) {
    for (int i = 0; i < kBodies; ++i) {
      bodies[i]->position = poses[i].position;
      bodies[i]->rotation = poses[i].rotation;
    }
  }

  void WriteDelta(NetStream& out) const {
    full0->Seek(0);
    full1->Seek(0);
    for (int i = 0; i < kBodies; ++i) {
      pos.CalculateDelta(full0, *full1, out, true);
      rot.CalculateDelta(full0, *full1, out, true);
    }
  }
};

Frames& Data() {
  static Frames frames;
  return frames;
}

void BM_RawCopyBaseline(benchmark::State& state) {
  const Frames& f = Data();
  std::vector<uint8_t> out(kBodies * sizeof(Pose));
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.current.data());
    std::memcpy(out.data(), f.current.data(), out.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

/// The scope's full-frame collect, with the bodies at the current poses.
void BM_EncodeFull(benchmark::State& state) {
  Frames& f = Data();
  int bytes = 0;
  for (auto _ : state) {
    NetStream* s = f.scope->CollectFullState();
    bytes = s->UseBuffedSize();
    s->Release();
  }
  state.counters["bytes"] = bytes;
}

/// The same frame collected from the game's replicated bodies.
void BM_EncodeFullNetBodies(benchmark::State& state) {
  Frames& f = Data();
  int bytes = 0;
  for (auto _ : state) {
    NetStream* s = f.bodyScope->CollectFullState();
    bytes = s->UseBuffedSize();
    s->Release();
  }
  state.counters["bytes"] = bytes;
}

void BM_DecodeFull(benchmark::State& state) {
  Frames& f = Data();
  for (auto _ : state) {
    f.full1->Seek(0);
    for (int i = 0; i < kBodies; ++i) {
      benchmark::DoNotOptimize(f.pos.ApplyState(*f.full1));
      benchmark::DoNotOptimize(f.rot.ApplyState(*f.full1));
    }
  }
  state.counters["bytes"] = f.full1->UseBuffedSize();
}

void BM_EncodeDelta(benchmark::State& state) {
  Frames& f = Data();
  int bytes = 0;
  for (auto _ : state) {
    NetStream* d = NetStream::AllocStream(0);
    f.WriteDelta(*d);
    bytes = d->UseBuffedSize();
    d->Release();
  }
  state.counters["bytes"] = bytes;
}

void BM_DecodeDelta(benchmark::State& state) {
  Frames& f = Data();
  for (auto _ : state) {
    NetStream* result = NetStream::AllocStream(0);
    f.full0->Seek(0);
    f.delta->Seek(0);
    for (int i = 0; i < kBodies; ++i) {
      f.pos.AddDelta(f.full0, f.delta, *result, true);
      f.rot.AddDelta(f.full0, f.delta, *result, true);
    }
    benchmark::DoNotOptimize(result->Position());
    result->Release();
  }
  state.counters["bytes"] = f.delta->UseBuffedSize();
}

BENCHMARK(BM_RawCopyBaseline);
BENCHMARK(BM_EncodeFull);
BENCHMARK(BM_EncodeFullNetBodies);
BENCHMARK(BM_DecodeFull);
BENCHMARK(BM_EncodeDelta);
BENCHMARK(BM_DecodeDelta);

/// One line per case: its median time over the reference's.
void PrintRatios(const TimesReporter& reporter) {
  auto time = [&](const std::string& name) {
    const double median = reporter.Time(name + "_median");
    return median > 0 ? median : reporter.Time(name);
  };
  const double base = time("BM_RawCopyBaseline");
  if (base <= 0) return;
  const bool netBodiesSame = Data().NetBodiesCarryTheirPoses();
  std::printf("\nper frame of %d bodies, over one copy of the raw poses:\n", kBodies);
  for (const char* name : {"BM_EncodeFull", "BM_EncodeFullNetBodies", "BM_DecodeFull", "BM_EncodeDelta", "BM_DecodeDelta"}) {
    const double t = time(name);
    if (t <= 0) continue;
    if (std::string(name) == "BM_EncodeFullNetBodies" && !netBodiesSame)
      std::printf("%s differs (a body's state does not read back to its pose)\n", name);
    else
      std::printf("%s ratio %.2f\n", name, t / base);
  }
}

}  // namespace

// Unless told otherwise, every case runs 9 times for at least 0.1 s, the repetitions of all cases
// shuffled together, and the ratios compare medians: on this shared machine the speed drifts
// within seconds, and a case timed in one stretch would meet other conditions than the reference
// it is divided by.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9", interleave = "--benchmark_enable_random_interleaving=true",
              minTime = "--benchmark_min_time=0.1";
  auto given = [&](const char* flag) {
    return std::any_of(args.begin(), args.end(), [&](const char* a) { return std::string(a).rfind(flag, 0) == 0; });
  };
  if (!given("--benchmark_repetitions")) {
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
  }
  if (!given("--benchmark_min_time")) args.push_back(minTime.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
