// What the session game relies on of every transport, run against each one on loopback:
// connecting both ways, naming the peers, reliable messages whole and in order, datagrams up to
// the largest size, and ending a session from either side (and starting the next one).
#include <gtest/gtest.h>

#include <numeric>

#include "core/save/SavePrefs.h"
#include "engine/core/Log.h"
#include "multiplayer/transport/NetTransportChoice.h"
#include "multiplayer/transport/NetTransportLanlink.h"
#include "tests/multiplayer/transport/SkiffFixture.h"

using namespace Multiplayer;
using namespace Multiplayer::TestUtil;
using namespace std::chrono_literals;

namespace {

// A host transport and a client transport of one kind, each with its recording sink.
class Rig {
 public:
  // Virtual because the tests own a rig as std::unique_ptr<Rig>, so SkiffRig and LanRig are
  // destroyed through this base.
  virtual ~Rig() = default;
  virtual NetTransport& Host() = 0;
  virtual NetTransport& Client() = 0;
  virtual RecordingSink& HostSink() = 0;
  virtual RecordingSink& ClientSink() = 0;
  /// Starts hosting; true when the host reported success.
  virtual bool StartHost() = 0;
  /// Starts joining; true when the client's join reported no error.
  virtual bool StartJoin() = 0;
  virtual void Frame() = 0;

  // Runs a frame before every check, so `done` sees the state after both ends moved on. A `done`
  // that returns false always turns this into a plain wait of length `t`.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds t = 15s) {
    return nettest::PollUntil(
        [&] {
          Frame();
          return done();
        },
        t);
  }
  /// Hosts and joins; true when both ends saw the connection.
  bool Connect() {
    // Counts are taken first because the sinks keep the entries of earlier sessions. On a second
    // Connect with h = 1 and c = 1, the wait ends when both sinks hold 2.
    const size_t h = HostSink().connects.size(), c = ClientSink().connects.size();
    return StartHost() && StartJoin() &&
           PumpUntil([&] { return HostSink().connects.size() == h + 1 && ClientSink().connects.size() == c + 1; });
  }
  // The newest connection, so after a reconnect this is the current session's id. Needs a
  // successful Connect first, since back() on an empty vector is undefined.
  ConnectionId ClientAtHost() { return HostSink().connects.back(); }
  ConnectionId HostAtClient() { return ClientSink().connects.back(); }
};

class SkiffRig : public Rig {
 public:
  SkiffRig() : host_(f_.Add("hank")), client_(f_.Add("alice")) {}
  NetTransport& Host() override { return *host_.transport; }
  NetTransport& Client() override { return *client_.transport; }
  RecordingSink& HostSink() override { return host_.sink; }
  RecordingSink& ClientSink() override { return client_.sink; }
  bool StartHost() override {
    // SkiffFixture::Host waits for the first entry and judges that one; a result left from the
    // last session would end the wait before the new start has answered.
    host_.hostErrors.clear();
    return f_.Host(host_, false);
  }
  bool StartJoin() override {
    client_.joinErrors.clear();
    // SkiffFixture::List needs a delivered list as well as the right lobby count, so old lists
    // must go or a rejoin could use the previous listing.
    client_.lists.clear();
    // Join also returns true when the join ended with an error, so the reported text has to be
    // checked too: empty means joined.
    return f_.Join(client_) && client_.joinErrors.front().empty();
  }
  void Frame() override { f_.Frame(); }

 private:
  // Declared before the two references because members are initialised in this order and Add runs
  // on it. The references stay valid as the fixture grows, since it holds each SkiffUnderTest by
  // unique_ptr.
  SkiffFixture f_;
  SkiffUnderTest& host_;
  SkiffUnderTest& client_;
};

class LanRig : public Rig {
 public:
  // Both transports get the same port: the host opens it and the client joins on it.
  LanRig() : port_(nettest::FreePorts(1).front()), host_(&hostSink_, port_, "hank"), client_(&clientSink_, port_, "alice") {}
  NetTransport& Host() override { return host_; }
  NetTransport& Client() override { return client_; }
  RecordingSink& HostSink() override { return hostSink_; }
  RecordingSink& ClientSink() override { return clientSink_; }
  bool StartHost() override {
    // Starts non-empty so that a callback that never ran counts as failure. No frame is pumped
    // here, so the result has to arrive before StartServer returns.
    std::string error = "none";
    host_.StartServer([&](const std::string& e) { error = e; }, {});
    return error.empty();
  }
  bool StartJoin() override {
    std::string error = "none";
    // The argument's type matters: it has to be a std::string, and an int in its place throws
    // std::bad_any_cast.
    client_.JoinGame(std::string("127.0.0.1"), [&](const ConnectionId&, const std::string& e) { error = e; });
    return error.empty();
  }
  void Frame() override {
    host_.OnUpdate();
    client_.OnUpdate();
  }

