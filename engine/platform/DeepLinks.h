#pragma once
// Deep links ("floppetkeelo://connect?s=<search token>&p=<password>") reaching the game: given on
// the command line at launch, or handed to the running game by a second launch through a local
// socket in the user's runtime folder (only the same user may hand one over). Links reach
// `LinkReceived` on the main thread through MainThreadQueue::Poll(); a link that arrives before
// anyone listens waits for the first subscriber. The link text carries a password: it is never
// written to the log.
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Event.h"
#include "engine/platform/DeepLinkReader.h"

namespace engine {

struct ConnectLink {
  std::string searchToken;
  std::string password;  ///< May be empty (a public lobby).
};

class DeepLinks {
 public:
  static constexpr const char* kScheme = "floppetkeelo";
  /// Longer texts are not links of ours and are dropped.
  static constexpr size_t kMaxLinkBytes = DeepLinkReader::kMaxLinkBytes;

  DeepLinks();
  ~DeepLinks();
  DeepLinks(const DeepLinks&) = delete;
  DeepLinks& operator=(const DeepLinks&) = delete;

  static DeepLinks& Instance();

  /// Queues every argument that starts with "floppetkeelo:" (the program name is skipped).
  /// Returns how many were found.
  int TakeCommandLine(int argc, const char* const* argv);
  /// Queues a link from any thread; it is raised on a later Poll.
  void Deliver(std::string link);
  /// Subscribes to links; links that were waiting for a listener follow on the next Poll.
  Event<const std::string&>::Token Subscribe(std::function<void(const std::string&)> handler);
  void Unsubscribe(Event<const std::string&>::Token token);

  /// Senders the listener reads at once, and how long one may take to send its link. A sender
  /// past its time is done (what it sent counts); past kMaxSenders the one waiting longest is
  /// dropped, so senders that keep quiet delay no link.
  static constexpr size_t kMaxSenders = 16;
  static constexpr std::chrono::seconds kSenderTime{2};

  /// Listens on RuntimeDir()/"deeplink.sock" for links from later launches, reading every
  /// sender beside the others. False when another game already listens there (hand the link
  /// to it with `SendToRunningGame`) or on an error.
  bool StartListening();
  void StopListening();
  bool IsListening() const { return listening_; }
  static std::filesystem::path SocketPath();
  /// Hands `link` to the game that listens; false when none does.
  static bool SendToRunningGame(std::string_view link);

  /// The connect link's two values when `link` has exactly the connect form, else nullopt.
  static std::optional<ConnectLink> ParseConnect(std::string_view link);

 private:
  void Flush();  // main thread
  void ListenMain(int fd);
  Event<const std::string&> linkReceived_;
  std::mutex mutex_;
  std::deque<std::string> pending_;
  std::atomic<bool> listening_{false};
  std::atomic<bool> stop_{false};
  int listenFd_ = -1;
  std::thread listener_;
  std::shared_ptr<DeepLinks*> alive_;
};

}  // namespace engine
