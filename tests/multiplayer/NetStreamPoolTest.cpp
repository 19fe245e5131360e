// The stream and buffer pools: tiers, reference counts, views, FIFO reuse, trimming, worker
// threads, and the dynamic scope ids.
#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "engine/core/Log.h"
#include "multiplayer/NetStream.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Fresh;
using TestUtil::StreamPtr;

// Drives the static stream and buffer pools and reads the effect back from GetPoolStats. The usual
// path is AllocStream, writes or views, then Release, after which the stream object and its buffer
// should show up as idle again. Buffers queue by size tier and stream objects in one queue, so a
// test can tell which of them came back. The trimming tests first fill the queues with MakeIdle
// and then call TickPools a fixed number of times, because the expected numbers depend on the
// exact tick.
class NetStreamPool : public ::testing::Test {
 protected:
  // The pools are static and outlive a test, so exact counts such as "one free buffer" hold only
  // if each test starts from emptied pools.
  void SetUp() override { NetStream::DiscardPools(); }
  void TearDown() override { NetStream::DiscardPools(); }

  static int FreeInTier(int tier) {
    auto stats = NetStream::GetPoolStats();
    // The per-tier list can be shorter than the tier asked for, and is empty after a discard; a
    // missing entry counts as zero idle buffers.
    return tier < static_cast<int>(stats.freeBuffersPerTier.size()) ? stats.freeBuffersPerTier[tier] : 0;
  }
  static int QueuedStreams() { return NetStream::GetPoolStats().streamQueueCount; }
  static int Total() { return NetStream::GetPoolStats().bufferPoolTotal; }

  /// Leaves `n` idle buffers of `tier` (and `n` idle stream objects) in the pools.
  static void MakeIdle(int n, int tier) {
    // All n streams are held before the first is released. Releasing inside the allocation loop
    // would let each allocation reuse the previous stream, leaving one idle instead of n.
    std::vector<NetStream*> held;
    for (int i = 0; i < n; ++i) held.push_back(NetStream::AllocStream(NetStream::CalculateSizeForTier(tier)));
    for (NetStream* s : held) s->Release();
  }
};

TEST_F(NetStreamPool, TiersDoubleFrom1200Bytes) {
  struct Case {
    int bytes, tier;
  };
  // Each pair sits on either side of a tier's edge: 1200 bytes still fit tier 0, while 1201 need
  // tier 1 with 2400. Tier 3 holds 1200 * 8 = 9600, so 9601 goes to tier 4.
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{1200, 0}, Case{1201, 1}, Case{2400, 1}, Case{2401, 2}, Case{9600, 3},
                 Case{9601, 4}}) {
    EXPECT_EQ(NetStream::CalculateTierForSize(c.bytes), c.tier) << c.bytes;
    StreamPtr s = Fresh(c.bytes);
    EXPECT_EQ(static_cast<int>(s->GetOriginalBuffer()->size()), NetStream::CalculateSizeForTier(c.tier));
  }
  EXPECT_EQ(NetStream::CalculateSizeForTier(3), 9600);
}

TEST_F(NetStreamPool, WritingPastTheEndMovesToTheNextTier) {
  StreamPtr s = Fresh();
  // Exactly 1200 bytes fill the first buffer without growing it; only the byte after them forces
  // the move, which must carry the earlier bytes along.
  for (int i = 0; i < 1200; ++i) s->Write(static_cast<uint8_t>(i));
  EXPECT_EQ(s->GetOriginalBuffer()->size(), 1200u);
  s->Write(uint8_t{99});
  EXPECT_EQ(s->GetOriginalBuffer()->size(), 2400u);
  EXPECT_EQ(FreeInTier(0), 1) << "the 1200-byte buffer went back to its queue";
  s->Seek(0);
  for (int i = 0; i < 1200; ++i) ASSERT_EQ(s->ReadByte(), static_cast<uint8_t>(i));
  EXPECT_EQ(s->ReadByte(), 99);
  s.reset();
  EXPECT_EQ(FreeInTier(1), 1);
}

TEST_F(NetStreamPool, EveryHolderReleasesOnce) {
  NetStream* s = NetStream::AllocStream(10);
  EXPECT_EQ(s->AddRef(), s);
  // Release returns null even while another holder remains, so its result does not tell whether
  // the stream went back; the queue counts do.
  EXPECT_EQ(s->Release(), nullptr);
  EXPECT_EQ(QueuedStreams(), 0);
  EXPECT_EQ(FreeInTier(0), 0);
  EXPECT_EQ(s->Release(), nullptr);
  EXPECT_EQ(QueuedStreams(), 1);
  EXPECT_EQ(FreeInTier(0), 1);
}

