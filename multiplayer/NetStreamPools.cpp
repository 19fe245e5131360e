// The process-wide pools behind NetStream: free stream objects, free buffers by tier, the counts
// of shared (received) buffers, their slow trimming, and the dynamic scope ids.
#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {

namespace {
// Hands out stream objects and byte buffers and takes them back for reuse. Tier t means 1200 << t
// bytes, and a stream keeps its tier in bufferTierAndFlags so that its last Release can queue the
// buffer where it belongs. That release also queues the object, then drops the reference a view
// holds on its master. Buffers shared by count come back only when their count reaches zero. One
// non-recursive mutex covers both pools and the counts, so code holding it must not call Release
// or ReuseBuffer, which lock it themselves.
constexpr int kTierZeroSize = 1200;
// Tiers beyond this would make bit positions overflow 32-bit cursors (1200 << 17 is 157 MB).
constexpr int kMaxTier = 17;
}  // namespace

struct NetStreamPools {
  struct SharedEntry {
    // Keeps the vector alive while it is registered, so its address, the map's key, cannot be
    // taken by a different vector.
    NetBuffer buffer;
    int count = 0;
  };

  std::mutex poolLock;
  std::deque<std::unique_ptr<NetStream>> streamQueue;
  // Indexed by tier; grows only when a buffer of a higher tier is first queued.
  std::vector<std::deque<NetBuffer>> bufferPool;
  std::unordered_map<const std::vector<uint8_t>*, SharedEntry> bufferRefCount;
  int bufferPoolTotal = 0;
  // Lowest bufferPoolTotal seen since the last tick, then the same for the two ticks before.
  // TakeBuffer lowers the first; TickPools shifts them along.
  int bufferPoolMin = 0, bufferPoolMin2 = 0, bufferPoolMin3 = 0;
  int freeTicker = 0;

  std::deque<uint32_t> dynamicIds;
  std::deque<uint32_t> bigDynamicIds;

  NetStreamPools() {
    for (uint32_t id = 8; id <= 287; ++id) dynamicIds.push_back(id);
  }

  // Never destroyed: streams held by other long-lived objects may be released during exit.
  static NetStreamPools& Get() {
    static NetStreamPools* pools = new NetStreamPools();
    return *pools;
  }

  // Everything below runs with poolLock held.

  NetBuffer TakeBuffer(int tier, bool applyRefCount) {
    // A recycled buffer keeps its old bytes, while a new one starts zeroed, so callers cannot
    // count on zeros.
    NetBuffer result;
    if (tier < static_cast<int>(bufferPool.size()) && !bufferPool[tier].empty()) {
      result = std::move(bufferPool[tier].front());
      bufferPool[tier].pop_front();
      --bufferPoolTotal;
      if (bufferPoolTotal < bufferPoolMin) bufferPoolMin = bufferPoolTotal;
    } else {
      result = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(NetStream::CalculateSizeForTier(tier)));
    }
    if (applyRefCount) bufferRefCount[result.get()] = SharedEntry{result, 1};
    return result;
  }

  void QueueBuffer(int tier, NetBuffer buffer) {
    // A buffer another holder still reads (a view whose master moved to a bigger buffer, or a
    // caller that kept a copy) is never recycled: it is freed when its last holder lets go.
    if (buffer.use_count() != 1) return;
    // Buffers wrapped from elsewhere may have any size; only an exact match, such as 2400 bytes
    // for tier 1, may enter the queue, since TakeBuffer hands out its entries unchecked.
    if (static_cast<int>(buffer->size()) != NetStream::CalculateSizeForTier(tier)) return;
    if (tier >= static_cast<int>(bufferPool.size())) bufferPool.resize(tier + 1);
    bufferPool[tier].push_back(std::move(buffer));
    ++bufferPoolTotal;
  }

  void GiveBackBuffer(int tier, NetBuffer buffer, bool applyRefCount) {
    if (!buffer || tier < 0 || tier > kMaxTier) return;
    if (!applyRefCount) {
      QueueBuffer(tier, std::move(buffer));
      return;
    }
    auto it = bufferRefCount.find(buffer.get());
    if (it == bufferRefCount.end()) return;  // unregistered: simply dropped
    if (--it->second.count > 0) return;
    // The entry holds a reference of its own. It must go before QueueBuffer, which would otherwise
    // see a use count of at least 2 and refuse the buffer.
    bufferRefCount.erase(it);
    QueueBuffer(tier, std::move(buffer));
  }

  NetStream* TakeStream() {
    NetStream* s;
    if (!streamQueue.empty()) {
      s = streamQueue.front().release();
      streamQueue.pop_front();
    } else {
      s = new NetStream();
    }
    // The caller receives the one reference. The resets also matter for new objects, and a tier of
    // -1 means there is no buffer to give back.
    s->streamRefCount.store(1, std::memory_order_relaxed);
    s->offsetBits = s->currentByte = s->currentBit = s->endBits = 0;
    s->bufferTierAndFlags = -1;
    s->masterStream = nullptr;
    return s;
  }
};

