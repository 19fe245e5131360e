// A joined client told of the session's players asks the host for the looks it does not hold yet,
// and only for those.
#include <gtest/gtest.h>

#include "tests/multiplayer/session/SessionFixture.h"

namespace Multiplayer {
namespace {

using TestUtil::Message;
using TestUtil::Over;
using TestUtil::SentPacket;
using TestUtil::ServerHelo;
using TestUtil::StreamPtr;

class ClientPlayers : public TestUtil::SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    NetGame::currentLevelInstanceID = 0;
    NetPlayerHooks::hasCachedSkin = [](const std::vector<uint8_t>& crc) { return crc == std::vector<uint8_t>{5, 5}; };
    game->JoinGame({});
    Receive("SERVER", ServerHelo(false, 7, 3));
    Receive("SERVER", Message(NetMsgId::AddHost, [](NetStream& s) {
              s.WriteNetId(3);
              s.Write("me");
              s.WriteNetId(4);
              s.Write("friend");
              s.WriteNetId(0);
            }));
    transport.sent.clear();
  }
  void TearDown() override {
    NetPlayerHooks::hasCachedSkin = nullptr;
    SessionFixture::TearDown();
  }
  static std::vector<uint8_t> AddPlayer(uint32_t netId, uint32_t owner, const std::string& user, std::vector<uint8_t> crc) {
    return Message(NetMsgId::AddPlayer, [&](NetStream& s) {
      s.WriteNetId(netId);
      s.WriteNetId(owner);
      s.WriteNetId(0);
      s.Write(user);
      s.Write(user + " name");
      s.WriteArray(crc, 8);
      s.WriteNetId(0);
    });
  }
  /// The looks the client asked the host for, as "coop user".
  std::vector<std::string> SkinRequests() {
    std::vector<std::string> out;
    for (const SentPacket& p : transport.To("SERVER")) {
      if (p.Id() != NetMsgId::RequestSkin) continue;
      StreamPtr s = Over(p.bytes);
      s->ReadMsgId();
      const uint32_t coop = s->ReadNetId();
      out.push_back(std::to_string(coop) + " " + s->ReadString());
    }
    return out;
  }
};

TEST_F(ClientPlayers, OnlyLooksNotHeldAreAskedFor) {
  const struct {
    const char* user;
    std::vector<uint8_t> crc;
    bool asked;
  } kCases[] = {
      {"friend#0", {}, true},      // no look known
      {"friend#1", {1, 2}, true},  // a look this device has not cached
      {"friend#2", {5, 5}, false},
  };
  uint32_t netId = 20;
  for (const auto& c : kCases) {
    transport.sent.clear();
    Receive("SERVER", AddPlayer(netId++, 4, c.user, c.crc));
    EXPECT_EQ(SkinRequests(), c.asked ? std::vector<std::string>{std::string("0 ") + c.user} : std::vector<std::string>{})
        << c.user;
  }
}

}  // namespace
}  // namespace Multiplayer