TEST_F(NetStreamPool, FreeBuffersAndStreamsAreReusedOldestFirst) {
  NetStream* a = NetStream::AllocStream(0);
  NetStream* b = NetStream::AllocStream(0);
  const void* bufA = a->GetOriginalBuffer().get();
  const void* bufB = b->GetOriginalBuffer().get();
  a->AddRef();
  a->Release();
  a->Release();  // second release returns it
  b->Release();
  // A request for 100 bytes is still tier 0, so it can be served by the buffers just queued.
  // Stream a was fully released before b and must come out first.
  NetStream* c = NetStream::AllocStream(100);
  NetStream* d = NetStream::AllocStream(100);
  EXPECT_EQ(c, a);
  EXPECT_EQ(c->GetOriginalBuffer().get(), bufA);
  EXPECT_EQ(d, b);
  EXPECT_EQ(d->GetOriginalBuffer().get(), bufB);
  EXPECT_EQ(c->Position(), 0);
  EXPECT_EQ(c->LengthBits(), 0);
  c->Release();
  d->Release();
}

TEST_F(NetStreamPool, AViewHoldsItsMaster) {
  NetStream* master = NetStream::AllocStream(0);
  master->Write(0x12345678u, 32);
  // The view starts 8 bits into the master, past the byte 0x12, so its first 24 bits read
  // 0x345678.
  NetStream* view = NetStream::AllocStream(master, 8);
  EXPECT_EQ(view->GetOriginalBuffer(), master->GetOriginalBuffer());
  master->Release();
  EXPECT_EQ(QueuedStreams(), 0) << "the view still holds the master";
  EXPECT_EQ(FreeInTier(0), 0);
  EXPECT_EQ(view->ReadUInt32(24), 0x345678u);
  view->Release();
  // Releasing the view also drops its hold on the master, so two stream objects are queued, but
  // only one buffer because they shared it.
  EXPECT_EQ(QueuedStreams(), 2);
  EXPECT_EQ(FreeInTier(0), 1);
}

TEST_F(NetStreamPool, AViewWrittenPastTheSharedBufferBecomesIndependent) {
  NetStream* master = NetStream::AllocStream(0);
  master->Write(uint8_t{42});
  NetStream* view = NetStream::AllocStream(master, 0);
  engine::LogCapture log;
  // Starting after the first byte, 1200 more bytes end at byte 1201, one more than the shared
  // buffer holds. The last write therefore forces the view onto its own buffer.
  view->Seek(8);
  for (int i = 0; i < 1200; ++i) view->Write(uint8_t{7});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Expanding non pooled NetStream"));
  EXPECT_NE(view->GetOriginalBuffer(), master->GetOriginalBuffer());
  master->Release();
  EXPECT_EQ(QueuedStreams(), 1) << "the view let go of its master";
  view->Seek(0);
  EXPECT_EQ(view->ReadByte(), 42);
  EXPECT_EQ(view->ReadByte(), 7);
  view->Release();
}

TEST_F(NetStreamPool, AMasterThatGrowsLeavesItsViewsTheirBytes) {
  NetStream* master = NetStream::AllocStream(0);
  master->Write(0xCAFEF00Du, 32);
  NetStream* view = NetStream::AllocStream(master, 0);
  // 4 + 2000 bytes exceed 1200, so the master moves to a larger buffer while the view keeps
  // reading the old one.
  for (int i = 0; i < 2000; ++i) master->Write(uint8_t{0});
  // The old buffer is still the view's, so it must not be handed to anyone else.
  EXPECT_EQ(FreeInTier(0), 0);
  StreamPtr other = Fresh();
  // If the old buffer had been queued too early, this stream could have received it, and these
  // eight bytes would overwrite the four the view reads next.
  for (int i = 0; i < 8; ++i) other->Write(uint8_t{0xEE});
  EXPECT_EQ(view->ReadUInt32(32), 0xCAFEF00Du);
  view->Release();
  master->Release();
}

TEST_F(NetStreamPool, SharedBuffersAreQueuedWhenTheLastUserReleases) {
  NetBuffer received = NetStream::AllocateBuffer(0, true);
  EXPECT_EQ(NetStream::GetPoolStats().sharedBufferCount, 1);
  engine::LogCapture log;
  // The buffer was registered as shared when allocated, so wrapping it needs no forced
  // registration and adds a second use beside the one from AllocateBuffer.
  NetStream* s = NetStream::AllocStream(received, 4, 0, 0, true, false);
  EXPECT_FALSE(log.Contains("Reusing non allocated buffer"));
  NetStream::ReleaseBuffer(0, std::move(received), true);  // the transport's own use
  EXPECT_EQ(NetStream::GetPoolStats().sharedBufferCount, 1);
  EXPECT_EQ(FreeInTier(0), 0);
  s->Release();
  EXPECT_EQ(NetStream::GetPoolStats().sharedBufferCount, 0);
  EXPECT_EQ(FreeInTier(0), 1);
}

