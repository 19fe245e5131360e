// The per-peer container: its header and sub-streams on the wire, when a message may join the
// open container, and the size limits of a message that travels alone.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "multiplayer/NetGame.h"
#include "multiplayer/NetHost.h"
#include "tests/multiplayer/RecordingTransport.h"
#include "tests/multiplayer/StreamTestUtil.h"

namespace Multiplayer {
namespace {

using TestUtil::Fresh;
using TestUtil::Over;
using TestUtil::StreamPtr;

/// A message of `bytes` whole bytes (id Move, then filler).
StreamPtr MessageOf(int bytes) {
  StreamPtr s = Fresh(bytes);
  s->WriteMsgId(NetMsgId::Move);
  s->Write(0xAu, 4);
  for (int i = 1; i < bytes; ++i) s->Write(static_cast<uint8_t>(i));
  return s;
}

class Container : public ::testing::Test {
 protected:
  TestUtil::RecordingTransport transport;
  NetHost host{"peer", "peer"};
  void SetUp() override {
    NetGame::ResetStatics();
    NetGame::currentLevelInstanceID = 9;
  }
  void TearDown() override { NetGame::ResetStatics(); }
};

TEST_F(Container, HeaderSubStreamsAndEndMarkerOnTheWire) {
  host.GetWriteFrameId(123456);
  StreamPtr a = MessageOf(3), b = MessageOf(20);
  ASSERT_TRUE(host.Buffer(*a, transport, 123456));
  ASSERT_TRUE(host.Buffer(*b, transport, -1));
  EXPECT_TRUE(transport.sent.empty()) << "nothing goes out before the flush";
  host.FlushBuffer(transport);
  ASSERT_EQ(transport.sent.size(), 1u);
  EXPECT_FALSE(transport.sent[0].reliable);
  StreamPtr wire = Over(transport.sent[0].bytes);
  EXPECT_EQ(wire->ReadMsgId(), NetMsgId::Container);
  EXPECT_EQ(wire->ReadUInt32(4), 9u);
  EXPECT_EQ(wire->ReadUInt32(22), 123456u);
  EXPECT_EQ(wire->Position(), 30);
  for (const StreamPtr* m : {&a, &b}) {
    StreamPtr sub(wire->ReadStream(false));
    ASSERT_TRUE(sub);
    const std::vector<uint8_t> want = (*m)->ToArray();
    ASSERT_EQ(sub->LengthBits(), static_cast<int>(8 * want.size()));
    std::vector<uint8_t> got;
    for (size_t i = 0; i < want.size(); ++i) got.push_back(static_cast<uint8_t>(sub->ReadUInt32(8)));
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(wire->ReadStream(false), nullptr) << "the null sub-stream ends the container";
}

TEST_F(Container, AnEmptyContainerSendsNothingAndAFlushStartsANewHeader) {
  host.FlushBuffer(transport);
  EXPECT_TRUE(transport.sent.empty());
  StreamPtr a = MessageOf(2);
  host.Buffer(*a, transport, -1);
  host.FlushBuffer(transport);
  host.FlushBuffer(transport);
  ASSERT_EQ(transport.sent.size(), 1u);
  host.Buffer(*a, transport, -1);
  host.FlushBuffer(transport);
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_EQ(transport.sent[0].bytes, transport.sent[1].bytes) << "the rewound container writes its header again";
}

TEST_F(Container, WhenAMessageMayJoinTheOpenContainer) {
  struct Case {
    const char* name;
    bool open;               // a message already waits in the container
    int messageBytes;        // > 0: this size; <= 0: this many bytes off the 1198-byte limit
    uint8_t instanceAtSend;  // NetGame::currentLevelInstanceID when the message comes
    int32_t expectedFrame;   // -1: any
    bool accepted;
  };
  // The open container is written against frame 50 in instance 9.
  const Case cases[] = {
      {"an empty container takes anything", false, 5000, 9, 77, true},
      {"same frame, same instance", true, 10, 9, 50, true},
      {"any frame", true, 10, 9, -1, true},
      {"another frame id", true, 10, 9, 51, false},
      {"another level instance", true, 10, 3, -1, false},
      {"together 1197 bytes", true, -1, 9, -1, true},
      {"together 1198 bytes", true, 0, 9, -1, false},
  };
  for (const Case& c : cases) {
    NetHost h{"p", "p"};
    NetGame::currentLevelInstanceID = 9;
    h.GetWriteFrameId(50);
    if (c.open) {
      StreamPtr open = MessageOf(600);
      h.Buffer(*open, transport, 50);
    }
    const int size = c.messageBytes > 0 ? c.messageBytes : 1198 - h.ContainerBytes() + c.messageBytes;
    NetGame::currentLevelInstanceID = c.instanceAtSend;
    StreamPtr m = MessageOf(size);
    EXPECT_EQ(h.CanBuffer(*m, c.expectedFrame), c.accepted) << c.name;
  }
}

TEST_F(Container, ARefusedMessageSendsTheOpenContainerFirstAndCarriesItsOwnFrameId) {
  host.GetWriteFrameId(50);
  StreamPtr a = MessageOf(4);
  host.Buffer(*a, transport, 50);
  host.Buffer(*a, transport, 51);
  ASSERT_EQ(transport.sent.size(), 1u) << "the container of frame 50 went out first";
  host.FlushBuffer(transport);
  ASSERT_EQ(transport.sent.size(), 2u);
  StreamPtr second = Over(transport.sent[1].bytes);
  second->ReadUInt32(8);
  EXPECT_EQ(second->ReadUInt32(22), 51u) << "frame ids in the message are relative to 51";
}

TEST_F(Container, TheFrameOfTheFirstMessageThatNamesOneBecomesTheHeaders) {
  // Steps: {'a', _} buffers a message that names no frame (-1); {'g', n} asks for the write frame
  // id of n and buffers a message written against the answer; {'b', n} buffers a message written
  // against n without asking. Each case lists the containers' frame ids.
  struct Case {
    const char* name;
    std::vector<std::pair<char, int32_t>> steps;
    std::vector<uint32_t> headers;
    std::vector<int32_t> answers;  // what GetWriteFrameId returned, in order
  };
  const Case cases[] = {
      {"an acknowledgement first, then a frame", {{'a', 0}, {'g', 700}}, {700}, {700}},
      {"two acknowledgements, then a frame", {{'a', 0}, {'a', 0}, {'g', 700}}, {700}, {700}},
      {"a frame, then an acknowledgement", {{'g', 700}, {'a', 0}}, {700}, {700}},
      {"once a frame is in, later ones are written against it", {{'a', 0}, {'g', 700}, {'a', 0}, {'g', 701}}, {700}, {700, 700}},
      {"a message buffered against its frame pins it too", {{'a', 0}, {'b', 650}, {'g', 700}}, {0, 650}, {650}},
      {"acknowledgements alone keep the id they started with", {{'a', 0}, {'a', 0}}, {0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestUtil::RecordingTransport t;
    NetHost h{"peer", "peer"};
    std::vector<int32_t> answers;
    std::vector<std::vector<uint8_t>> messages;
    for (const auto& [kind, n] : c.steps) {
      StreamPtr m = MessageOf(3 + static_cast<int>(messages.size()));
      int32_t expected = kind == 'b' ? n : -1;
      if (kind == 'g') {
        expected = h.GetWriteFrameId(n);
        answers.push_back(expected);
      }
      ASSERT_TRUE(h.Buffer(*m, t, expected));
      messages.push_back(m->ToArray());
    }
    h.FlushBuffer(t);
    EXPECT_EQ(answers, c.answers);
    ASSERT_EQ(t.sent.size(), c.headers.size());
    size_t next = 0;
    for (size_t i = 0; i < t.sent.size(); ++i) {
      StreamPtr wire = Over(t.sent[i].bytes);
      EXPECT_EQ(wire->ReadMsgId(), NetMsgId::Container);
      EXPECT_EQ(wire->ReadUInt32(4), 9u);
      EXPECT_EQ(wire->ReadUInt32(22), c.headers[i]);
      // Every message is still there, whole and in order, after the header was rewritten.
      while (NetStream* raw = wire->ReadStream(false)) {
        StreamPtr sub(raw);
        ASSERT_LT(next, messages.size());
        std::vector<uint8_t> got;
        for (int b = 0; b < sub->LengthBits() / 8; ++b) got.push_back(static_cast<uint8_t>(sub->ReadUInt32(8)));
        EXPECT_EQ(got, messages[next++]);
      }
    }
    EXPECT_EQ(next, messages.size());
  }
}

TEST_F(Container, AStepTravelsWholeInOneDatagramWhenItCan) {
  struct Case {
    const char* name;
    std::vector<int> previousStep;  // the messages of the step before, in bytes
    std::vector<int> step;          // the messages of the new step
    size_t sentBeforeFlush;         // containers out before the final flush
  };
  const Case cases[] = {
      // 700 waits; a step like the last one (700) would not fit beside it: it starts afresh and
      // stays whole, where packing would have split it 300 / 400.
      {"a step that would split starts a container of its own", {300, 400}, {300, 400}, 1},
      {"a small step joins the one before", {100, 100}, {100, 100}, 0},
      // A step larger than a container splits anyway: nothing is sent early for it.
      {"a step too large for any container packs on", {700, 700}, {100, 200}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestUtil::RecordingTransport t;
    NetHost h{"p", "p"};
    h.GetWriteFrameId(50);
    for (const auto* messages : {&c.previousStep, &c.step}) {
      h.BeginStep();
      for (int bytes : *messages) {
        StreamPtr m = MessageOf(bytes);
        ASSERT_TRUE(h.Buffer(*m, t, -1));
      }
    }
    EXPECT_EQ(t.sent.size(), c.sentBeforeFlush);
  }
}

TEST_F(Container, AChangedLevelInstanceFlushesTheOldContainer) {
  StreamPtr a = MessageOf(4);
  host.Buffer(*a, transport, -1);
  NetGame::currentLevelInstanceID = 10;
  host.Buffer(*a, transport, -1);
  host.FlushBuffer(transport);
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_EQ(Over(transport.sent[0].bytes)->ReadUInt32(8) & 0xF, 9u);
  EXPECT_EQ(Over(transport.sent[1].bytes)->ReadUInt32(8) & 0xF, 10u);
}

TEST_F(Container, ALargeMessageTravelsAloneUpToTheLargestDatagram) {
  transport.maxDatagram = 3000;
  StreamPtr small = MessageOf(10), large = MessageOf(2000), huge = MessageOf(3000);
  host.Buffer(*small, transport, -1);
  EXPECT_TRUE(host.Buffer(*large, transport, -1));
  host.FlushBuffer(transport);
  ASSERT_EQ(transport.sent.size(), 2u);
  EXPECT_GT(transport.sent[1].bytes.size(), 2000u);
  EXPECT_LE(transport.sent[1].bytes.size(), 3000u);
  EXPECT_FALSE(host.Buffer(*huge, transport, -1)) << "a container above the datagram limit is refused";
  host.FlushBuffer(transport);
  EXPECT_EQ(transport.sent.size(), 2u);
}

TEST(ContainerCapacity, TheLargestPayloadFillsTheTierExactly) {
  for (int tier : {0, 1, 3}) {
    const int limit = 1200 << tier;
    const int s = NetHost::CalcMaxPossibleSizeForContainerContents(tier);
    EXPECT_LE(NetHost::CalcMaxEstimate(s), limit) << tier;
    EXPECT_GT(NetHost::CalcMaxEstimate(s + 1), limit) << tier;
  }
  EXPECT_EQ(NetHost::CalcMaxPossibleSizeForContainerContentsTier0(), NetHost::CalcMaxPossibleSizeForContainerContents(0));
}

TEST_F(Container, AfterAFlushTheNextContainerTakesTheNewFrame) {
  StreamPtr m = MessageOf(4);
  for (int32_t frame : {50, 51, 53}) {
    EXPECT_EQ(host.GetWriteFrameId(frame), frame);
    ASSERT_TRUE(host.Buffer(*m, transport, frame));
    host.FlushBuffer(transport);
  }
  ASSERT_EQ(transport.sent.size(), 3u);
  std::vector<uint32_t> headers;
  for (const auto& p : transport.sent) {
    StreamPtr wire = Over(p.bytes);
    wire->ReadMsgId();
    wire->ReadUInt32(4);
    headers.push_back(wire->ReadUInt32(22));
  }
  EXPECT_EQ(headers, (std::vector<uint32_t>{50, 51, 53}));
}

}  // namespace
}  // namespace Multiplayer
