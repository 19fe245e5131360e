#pragma once
// NetFrames: a scope's history of numbered state frames and event frames. On the server it holds
// the frames clients may still name as a delta's base; on a client it is the jitter buffer the
// rendering step reads a few frames behind the newest. Frame ids are serial (NetFrameId), so the
// order survives the wrap of the 22-bit id.
//
// Callers hold `framesLock` around every call. Each entry holds one reference on its stream.
#include <cstdint>
#include <deque>
#include <mutex>

namespace Multiplayer {

class NetStream;

struct FrameState {
  int32_t frameId = 0;
  NetStream* stream = nullptr;
};

class NetFrames {
 public:
  static constexpr int kHistoryLimit = 1024;
  /// A gap of this many frames or more in a history that allows gaps is jumped, not blended.
  static constexpr int kDiscontinuityFrames = 60;

  /// Recursive: the server's collection holds it while the sends it triggers look frames up.
  std::recursive_mutex framesLock;
  std::deque<FrameState> frameQueue;  ///< oldest first, ordered by frame id
  std::deque<FrameState> eventQueue;  ///< in the order stored (increasing frame id), oldest first
  /// The owner may skip collecting for a while, so long gaps between stored frames are expected.
  bool AllowDiscontinuous = false;

  NetFrames() = default;
  NetFrames(const NetFrames&) = delete;
  NetFrames& operator=(const NetFrames&) = delete;
  /// Releases every stored stream.
  ~NetFrames();

  /// Inserts in id order (after entries with an equal id); takes over one reference.
  void PushState(int32_t frameId, NetStream* state);
  /// Appends; takes over one reference.
  void PushEvents(int32_t frameId, NetStream* eventStream);
  /// Removes entries from the oldest end while their id is older than `frameId`.
  void DropOldStates(int32_t frameId);
  void DropOldEvents(int32_t frameId);
  /// Keeps the newest kHistoryLimit entries of each list.
  void LimitHistory();
  /// Releases everything.
  void Clear();

  /// The stored state with exactly that id (put back to its start when `rewind`), or null. No
  /// reference is added.
  NetStream* GetState(int32_t frameId, bool rewind);
  /// Position of that id in frameQueue, or -1 (newest and oldest tested first, then a binary search).
  int TestForState(int32_t frameId) const;
  /// Newest / oldest stored state id, 0 when none.
  int32_t NewestStateId() const { return frameQueue.empty() ? 0 : frameQueue.back().frameId; }
  int32_t OldestStateId() const { return frameQueue.empty() ? 0 : frameQueue.front().frameId; }

  /// The two stored states around position `frame` + `fraction` (0..1) and the blend between them.
  /// False (frame0id -1, no streams) when nothing is stored at or before `frame`. Otherwise
  /// `frame0` and `frame1` are new views from their start that the caller releases.
  bool GetState(int32_t frame, float fraction, int32_t& frame0id, NetStream*& frame0, NetStream*& frame1,
                float& mix);
};

}  // namespace Multiplayer
