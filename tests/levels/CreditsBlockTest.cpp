// The letter library's pool, a block's letters coming and going, and a block's replicated state
// and deltas, on small scenes built in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "levels/CreditsBlock.h"
#include "levels/CreditsLetter.h"
#include "levels/CreditsText.h"
#include "levels/CreditsTypes.h"
#include "multiplayer/NetStream.h"
#include "tests/multiplayer/StreamTestUtil.h"
#include "tests/support/ExpectNear.h"

using namespace FloppetAPI;
using Multiplayer::TestUtil::Bits;
using Multiplayer::TestUtil::Fresh;
using Multiplayer::NetStream;
using Multiplayer::TestUtil::StreamPtr;

namespace {

class CreditsBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    RegisterCreditsTypes();  // copies of a master are made through the scene files
  }
  void TearDown() override { engine::Log::SetEcho(true); }

  CreditsLetter& Master(engine::Object& parent, char32_t c, float width, const char* name = "Letter") {
    engine::Object& o = engine.CreateObject(name, &parent);
    auto& l = o.AddComponent<CreditsLetter>();
    l.character = c;
    l.width = width;
    return l;
  }
  // A library with the letters a (1 m), b (0.5 m) and, unless left out, e (0.8 m).
  CreditsText& Library(bool withE = true) {
    engine::Object& o = engine.CreateObject("Letters");
    Master(o, U'a', 1);
    Master(o, U'b', 0.5f);
    if (withE) Master(o, U'e', 0.8f);
    auto& t = o.AddComponent<CreditsText>();
    t.InitData();
    return t;
  }
  CreditsBlock& Block(const std::string& text, CreditsText* lib, float y = -20) {
    auto& b = engine.CreateObject("CrBlock").AddComponent<CreditsBlock>();
    b.Initialize(y, text, lib);
    return b;
  }

  engine::Engine engine;
};

