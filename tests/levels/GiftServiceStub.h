#pragma once
// A stand-in of the gift web service on 127.0.0.1 (a free port), as the game sees it: the status
// request answers the current status, a delivery adds one to the total and answers the new
// status; a reply can be forced for the next requests. It keeps every requested path.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace floppet_test {

class GiftServiceStub {
 public:
  struct Status {
    unsigned long long total = 0, lastGoal = 0, goal = 0;
    std::string prize;
  };

  explicit GiftServiceStub(Status status);
  ~GiftServiceStub();
  std::string BaseUrl() const;
  /// Paths (with their query) requested so far.
  std::vector<std::string> Requests() const;
  Status Current() const;
  /// The body and status code of every following reply, instead of the status.
  void ForceReply(std::string body, int code = 200);

 private:
  void Serve();
  std::string StatusJson() const;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  Status status_;
  std::vector<std::string> requests_;
  std::string forcedBody_;
  int forcedCode_ = 0;
  std::thread thread_;
};

}  // namespace floppet_test
