// The seeded generator's sequence, pinned: host and clients draw the same values only while
// every build gives the same bits. The float draws are built, like the rest of the game, without
// fused multiply-add contraction and without fast-math (cmake/Floppet.cmake, repeated for this
// library in engine/math/CMakeLists.txt), because a fused min + (max - min) * v rounds once
// instead of twice and changes the last bit; a compiler flag or library change that alters any
// value fails the golden hashes here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace {

// FNV-1a over 32-bit words.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Add(uint32_t w) {
    for (int i = 0; i < 4; ++i) h = (h ^ ((w >> (8 * i)) & 0xffu)) * 1099511628211ull;
  }
  void Add(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    Add(w);
  }
};

}  // namespace

TEST(Random, FirstThousandValuesOfEachKindMatchTheirGoldenHashes) {
  struct Case {
    const char* kind;
    std::function<void(engine::Random&, Hash&)> draw;
    uint64_t golden;
  } cases[] = {
      {"NextUInt", [](engine::Random& r, Hash& h) { h.Add(r.NextUInt()); }, 0xd7fce21fcff3e6b3ull},
      {"Value", [](engine::Random& r, Hash& h) { h.Add(r.Value()); }, 0x471270a1aa627033ull},
      {"Range(float)", [](engine::Random& r, Hash& h) { h.Add(r.Range(-3.5f, 12.25f)); }, 0xbe1d616370ce298bull},
      {"Range(int)", [](engine::Random& r, Hash& h) { h.Add(uint32_t(r.Range(-100, 1000))); }, 0xebff980a8e94e768ull},
      {"InsideUnitCircle",
       [](engine::Random& r, Hash& h) {
         const engine::Vector2 v = r.InsideUnitCircle();
         h.Add(v.x);
         h.Add(v.y);
       },
       0x529992542e26fb4bull},
      {"InsideUnitSphere",
       [](engine::Random& r, Hash& h) {
         const engine::Vector3 v = r.InsideUnitSphere();
         h.Add(v.x);
         h.Add(v.y);
         h.Add(v.z);
       },
       0x6baf449f2330384dull},
  };
  for (const Case& c : cases) {
    engine::Random r(20260101u);
    Hash h;
    for (int i = 0; i < 1000; ++i) c.draw(r, h);
    EXPECT_EQ(h.h, c.golden) << c.kind << ": 0x" << std::hex << h.h;
  }
}

