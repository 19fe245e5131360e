// The connect filter on its own: what it takes for a connection request, and its two rates.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include "engine/net/ConnectFilter.h"
#include "tests/engine/net/RawUdp.h"

using namespace engine;
using namespace nettest;

namespace {
uint32_t Ip(const char* text) {
  in_addr a{};
  inet_pton(AF_INET, text, &a);
  return a.s_addr;
}
}  // namespace

TEST(ConnectFilter, TellsConnectsFromSessionTrafficAndStrays) {
  std::vector<uint8_t> connect = CaptureConnect();
  std::vector<uint8_t> notConnect = connect;
  notConnect[(connect[0] & 0x80) ? 4 : 2] = 0x85;  // a PING to nobody
  std::vector<uint8_t> compressed = connect;
  compressed[0] |= 0x40;
  std::vector<uint8_t> toPeer3 = connect;
  toPeer3[0] = static_cast<uint8_t>((connect[0] & 0xF0));
  toPeer3[1] = 3;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    ConnectFilter::Kind kind;
  };
  for (const Case& c : {Case{"the client's own request", connect, ConnectFilter::Kind::Connect},
                        Case{"cut one byte short", std::vector<uint8_t>(connect.begin(), connect.end() - 1), ConnectFilter::Kind::Malformed},
                        Case{"another command to no peer", notConnect, ConnectFilter::Kind::Malformed},
                        Case{"compressed", compressed, ConnectFilter::Kind::Malformed},
                        Case{"one byte", {0xFF}, ConnectFilter::Kind::Malformed},
                        Case{"to peer 3", toPeer3, ConnectFilter::Kind::Session},
                        Case{"header only, to peer 0", {0x00, 0x00}, ConnectFilter::Kind::Session}})
    EXPECT_EQ(ConnectFilter::Classify(c.bytes), c.kind) << c.name;
}

TEST(ConnectFilter, EachBlockHasItsRateAndAllShareTheTotal) {
  ConnectLimits l;
  l.connectsPerSecond = 10;
  l.connectBurst = 10;
  l.connectsPerSecondPerBlock = 4;
  l.connectBurstPerBlock = 4;
  ConnectFilter f(l);
  std::vector<uint8_t> connect = CaptureConnect();
  auto admitted = [&](const char* from, int n, double now) {
    int ok = 0;
    for (int i = 0; i < n; ++i) ok += f.Admit(connect, Ip(from), now);
    return ok;
  };
  EXPECT_EQ(admitted("127.1.0.1", 6, 0), 4);  // the block's burst
  EXPECT_EQ(admitted("127.1.0.200", 1, 0), 0);  // same /24, same bucket
  EXPECT_EQ(f.Stats().overBlock, 3u);
  EXPECT_EQ(admitted("127.1.1.1", 4, 0), 4);  // the next /24 is another block
  EXPECT_EQ(admitted("127.2.0.1", 4, 0), 2);  // the total's burst of 10 is spent
  EXPECT_EQ(f.Stats().overTotal, 2u);
  EXPECT_EQ(f.Stats().admitted, 10u);
  // Half a second refills two of the block's and five of the total's.
  EXPECT_EQ(admitted("127.1.0.1", 4, 0.5), 2);
  EXPECT_EQ(admitted("127.3.0.1", 4, 0.5), 3);
  // Traffic of existing connections is never counted or held back.
  std::vector<uint8_t> session = {0x00, 0x01, 0x06, 0x00};
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(f.Admit(session, Ip("127.1.0.1"), 0.5));
  EXPECT_EQ(f.Stats().admitted, 15u);
  EXPECT_FALSE(f.Admit(std::vector<uint8_t>{0xFF, 0xFF}, Ip("127.9.0.1"), 0.5));
  EXPECT_EQ(f.Stats().malformed, 1u);
  EXPECT_EQ(f.HalfOpenRoom(), 20u);  // burst 10 + 10/s for the 1 s half-open time-out
}

TEST(ConnectFilter, ReportsDropsOncePerInterval) {
  ConnectLimits l;
  l.connectsPerSecondPerBlock = 1;
  l.connectBurstPerBlock = 1;
  l.reportInterval = 10;
  ConnectFilter f(l);
  std::vector<uint8_t> connect = CaptureConnect();
  EXPECT_EQ(f.TakeReport(0), "");
  for (int i = 0; i < 5; ++i) f.Admit(connect, Ip("127.5.0.1"), 1);
  EXPECT_EQ(f.TakeReport(5), "");  // not yet an interval
  EXPECT_EQ(f.TakeReport(10), "Dropped 4 connection requests in the last 10 s: 4 over the per-block rate, 0 over the total rate, 0 malformed");
  EXPECT_EQ(f.TakeReport(10.5), "");
  EXPECT_EQ(f.TakeReport(25), "");  // nothing dropped since: nothing to say
  for (int i = 0; i < 3; ++i) f.Admit(connect, Ip("127.5.0.1"), 26);
  EXPECT_EQ(f.TakeReport(30), "");
  EXPECT_EQ(f.TakeReport(35), "Dropped 2 connection requests in the last 10 s: 2 over the per-block rate, 0 over the total rate, 0 malformed");
}