// Smallest tier that holds n bytes: 1200 gives 0, 1201 gives 1, and 5000 passes 1200, 2400 and
// 4800 to give 3 (9600 bytes).
int NetStream::CalculateTierForSize(int n) {
  int tier = 0;
  while ((static_cast<int64_t>(kTierZeroSize) << tier) < n) {
    ++tier;
    if (tier > kMaxTier) throw std::logic_error("NetStream too large");
  }
  return tier;
}

int NetStream::CalculateSizeForTier(int tier) {
  if (tier < 0 || tier > kMaxTier) throw std::logic_error("NetStream too large");
  return kTierZeroSize << tier;
}

NetStream* NetStream::AllocStream(int sizeBytes) {
  int tier = CalculateTierForSize(std::max(sizeBytes, 0));
  auto& pools = NetStreamPools::Get();
  std::lock_guard lock(pools.poolLock);
  NetStream* s = pools.TakeStream();
  s->buffer = pools.TakeBuffer(tier, false);
  // The tier sits above bit 0, which marks a counted buffer: tier 3 is stored as 6, or as 7 when
  // counted.
  s->bufferTierAndFlags = tier << 1;
  return s;
}

// Builds a view that shares the base's buffer. The reference added here is dropped when the view
// is released or moves to its own buffer in Alloc. The view's tier stays -1, so it never returns
// the buffer itself.
NetStream* NetStream::AllocStream(NetStream* baseStream, int offsetBits) {
  if (!baseStream) throw std::logic_error("View of a missing NetStream");
  if (offsetBits < 0) throw std::logic_error("Negative NetStream offset");
  baseStream->AddRef();
  NetStream* s;
  {
    auto& pools = NetStreamPools::Get();
    std::lock_guard lock(pools.poolLock);
    s = pools.TakeStream();
  }
  s->buffer = baseStream->buffer;
  s->masterStream = baseStream;
  s->offsetBits = offsetBits;
  s->SetCursor(offsetBits);
  s->endBits = std::max(offsetBits, baseStream->endBits);
  return s;
}

NetStream* NetStream::AllocStream(const NetBuffer& data, int lengthBytes, int tier, int offsetBits,
                                  bool useRefCountOnBuffer, bool forceRegister) {
  if (!data) throw std::logic_error("NetStream over a missing buffer");
  // The last test keeps 8 * lengthBytes within 32 bits when endBits is computed.
  if (lengthBytes < 0 || static_cast<size_t>(lengthBytes) > data->size() || lengthBytes > INT32_MAX / 8)
    throw std::logic_error("NetStream length outside its buffer");
  if (offsetBits < 0) throw std::logic_error("Negative NetStream offset");
  NetStream* s;
  {
    auto& pools = NetStreamPools::Get();
    std::lock_guard lock(pools.poolLock);
    s = pools.TakeStream();
  }
  if (tier < 0) {
    s->bufferTierAndFlags = -1;
  } else {
    s->bufferTierAndFlags = (tier << 1) + (useRefCountOnBuffer ? 1 : 0);
    // ReuseBuffer takes poolLock itself, so the block above has to end first.
    if (useRefCountOnBuffer) ReuseBuffer(data, forceRegister);
  }
  s->buffer = data;
  s->offsetBits = offsetBits;
  s->SetCursor(offsetBits);
  s->endBits = std::max(offsetBits, 8 * lengthBytes);
  return s;
}

