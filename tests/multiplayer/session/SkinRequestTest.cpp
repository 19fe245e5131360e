// A client asks the host for another player's look: the host answers at once when it holds the
// look, and otherwise once the owner's device has sent it, each waiting client once.
#include <gtest/gtest.h>

#include "tests/multiplayer/session/SessionFixture.h"

namespace Multiplayer {
namespace {

using TestUtil::AddPlayerRequest;
using TestUtil::Message;
using TestUtil::Over;
using TestUtil::SendSkinBytes;
using TestUtil::SentPacket;
using TestUtil::StreamPtr;

std::vector<uint8_t> RequestSkinBytes(uint32_t coop, const std::string& userId) {
  return Message(NetMsgId::RequestSkin, [&](NetStream& s) {
    s.WriteNetId(coop);
    s.Write(userId);
  });
}

class SkinRequest : public TestUtil::SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    NetSessionHooks::isServerPlayingLevel = [] { return false; };
    Options::SetLobbyMaxPlayers(8);
    Host();
    ASSERT_NE(Join("a"), nullptr);
    ASSERT_NE(Join("b"), nullptr);
    ASSERT_NE(Join("c"), nullptr);
    Receive("a", AddPlayerRequest(0, "a-user"));
    transport.sent.clear();
  }
  /// The looks the host sent `to`, as "coop user: bytes".
  std::vector<std::string> SkinsTo(const std::string& to) {
    std::vector<std::string> out;
    for (const SentPacket& p : transport.To(to)) {
      if (p.Id() != NetMsgId::SendSkin) continue;
      StreamPtr s = Over(p.bytes);
      s->ReadMsgId();
      std::string line = std::to_string(s->ReadNetId());
      line += " " + s->ReadString() + ":";
      for (uint8_t b : s->ReadArray(32)) line += " " + std::to_string(b);
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(SkinRequest, AHeldLookIsSentAtOnce) {
  Receive("a", SendSkinBytes(0, "a-user", {7, 8, 9}));
  transport.sent.clear();
  Receive("b", RequestSkinBytes(0, "a-user"));
  EXPECT_EQ(SkinsTo("b"), (std::vector<std::string>{"0 a-user: 7 8 9"}));
  EXPECT_TRUE(SkinsTo("c").empty());
  Receive("b", RequestSkinBytes(0, "nobody"));
  EXPECT_EQ(SkinsTo("b").size(), 1u) << "no player of that user: no answer";
}

TEST_F(SkinRequest, AMissingLookIsSentToEachWaitingClientOnceItArrives) {
  Receive("b", RequestSkinBytes(0, "a-user"));
  Receive("b", RequestSkinBytes(0, "a-user"));  // asked twice, answered once
  Receive("c", RequestSkinBytes(0, "a-user"));
  EXPECT_TRUE(SkinsTo("b").empty());
  Receive("a", SendSkinBytes(0, "a-user", {4, 5}));
  EXPECT_EQ(SkinsTo("b"), (std::vector<std::string>{"0 a-user: 4 5"}));
  EXPECT_EQ(SkinsTo("c"), (std::vector<std::string>{"0 a-user: 4 5"}));
  Receive("a", SendSkinBytes(0, "a-user", {6}));
  EXPECT_EQ(SkinsTo("b").size(), 1u) << "the queue was served and emptied";
}

// Every stored look reaches the figure's side through the hook, so the remote figure wears it.
TEST_F(SkinRequest, AReceivedLookIsHandedToTheFigure) {
  std::vector<std::string> worn;
  NetPlayerHooks::skinApplied = [&worn](NetPlayer& p) {
    std::string line = p.skinUserId + ":";
    for (uint8_t b : p.skinData) line += " " + std::to_string(b);
    worn.push_back(line);
  };
  Receive("a", SendSkinBytes(0, "a-user", {7, 8}));
  Receive("b", SendSkinBytes(0, "a-user", {1}));  // not the owner's device: refused
  Receive("a", SendSkinBytes(0, "nobody", {2}));
  NetPlayerHooks::skinApplied = nullptr;
  EXPECT_EQ(worn, (std::vector<std::string>{"a-user: 7 8"}));
}

}  // namespace
}  // namespace Multiplayer