TEST_F(NetStreamPool, UnregisteredSharedBuffers) {
  auto wrap = [](bool forceRegister) {
    // This buffer has the size of tier 0 but was made outside the pool, so the pool has no use
    // count for it unless registration is forced.
    auto data = std::make_shared<std::vector<uint8_t>>(1200);
    return NetStream::AllocStream(data, 10, 0, 0, true, forceRegister);
  };
  {
    engine::LogCapture log;
    NetStream* s = wrap(false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Reusing non allocated buffer"));
    s->Release();
    EXPECT_EQ(FreeInTier(0), 0) << "an unregistered buffer is dropped";
  }
  {
    engine::LogCapture log;
    NetStream* s = wrap(true);
    EXPECT_FALSE(log.Contains("Reusing non allocated buffer"));
    EXPECT_EQ(NetStream::GetPoolStats().sharedBufferCount, 1);
    s->Release();
    EXPECT_EQ(FreeInTier(0), 1);
  }
}

TEST_F(NetStreamPool, IdleBuffersAreTrimmedEightEveryFiveTicks) {
  MakeIdle(1500, 0);
  std::vector<int> totals, tickers;
  for (int tick = 1; tick <= 13; ++tick) {
    NetStream::TickPools();
    totals.push_back(Total());
    tickers.push_back(NetStream::GetPoolStats().freeTicker);
  }
  // Three ticks to learn that the buffers stay idle, then every fifth tick drops 8.
  EXPECT_EQ(totals, (std::vector<int>{1500, 1500, 1500, 1500, 1500, 1500, 1500, 1492, 1492, 1492, 1492, 1492, 1484}));
  // The ticker stays 0 for three ticks, counts 1 to 4 on ticks 4 to 7, and returns to 0 on tick 8,
  // when 1500 falls to 1492. Tick 13 ends the next round at 1484.
  EXPECT_EQ(tickers, (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0}));
  EXPECT_EQ(QueuedStreams(), 1500) << "stream objects are trimmed only above 5000";
}

TEST_F(NetStreamPool, NothingIsTrimmedAtOrBelowTheLimit) {
  // The count is exactly the limit, and forty ticks leave room for several trimming rounds if the
  // comparison were off by one.
  MakeIdle(NetStream::FreeBufferLimit, 0);
  for (int tick = 0; tick < 40; ++tick) NetStream::TickPools();
  EXPECT_EQ(Total(), NetStream::FreeBufferLimit);
}