NetStream* NetStream::AddRef() {
  streamRefCount.fetch_add(1, std::memory_order_relaxed);
  return this;
}

NetStream* NetStream::Release() {
  // Acquire-release ordering lets the thread that drops the last reference see what the other
  // holders wrote before it recycles the stream.
  int32_t left = streamRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left > 0) return nullptr;
  if (left < 0) {
    // A second release of a returned stream would queue it twice and hand it to two owners.
    streamRefCount.fetch_add(1, std::memory_order_relaxed);
    engine::Log::Error("NetStream released more often than referenced");
    return nullptr;
  }
  // Release runs inside destructors such as StreamHold's, where an escaping exception would end
  // the process.
  try {
    ReleaseStream();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Returning a NetStream failed: ") + e.what());
  }
  return nullptr;
}

void NetStream::ReleaseStream() {
  auto& pools = NetStreamPools::Get();
  NetStream* master = nullptr;
  {
    std::lock_guard lock(pools.poolLock);
    int32_t flags = bufferTierAndFlags;
    bufferTierAndFlags = -1;
    NetBuffer old = std::move(buffer);
    buffer.reset();
    if (flags >= 0) pools.GiveBackBuffer(flags >> 1, std::move(old), (flags & 1) != 0);
    // Copied to a local because once this object is queued and the lock is gone, another thread
    // may already own it.
    master = masterStream;
    masterStream = nullptr;
    offsetBits = currentByte = currentBit = endBits = 0;
    pools.streamQueue.push_back(std::unique_ptr<NetStream>(this));
  }
  // Must stay outside the block: the master's release locks poolLock again. By now the view's
  // buffer handle is gone too, so the master's buffer can be down to one holder and be recycled.
  if (master) master->Release();
}

// Moves the stream to a buffer of the given tier, keeping its cursor and as many old bytes as fit.
// A view becomes independent here, as it lets go of its master.
void NetStream::Alloc(int tier) {
  auto& pools = NetStreamPools::Get();
  NetStream* master = nullptr;
  {
    std::lock_guard lock(pools.poolLock);
    NetBuffer fresh = pools.TakeBuffer(tier, false);
    NetBuffer old = std::move(buffer);
    if (old) std::memcpy(fresh->data(), old->data(), std::min(old->size(), fresh->size()));
    int32_t flags = bufferTierAndFlags;
    buffer = std::move(fresh);
    bufferTierAndFlags = tier << 1;
    if (flags >= 0) pools.GiveBackBuffer(flags >> 1, std::move(old), (flags & 1) != 0);
    master = masterStream;
    masterStream = nullptr;
  }
  if (master) master->Release();
}

NetBuffer NetStream::AllocateBuffer(int tier, bool applyRefCount) {
  // Has to come first, as TakeBuffer indexes the pool with the tier unchecked.
  CalculateSizeForTier(tier);  // validates the tier
  auto& pools = NetStreamPools::Get();
  std::lock_guard lock(pools.poolLock);
  return pools.TakeBuffer(tier, applyRefCount);
}

// Move the handle in: a copy kept by the caller raises the use count, and the buffer is then not
// pooled.
void NetStream::ReleaseBuffer(int tier, NetBuffer buffer, bool applyRefCount) {
  auto& pools = NetStreamPools::Get();
  std::lock_guard lock(pools.poolLock);
  pools.GiveBackBuffer(tier, std::move(buffer), applyRefCount);
}

// Adds one count to a registered buffer. An unknown one is registered with count 1 if allowed;
// otherwise only an error is logged, and a later counted release just drops it.
const NetBuffer& NetStream::ReuseBuffer(const NetBuffer& data, bool allowAddNewEntry) {
  if (!data) return data;
  auto& pools = NetStreamPools::Get();
  std::lock_guard lock(pools.poolLock);
  auto it = pools.bufferRefCount.find(data.get());
  if (it != pools.bufferRefCount.end()) {
    ++it->second.count;
  } else if (allowAddNewEntry) {
    pools.bufferRefCount[data.get()] = NetStreamPools::SharedEntry{data, 1};
  } else {
    engine::Log::Error("Reusing non allocated buffer");
  }
  return data;
}

