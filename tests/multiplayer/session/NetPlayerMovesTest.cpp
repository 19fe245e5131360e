// The input path through the session game: a client's Moves reach its player on the host, are
// merged within the step and answered with the host's grab flag; a local figure stops walking
// while a menu pauses it.
#include <gtest/gtest.h>

#include "multiplayer/NetMove.h"
#include "multiplayer/NetPlayerMoves.h"
#include "tests/multiplayer/session/SessionFixture.h"

using namespace Multiplayer;
using namespace Multiplayer::TestUtil;

namespace {

class NetPlayerMovesTest : public SessionFixture {
 protected:
  std::vector<NetInputState> applied;  // what handleInput saw, step by step
  void SetUp() override {
    SessionFixture::SetUp();
    NetMoveHooks::Clear();
    NetMoveHooks::handleInput = [this](NetPlayer&, const NetInputState& in) { applied.push_back(in); };
    NetPlayerMoves::Install();
  }
  void TearDown() override {
    NetMoveHooks::Clear();
    NetPlayerMoves::Uninstall();
    SessionFixture::TearDown();
  }
  static std::vector<uint8_t> MoveBytes(uint32_t netId, float walk, float extend, bool jump) {
    return Message(NetMsgId::Move, [&](NetStream& s) {
      NetInputState in;
      in.walkForward = walk;
      in.leftExtend = extend;
      in.cameraYaw = walk * 90;
      in.jump = jump;
      NetMove::Write(s, netId, in);
    });
  }
  // The MoveAcks in every container sent to `to`: (net id, holding).
  std::vector<std::pair<uint32_t, bool>> AcksTo(const ConnectionId& to) {
    std::vector<std::pair<uint32_t, bool>> acks;
    for (StreamPtr& s : ContainedMessages(transport.To(to), NetMsgId::MoveAck)) {
      const uint32_t id = s->ReadNetId();
      acks.emplace_back(id, NetMove::ReadAck(*s));
    }
    return acks;
  }
};

}  // namespace

TEST_F(NetPlayerMovesTest, MovesOfAStepAreMergedAndAnsweredWithTheHostsGrab) {
  Host();
  NetHost* c1 = Join("c1");
  ASSERT_NE(c1, nullptr);
  Receive("c1", AddPlayerRequest(0, "c1"));
  ASSERT_EQ(c1->players.size(), 1u);
  NetPlayer& p = *c1->players.front();
  NetMoveHooks::hasGrabbed = [&p](NetPlayer& who) { return &who == &p; };

  game->PreFixedUpdate();  // the host notes its figure's grab
  Receive("c1", MoveBytes(p.netId, 1.0f, 0.5f, true));
  Receive("c1", MoveBytes(p.netId, 0.0f, 0.25f, false));
  // A Move for a player of another peer (the host's own) is ignored.
  ASSERT_FALSE(game->local->players.empty());
  NetPlayer& hostsOwn = *game->local->players.front();
  Receive("c1", MoveBytes(hostsOwn.netId, 1.0f, 1.0f, false));
  EXPECT_FLOAT_EQ(NetPlayerMoves::Of(hostsOwn).InputState().leftExtend, 0.0f);
  const NetInputState& in = NetPlayerMoves::Of(p).InputState();
  EXPECT_FLOAT_EQ(in.walkForward, 0.49609375f);
  EXPECT_FLOAT_EQ(in.leftExtend, 0.5f);
  EXPECT_FLOAT_EQ(in.cameraYaw, 0.0f);
  EXPECT_TRUE(in.jump);
  game->Flush();
  EXPECT_EQ(AcksTo("c1"), (std::vector<std::pair<uint32_t, bool>>{{p.netId, true}, {p.netId, true}}));

  // The step applies the merge; a step without Moves applies it again.
  applied.clear();
  game->PreFixedUpdate();
  game->PreFixedUpdate();
  ASSERT_EQ(applied.size(), 4u);  // the host's local player and c1's, twice
  int seen = 0;
  for (const NetInputState& a : applied)
    if (a.jump && a.walkForward == 0.49609375f) ++seen;
  EXPECT_EQ(seen, 2);
  // The next Move starts a new merge.
  Receive("c1", MoveBytes(p.netId, 0.0f, 0.0f, false));
  EXPECT_FALSE(NetPlayerMoves::Of(p).InputState().jump);
  EXPECT_FLOAT_EQ(NetPlayerMoves::Of(p).InputState().leftExtend, 0.0f);
}

TEST_F(NetPlayerMovesTest, APausedLocalFigureStopsButKeepsLookingAndReaching) {
  ASSERT_EQ(game->players.size(), 1u);
  NetPlayer& me = *game->players.front();
  bool paused = false;
  NetMoveHooks::inputPaused = [&] { return paused; };
  NetMoveHooks::takesInput = [](NetPlayer&) { return true; };
  NetMoveHooks::readInput = [](NetPlayer&, NetInputState& in) {
    in.walkForward = 1;
    in.walkRight = -1;
    in.jump = true;
    in.cameraYaw = 33;
    in.leftExtend = 0.5f;
  };
  game->PreFixedUpdate();
  ASSERT_FALSE(applied.empty());
  EXPECT_TRUE(applied.back().jump);
  paused = true;
  game->PreFixedUpdate();
  const NetInputState& in = NetPlayerMoves::Of(me).InputState();
  EXPECT_EQ(in.walkForward, 0);
  EXPECT_EQ(in.walkRight, 0);
  EXPECT_FALSE(in.jump);
  EXPECT_EQ(in.cameraYaw, 33);
  EXPECT_EQ(in.leftExtend, 0.5f);
  EXPECT_FALSE(applied.back().jump);
}

TEST_F(NetPlayerMovesTest, TheClientTakesTheHostsGrabFromTheAck) {
  ASSERT_EQ(game->players.size(), 1u);
  NetPlayer& me = *game->players.front();
  StreamPtr ack = Fresh();
  NetMove::WriteAck(*ack, me.netId, true);
  ack->Seek(0);
  ack->ReadNetId();
  NetPlayerHooks::receiveMoveAck(me, *ack);
  EXPECT_TRUE(NetPlayerMoves::Of(me).InputState().holding);
}
