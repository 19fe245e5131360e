/*
 * Two lists of numbered streams, where each entry owns one reference that is released when the
 * entry is dropped. PushState keeps the state list in serial order, and both the exact lookup and
 * the blending lookup depend on that order. The exact lookup lends out the stored stream itself,
 * while the blending one makes new views that the caller owns.
 */
#include "multiplayer/NetFrames.h"

#include <algorithm>

#include "multiplayer/NetFrameId.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {
namespace {

void DropOlder(std::deque<FrameState>& q, int32_t frameId) {
  while (!q.empty() && NetFrameId::Older(q.front().frameId, frameId)) {
    q.front().stream->Release();
    q.pop_front();
  }
}

void Limit(std::deque<FrameState>& q) {
  while (q.size() > static_cast<size_t>(NetFrames::kHistoryLimit)) {
    q.front().stream->Release();
    q.pop_front();
  }
}

NetStream* ViewOf(NetStream* s) { return NetStream::AllocStream(s, 0); }

}  // namespace

NetFrames::~NetFrames() { Clear(); }

void NetFrames::Clear() {
  for (auto& f : frameQueue) f.stream->Release();
  for (auto& f : eventQueue) f.stream->Release();
  frameQueue.clear();
  eventQueue.clear();
}

void NetFrames::PushState(int32_t frameId, NetStream* state) {
  // The search starts at the newest end, where a frame arriving in order needs no step. Passing
  // only strictly newer entries puts a duplicate id after its equals.
  auto it = frameQueue.end();
  while (it != frameQueue.begin() && NetFrameId::Older(frameId, std::prev(it)->frameId)) --it;
  frameQueue.insert(it, FrameState{frameId, state});
}

void NetFrames::PushEvents(int32_t frameId, NetStream* eventStream) {
  eventQueue.push_back(FrameState{frameId, eventStream});
}

void NetFrames::DropOldStates(int32_t frameId) { DropOlder(frameQueue, frameId); }
void NetFrames::DropOldEvents(int32_t frameId) { DropOlder(eventQueue, frameId); }

void NetFrames::LimitHistory() {
  Limit(frameQueue);
  Limit(eventQueue);
}

NetStream* NetFrames::GetState(int32_t frameId, bool rewind) {
  int i = TestForState(frameId);
  if (i < 0) return nullptr;
  NetStream* s = frameQueue[static_cast<size_t>(i)].stream;
  if (rewind) s->Seek(0);
  return s;
}

int NetFrames::TestForState(int32_t frameId) const {
  if (frameQueue.empty()) return -1;
  const int n = static_cast<int>(frameQueue.size());
  if (frameQueue.back().frameId == frameId) return n - 1;
  if (frameQueue.front().frameId == frameId) return 0;
  // Serial order relative to the oldest entry is monotonic along the queue, also across the wrap.
  const int32_t oldest = frameQueue.front().frameId;
  // Measured from the oldest entry, ids grow along the queue: with oldest 4194300, id 2 gives key
  // 5 although it is the smaller number.
  const int32_t key = NetFrameId::Diff(frameId, oldest);
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int32_t d = NetFrameId::Diff(frameQueue[static_cast<size_t>(mid)].frameId, oldest);
    if (d == key) {
      // Entries with an equal id sit side by side; the oldest of them is the one searched for.
      while (mid > 0 && frameQueue[static_cast<size_t>(mid - 1)].frameId == frameId) --mid;
      return mid;
    }
    if (d < key) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

bool NetFrames::GetState(int32_t frame, float fraction, int32_t& frame0id, NetStream*& frame0, NetStream*& frame1,
                         float& mix) {
  frame0id = -1;
  frame0 = frame1 = nullptr;
  mix = 0.0f;
  int i = static_cast<int>(frameQueue.size()) - 1;
  while (i >= 0 && NetFrameId::Newer(frameQueue[static_cast<size_t>(i)].frameId, frame)) --i;
  if (i < 0) return false;
  const FrameState& a = frameQueue[static_cast<size_t>(i)];
  frame0id = a.frameId;
  // With no newer state to blend towards, both views show the newest one and mix stays 0.
  if (i == static_cast<int>(frameQueue.size()) - 1) {
    frame0 = ViewOf(a.stream);
    try {
      frame1 = ViewOf(a.stream);
    } catch (...) {
      frame0 = frame0->Release();
      throw;
    }
    return true;
  }
  const FrameState& n = frameQueue[static_cast<size_t>(i + 1)];
  // At least 1, because `a` is not newer than `frame` and `n` is, so the division never meets
  // zero. With states 100 and 104, frame 101 and fraction 0.5, mix is 1.5 / 4 = 0.375.
  const int32_t span = NetFrameId::Diff(n.frameId, frame0id);
  const FrameState* from = &a;
  const FrameState* to = &n;
  if (!AllowDiscontinuous || span < kDiscontinuityFrames) {
    mix = (static_cast<float>(NetFrameId::Diff(frame, frame0id)) + fraction) / static_cast<float>(span);
  } else if (static_cast<float>(NetFrameId::Diff(n.frameId, frame)) <= fraction + 0.25f) {
    // Across a long gap the state jumps instead of sliding through it.
    from = &n;
    frame0id = n.frameId;
    mix = 1.0f;
  } else {
    // The older state holds until the jump: with states 100 and 200, frame 199 shows 100 at
    // fraction 0.5 (1 > 0.75) and 200 at 0.75 (1 <= 1.0).
    to = &a;
  }
  frame0 = ViewOf(from->stream);
  try {
    frame1 = ViewOf(to->stream);
  } catch (...) {
    frame0 = frame0->Release();
    throw;
  }
  return true;
}

}  // namespace Multiplayer
