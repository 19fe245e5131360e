// The game's transport: every NetGame built gets the one the command line asks for, owns it, and
// a session started on it keeps the engine stepping in the background.
#include "apps/floppet/SessionStart.h"

#include <gtest/gtest.h>

#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/transport/NetTransportLanlink.h"
#include "multiplayer/transport/NetTransportSkiff.h"

namespace {

using Multiplayer::NetGame;
using Multiplayer::NetTransportLanlink;
using Multiplayer::NetTransportSkiff;

// The transport factory and the stored "lanTransport" choice are static state that outlives a
// test. SetUp starts each test with no factory, and TearDown drops the factory and puts the choice
// back to 0, so neither carries over into the next test.
class SessionStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    NetGame::ResetStatics();
    NetGame::transportFactory = nullptr;
  }
  void TearDown() override {
    NetGame::transportFactory = nullptr;
    SavePrefs::SetInt("lanTransport", 0);
    NetGame::ResetStatics();
  }
};

TEST_F(SessionStartTest, EveryNetGameGetsTheTransportTheCommandLineAsksFor) {
  GameOptions o = ParseGameOptions({"--user", "ann", "--lobby", "127.0.0.2:6123", "--host-port", "0",
                                    "--datagram-loss", "0.5"});
  ASSERT_EQ(o.error, "");
  InstallTransport(o);
  engine::Engine engine;
  {
    engine::Object& root = engine.CreateObject("GameRoot");
    NetGame& net = root.AddComponent<NetGame>();
    auto* skiff = dynamic_cast<NetTransportSkiff*>(net.transport);
    ASSERT_TRUE(skiff) << "the middleware transport unless the developer option says otherwise";
    EXPECT_EQ(skiff->getUserId(0), "ann");
    EXPECT_EQ(skiff->GetMyName(), "ann");
    const engine::NetPeerSettings& s = skiff->Peer().Settings();
    EXPECT_EQ(s.lobbyAddress, "127.0.0.2");
    EXPECT_EQ(s.lobbyPort, 6123);
    EXPECT_EQ(s.hostPort, 0);
    EXPECT_EQ(s.datagramLoss, 0.5);
    EXPECT_TRUE(skiff->onUnexpectedShutdown) << "an unasked shutdown reaches the application";
    // Read before hosting, so that the true below can only come from HostGame.
    EXPECT_FALSE(engine.RunInBackground());
    net.HostGame(NetTransportSkiff::SkiffLobbyData{});
    EXPECT_TRUE(engine.RunInBackground()) << "a host keeps stepping without focus";
    engine.DestroyImmediate(root);
  }
  {
    // Without options: the in-process lobby and the middleware's own host port.
    InstallTransport(ParseGameOptions({}));
    NetGame& net = engine.CreateObject("GameRoot").AddComponent<NetGame>();
    auto* skiff = dynamic_cast<NetTransportSkiff*>(net.transport);
    ASSERT_TRUE(skiff);
    EXPECT_EQ(skiff->Peer().Settings().lobbyAddress, "");
    EXPECT_EQ(skiff->Peer().Settings().hostPort, NetTransportSkiff::SERVER_PORT);
    EXPECT_FALSE(skiff->getUserId(0).empty()) << "someone: the signed-in or the system user";
  }
  // InstallTransport is not called again: the choice is read when a NetGame is built, so the
  // factory already installed now makes the other kind.
  SavePrefs::SetInt("lanTransport", 1);
  NetGame& lan = engine.CreateObject("GameRoot").AddComponent<NetGame>();
  EXPECT_TRUE(dynamic_cast<NetTransportLanlink*>(lan.transport)) << "the developer option picks the LAN transport";
}

TEST_F(SessionStartTest, ATransportSetByHandIsKeptAndNoFactoryMeansNone) {
  engine::Engine engine;
  NetGame& bare = engine.CreateObject("A").AddComponent<NetGame>();
  EXPECT_EQ(bare.transport, nullptr);
  InstallTransport(ParseGameOptions({"--user", "bo"}));
  NetTransportLanlink mine(nullptr, 1);
  engine::Object& o = engine.CreateObject("B");
  // While the object is inactive its component has not woken, which leaves time to set the
  // transport by hand. Activating it then runs the start-up, which must leave a transport that is
  // already there alone instead of asking the installed factory.
  o.SetActive(false);
  NetGame& net = o.AddComponent<NetGame>();
  net.transport = &mine;
  o.SetActive(true);
  EXPECT_EQ(net.transport, &mine);
}

}  // namespace
