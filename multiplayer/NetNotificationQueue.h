#pragma once
// The server's queue of per-client sends: every collected frame of every scope becomes one task
// per ready client. The session asks for no worker thread, so tasks are handled at once on the
// calling thread; the queue still bounds itself (more than 10 frames' worth of tasks waiting drops
// the oldest down to 6) so a stalled consumer cannot grow it without end.
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace Multiplayer {

class NetPeerLink;
class NetScope;
class NetStream;

class NetNotificationQueue {
 public:
  struct NotifyClientTask {
    int64_t timeID = 0;
    int32_t frameID = 0;
    NetStream* full = nullptr;
    NetPeerLink* client = nullptr;
    NetScope* scope = nullptr;
  };

  /// The session's queues; a collecting scope hands its frame to each.
  static std::vector<NetNotificationQueue*> queues;

  std::vector<NetPeerLink*> clients;
  bool threaded = false;
  int frameCapacity = 1000;

  NetNotificationQueue() = default;
  NetNotificationQueue(const NetNotificationQueue&) = delete;
  NetNotificationQueue& operator=(const NetNotificationQueue&) = delete;
  /// Releases the states of tasks still waiting.
  ~NetNotificationQueue();

  /// One task per ready client, each holding one more reference on `full`; then, unless
  /// threaded, handles the queue at once.
  void NotifyClients(NetScope& scope, int32_t frameId, int64_t timeId, NetStream& full);
  /// Runs the waiting tasks (oldest first), each outside the queue's lock.
  void Handle();
  size_t Waiting();

 private:
  std::mutex notifyQueueLock;
  std::deque<NotifyClientTask> notifyQueue;
};

}  // namespace Multiplayer
