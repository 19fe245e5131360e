#pragma once
// Plain UDP sockets for the tests that speak to a service below its transport: connection
// floods from many loopback addresses, single datagrams, and the answers they draw. The
// transport's datagrams come from the transport itself (CaptureConnect) and are only patched
// at the offsets its protocol header documents.
#include <chrono>
#include <cstdint>
#include <functional>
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
  /// Drops everything that has arrived.
  void Drain();

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

/// A connection request exactly as the transport's own client sends it, caught on a socket.
std::vector<uint8_t> CaptureConnect();
/// The same request with another connect id (the 32 bits the transport tells requests apart by).
std::vector<uint8_t> WithConnectId(std::vector<uint8_t> connect, uint32_t id);
/// The same request with other connect data (the 32 bits the client's connect call passes).
std::vector<uint8_t> WithConnectData(std::vector<uint8_t> connect, uint32_t data);
/// The connect id a VERIFY_CONNECT answer is for; nullopt for any other datagram.
std::optional<uint32_t> VerifyConnectId(std::span<const uint8_t> datagram);

/// A connection opened by hand over a RawUdp socket: the service's peer id for it and the
/// session number its datagrams carry.
struct RawSession {
  uint16_t peerId = 0;
  uint8_t session = 0;
};
/// Does the client's side of the transport's handshake with the service on port: sends a
/// connection request with connectId, waits for its VERIFY_CONNECT (calling poll, which must
/// service the other side, between looks) and acknowledges it. nullopt when no answer came.
std::optional<RawSession> OpenRawSession(RawUdp& socket, uint16_t port, uint32_t connectId, const std::function<void()>& poll);
/// datagram readdressed to the session: its header word's peer id and session replaced, the
/// header's flags kept.
void Readdress(std::vector<uint8_t>& datagram, const RawSession& session);
/// A DISCONNECT of the session, which ends it at once.
std::vector<uint8_t> DisconnectDatagram(const RawSession& session);

/// One datagram of a fuzz input with the flags before it.
struct FlaggedDatagram {
  uint8_t flags = 0;
  std::vector<uint8_t> bytes;
};
/// Cuts a fuzz input into datagrams, each [flags][length, 2 bytes little-endian, up to 4095]
/// [bytes]; a length past the end takes what is left.
std::vector<FlaggedDatagram> CutDatagrams(std::span<const uint8_t> input);
/// Sends a fuzz input's datagrams to port: those with flag bit 0 as session over member
/// (readdressed), the others raw over stranger; poll runs after each with flag bit 1.
void SendCut(std::span<const uint8_t> input, uint16_t port, RawUdp& stranger, RawUdp& member,
             const std::optional<RawSession>& session, const std::function<void()>& poll);

}  // namespace nettest