TEST(ConnectFilter, EachReportCountsOnlyItsOwnIntervalOfEveryKind) {
  ConnectLimits l;
  l.connectsPerSecond = 1;
  l.connectBurst = 1;
  l.reportInterval = 10;
  ConnectFilter f(l);
  const std::vector<uint8_t> connect = CaptureConnect();
  f.TakeReport(0);
  for (int block = 1; block <= 3; ++block) f.Admit(connect, Ip(("127." + std::to_string(block) + ".0.1").c_str()), 1);
  f.Admit(std::vector<uint8_t>{0xFF, 0xFF}, Ip("127.9.0.1"), 1);
  EXPECT_EQ(f.TakeReport(10), "Dropped 3 connection requests in the last 10 s: 0 over the per-block rate, 2 over the total rate, 1 malformed");
  f.Admit(connect, Ip("127.4.0.1"), 10.5);  // refilled by then: admitted
  f.Admit(connect, Ip("127.5.0.1"), 10.5);
  EXPECT_EQ(f.TakeReport(20), "Dropped 1 connection requests in the last 10 s: 0 over the per-block rate, 1 over the total rate, 0 malformed");
}

// A request with a cookie the lobby announced is a vouched-for client: it passes whatever a
// flood has spent and spends nothing, as often as a client repeats one request, until it expires.
TEST(ConnectFilter, ExpectedCookiesPassWithoutCountingAgainstTheRates) {
  ConnectLimits l;
  l.connectsPerSecond = 2;
  l.connectBurst = 2;
  ConnectFilter f(l);
  const std::vector<uint8_t> connect = CaptureConnect();
  EXPECT_EQ(ConnectFilter::ConnectData(connect), 0u) << "a request without a ticket carries no cookie";
  const std::vector<uint8_t> ticketed = WithConnectData(connect, 0xC0FFEE01);
  EXPECT_EQ(ConnectFilter::ConnectData(ticketed), 0xC0FFEE01u);
  EXPECT_EQ(ConnectFilter::ConnectData(std::vector<uint8_t>{0x00, 0x01, 0x06, 0x00}), 0u) << "no request at all";

  // Announced cookies take nothing from the rates: the burst is all there after them.
  f.Expect(0xC0FFEE01, 5.0);
  f.Expect(0, 5.0);
  for (int i = 0; i < ConnectFilter::kExpectedUses; ++i) EXPECT_TRUE(f.Admit(ticketed, Ip("127.0.0.1"), 0)) << i;
  EXPECT_EQ(f.Stats().expected, static_cast<uint64_t>(ConnectFilter::kExpectedUses));
  EXPECT_EQ(f.Stats().admitted, 0u);
  EXPECT_TRUE(f.Admit(connect, Ip("127.1.0.1"), 0));
  EXPECT_TRUE(f.Admit(connect, Ip("127.2.0.1"), 0));
  EXPECT_FALSE(f.Admit(connect, Ip("127.3.0.1"), 0)) << "the flood has spent the burst";
  // Used up, cookie 0, not announced, or expired: counted as any other request, and dropped.
  EXPECT_FALSE(f.Admit(ticketed, Ip("127.0.0.1"), 0));
  EXPECT_FALSE(f.Admit(WithConnectData(connect, 0), Ip("127.0.0.1"), 0));
  f.Expect(0xC0FFEE02, -1.0);
  EXPECT_FALSE(f.Admit(WithConnectData(connect, 0xC0FFEE02), Ip("127.0.0.1"), 0));
  EXPECT_FALSE(f.Admit(WithConnectData(connect, 0xC0FFEE03), Ip("127.0.0.1"), 0));
  // An announced one passes even now.
  f.Expect(0xC0FFEE04, 5.0);
  EXPECT_TRUE(f.Admit(WithConnectData(connect, 0xC0FFEE04), Ip("127.0.0.1"), 0));
  EXPECT_EQ(f.Stats().expected, static_cast<uint64_t>(ConnectFilter::kExpectedUses) + 1);
  EXPECT_EQ(f.Stats().admitted, 2u);
}

TEST(ConnectFilter, ExpectedCookiesAreBoundedAndTheFirstToExpireGoesFirst) {
  ConnectFilter f;
  const std::vector<uint8_t> connect = CaptureConnect();
  for (uint32_t i = 1; i <= ConnectFilter::kMaxExpected; ++i) f.Expect(i, 100.0 + i);
  f.Expect(0xFFFF0000u, 50.0);  // one more: cookie 1, the first to expire, makes room
  for (uint32_t cookie : {2u, static_cast<uint32_t>(ConnectFilter::kMaxExpected), 0xFFFF0000u})
    EXPECT_TRUE(f.Admit(WithConnectData(connect, cookie), Ip("127.0.0.1"), 0)) << cookie;
  const uint64_t before = f.Stats().expected;
  f.Admit(WithConnectData(connect, 1), Ip("127.0.0.1"), 0);
  EXPECT_EQ(f.Stats().expected, before) << "cookie 1 was forgotten";
}