 private:
  uint16_t port_;
  // Declared before the transports, which hold pointers to the sinks; destruction runs in reverse,
  // so the sinks outlive them.
  RecordingSink hostSink_, clientSink_;
  NetTransportLanlink host_, client_;
};

// Holds a factory instead of a rig, so registering the parameters opens no ports. The name becomes
// part of the test's name, where googletest accepts only letters, digits and underscores.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<Rig>()> make;
};

class TransportConformance : public ::testing::TestWithParam<Kind> {
 protected:
  // Each test gets a new rig, so its sinks start empty and the tests can compare absolute counts.
  void SetUp() override { rig = GetParam().make(); }
  std::unique_ptr<Rig> rig;
};

// Counts up from `seed` and wraps after 255: Pattern(4, 254) gives 254, 255, 0, 1. Lost, repeated
// or shifted bytes therefore show up in a comparison.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), seed);
  return v;
}

}  // namespace

TEST_P(TransportConformance, BothEndsConnectAndNameEachOther) {
  ASSERT_TRUE(rig->Connect());
  const ConnectionId atHost = rig->ClientAtHost(), atClient = rig->HostAtClient();
  EXPECT_FALSE(atHost.empty());
  EXPECT_FALSE(atClient.empty());
  NetHost client(atHost, "client"), other(atHost + "x", "other"), none({}, "none");
  EXPECT_TRUE(rig->Host().ConnectionEquals(atHost, client));
  EXPECT_FALSE(rig->Host().ConnectionEquals(atHost, other));
  // Two empty ids must not match, or a player without a connection would be taken for another one.
  EXPECT_FALSE(rig->Host().ConnectionEquals({}, none));
}

TEST_P(TransportConformance, ReliableMessagesArriveWholeAndInOrderBothWays) {
  ASSERT_TRUE(rig->Connect());
  NetHost toClient(rig->ClientAtHost(), "c"), toHost(rig->HostAtClient(), "h");
  const size_t sizes[] = {1, 7, 1200, 1201, 3000, 9000, 2, 40000};
  // No frame runs between the sends, so each side hands over all 54411 bytes before the first
  // pump. Small messages follow large ones (2 after 9000), which would expose one overtaking
  // another.
  for (size_t i = 0; i < std::size(sizes); ++i) {
    const auto a = Pattern(sizes[i], static_cast<uint8_t>(i));
    // A different seed per direction keeps the payloads apart: the first message is the byte 0
    // towards the host and 100 towards the client.
    const auto b = Pattern(sizes[i], static_cast<uint8_t>(100 + i));
    rig->Client().SendReliable(toHost, a.data(), static_cast<int>(a.size()));
    rig->Host().SendReliable(toClient, b.data(), static_cast<int>(b.size()));
  }
  ASSERT_TRUE(rig->PumpUntil([&] {
    return rig->HostSink().data.size() == std::size(sizes) && rig->ClientSink().data.size() == std::size(sizes);
  }));
  for (size_t i = 0; i < std::size(sizes); ++i) {
    EXPECT_EQ(rig->HostSink().data[i].bytes, Pattern(sizes[i], static_cast<uint8_t>(i))) << i;
    EXPECT_EQ(rig->HostSink().data[i].from, rig->ClientAtHost());
    EXPECT_EQ(rig->ClientSink().data[i].bytes, Pattern(sizes[i], static_cast<uint8_t>(100 + i))) << i;
    EXPECT_EQ(rig->ClientSink().data[i].from, rig->HostAtClient());
  }
}

TEST_P(TransportConformance, DatagramsUpToTheLargestSizeArriveAndLargerOnesAreRefused) {
  ASSERT_TRUE(rig->Connect());
  NetHost toHost(rig->HostAtClient(), "h");
  const int largest = rig->Client().MaxDatagramBytes();
  const auto too = Pattern(static_cast<size_t>(largest) + 1, 1);
  const auto fits = Pattern(static_cast<size_t>(largest), 2);
  const auto small = Pattern(30, 3);
  // Must exist before the oversized send, whose error is looked up in it at the end.
  engine::LogCapture log;
  rig->Client().SendUnreliable(toHost, too.data(), static_cast<int>(too.size()));
  rig->Client().SendUnreliable(toHost, fits.data(), static_cast<int>(fits.size()));
  rig->Client().SendUnreliable(toHost, small.data(), static_cast<int>(small.size()));
  ASSERT_TRUE(rig->PumpUntil([&] { return rig->HostSink().data.size() == 2; }));
  // Keeps pumping after the two expected datagrams, so that a late third one would be noticed by
  // the next check.
  rig->PumpUntil([] { return false; }, 100ms);
  ASSERT_EQ(rig->HostSink().data.size(), 2u);
  // Unreliable: the two may come in either order.
  std::vector<size_t> got = {rig->HostSink().data[0].bytes.size(), rig->HostSink().data[1].bytes.size()};
  // Sorting removes the arrival order; the expected list is ascending as long as the largest size
  // is at least 30.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<size_t>{30, static_cast<size_t>(largest)}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::to_string(largest + 1) + " bytes is too long"));
}

