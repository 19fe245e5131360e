// Every session player's input path with the real figure behind it: the device's own player reads
// its pad unless its figure takes no input, stops walking and jumping under the pause menu or a
// lobby's menus while keeping its angles and reach; a client sends what it read to the host (not
// while its host is not ready); on the host a client's merged Moves drive that player's figure in
// the next step, and its figure's grab travels back in the MoveAck.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "character/LocalPlayer.h"
#include "character/NetPlayerFigure.h"
#include "core/AppSate.h"
#include "core/MenuStates.h"
#include "engine/input/Input.h"
#include "multiplayer/NetMove.h"
#include "multiplayer/NetPlayerMoves.h"
#include "tests/character/PlayerWorld.h"
#include "tests/multiplayer/session/SessionFixture.h"

namespace Multiplayer {
namespace {

using namespace TestUtil;

class FigureMoves : public testing::Test {
 protected:
  void SetUp() override {
    player_test::ResetPlayerWorld();
    AppStatus::Set(AppSate::PlayLevel, false);
    NetPlayerHooks::dressPlayer = [](NetPlayer& p) { NetPlayerFigure::Dress(p); };
    NetPlayerHooks::figureBodies = [](NetPlayer& p) { return NetPlayerFigure::BodiesUnder(p.GetObject()); };
    NetPlayerMoves::Install();
    NetPlayerFigure::InstallMoveHooks();
    session = std::make_unique<Session>();
    session->Start();
    pad = input.AttachDevice("Pad");
  }
  void TearDown() override {
    session->Stop();
    session.reset();
    NetMoveHooks::Clear();
    NetPlayerMoves::Uninstall();
    NetPlayerHooks::dressPlayer = nullptr;
    NetPlayerHooks::figureBodies = nullptr;
    AppStatus::Set(AppSate::Startup, false);
    player_test::ResetPlayerWorld();
  }

  // The session fixture's game root, run from here so the hooks above are in place first.
  struct Session : SessionFixture {
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using SessionFixture::game;
    using SessionFixture::Host;
    using SessionFixture::Join;
    using SessionFixture::Receive;
    using SessionFixture::transport;
  };

  NetGame& Game() { return *session->game; }
  static FloppetControls& ControlsOf(NetPlayer& p) {
    Floppet* f = p.GetObject().GetComponentInChildren<Floppet>(true);
    EXPECT_TRUE(f && f->controls);
    return *f->controls;
  }
  static Floppet& FigureOf(NetPlayer& p) { return *p.GetObject().GetComponentInChildren<Floppet>(true); }
  void Pad(engine::Vector2 stick, bool jump, engine::Vector2 look = {}) {
    pad->SetRawStick(engine::StickId::Left, stick);
    pad->SetRawStick(engine::StickId::Right, look);
    pad->SetRawButton(engine::InputControlType::Action1, jump);
    input.Update();
  }
  // The Moves in every container sent to `to`: (net id, body as the host reads it).
  std::vector<std::pair<uint32_t, NetInputState>> MovesTo(const ConnectionId& to) {
    std::vector<std::pair<uint32_t, NetInputState>> moves;
    for (StreamPtr& s : ContainedMessages(session->transport.To(to), NetMsgId::Move)) {
      const uint32_t id = s->ReadNetId();
      moves.emplace_back(id, NetMove::Read(*s));
    }
    return moves;
  }