TEST_F(CreditsBlocks, PoolHandsOutTheMasterFirstAndReusesInOrder) {
  CreditsText& lib = Library();
  CreditsLetter* master = lib.masters[U'a'].Get();
  ASSERT_TRUE(master);
  EXPECT_FALSE(master->GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(lib.GetLetterWidth(U'b'), 0.5f);
  EXPECT_FLOAT_EQ(lib.GetLetterWidth(U'z'), 0);

  CreditsLetter* first = lib.GetLetter(U'a');
  EXPECT_EQ(first, master);
  CreditsLetter* second = lib.GetLetter(U'a');
  ASSERT_TRUE(second);
  EXPECT_NE(second, master);
  EXPECT_EQ(second->character, U'a');
  EXPECT_FLOAT_EQ(second->width, 1);

  // Back into the empty pool A then B; taken again in that order.
  lib.ReleaseLetter(*first);
  lib.ReleaseLetter(*second);
  EXPECT_FALSE(second->GetObject().ActiveSelf());
  EXPECT_EQ(lib.GetLetter(U'a'), first);
  EXPECT_EQ(lib.GetLetter(U'a'), second);
}

TEST_F(CreditsBlocks, TheRunningLibraryIsKnownUntilItGoes) {
  CreditsText& first = Library();
  CreditsText& second = Library();
  EXPECT_EQ(CreditsText::instance.Get(), &second);
  engine.DestroyImmediate(first.GetObject());
  EXPECT_EQ(CreditsText::instance.Get(), &second) << "an older library going leaves the running one";
  engine.DestroyImmediate(second.GetObject());
  EXPECT_FALSE(CreditsText::instance);
}

TEST_F(CreditsBlocks, DuplicateAndMissingLetters) {
  engine::LogCapture log;
  engine::Object& o = engine.CreateObject("Letters");
  Master(o, U'a', 1, "first");
  CreditsLetter& later = Master(o, U'a', 2, "second");
  Master(o, U'e', 0.8f);
  auto& lib = o.AddComponent<CreditsText>();
  lib.InitData();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Multiple instances of letter"));
  EXPECT_EQ(lib.masters[U'a'].Get(), &later);
  EXPECT_EQ(lib.GetLetter(U'a'), &later);

  CreditsLetter* e = lib.GetLetter(U'\u00E9');
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Letter missing: \xC3\xA9"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->character, U'e');
  // Another missing character has nothing to show: no letter, no crash.
  EXPECT_EQ(lib.GetLetter(U'q'), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Letter missing: q"));
}

TEST_F(CreditsBlocks, AccentedLetterWithoutAnEMasterStaysEmpty) {
  engine::LogCapture log;
  CreditsText& lib = Library(false);
  CreditsBlock& b = Block("a\xC3\xA9" "b", &lib);
  ASSERT_EQ(b.characters.size(), 3u);
  EXPECT_EQ(b.characters[1].c, U'\u00E9');
  b.SpawnLetters({0, -20, 0});
  EXPECT_EQ(b.activeLetters, 2);
  EXPECT_TRUE(b.IsSlotFilled(0));
  EXPECT_FALSE(b.IsSlotFilled(1));
  EXPECT_TRUE(b.IsSlotFilled(2));
}

TEST_F(CreditsBlocks, SpawnAndDespawnLetters) {
  CreditsText& lib = Library();
  CreditsBlock& b = Block("ab\r\nba", &lib);
  EXPECT_FALSE(b.GetObject().ActiveSelf());
  EXPECT_FALSE(b.isSpawned);
  ASSERT_EQ(b.characters.size(), 4u);
  EXPECT_EQ(b.bitsRequired, b.CalculateMaxDeltaSizeInBits());

  b.DespawnAll();  // hidden: nothing to do
  EXPECT_FALSE(b.isSpawned);

  b.SpawnLetters({5, -20, 7});
  b.Scroll({1, 0, -2});
  floppet_test::ExpectNear(b.GetObject().GetTransform().Position(), {6, -20, 5});
  b.Scroll({-1, 0, 2});
  EXPECT_TRUE(b.isSpawned);
  EXPECT_TRUE(b.GetObject().ActiveSelf());
  EXPECT_EQ(b.activeLetters, 4);
  floppet_test::ExpectNear(b.GetObject().GetTransform().Position(), {5, -20, 7});
  // The second line's b: at the layout place plus the centring, scaled and face up.
  const engine::Transform& t = b.letters[2]->GetObject().GetTransform();
  floppet_test::ExpectNear(t.LocalPosition(), b.characters[2].spawnPos + b.centerOffset);
  floppet_test::ExpectNear(t.LocalPosition(), {-0.85f, 0, -1.5f});
  floppet_test::ExpectNear(t.LocalRotation(), engine::Quaternion::Euler(-90, 180, 0));
  EXPECT_EQ(b.letters[0]->character, U'a');

  CreditsLetter* kept = b.letters[0].Get();
  b.SpawnLetter(0);  // filled: nothing
  EXPECT_EQ(b.letters[0].Get(), kept);
  EXPECT_EQ(b.activeLetters, 4);
  b.DespawnLetter(1);
  b.DespawnLetter(1);  // empty: nothing
  EXPECT_EQ(b.activeLetters, 3);

  // A slab tipped on its edge (a struck slab may turn): its two lines stand at two heights, and
  // only the letters of the upper line go.
  b.GetObject().GetTransform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
  const float line1 = b.letters[0]->GetObject().GetTransform().Position().y;
  const float line2 = b.letters[2]->GetObject().GetTransform().Position().y;
  ASSERT_GT(std::abs(line1 - line2), 2.9f);
  const bool firstUpper = line1 > line2;
  b.Despawn((line1 + line2) / 2);
  EXPECT_TRUE(b.isSpawned);
  EXPECT_EQ(b.IsSlotFilled(0), !firstUpper);
  EXPECT_EQ(b.IsSlotFilled(2), firstUpper);
  EXPECT_EQ(b.IsSlotFilled(3), firstUpper);
  EXPECT_EQ(b.activeLetters, firstUpper ? 2 : 1);
  b.Despawn(-100);
  EXPECT_EQ(b.activeLetters, 0);
  EXPECT_FALSE(b.isSpawned);
  EXPECT_FALSE(b.GetObject().ActiveSelf());
}

StreamPtr StateOf(CreditsBlock& b) {
  StreamPtr s = Fresh();
  b.CollectState(*s);
  return s;
}

// The full state rebuilt from `base` (or none) and the delta between it and `full`; both
// streams are checked to be read exactly to their ends.
std::string RoundTrip(CreditsBlock& b, NetStream* base, NetStream& full, int& deltaBits) {
  const int fullBits = full.Position();
  const int baseBits = base ? base->Position() : 0;
  full.Seek(0);
  if (base) base->Seek(0);
  StreamPtr delta = Fresh();
  b.CalculateDelta(base, full, *delta);
  EXPECT_EQ(full.Position(), fullBits);
  if (base) {
    EXPECT_EQ(base->Position(), baseBits);
  }
  deltaBits = delta->Position();
  delta->Seek(0);
  if (base) base->Seek(0);
  StreamPtr result = Fresh();
  b.AddDelta(base, *delta, *result);
  EXPECT_EQ(delta->Position(), deltaBits);
  if (base) {
    EXPECT_EQ(base->Position(), baseBits);
  }
  full.Seek(fullBits);
  if (base) base->Seek(baseBits);
  return Bits(*result);
}

TEST_F(CreditsBlocks, DeltaRoundTripsAgainstEveryKindOfBase) {
  CreditsText& lib = Library();
  CreditsBlock& b = Block("ab", &lib);
  StreamPtr hidden = StateOf(b);
  EXPECT_EQ(Bits(*hidden), "0");

  b.SpawnLetters({3, -20, 4});
  b.DespawnLetter(0);
  StreamPtr oneLetter = StateOf(b);
  b.SpawnLetter(0);
  engine::Transform& t = b.letters[1]->GetObject().GetTransform();
  t.SetLocalPosition(t.LocalPosition() + engine::Vector3{0.2f, 0.1f, 0});
  t.SetLocalRotation(engine::Quaternion::Euler(10, 20, 30));
  b.GetObject().GetTransform().SetPosition({3.5f, -20, 4});
  StreamPtr moved = StateOf(b);
  StreamPtr same = StateOf(b);

  struct Case {
    const char* name;
    NetStream* base;
    NetStream* full;
  };
  const Case cases[] = {
      {"absent base", nullptr, moved.get()},
      {"hidden base", hidden.get(), moved.get()},
      {"base without the first letter", oneLetter.get(), moved.get()},
      {"hiding against a shown base", moved.get(), hidden.get()},
      {"hidden against absent", nullptr, hidden.get()},
      {"unchanged", same.get(), moved.get()},
  };
  int unchangedBits = 0, absentBits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int deltaBits = 0;
    EXPECT_EQ(RoundTrip(b, c.base, *c.full, deltaBits), Bits(*c.full));
    EXPECT_LE(deltaBits, b.bitsRequired);
    if (c.base == same.get()) unchangedBits = deltaBits;
    if (!c.base && c.full == moved.get()) absentBits = deltaBits;
  }
  // A letter nudged by a few quanta is a small delta: its changed bit, the relative bit and
  // three components of a tier bit and 4 bits; around it the spawned bit, the block's two
  // unchanged marks, the present bit and the letter's unchanged rotation.
  {
    CreditsBlock& one = Block("a", &lib);
    one.SpawnLetters({0, -20, 0});
    StreamPtr before = StateOf(one);
    engine::Transform& lt = one.letters[0]->GetObject().GetTransform();
    lt.SetLocalPosition(lt.LocalPosition() + engine::Vector3{0.01f, 0, 0});
    StreamPtr after = StateOf(one);
    int bits = 0;
    EXPECT_EQ(RoundTrip(one, before.get(), *after, bits), Bits(*after));
    EXPECT_EQ(bits, 1 + 2 + 1 + (1 + 1 + 3 * (1 + 4)) + 1);
  }
  // Against itself only the spawned and present bits and the unchanged marks are sent:
  // spawned, 2 unchanged, then per letter present and 2 unchanged.
  EXPECT_EQ(unchangedBits, 1 + 2 + 2 * 3);
  EXPECT_GT(absentBits, unchangedBits);
}

TEST_F(CreditsBlocks, ClientFollowsTheHostsState) {
  CreditsText& lib = Library();
  CreditsBlock& host = Block("ab", &lib);
  CreditsBlock& client = Block("ab", &lib);
  host.SpawnLetters({3, -20, 4});
  engine::Transform& moved = host.letters[1]->GetObject().GetTransform();
  moved.SetLocalPosition(moved.LocalPosition() + engine::Vector3{0.5f, -0.25f, 0});
  moved.SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  host.GetObject().GetTransform().SetPosition({3, -19, 4});  // height is the slab's own on clients

  StreamPtr s = StateOf(host);
  s->Seek(0);
  client.ApplyState(*s);
  ASSERT_TRUE(client.isSpawned);
  EXPECT_EQ(client.activeLetters, 2);
  floppet_test::ExpectNear(client.GetObject().GetTransform().Position(), {3, -20, 4}, 0.01f);
  floppet_test::ExpectNear(client.letters[1]->GetObject().GetTransform().LocalPosition(), moved.LocalPosition(), 0.01f);
  floppet_test::ExpectNear(client.letters[1]->GetObject().GetTransform().LocalRotation(), moved.LocalRotation(), 0.02f);

  // The host's first letter is struck away and given back; then the whole block hides.
  host.DespawnLetter(0);
  StreamPtr s2 = StateOf(host);
  s2->Seek(0);
  client.ApplyState(*s2);
  EXPECT_FALSE(client.IsSlotFilled(0));
  EXPECT_TRUE(client.IsSlotFilled(1));
  host.DespawnAll();
  StreamPtr s3 = StateOf(host);
  s3->Seek(0);
  client.ApplyState(*s3);
  EXPECT_FALSE(client.isSpawned);
  EXPECT_EQ(client.activeLetters, 0);
}

TEST_F(CreditsBlocks, LerpedStateTakesWhatTheNewerStateShows) {
  CreditsText& lib = Library();
  CreditsBlock& host = Block("ab", &lib);
  CreditsBlock& client = Block("ab", &lib);
  StreamPtr hidden = StateOf(host);
  host.SpawnLetters({0, -20, 0});
  StreamPtr at0 = StateOf(host);
  host.GetObject().GetTransform().SetPosition({2, -20, 0});
  StreamPtr at2 = StateOf(host);

  hidden->Seek(0);
  at0->Seek(0);
  client.ApplyLerpedState(*hidden, *at0, 0.5f);  // only the newer has it: its values
  EXPECT_TRUE(client.isSpawned);
  floppet_test::ExpectNear(client.GetObject().GetTransform().Position(), {0, -20, 0}, 0.01f);
  at0->Seek(0);
  at2->Seek(0);
  client.ApplyLerpedState(*at0, *at2, 0.5f);
  floppet_test::ExpectNear(client.GetObject().GetTransform().Position(), {1, -20, 0}, 0.01f);
  at2->Seek(0);
  hidden->Seek(0);
  client.ApplyLerpedState(*at2, *hidden, 0.5f);
  EXPECT_FALSE(client.isSpawned);
}

}  // namespace
