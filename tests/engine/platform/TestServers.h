#pragma once
// Loopback servers for the platform tests: a tiny HTTP server with fixed routes, and a helper that
// runs a program (openssl, ffmpeg) and waits for it.
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <atomic>

namespace floppet_test {

/// Serves on 127.0.0.1 (a free port): "/hello" -> 200 "hello floppet", "/missing" -> 404
/// "no such page", "/silent" -> accepts and never answers (time-outs). Stops in its destructor.
class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  int Port() const { return port_; }
  std::string Url(const std::string& path) const;

 private:
  void Serve();
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

/// Runs a program with arguments, waiting for it to finish; returns its exit code (-1 if it could not run).
int RunProgram(const std::vector<std::string>& args);
/// True when the named program is on PATH.
bool HaveProgram(const std::string& name);

/// A program started in the background and ended (by its own pid) when this goes away.
class BackgroundProgram {
 public:
  explicit BackgroundProgram(const std::vector<std::string>& args);
  ~BackgroundProgram();
  bool Running() const { return pid_ > 0; }

 private:
  int pid_ = -1;
};

/// A port on 127.0.0.1 that was free a moment ago.
int FreeLoopbackPort();
/// Waits until something accepts TCP connections on 127.0.0.1:port.
bool WaitForPort(int port, double timeoutSeconds);

}  // namespace floppet_test