  engine::Input input{false};
  std::shared_ptr<engine::InputDevice> pad;
  std::unique_ptr<Session> session;
};

TEST_F(FigureMoves, TheLocalFigureReadsItsPadStopsUnderAPauseOrLobbyMenuAndKeepsAllWhenDisabled) {
  ASSERT_EQ(Game().players.size(), 1u);
  NetPlayer& me = *Game().players.front();
  LocalPlayer* local = me.GetObject().GetComponentInChildren<LocalPlayer>(true);
  ASSERT_TRUE(local);
  EXPECT_TRUE(local->sessionInput) << "the session's path owns this player's input";
  FloppetControls& controls = ControlsOf(me);

  enum Outcome { Reads, Stops, Keeps };
  struct Case {
    const char* name;
    MenuSystemState menu;
    AppSate app;
    bool disabled;
    Outcome outcome;
  };
  const Case cases[] = {
      {"playing", MenuSystemState::Inactive, AppSate::PlayLevel, false, Reads},
      {"pause menu", MenuSystemState::PauseMenu, AppSate::PlayLevel, false, Stops},
      {"pause menu in a hosted level", MenuSystemState::PauseMenu, AppSate::ServerPlayLevel, false, Stops},
      {"host's lobby with a menu", MenuSystemState::MainMenu, AppSate::ServerLobby, false, Stops},
      {"client's lobby with a menu", MenuSystemState::MainMenu, AppSate::ClientLobby, false, Stops},
      {"lobby without a menu", MenuSystemState::Inactive, AppSate::ClientLobby, false, Reads},
      {"a menu outside a lobby", MenuSystemState::MainMenu, AppSate::ClientPlayLevel, false, Reads},
      {"input disabled", MenuSystemState::Inactive, AppSate::PlayLevel, true, Keeps},
      {"input disabled under the pause menu", MenuSystemState::PauseMenu, AppSate::PlayLevel, true, Keeps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The step before: full stick forward, turning right, and jump, while playing.
    MenuStates::state = MenuSystemState::Inactive;
    AppStatus::Set(AppSate::PlayLevel, false);
    FigureOf(me).disableInput = false;
    Pad({0, 1}, true, {1, 0});
    Game().PreFixedUpdate();
    const NetInputState before = NetPlayerMoves::Of(me).InputState();
    ASSERT_FLOAT_EQ(before.walkForward, 1);
    ASSERT_TRUE(before.jump);

    MenuStates::state = c.menu;
    AppStatus::Set(c.app, false);
    FigureOf(me).disableInput = c.disabled;
    Pad({0, -1}, false, {-1, 0});
    Game().PreFixedUpdate();
    const NetInputState& in = NetPlayerMoves::Of(me).InputState();
    const float walk = c.outcome == Reads ? -1.0f : c.outcome == Stops ? 0.0f : 1.0f;
    EXPECT_FLOAT_EQ(in.walkForward, walk);
    EXPECT_EQ(in.jump, c.outcome == Keeps);
    // Looking is read only while the input is; stopped or kept, the angles stay.
    if (c.outcome == Reads) EXPECT_NE(in.cameraYaw, before.cameraYaw);
    else EXPECT_EQ(in.cameraYaw, before.cameraYaw);
    EXPECT_EQ(in.cameraPitch, before.cameraPitch);
    EXPECT_EQ(in.leftExtend, before.leftExtend);
    // Whatever the step's input is, it reaches the figure's controls.
    EXPECT_FLOAT_EQ(controls.walkLocalDirection.z, walk);
    EXPECT_EQ(controls.jump, in.jump);
  }
}

TEST_F(FigureMoves, AClientsMergedMovesDriveItsFigureOnTheHostInTheNextStep) {
  session->Host();
  NetHost* c1 = session->Join("c1");
  ASSERT_NE(c1, nullptr);
  session->Receive("c1", AddPlayerRequest(0, "c1"));
  ASSERT_EQ(c1->players.size(), 1u);
  NetPlayer& remote = *c1->players.front();
  EXPECT_EQ(remote.list.size(), size_t{NetPlayer::kBodyCount}) << "a player of another device replicates its figure too";
  NetPlayer& mine = *Game().local->players.front();
  FloppetControls& controls = ControlsOf(remote);

  const auto move = [&](float walk, float yaw, float extend, bool jump) {
    return Message(NetMsgId::Move, [&](NetStream& s) {
      NetInputState in;
      in.walkForward = walk;
      in.cameraYaw = yaw;
      in.leftExtend = extend;
      in.jump = jump;
      NetMove::Write(s, remote.netId, in);
    });
  };
  FigureOf(remote).hasGrabbed = true;
  Game().PreFixedUpdate();  // the host notes the grab of the client's figure
  EXPECT_TRUE(controls.holding);
  EXPECT_FALSE(controls.jump);
  session->Receive("c1", move(1.0f, 90.0f, 0.5f, true));
  session->Receive("c1", move(0.0f, -45.0f, 0.25f, false));
  EXPECT_FALSE(controls.jump) << "the figure takes the merged input only at the step";

  Game().PreFixedUpdate();
  EXPECT_FLOAT_EQ(controls.walkLocalDirection.z, 0.49609375f);
  EXPECT_FLOAT_EQ(controls.cameraYawAngle, -45.0f);
  EXPECT_FLOAT_EQ(controls.leftExtend, 0.5f);
  EXPECT_TRUE(controls.leftGrab);
  EXPECT_TRUE(controls.jump);
  EXPECT_TRUE(controls.holding);
  EXPECT_FALSE(ControlsOf(mine).jump) << "another player's Moves leave the host's own figure alone";
}

TEST_F(FigureMoves, AClientSendsWhatItsPadGivesUnlessItsHostIsNotReady) {
  Game().JoinGame({});
  session->Receive("SERVER", ServerHelo(false));
  ASSERT_TRUE(NetGame::isClient);
  // The host announces this client among its peers, then the client's player.
  session->Receive("SERVER", Message(NetMsgId::AddHost, [&](NetStream& s) {
                     s.WriteNetId(Game().local->hostId);
                     s.Write(std::string("me"));
                     s.WriteNetId(0);
                   }));
  session->Receive("SERVER", Message(NetMsgId::AddPlayer, [&](NetStream& s) {
                     s.WriteNetId(20);
                     s.WriteNetId(Game().local->hostId);
                     s.WriteNetId(0);
                     s.Write(std::string("me"));
                     s.Write(std::string("me name"));
                     s.WriteArray(std::vector<uint8_t>{1}, 8);
                     s.WriteNetId(0);
                   }));
  ASSERT_EQ(Game().players.size(), 1u);
  NetPlayer& me = *Game().players.front();
  ASSERT_EQ(me.netId, 20u);
  EXPECT_FALSE(FigureOf(me).GetObject().ActiveSelf()) << "the ball waits for the host's first state";

  Pad({0, 1}, true);
  Game().PreFixedUpdate();
  Game().Flush();
  auto moves = MovesTo("SERVER");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].first, 20u);
  EXPECT_FLOAT_EQ(moves[0].second.walkForward, 0.9921875f);
  EXPECT_TRUE(moves[0].second.jump);
  EXPECT_TRUE(ControlsOf(me).jump) << "the client also steers its own figure";

  Game().local->isReady = false;
  Game().PreFixedUpdate();
  Game().Flush();
  EXPECT_EQ(MovesTo("SERVER").size(), 1u) << "no Move while the player's host is not ready";
}

}  // namespace
}  // namespace Multiplayer
