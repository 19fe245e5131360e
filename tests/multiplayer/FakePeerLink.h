#pragma once
// A peer link that records every message a scope sends, with the container id it was meant for,
// and a reader for the Delta and Event message bodies.
#include <gtest/gtest.h>

#include <vector>

#include "multiplayer/NetGame.h"
#include "multiplayer/NetNotificationQueue.h"
#include "multiplayer/NetPeerLink.h"
#include "multiplayer/NetStream.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer::TestUtil {

struct SentMessage {
  std::vector<uint8_t> bytes;
  int bits = 0;
  int32_t container = 0;

  /// A stream over the message, positioned after its message id and scope id.
  StreamPtr Body(NetMsgId& id, uint32_t& scope) const {
    StreamPtr s = Over(bytes);
    id = s->ReadMsgId();
    scope = s->ReadNetId();
    return s;
  }
};

class RecordingLink : public NetPeerLink {
 public:
  std::vector<SentMessage> sent;
  bool ready = true;

  explicit RecordingLink(uint32_t id) { hostId = id; }
  bool IsReady() const override { return ready; }
  int32_t WriteFrameId(int32_t frameId) override { return frameId; }
  void SendUnreliable(NetStream& message, int32_t expectedContainerId) override {
    sent.push_back(SentMessage{message.ToArray(), message.Position(), expectedContainerId});
  }
};

/// The server's side of a session with one recording client: the server flag set, a level
/// instance current, one notification queue serving the client. Resets the flags when it goes.
struct RecordingServer {
  RecordingLink client{1};
  NetNotificationQueue queue;

  RecordingServer() {
    NetGame::ResetStatics();
    NetGame::isServer = true;
    NetGame::currentLevelInstanceID = 1;
    queue.clients.push_back(&client);
    NetNotificationQueue::queues = {&queue};
  }
  ~RecordingServer() {
    NetNotificationQueue::queues.clear();
    NetGame::ResetStatics();
  }
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;
};

/// What a Delta message says.
struct DeltaHeader {
  int32_t base = -1, frame = -1;
};

inline DeltaHeader ReadDeltaHeader(const SentMessage& m) {
  NetMsgId id;
  uint32_t scope;
  StreamPtr s = m.Body(id, scope);
  DeltaHeader h;
  h.base = s->ReadFrameId(m.container);
  h.frame = s->ReadFrameId(m.container);
  return h;
}

/// The frame ids an Event message carries, oldest first.
inline std::vector<int32_t> ReadEventFrames(const SentMessage& m) {
  NetMsgId id;
  uint32_t scope;
  StreamPtr s = m.Body(id, scope);
  std::vector<int32_t> out;
  for (;;) {
    int32_t f = s->ReadFrameId(m.container);
    if (f == 0) break;
    out.push_back(f);
    StreamPtr sub(s->ReadStream(true));
  }
  return out;
}

}  // namespace Multiplayer::TestUtil
