#pragma once
// The engine's low-level UDP layer: a host on a port with numbered channels (each reliable or
// unreliable) and integer connection ids, with no lobby, relay or tokens. Everything is polled:
// Receive hands back one event at a time until there is none.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class UdpChannelType { Reliable, Unreliable };

enum class UdpError { Ok = 0, WrongHost, WrongConnection, WrongChannel, NoResources, MessageTooLong, DnsFailure };
const char* ToString(UdpError e);

enum class UdpEventType { Nothing, Connect, Data, Disconnect };

struct UdpConfig {
  std::vector<UdpChannelType> channels;
  size_t maxConnections = 4;
  size_t maxMessage = 64 * 1024;  ///< longer messages are neither sent nor reassembled when received
};

struct UdpEvent {
  UdpEventType type = UdpEventType::Nothing;
  int connectionId = 0;
  int channel = 0;
  std::vector<uint8_t> data;
};

class UdpHost {
 public:
  UdpHost();
  ~UdpHost();
  UdpHost(const UdpHost&) = delete;
  UdpHost& operator=(const UdpHost&) = delete;

  /// Opens a host on port (0: any free port). Fails with NoResources when the port is taken.
  UdpError Open(const UdpConfig& config, uint16_t port);
  /// Closes at once; the other ends notice only when their time-out runs out.
  void Close();
  /// Tells every connection that it closes (one notice each, not acknowledged), then closes.
  void Shutdown();
  bool IsOpen() const;
  uint16_t Port() const { return port_; }

  /// Starts connecting; the Connect event follows from Receive. Returns the connection id.
  int Connect(const std::string& address, uint16_t port, UdpError& error);
  UdpError Send(int connectionId, int channel, std::span<const uint8_t> bytes);
  void Disconnect(int connectionId);
  /// The next event, or one of type Nothing.
  UdpEvent Receive();

 private:
  struct Impl;  // the ENet host and its peers
  UdpConfig config_;
  uint16_t port_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