void NetStream::TickPools() {
  auto& pools = NetStreamPools::Get();
  std::lock_guard lock(pools.poolLock);
  // Buffers that stayed idle through the last three ticks are surplus.
  int idle = std::min({pools.bufferPoolMin, pools.bufferPoolMin2, pools.bufferPoolMin3});
  if (idle > FreeBufferLimit) {
    bool trim = true;
    if (idle < FreeBufferSillyLimit) {
      // Between the two limits only every fifth such tick trims; from the upper limit on, each
      // tick does.
      trim = ++pools.freeTicker >= 5;
    }
    if (trim) {
      pools.freeTicker = 0;
      // At least 8 buffers per trim, plus scaling for large surpluses: 10240 above the upper limit
      // gives 10240 >> 9 = 20. The budget is shared by the tiers, lowest first.
      int budget = std::max((idle - FreeBufferSillyLimit) >> 9, 8);
      for (auto& queue : pools.bufferPool) {
        if (budget <= 0) break;
        int take = std::min(static_cast<int>(queue.size()), budget);
        for (int i = 0; i < take; ++i) queue.pop_front();
        pools.bufferPoolTotal -= take;
        budget -= take;
      }
      int streams = static_cast<int>(pools.streamQueue.size());
      if (streams > FreeBufferSillyLimit) {
        int drop = std::min(streams, std::max((streams - FreeBufferSillyLimit) >> 9, 8));
        for (int i = 0; i < drop; ++i) pools.streamQueue.pop_front();
      }
    }
  }
  pools.bufferPoolMin3 = pools.bufferPoolMin2;
  pools.bufferPoolMin2 = pools.bufferPoolMin;
  // The new period starts from the total left after trimming.
  pools.bufferPoolMin = pools.bufferPoolTotal;
}

void NetStream::DiscardPools() {
  auto& pools = NetStreamPools::Get();
  std::lock_guard lock(pools.poolLock);
  pools.bufferPool.clear();
  pools.streamQueue.clear();
  // Streams still in use keep their buffers through their own handles. Their later counted release
  // finds no entry and frees the buffer instead of pooling it.
  pools.bufferRefCount.clear();
  pools.bufferPoolTotal = 0;
  pools.bufferPoolMin = pools.bufferPoolMin2 = pools.bufferPoolMin3 = 0;
}

NetStream::PoolStats NetStream::GetPoolStats() {
  auto& pools = NetStreamPools::Get();
  std::lock_guard lock(pools.poolLock);
  PoolStats stats;
  stats.bufferPoolTotal = pools.bufferPoolTotal;
  stats.bufferPoolMin = pools.bufferPoolMin;
  stats.bufferPoolMin2 = pools.bufferPoolMin2;
  stats.bufferPoolMin3 = pools.bufferPoolMin3;
  stats.freeTicker = pools.freeTicker;
  stats.streamQueueCount = static_cast<int>(pools.streamQueue.size());
  // Counts distinct registered buffers, not the references to them.
  stats.sharedBufferCount = static_cast<int>(pools.bufferRefCount.size());
  for (const auto& queue : pools.bufferPool) stats.freeBuffersPerTier.push_back(static_cast<int>(queue.size()));
  return stats;
}

uint32_t NetStream::GetDynamicScopeId() {
  auto& pools = NetStreamPools::Get();
  // The second queue starts empty and is drawn on only once the first has run out; within a queue,
  // the id waiting longest goes first.
  std::deque<uint32_t>& queue = !pools.dynamicIds.empty() ? pools.dynamicIds : pools.bigDynamicIds;
  if (queue.empty()) throw std::runtime_error("Ran out of net IDs");
  uint32_t id = queue.front();
  queue.pop_front();
  return id;
}

void NetStream::ReturnDynamicScopeId(uint32_t id) {
  auto& pools = NetStreamPools::Get();
  (id > 31 ? pools.bigDynamicIds : pools.dynamicIds).push_back(id);
}

}  // namespace Multiplayer
