#include "engine/net/ConnectFilter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// The transport's datagram layout (ENet 1.3): a 16-bit big-endian header word holding the
// receiving peer's id in its low 12 bits (all ones when no connection exists yet), the session
// in bits 12-13, "compressed" in bit 14 and "sent time follows" in bit 15; the 16-bit sent time
// when that bit is set; then commands, each starting with a command byte whose low 4 bits are
// the command number. A connection is opened only by a datagram to the all-ones peer id whose
// first command is a whole CONNECT (48 bytes); anything else to that id is ignored. The
// CONNECT's last four bytes are its 32-bit data, big-endian, as the client's connect call set it.
constexpr uint16_t kPeerIdMask = 0x0FFF;
constexpr uint16_t kNoPeer = 0x0FFF;
constexpr uint16_t kCompressed = 1u << 14;
constexpr uint16_t kSentTime = 1u << 15;
constexpr uint8_t kCommandMask = 0x0F;
constexpr uint8_t kConnectCommand = 2;
constexpr size_t kConnectSize = 48;
constexpr size_t kConnectDataOffset = 44;

// The header with the sent time, or without; d holds at least the header word.
size_t HeaderSize(std::span<const uint8_t> d) { return (static_cast<uint16_t>(d[0] << 8 | d[1]) & kSentTime) ? 4 : 2; }

// Blocks remembered at once; past this, idle ones are forgotten, and when none is idle the new
// ones share one bucket, so spoofed sources cannot grow the table without bound.
constexpr size_t kMaxBlocks = 16384;

}  // namespace

ConnectFilter::ConnectFilter(ConnectLimits limits) : limits_(limits) {
  limits_.halfOpenTimeoutMs = std::max(1, limits_.halfOpenTimeoutMs);
}

ConnectFilter::Kind ConnectFilter::Classify(std::span<const uint8_t> d) {
  if (d.size() < 2) return Kind::Malformed;  // too short for the transport to read at all
  uint16_t header = static_cast<uint16_t>(d[0] << 8 | d[1]);
  if ((header & kPeerIdMask) != kNoPeer) return Kind::Session;
  size_t headerSize = HeaderSize(d);
  // No compressor is set up on our hosts, so a compressed datagram is never read.
  if (header & kCompressed) return Kind::Malformed;
  if (d.size() < headerSize + kConnectSize) return Kind::Malformed;
  if ((d[headerSize] & kCommandMask) != kConnectCommand) return Kind::Malformed;
  return Kind::Connect;
}

uint32_t ConnectFilter::ConnectData(std::span<const uint8_t> d) {
  if (Classify(d) != Kind::Connect) return 0;
  const size_t at = HeaderSize(d) + kConnectDataOffset;
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | uint32_t(d[at + 3]);
}

void ConnectFilter::Expect(uint32_t cookie, double expires) {
  if (cookie == 0) return;
  if (expected_.size() >= kMaxExpected && !expected_.count(cookie)) {
    auto first = std::min_element(expected_.begin(), expected_.end(),
                                   [](const auto& a, const auto& b) { return a.second.expires < b.second.expires; });
    expected_.erase(first);
  }
  expected_[cookie] = Expected{expires, kExpectedUses};
}

bool ConnectFilter::TakeExpected(uint32_t cookie, double now) {
  if (cookie == 0) return false;
  auto it = expected_.find(cookie);
  if (it == expected_.end()) return false;
  if (now > it->second.expires) {
    expected_.erase(it);
    return false;
  }
  if (--it->second.usesLeft <= 0) expected_.erase(it);
  return true;
}

bool ConnectFilter::Take(Bucket& b, double rate, double burst, double now) {
  if (b.last < 0) b.tokens = burst;
  else b.tokens = std::min(burst, b.tokens + std::max(0.0, now - b.last) * rate);
  b.last = std::max(b.last, now);
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

ConnectFilter::Bucket& ConnectFilter::BlockBucket(uint32_t block, double now) {
  auto it = blocks_.find(block);
  if (it != blocks_.end()) return it->second;
  if (blocks_.size() >= kMaxBlocks) {
    double rate = limits_.connectsPerSecondPerBlock, burst = limits_.connectBurstPerBlock;
    std::erase_if(blocks_, [&](const auto& kv) { return kv.second.tokens + (now - kv.second.last) * rate >= burst; });
    if (blocks_.size() >= kMaxBlocks) return blocks_[0xFFFFFFFFu];  // never a real /24 key
  }
  return blocks_[block];
}

bool ConnectFilter::Admit(std::span<const uint8_t> datagram, uint32_t sourceAddress, double now) {
  switch (Classify(datagram)) {
    case Kind::Session: return true;
    case Kind::Malformed: ++stats_.malformed; return false;
    case Kind::Connect: break;
  }
  // A client the lobby vouched for is not one of a flood's requests, whatever the flood spent.
  if (TakeExpected(ConnectData(datagram), now)) {
    ++stats_.expected;
    return true;
  }
  // The block's own rate first, so one block's flood cannot spend the shared budget.
  uint32_t block = ntohl(sourceAddress) >> 8;
  if (!Take(BlockBucket(block, now), limits_.connectsPerSecondPerBlock, limits_.connectBurstPerBlock, now)) {
    ++stats_.overBlock;
    return false;
  }
  if (!Take(total_, limits_.connectsPerSecond, limits_.connectBurst, now)) {
    ++stats_.overTotal;
    return false;
  }
  ++stats_.admitted;
  return true;
}

std::string ConnectFilter::TakeReport(double now) {
  if (reportedAt_ < 0) reportedAt_ = now;
  if (now - reportedAt_ < limits_.reportInterval) return {};
  uint64_t total = stats_.overTotal - reported_.overTotal;
  uint64_t block = stats_.overBlock - reported_.overBlock;
  uint64_t malformed = stats_.malformed - reported_.malformed;
  double span = now - reportedAt_;
  reported_ = stats_;
  reportedAt_ = now;
  if (total + block + malformed == 0) return {};
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.0f", span);
  return "Dropped " + std::to_string(total + block + malformed) + " connection requests in the last " + seconds +
         " s: " + std::to_string(block) + " over the per-block rate, " + std::to_string(total) + " over the total rate, " +
         std::to_string(malformed) + " malformed";
}

size_t ConnectFilter::HalfOpenRoom() const {
  double seconds = limits_.halfOpenTimeoutMs / 1000.0;
  return static_cast<size_t>(std::ceil(limits_.connectBurst + limits_.connectsPerSecond * seconds));
}

}  // namespace engine
