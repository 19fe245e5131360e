#pragma once
// The gate in front of a UDP service's peer slots. Every received datagram is shown to it before
// the transport reads it; a connection request (the transport's CONNECT command) only passes
// when both the service's total rate and the rate of its source's address block (the /24 of an
// IPv4 address) allow it, so a stream of connects that are never completed, from few addresses
// or many, cannot fill the slots the real players need. A request that carries a cookie the
// service was told to expect (a client the lobby gave a ticket for this host) passes without
// counting against either rate, so a flood cannot spend the joins of real players either.
// Datagrams for an existing connection
// pass untouched; datagrams that claim to open a connection but carry no connect are dropped
// (the transport would ignore them anyway).
//
// It counts what it dropped and, at most once per report interval, hands back one line saying
// so, which the service logs. Used on the thread that polls the service; not thread-safe.
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace engine {

struct ConnectLimits {
  double connectsPerSecond = 256;  ///< connection requests from all sources together
  double connectBurst = 256;
  double connectsPerSecondPerBlock = 32;  ///< from one IPv4 /24 block
  double connectBurstPerBlock = 32;
  /// A connection that is not completed this long after its request is dropped; the request
  /// gets exactly one answer in that time. Milliseconds, at least 1.
  int halfOpenTimeoutMs = 1000;
  double reportInterval = 10;  ///< seconds between two log lines about dropped requests
};

struct ConnectFilterStats {
  uint64_t admitted = 0;    ///< connection requests let through to the transport
  uint64_t overTotal = 0;   ///< dropped: over the total rate
  uint64_t overBlock = 0;   ///< dropped: over their address block's rate
  uint64_t malformed = 0;   ///< dropped: no connect where a connect has to be
  uint64_t expected = 0;    ///< let through on an expected cookie, not counted against the rates
};

class ConnectFilter {
 public:
  enum class Kind { Session, Connect, Malformed };

  explicit ConnectFilter(ConnectLimits limits = {});

  /// What the transport would make of this datagram: Session when it is addressed to an
  /// existing connection, Connect when it asks for a new one, Malformed when it claims to ask
  /// for one but holds no connect command.
  static Kind Classify(std::span<const uint8_t> datagram);

  /// True to hand the datagram on to the transport, false to drop it. sourceAddress is the
  /// sender's IPv4 address in network byte order; now is in seconds on a steady clock.
  bool Admit(std::span<const uint8_t> datagram, uint32_t sourceAddress, double now);

  /// The 32-bit data a connection request carries (0 for anything that is no request).
  static uint32_t ConnectData(std::span<const uint8_t> datagram);

  /// Requests that carry `cookie` as their data pass, whatever the rates and without counting
  /// against them, until `expires` (the clock Admit is given), at most kExpectedUses times (the
  /// transport repeats a request until it is answered). At most kMaxExpected cookies are kept;
  /// past that the one that expires first goes. Cookie 0 is never expected.
  void Expect(uint32_t cookie, double expires);
  static constexpr int kExpectedUses = 4;
  static constexpr size_t kMaxExpected = 4096;

  /// Once per report interval, when requests were dropped since the last line: one log line
  /// (without prefix) saying how many and why. Empty otherwise.
  std::string TakeReport(double now);

  const ConnectLimits& Limits() const { return limits_; }
  const ConnectFilterStats& Stats() const { return stats_; }
  /// How many peer slots half-open connections may hold at most, from the rates and the
  /// half-open time-out: the room a service keeps beside its real peers.
  size_t HalfOpenRoom() const;

 private:
  struct Bucket {
    double tokens = 0, last = -1;
  };
  struct Expected {
    double expires = 0;
    int usesLeft = 0;
  };
  static bool Take(Bucket& b, double rate, double burst, double now);
  bool TakeExpected(uint32_t cookie, double now);
  Bucket& BlockBucket(uint32_t block, double now);

  ConnectLimits limits_;
  Bucket total_;
  std::unordered_map<uint32_t, Bucket> blocks_;
  std::unordered_map<uint32_t, Expected> expected_;
  ConnectFilterStats stats_;
  ConnectFilterStats reported_;
  double reportedAt_ = -1;
};

}  // namespace engine
