#pragma once
// Asynchronous HTTP(S) GET with a text reply. Requests run on one worker thread (libcurl); the
// completion reaches the main thread through MainThreadQueue::Poll(), never earlier. A routine
// waits on `HttpRequest::IsDone()` (or subscribes `OnCompleted`) and then reads `Response()`.
// HTTPS always verifies the server's certificate and host name; there is no switch to turn that
// off. Redirects are followed (at most 5); from an https address only to https addresses. The base address of relative paths is a setting (`SetBaseUrl`).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

struct HttpResponse {
  /// True for a completed transfer with a 2xx status; anything else carries `error`.
  bool ok = false;
  long status = 0;     ///< HTTP status code; 0 when no reply came (refused, timeout, TLS failure).
  std::string text;    ///< The body (also kept for error statuses).
  std::string error;   ///< Short reason, e.g. "HTTP 404", "timeout", "certificate refused: ...".
};

/// One request. Shared between the caller and the client; read its result on the main thread.
class HttpRequest {
 public:
  const std::string& Url() const { return url_; }
  /// True once the completion was delivered on the main thread.
  bool IsDone() const { return done_; }
  /// The result; meaningful once `IsDone()`.
  const HttpResponse& Response() const { return response_; }
  /// Runs `fn` on the main thread when the request completes (at once when it already has).
  void OnCompleted(std::function<void(const HttpResponse&)> fn);
  /// Stops the transfer; the request completes with the error "cancelled".
  void Cancel() { cancelled_ = true; }

 private:
  friend class HttpClient;
  void Complete(HttpResponse r);  // main thread
  std::string url_;
  long timeoutMs_ = 0;
  size_t maxBytes_ = 0;
  std::atomic<bool> cancelled_{false};
  bool done_ = false;
  HttpResponse response_;
  std::vector<std::function<void(const HttpResponse&)>> callbacks_;
};

class HttpClient {
 public:
  static constexpr double kDefaultTimeoutSeconds = 30.0;
  static constexpr size_t kDefaultMaxReplyBytes = size_t{8} << 20;

  HttpClient();
  /// Cancels what is still running and joins the worker.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// The game's client (the gift service and other web calls).
  static HttpClient& Instance();

  /// Base address that relative paths ("/api/get-status.php") are appended to.
  void SetBaseUrl(std::string url);
  std::string BaseUrl() const;
  /// Whole-request time-out, connection included.
  void SetTimeoutSeconds(double seconds);
  double TimeoutSeconds() const;
  /// Replies larger than this fail with "reply too large".
  void SetMaxReplyBytes(size_t bytes);
  /// Extra certificate authority file to trust besides the system's (a test or private host).
  void SetExtraCaFile(std::string path);

  /// Starts a GET of `urlOrPath`: a full "http://" or "https://" address, or a path appended to
  /// the base address. Other schemes complete with an error.
  std::shared_ptr<HttpRequest> Get(std::string_view urlOrPath);

 private:
  void WorkerMain();
  struct Pending;
  mutable std::mutex mutex_;
  std::deque<std::shared_ptr<HttpRequest>> queue_;
  std::string baseUrl_;
  std::string caFile_;
  double timeoutSeconds_ = kDefaultTimeoutSeconds;
  size_t maxReplyBytes_ = kDefaultMaxReplyBytes;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, owned by the worker's lifetime
  std::thread worker_;
};

}  // namespace engine
