// The server's per-client send queue when its consumer falls behind: it bounds itself by dropping
// the oldest frames, never the newest.
#include <gtest/gtest.h>

#include "multiplayer/NetGame.h"
#include "multiplayer/NetNotificationQueue.h"
#include "multiplayer/NetScope.h"
#include "tests/multiplayer/FakePeerLink.h"
#include "tests/multiplayer/ReplicationTestBehaviors.h"

namespace Multiplayer {
namespace {

using TestUtil::ScopeRig;

TEST(NetNotificationQueue, AStalledQueueKeepsTheNewestSixFramesWorth) {
  engine::Engine engine;
  TestUtil::RecordingServer server;
  NetNotificationQueue& queue = server.queue;
  queue.threaded = true;  // nothing handles the tasks until Handle
  TestUtil::RecordingLink& toClient = server.client;
  ScopeRig host{engine, "host", 4, 3, 2};
  host.scope->StartNetwork(true);
  host.scope->suppressThrottling = 1000.0f;  // a full state every step: one send per task

  host.scope->CollectFrame(1, 1);
  const int cap = queue.frameCapacity;
  ASSERT_GT(cap, 0);
  for (int32_t f = 2; f <= 10 * cap; ++f) host.scope->CollectFrame(f, f);
  EXPECT_EQ(queue.Waiting(), static_cast<size_t>(10 * cap));
  queue.Handle();
  EXPECT_EQ(toClient.sent.size(), static_cast<size_t>(10 * cap)) << "ten frames' worth is still within bounds";

  toClient.sent.clear();
  for (int32_t f = 10 * cap + 1; f <= 21 * cap + 1; ++f) host.scope->CollectFrame(f, f);
  EXPECT_EQ(queue.Waiting(), static_cast<size_t>(11 * cap + 1));
  queue.Handle();
  EXPECT_EQ(queue.Waiting(), 0u);
  EXPECT_EQ(toClient.sent.size(), static_cast<size_t>(6 * cap)) << "one more than ten frames' worth drops down to six";
}

}  // namespace
}  // namespace Multiplayer
