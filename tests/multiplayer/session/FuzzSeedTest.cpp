// The session fuzz seeds are written by a script with its own bit writer; played into a session
// they must do what they stand for, or the fuzzers would start from inputs the dispatch drops
// at the first field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/multiplayer/session/SessionFixture.h"

namespace Multiplayer {
namespace {

// Turns a seed file into the list of packets it holds and plays them through the fixture's
// Receive, once as a client talking to a host and once as a server talking to a joining client. A
// seed is a run of records, each one length byte followed by that many bytes. The tests then check
// session state rather than return values: hosts, players, skin, levels and frame id.
std::vector<std::vector<uint8_t>> Packets(const std::string& target, const std::string& seed) {
  const char* assets = std::getenv("FLOPPET_ASSETS");
  const std::filesystem::path file = std::filesystem::path(assets ? assets : "assets") / ".." / "tests" / "fuzz" / target / "seeds" / seed;
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << file;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::vector<uint8_t>> out;
  // The last record may be short: with 4 bytes in the file and a first length of 5, the packet
  // gets the 3 bytes that are there, and at moves to 6, which ends the loop.
  for (size_t at = 0; at < bytes.size();) {
    const size_t len = bytes[at++];
    out.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(std::min(at + len, bytes.size())));
    at += len;
  }
  return out;
}

class FuzzSeeds : public TestUtil::SessionFixture {};

TEST_F(FuzzSeeds, TheClientSeedsOfAServerAreHandled) {
  int moves = 0;
  NetPlayerHooks::receiveMove = [&](NetPlayer&, NetStream&) { ++moves; };
  Host();
  for (const auto& p : Packets("session_server", "helo_addplayer.bin")) Receive("f", p);
  NetHost* f = game->FindReadyClient("f");
  ASSERT_NE(f, nullptr) << "the Helo completed the handshake";
  EXPECT_EQ(f->name, "fuzzer");
  EXPECT_EQ(f->players.size(), 2u);
  const auto chat = Packets("session_server", "helo_chat_skin.bin");
  // Packets 0 and 1 of this seed are skipped because f has already done its handshake and has its
  // players from the first seed; the same goes for packet 0 of the ack seed.
  Receive("f", chat[2]);
  Receive("f", chat[3]);
  EXPECT_EQ(f->players[0]->skinData, (std::vector<uint8_t>{9, 9, 9}));
  const auto ack = Packets("session_server", "helo_loadlevel_ack.bin");
  Receive("f", ack[1]);
  EXPECT_EQ(f->activeLevel, 5u);
  EXPECT_EQ(f->receiveFaults, 0);
  NetPlayerHooks::receiveMove = nullptr;
}

TEST_F(FuzzSeeds, TheServerSeedsOfAClientAreHandled) {
  std::vector<uint64_t> loads;
  NetSessionHooks::onRequestLoadLevel = [&](uint64_t level, bool, uint32_t) { loads.push_back(level); };
  game->JoinGame({});
  for (const auto& p : Packets("session_client", "helo_container.bin")) Receive("SERVER", p);
  ASSERT_TRUE(NetGame::isClient);
  EXPECT_EQ(game->local->hostId, 1u);
  EXPECT_EQ(game->players.size(), 2u);
  EXPECT_EQ(loads, (std::vector<uint64_t>{3}));
  EXPECT_EQ(NetGame::currentLevelInstanceID, 2);
  EXPECT_EQ(game->server->readFrameId, 50);
}

}  // namespace
}  // namespace Multiplayer
