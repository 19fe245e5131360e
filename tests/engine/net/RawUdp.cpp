#include "tests/engine/net/RawUdp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/net/UdpHost.h"

namespace nettest {
namespace {

// The transport's datagram: a 16-bit header word whose bit 15 says a 16-bit sent time
// follows, then commands. CONNECT (2) and VERIFY_CONNECT (3) keep their 32-bit connect id 40
// bytes into the command.
size_t HeaderSize(std::span<const uint8_t> d) { return (d[0] & 0x80) ? 4 : 2; }
constexpr size_t kConnectIdOffset = 40;

}  // namespace

RawUdp::RawUdp(const std::string& bindAddress, uint16_t port) {
  fd_ = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd_ < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, bindAddress.c_str(), &a.sin_addr) != 1 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  socklen_t len = sizeof a;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
}

RawUdp::~RawUdp() {
  if (fd_ >= 0) close(fd_);
}

bool RawUdp::SendTo(uint16_t port, std::span<const uint8_t> bytes, const std::string& address) {
  if (fd_ < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) == static_cast<ssize_t>(bytes.size());
}

std::optional<std::vector<uint8_t>> RawUdp::Receive(std::chrono::milliseconds timeout) {
  if (fd_ < 0) return std::nullopt;
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
  std::vector<uint8_t> buf(4096);
  ssize_t n = recv(fd_, buf.data(), buf.size(), MSG_DONTWAIT);
  if (n < 0) return std::nullopt;
  buf.resize(static_cast<size_t>(n));
  return buf;
}

void RawUdp::Drain() {
  while (Receive(std::chrono::milliseconds(0))) {
  }
}

std::vector<uint8_t> CaptureConnect() {
  RawUdp listener;
  engine::UdpHost client;
  engine::UdpConfig cfg;
  cfg.channels = {engine::UdpChannelType::Reliable, engine::UdpChannelType::Reliable, engine::UdpChannelType::Unreliable};
  engine::UdpError err;
  if (!listener.Ok() || client.Open(cfg, 0) != engine::UdpError::Ok) throw std::runtime_error("no sockets for the capture");
  client.Connect("127.0.0.1", listener.Port(), err);
  client.Receive();  // services the host, which sends the request
  auto d = listener.Receive(std::chrono::seconds(2));
  if (!d || d->size() < 4 || HeaderSize(*d) + kConnectIdOffset + 4 > d->size() || ((*d)[HeaderSize(*d)] & 0x0F) != 2)
    throw std::runtime_error("the transport sent no connection request");
  return *d;
}

std::vector<uint8_t> WithConnectId(std::vector<uint8_t> connect, uint32_t id) {
  uint32_t net = htonl(id);
  std::memcpy(connect.data() + HeaderSize(connect) + kConnectIdOffset, &net, 4);
  return connect;
}

std::vector<uint8_t> WithConnectData(std::vector<uint8_t> connect, uint32_t data) {
  uint32_t net = htonl(data);
  std::memcpy(connect.data() + HeaderSize(connect) + kConnectIdOffset + 4, &net, 4);
  return connect;
}

std::optional<uint32_t> VerifyConnectId(std::span<const uint8_t> d) {
  if (d.size() < 2) return std::nullopt;
  size_t h = HeaderSize(d);
  if (d.size() < h + kConnectIdOffset + 4 || (d[h] & 0x0F) != 3) return std::nullopt;
  uint32_t net;
  std::memcpy(&net, d.data() + h + kConnectIdOffset, 4);
  return ntohl(net);
}

namespace {

void PutHeader(std::vector<uint8_t>& d, uint16_t flags, const RawSession& s) {
  uint16_t word = static_cast<uint16_t>((flags & 0xC000) | ((s.session & 3u) << 12) | (s.peerId & 0x0FFF));
  d[0] = static_cast<uint8_t>(word >> 8);
  d[1] = static_cast<uint8_t>(word);
}

}  // namespace

std::optional<RawSession> OpenRawSession(RawUdp& socket, uint16_t port, uint32_t connectId, const std::function<void()>& poll) {
  static const std::vector<uint8_t> connect = CaptureConnect();
  if (!socket.SendTo(port, WithConnectId(connect, connectId))) return std::nullopt;
  for (int tries = 0; tries < 200; ++tries) {
    poll();
    while (auto d = socket.Receive(std::chrono::milliseconds(0))) {
      if (VerifyConnectId(*d) != connectId) continue;
      // VERIFY_CONNECT: the service's peer id for us 4 bytes into the command, then the
      // session numbers it expects (incoming) and sends (outgoing).
      size_t h = HeaderSize(*d);
      RawSession s;
      s.peerId = static_cast<uint16_t>((*d)[h + 4] << 8 | (*d)[h + 5]);
      s.session = (*d)[h + 7];
      // ACKNOWLEDGE (1) on the VERIFY's channel: its reliable sequence number and the sent
      // time from its header, both as they came.
      std::vector<uint8_t> ack(2 + 8);
      PutHeader(ack, 0, s);
      ack[2] = 1;
      ack[3] = (*d)[h + 1];
      ack[6] = (*d)[h + 2];
      ack[7] = (*d)[h + 3];
      if (h == 4) {
        ack[8] = (*d)[2];
        ack[9] = (*d)[3];
      }
      socket.SendTo(port, ack);
      poll();
      return s;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return std::nullopt;
}

void Readdress(std::vector<uint8_t>& d, const RawSession& s) {
  if (d.size() < 2) return;
  PutHeader(d, static_cast<uint16_t>(d[0] << 8 | d[1]), s);
}

std::vector<uint8_t> DisconnectDatagram(const RawSession& s) {
  std::vector<uint8_t> d(2 + 8);
  PutHeader(d, 0, s);
  d[2] = 4;     // DISCONNECT, not to be acknowledged
  d[3] = 0xFF;  // the connection's own channel
  return d;
}

std::vector<FlaggedDatagram> CutDatagrams(std::span<const uint8_t> in) {
  std::vector<FlaggedDatagram> out;
  size_t i = 0;
  while (i + 3 <= in.size()) {
    FlaggedDatagram d;
    d.flags = in[i];
    size_t len = (in[i + 1] | in[i + 2] << 8) & 0x0FFF;
    i += 3;
    len = std::min(len, in.size() - i);
    d.bytes.assign(in.begin() + static_cast<ptrdiff_t>(i), in.begin() + static_cast<ptrdiff_t>(i + len));
    i += len;
    out.push_back(std::move(d));
  }
  return out;
}

void SendCut(std::span<const uint8_t> input, uint16_t port, RawUdp& stranger, RawUdp& member,
             const std::optional<RawSession>& session, const std::function<void()>& poll) {
  for (FlaggedDatagram& d : CutDatagrams(input)) {
    if ((d.flags & 1) && session) {
      Readdress(d.bytes, *session);
      member.SendTo(port, d.bytes);
    } else {
      stranger.SendTo(port, d.bytes);
    }
    if (d.flags & 2) poll();
  }
}

}  // namespace nettest
