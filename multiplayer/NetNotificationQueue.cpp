/*
 * Turns a collected frame into per-client send tasks and runs them. Each task owns one reference
 * on the shared stream, given back whether the task is sent, dropped, fails or is still waiting at
 * destruction.
 */
#include "multiplayer/NetNotificationQueue.h"

#include "multiplayer/NetPeerLink.h"
#include "multiplayer/NetScope.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {

std::vector<NetNotificationQueue*> NetNotificationQueue::queues;

NetNotificationQueue::~NetNotificationQueue() {
  std::lock_guard lock(notifyQueueLock);
  for (auto& t : notifyQueue) t.full->Release();
  notifyQueue.clear();
}

void NetNotificationQueue::NotifyClients(NetScope& scope, int32_t frameId, int64_t timeId, NetStream& full) {
  {
    std::lock_guard lock(notifyQueueLock);
    frameCapacity = static_cast<int>(clients.size() * NetScope::all.size());
    for (NetPeerLink* c : clients) {
      if (!c->IsReady()) continue;
      notifyQueue.push_back(NotifyClientTask{timeId, frameId, full.AddRef(), c, &scope});
    }
  }
  // Called after the block above has released the lock, because Handle takes the same
  // non-recursive mutex.
  if (!threaded) Handle();
}

void NetNotificationQueue::Handle() {
  for (;;) {
    NotifyClientTask task;
    {
      std::lock_guard lock(notifyQueueLock);
      const size_t cap = static_cast<size_t>(frameCapacity > 0 ? frameCapacity : 1);
      // With 3 clients and 4 scopes the capacity is 12: at 121 waiting tasks, 121 - 72 = 49 of the
      // oldest are released and 72 remain.
      if (notifyQueue.size() > 10 * cap) {
        size_t drop = notifyQueue.size() - 6 * cap;
        for (size_t i = 0; i < drop; ++i) {
          notifyQueue.front().full->Release();
          notifyQueue.pop_front();
        }
      }
      if (notifyQueue.empty()) return;
      task = notifyQueue.front();
      notifyQueue.pop_front();
    }
    try {
      task.scope->NotifyClients(task.frameID, task.timeID, *task.full, *task.client);
    } catch (...) {
      // The task has already left the queue, so the destructor can no longer release its stream.
      task.full->Release();
      throw;
    }
    task.full->Release();
  }
}

size_t NetNotificationQueue::Waiting() {
  std::lock_guard lock(notifyQueueLock);
  return notifyQueue.size();
}

}  // namespace Multiplayer
