/*
 * Serves canned gift replies over a loopback socket from one background thread, one connection at
 * a time. The constructor binds and listens before it starts the thread, so the address can be
 * used as soon as the object exists. Each request is read up to the end of its headers, recorded,
 * answered from the forced reply or the running status, and its connection closed. The status, the
 * request list and the forced reply are shared between the test and the thread, and one mutex
 * guards them. The destructor raises the stop flag and joins the thread before it closes the
 * listening socket.
 */
#include "tests/levels/GiftServiceStub.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace floppet_test {

GiftServiceStub::GiftServiceStub(Status status) : status_(std::move(status)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // The port stays 0, which asks the system for any free one; getsockname reads back which one it
  // chose.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
    throw std::runtime_error("gift stub cannot listen");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because the thread uses the listening socket from its first moment on.
  thread_ = std::thread([this] { Serve(); });
}

GiftServiceStub::~GiftServiceStub() {
  stop_ = true;
  // The thread sees the flag within one 20 ms poll when idle, or after finishing the request it is
  // busy with. Closing the socket has to wait for that.
  thread_.join();
  ::close(listenFd_);
}

std::string GiftServiceStub::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> GiftServiceStub::Requests() const {
  // Returns a copy made under the lock, as the thread may be adding a path at the same moment.
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

GiftServiceStub::Status GiftServiceStub::Current() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

// Body and code change under one lock, so no reply mixes an old body with a new code. A code of 0
// means that nothing is forced and brings back the normal replies.
void GiftServiceStub::ForceReply(std::string body, int code) {
  std::lock_guard<std::mutex> lock(mutex_);
  forcedBody_ = std::move(body);
  forcedCode_ = code;
}

// Takes no lock itself: Serve calls it with the mutex held, and locking a std::mutex twice in one
// thread is undefined.
std::string GiftServiceStub::StatusJson() const {
  return "{\"level\": \"lobby\", \"total\": " + std::to_string(status_.total) + ", \"last_goal\": " +
         std::to_string(status_.lastGoal) + ", \"goal\": " + std::to_string(status_.goal) + ", \"prize\": \"" +
         status_.prize + "\"}";
}

void GiftServiceStub::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The short timeout is what lets the loop look at the stop flag while nobody connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::string request;
    char buf[2048];
    // A client that connects and then stays silent is given up after 2 s, so it cannot block the
    // thread for good.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Searches everything received so far, since the blank line that ends the headers may arrive
    // split over two reads.
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd c{fd, POLLIN, 0};
      if (::poll(&c, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    std::string path;
    // Takes what stands between "GET " and the next space: in "GET /a HTTP/1.1" that space is at
    // 6, so 6 - 4 gives the two characters "/a". Other methods leave the path empty.
    if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);
    std::string body;
    int code = 200;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(path);
      // Checked before the paths, so a delivery made while a reply is forced is recorded but adds
      // nothing to the total.
      if (forcedCode_ != 0) {
        body = forcedBody_;
        code = forcedCode_;
      } else if (path == "/api/get-status.php") {
        body = StatusJson();
      } else if (path.rfind("/api/deliver-gift.php?", 0) == 0) {
        ++status_.total;
        body = StatusJson();
      } else {
        body = "no such page";
        code = 404;
      }
    }
    const std::string reply = "HTTP/1.1 " + std::to_string(code) + (code == 200 ? " OK" : " Error") +
                              "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
    size_t off = 0;
    // send may take only part of the reply, so the rest is sent from where it stopped.
    // MSG_NOSIGNAL turns a connection closed by the other side into an error return instead of a
    // signal that would end the test process.
    while (off < reply.size()) {
      const ssize_t n = ::send(fd, reply.data() + off, reply.size() - off, MSG_NOSIGNAL);
      if (n <= 0) break;
      off += static_cast<size_t>(n);
    }
    ::close(fd);
  }
}

}  // namespace floppet_test