TEST_F(NetStreamPool, BuffersInUseDuringATickDoNotCountAsIdle) {
  MakeIdle(1500, 0);
  for (int i = 0; i < 3; ++i) NetStream::TickPools();
  MakeIdle(600, 0);  // 600 of them were in use for a moment: only 900 stayed idle
  std::vector<int> tickers;
  for (int i = 0; i < 4; ++i) {
    NetStream::TickPools();
    tickers.push_back(NetStream::GetPoolStats().freeTicker);
  }
  // Without the dip these ticks would read 1, 2, 3, 4. The low count of 900 holds the ticker at 0
  // for three more ticks before it starts.
  EXPECT_EQ(tickers, (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(NetStreamPool, TrimmingWalksTheTiersFromTheSmallest) {
  MakeIdle(5, 0);
  MakeIdle(1200, 1);
  for (int i = 0; i < 8; ++i) NetStream::TickPools();
  EXPECT_EQ(FreeInTier(0), 0);
  // The eighth tick has a budget of 8: tier 0 gives its 5 buffers and tier 1 the remaining 3,
  // leaving 1200 - 3 = 1197.
  EXPECT_EQ(FreeInTier(1), 1197);
  EXPECT_EQ(Total(), 1197);
}

TEST_F(NetStreamPool, AboveTheSillyLimitTrimmingRunsEveryTick) {
  MakeIdle(10000, 0);
  // These ticks trim nothing, as the first total recorded below is 10000 - 9. The idle count has
  // to be learned first here too.
  for (int i = 0; i < 3; ++i) NetStream::TickPools();
  std::vector<int> totals, streams;
  for (int i = 0; i < 3; ++i) {
    NetStream::TickPools();
    totals.push_back(Total());
    streams.push_back(QueuedStreams());
  }
  // Budget (idle - 5000) >> 9: 9 buffers per tick here; stream objects likewise above 5000.
  EXPECT_EQ(totals, (std::vector<int>{9991, 9982, 9973}));
  EXPECT_EQ(streams, (std::vector<int>{9991, 9982, 9973}));
}

TEST_F(NetStreamPool, DiscardForgetsEverythingIdle) {
  MakeIdle(20, 0);
  NetBuffer shared = NetStream::AllocateBuffer(1, true);
  StreamPtr alive = Fresh();
  NetStream::TickPools();
  NetStream::DiscardPools();
  auto stats = NetStream::GetPoolStats();
  EXPECT_EQ(stats.bufferPoolTotal, 0);
  EXPECT_EQ(stats.bufferPoolMin, 0);
  EXPECT_EQ(stats.streamQueueCount, 0);
  EXPECT_EQ(stats.sharedBufferCount, 0);
  EXPECT_TRUE(stats.freeBuffersPerTier.empty());
  // Streams and buffers still out are returned safely afterwards.
  alive.reset();
  NetStream::ReleaseBuffer(1, std::move(shared), true);
  // The live stream's own buffer is queued as usual, but the discard removed the shared buffer's
  // registration, so that one is dropped and tier 1 stays empty.
  EXPECT_EQ(FreeInTier(0), 1);
  EXPECT_EQ(FreeInTier(1), 0);
}

TEST_F(NetStreamPool, WorkerThreadsShareThePools) {
  constexpr int kThreads = 6, kRounds = 1500;
  std::atomic<int> failures{0};
  auto work = [&](int id) {
    for (int i = 0; i < kRounds; ++i) {
      // Sizes run from 0 to below 3000, so the threads compete for buffers of tiers 0, 1 and 2.
      NetStream* s = NetStream::AllocStream((i * 97) % 3000);
      s->Write(static_cast<uint32_t>(id), 8);
      s->Write(static_cast<uint32_t>(i), 32);
      NetStream* view = NetStream::AllocStream(s, 0);
      s->AddRef();
      s->Release();
      // Both of the thread's references are gone here and only the view keeps the stream alive. A
      // buffer handed out too early would show up as a wrong id or round below.
      s->Release();
      if (view->ReadUInt32(8) != static_cast<uint32_t>(id) || view->ReadUInt32(32) != static_cast<uint32_t>(i))
        ++failures;
      view->Release();
      NetBuffer shared = NetStream::AllocateBuffer(0, true);
      (*shared)[0] = static_cast<uint8_t>(id);
      NetStream* wrapped = NetStream::AllocStream(shared, 1, 0, 0, true, false);
      NetStream::ReleaseBuffer(0, std::move(shared), true);
      if (wrapped->ReadByte() != id) ++failures;
      wrapped->Release();
      // One thread ticks every 50 rounds, so trimming runs while the others allocate and release.
      if (id == 0 && i % 50 == 0) NetStream::TickPools();
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, t);
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  auto stats = NetStream::GetPoolStats();
  EXPECT_EQ(stats.sharedBufferCount, 0);
  // The running total must equal the sum over the tiers; a lost or doubled update between threads
  // would make them differ.
  EXPECT_EQ(stats.bufferPoolTotal, std::accumulate(stats.freeBuffersPerTier.begin(), stats.freeBuffersPerTier.end(), 0));
}

// The id queues are process-wide and never reset, so this is the only test that takes ids.
TEST(NetStreamScopeIds, DynamicIdsRunFrom8To287ThenOut) {
  uint32_t first = NetStream::GetDynamicScopeId();
  EXPECT_EQ(first, 8u);
  NetStream::ReturnDynamicScopeId(first);  // goes behind every id still queued
  std::vector<uint32_t> got;
  // The range 8 to 287 holds 280 ids. The returned 8 waits behind the other 279, so this loop
  // yields 9 to 287, then 8, and empties the queues.
  for (int i = 0; i < 280; ++i) got.push_back(NetStream::GetDynamicScopeId());
  std::vector<uint32_t> expected;
  for (uint32_t id = 9; id <= 287; ++id) expected.push_back(id);
  expected.push_back(8);
  EXPECT_EQ(got, expected);
  try {
    NetStream::GetDynamicScopeId();
    ADD_FAILURE() << "the 281st id was handed out";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Ran out of net IDs");
  }
  // Small ids (cheaper on the wire) are preferred over returned large ones.
  for (uint32_t id : {40u, 20u, 100u, 10u}) NetStream::ReturnDynamicScopeId(id);
  std::vector<uint32_t> again;
  for (int i = 0; i < 4; ++i) again.push_back(NetStream::GetDynamicScopeId());
  // Ids are not sorted: 20 comes before 10 because it was returned first. The larger 40 and 100
  // follow, also in return order, though 40 was returned before all of them.
  EXPECT_EQ(again, (std::vector<uint32_t>{20, 10, 40, 100}));
  for (uint32_t id : got) NetStream::ReturnDynamicScopeId(id);
  for (uint32_t id : again) NetStream::ReturnDynamicScopeId(id);
}

}  // namespace
}  // namespace Multiplayer