TEST_P(TransportConformance, StoppingTheServerDropsTheClientAndTheNextSessionStarts) {
  ASSERT_TRUE(rig->Connect());
  rig->Host().StopServer();
  ASSERT_TRUE(rig->PumpUntil([&] { return rig->ClientSink().disconnects.size() == 1; }));
  EXPECT_EQ(rig->ClientSink().disconnects.front(), rig->HostAtClient());
  rig->Client().LeaveGame();
  // Lets both ends run on after the session has ended, before the same two transports host and
  // join again.
  rig->PumpUntil([] { return false; }, 200ms);
  ASSERT_TRUE(rig->Connect());
  NetHost toHost(rig->HostAtClient(), "h");
  const uint8_t b[3] = {4, 5, 6};
  rig->Client().SendReliable(toHost, b, 3);
  // Nothing was sent in the first session, so a count of 1 is the message of the second.
  ASSERT_TRUE(rig->PumpUntil([&] { return rig->HostSink().data.size() == 1; }));
}

TEST_P(TransportConformance, LeavingTellsTheHost) {
  ASSERT_TRUE(rig->Connect());
  rig->Client().LeaveGame();
  // Told, not found out: sooner than the shortest time-out of either layer (5 s).
  ASSERT_TRUE(rig->PumpUntil([&] { return rig->HostSink().disconnects.size() == 1; }, 4s));
  // The host must report the same id on disconnect as it did on connect, since that is how the
  // leaving peer is identified.
  EXPECT_EQ(rig->HostSink().disconnects.front(), rig->ClientAtHost());
}

TEST_P(TransportConformance, TheHostClosesOneClient) {
  ASSERT_TRUE(rig->Connect());
  NetHost client(rig->ClientAtHost(), "c");
  rig->Host().DisconnectPeer(client);
  // The side that closes is notified as well, so both sinks have to record a disconnect.
  ASSERT_TRUE(rig->PumpUntil([&] { return rig->HostSink().disconnects.size() == 1 && rig->ClientSink().disconnects.size() == 1; }));
  EXPECT_EQ(rig->HostSink().disconnects.front(), rig->ClientAtHost());
}

// Runs every TEST_P above once for each Kind.
INSTANTIATE_TEST_SUITE_P(Transports, TransportConformance,
                         ::testing::Values(Kind{"Middleware", [] { return std::unique_ptr<Rig>(new SkiffRig()); }},
                                           Kind{"Lan", [] { return std::unique_ptr<Rig>(new LanRig()); }}),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

TEST(NetTransportLanlink, ListsNoLobbiesAndIsOnlyChosenByTheDeveloperOption) {
  NetTransportLanlink lan(nullptr, 1);
  EXPECT_FALSE(lan.SupportsLobbyListings());
  engine::NetPeerSettings s;
  s.userId = "u";
  s.displayName = "Una";
  RecordingSink sink;
  struct Case {
    int option;
    bool lan;
  };
  // The last case repeats 0 to show that the option is read anew for each Create, and leaves the
  // preference off for later tests. EXPECT does not end the loop early, so that reset is reached.
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{0, false}}) {
    SavePrefs::SetInt("lanTransport", c.option);
    EXPECT_EQ(NetTransportLanlink::UseLanTransport(), c.lan);
    std::unique_ptr<NetTransport> t = NetTransportChoice::Create(s, &sink);
    EXPECT_EQ(dynamic_cast<NetTransportLanlink*>(t.get()) != nullptr, c.lan) << c.option;
    EXPECT_EQ(dynamic_cast<NetTransportSkiff*>(t.get()) != nullptr, !c.lan) << c.option;
    EXPECT_EQ(t->GetMyName(), "Una");
  }
}

TEST(NetTransportLanlink, AHostPortInUseFailsTheStart) {
  const uint16_t port = nettest::FreePorts(1).front();
  RecordingSink sink;
  // `first` stays alive and hosting while `second` starts, which keeps the port taken.
  NetTransportLanlink first(&sink, port), second(&sink, port);
  std::string a = "none", b = "none";
  first.StartServer([&](const std::string& e) { a = e; }, {});
  second.StartServer([&](const std::string& e) { b = e; }, {});
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "Server socket creation failed!");
  // A lobby id of the wrong type surfaces as an exception, not as an error text through the
  // callback.
  EXPECT_THROW(first.JoinGame(42, nullptr), std::bad_any_cast);
}
