/*
 * Provides the network and child-process side of the platform tests on POSIX calls. The HTTP
 * server listens before its thread starts, so its port is known and clients can connect as soon as
 * the constructor returns; the thread polls in short steps so that it notices the destructor's
 * stop flag. To use an outside server, a test can pick a number with FreeLoopbackPort, launch the
 * program with BackgroundProgram and hold back with WaitForPort until it accepts.
 */
#include "tests/engine/platform/TestServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

// POSIX leaves this declaration to the program. It is handed to the spawn calls so that children
// inherit the environment.
extern char** environ;

namespace floppet_test {
namespace {

// Port and address are stored in network byte order. Port 0 lets the system pick a free one, which
// getsockname then reveals.
sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// One send may take only part of the data, so the loop goes on from the offset reached.
// MSG_NOSIGNAL turns a closed connection into an error return, where a SIGPIPE would end the test
// process.
void SendAll(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return;
    off += static_cast<size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  auto addr = Loopback(0);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
    throw std::runtime_error("test server cannot listen");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because Serve uses the listening socket at once.
  thread_ = std::thread([this] { Serve(); });
}

// The join comes before the close, so Serve cannot poll a closed descriptor. An idle thread sees
// the flag within about 20 ms, one waiting for the rest of a request within about two seconds.
LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Takes one connection at a time, so an unfinished request delays the others until its two seconds
// are up. Silent connections are set aside and delay nobody.
void LoopbackHttpServer::Serve() {
  std::vector<int> silent;  // connections we hold open without answering
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::string request;
    char buf[2048];
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // A request can arrive in pieces, so reading goes on until the blank line that ends the
    // headers.
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd c{fd, POLLIN, 0};
      if (::poll(&c, 1, 20) <= 0) continue;
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    std::string path;
    // In "GET /hello HTTP/1.1" the next space is at 10, so 10 - 4 = 6 characters are taken:
    // "/hello". Another method leaves the path empty and gets the 404.
    if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);
    if (path == "/silent") {
      // Closing the socket here would show the client an end of stream where a time-out is wanted,
      // so it stays open until the server stops.
      silent.push_back(fd);
      continue;
    }
    std::string body = path == "/hello" ? "hello floppet" : "no such page";
    std::string status = path == "/hello" ? "200 OK" : "404 Not Found";
    SendAll(fd, "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    ::close(fd);
  }
  for (int fd : silent) ::close(fd);
}

int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) < 0) return -1;
  // A program ended by a signal has no exit code and gives -1, like one that could not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveProgram(const std::string& name) {
  // "command -v" is built into the shell, so it needs sh to run it; the exit code alone carries
  // the answer.
  return RunProgram({"sh", "-c", "command -v " + name + " >/dev/null 2>&1"}) == 0;
}

BackgroundProgram::BackgroundProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  // If the launch fails, pid_ keeps its -1, which makes Running false and leaves the destructor
  // nothing to do.
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) pid_ = pid;
}

// Waiting after the signal collects the child's status, so no zombie process is left, and it
// blocks until the program has really ended.
BackgroundProgram::~BackgroundProgram() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status;
  ::waitpid(pid_, &status, 0);
}

int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  auto addr = Loopback(0);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

bool WaitForPort(int port, double timeoutSeconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < until) {
    // Each try takes a new socket, as one whose connect has failed cannot portably be used again.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    auto addr = Loopback(port);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (ok) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace floppet_test
