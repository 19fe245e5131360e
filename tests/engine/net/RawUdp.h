#pragma once
// Plain UDP sockets for the tests that speak to a service below its transport: connection
// floods from many loopback addresses, single datagrams, and the answers they draw. The
// transport's datagrams come from the transport itself (CaptureConnect) and are only patched
// at the offsets its protocol header documents.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nettest {

class RawUdp {
 public:
  /// A socket bound to bindAddress (any 127.x.y.z works on loopback) and port (0: any).
  explicit RawUdp(const std::string& bindAddress = "127.0.0.1", uint16_t port = 0);
  ~RawUdp();
  RawUdp(const RawUdp&) = delete;
  RawUdp& operator=(const RawUdp&) = delete;

  bool Ok() const { return fd_ >= 0; }
  uint16_t Port() const { return port_; }
  bool SendTo(uint16_t port, std::span<const uint8_t> bytes, const std::string& address = "127.0.0.1");
  /// The next datagram, waiting up to timeout (0: only what is already there).
  std::optional<std::vector<uint8_t>> Receive(std::chrono::milliseconds timeout);

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

/// A connection request exactly as the transport's own client sends it, caught on a socket.
std::vector<uint8_t> CaptureConnect();
/// The same request with another connect id (the 32 bits the transport tells requests apart by).
std::vector<uint8_t> WithConnectId(std::vector<uint8_t> connect, uint32_t id);
/// The connect id a VERIFY_CONNECT answer is for; nullopt for any other datagram.
std::optional<uint32_t> VerifyConnectId(std::span<const uint8_t> datagram);

}  // namespace nettest
