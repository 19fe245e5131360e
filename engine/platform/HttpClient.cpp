/*
 * Runs HTTP GETs on a background thread and hands each result to the main thread. Get() fills in
 * an HttpRequest from the current settings and queues it; WorkerMain() takes the queue over,
 * drives the transfers through one curl multi handle and posts Complete() to MainThreadQueue.
 * mutex_ guards the queue, the settings and the stop flag, while the running transfers belong to
 * the worker alone. A request's done_, response_ and callbacks_ have no lock, so they must stay on
 * the main thread; cancelled_ is atomic because both sides use it.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {
namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

// A function-local static is built once even when several threads arrive together, so curl's
// global set-up is done once and undone at program exit.
void EnsureCurl() { static CurlGlobal global; }

// Per-transfer state that curl reaches through raw pointers, so it lives on the heap and must
// outlast its easy handle. Holding `request` also keeps the flag behind `cancelled` alive.
struct Transfer {
  std::shared_ptr<HttpRequest> request;
  std::string body;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  size_t maxBytes = 0;
  const std::atomic<bool>* cancelled = nullptr;
};

// Curl treats a return value other than the byte count as a write error and ends the transfer. The
// size test comes before the append, so `body` never exceeds `maxBytes`: with a limit of 1000 and
// 900 bytes held, a chunk of 100 fits and one of 101 aborts.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->cancelled->load()) return 0;
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// A non-zero result makes curl abort. This notices a cancel while no data is arriving, when
// OnData() is not called.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancelled->load() ? 1 : 0;
}

std::string DescribeFailure(CURLcode code, const Transfer& t) {
  // Our own flags go first: when a callback aborts, curl's code names just the abort, not the
  // reason for it.
  if (t.tooLarge) return "reply too large";
  if (t.cancelled->load()) return "cancelled";
  std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return "timeout: " + detail;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return "certificate refused: " + detail;
    case CURLE_SSL_CONNECT_ERROR: return "secure connection failed: " + detail;
    case CURLE_COULDNT_CONNECT: return "connection refused: " + detail;
    case CURLE_COULDNT_RESOLVE_HOST: return "host not found: " + detail;
    // Get() lets only http and https addresses through, so this is a redirect elsewhere.
    case CURLE_UNSUPPORTED_PROTOCOL: return "redirect refused: " + detail;
    default: return detail;
  }
}

bool HasScheme(std::string_view s) { return s.find("://") != std::string_view::npos; }

}  // namespace

void HttpRequest::OnCompleted(std::function<void(const HttpResponse&)> fn) {
  if (done_) {
    fn(response_);
    return;
  }
  callbacks_.push_back(std::move(fn));
}

// The result and done_ are set before any callback runs, so a callback can already read
// Response(). The list is moved to a local first; a callback that subscribes again finds done_
// true and is run at once, without touching the list being walked.
void HttpRequest::Complete(HttpResponse r) {
  response_ = std::move(r);
  done_ = true;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& fn : callbacks) fn(response_);
}

HttpClient::HttpClient() {
  EnsureCurl();
  // The queue must outlive this client: its destructor still posts "cancelled" completions.
  MainThreadQueue::Instance();
  // The worker reads multi_ as soon as it starts, so the handle has to exist before the thread
  // does.
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { WorkerMain(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The worker may be asleep in curl_multi_poll(); this wakes it to see stopping_. The handle may
  // be freed only after the join, because the worker uses it until it returns.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Instance() {
  static HttpClient client;
  return client;
}

void HttpClient::SetBaseUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  std::lock_guard lock(mutex_);
  baseUrl_ = std::move(url);
}

std::string HttpClient::BaseUrl() const {
  std::lock_guard lock(mutex_);
  return baseUrl_;
}

void HttpClient::SetTimeoutSeconds(double seconds) {
  std::lock_guard lock(mutex_);
  // Zero, negative and NaN values fall back to the default. Requests already made keep the
  // time-out copied into them.
  timeoutSeconds_ = seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

double HttpClient::TimeoutSeconds() const {
  std::lock_guard lock(mutex_);
  return timeoutSeconds_;
}

void HttpClient::SetMaxReplyBytes(size_t bytes) {
  std::lock_guard lock(mutex_);
  maxReplyBytes_ = bytes;
}

void HttpClient::SetExtraCaFile(std::string path) {
  std::lock_guard lock(mutex_);
  caFile_ = std::move(path);
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string_view urlOrPath) {
  auto request = std::make_shared<HttpRequest>();
  {
    std::lock_guard lock(mutex_);
    if (HasScheme(urlOrPath)) {
      request->url_ = std::string(urlOrPath);
    } else {
      std::string path(urlOrPath);
      if (!path.empty() && path.front() != '/') path.insert(path.begin(), '/');
      request->url_ = baseUrl_ + path;
    }
    // Settings are copied into the request under the lock, so later changes do not affect it. The
    // default 30.0 seconds becomes 30000 ms.
    request->timeoutMs_ = static_cast<long>(timeoutSeconds_ * 1000.0);
    request->maxBytes_ = maxReplyBytes_;
  }
  const std::string& url = request->url_;
  // rfind() with position 0 tests the prefix only. A relative path with no base address set also
  // ends up here, since its URL then starts with '/'.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    HttpResponse r;
    r.error = "unsupported address: " + url;
    // The refusal goes through the queue like any other result, so a caller on the main thread
    // gets the request back before its callbacks run.
    MainThreadQueue::Instance().Post([request, r]() mutable { request->Complete(std::move(r)); });
    return request;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(request);
  }
  // Curl remembers a wake-up sent while the worker is not polling, so the new request does not
  // wait out the next poll.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return request;
}

void HttpClient::WorkerMain() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  // Ends one transfer: takes it out of `running`, builds the response, frees the curl handle and
  // posts the completion. The local `t` keeps the buffers alive until the handle that points at
  // them is gone.
  auto finish = [&](CURL* easy, CURLcode code) {
    auto it = running.find(easy);
    if (it == running.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    running.erase(it);
    HttpResponse r;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    // A transfer that finished just as it was cancelled still counts as cancelled. A 404 takes
    // this branch: `ok` is false, the body is kept and the error is "HTTP 404".
    if (code == CURLE_OK && !t->cancelled->load()) {
      r.text = std::move(t->body);
      r.ok = status >= 200 && status < 300;
      if (!r.ok) r.error = "HTTP " + std::to_string(status);
    } else {
      // Curl failures report status 0 even when headers had arrived, as with a 200 reply that grew
      // too large.
      r.status = code == CURLE_OK ? status : 0;
      r.error = DescribeFailure(code, *t);
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    auto request = t->request;
    MainThreadQueue::Instance().Post([request, r = std::move(r)]() mutable { request->Complete(std::move(r)); });
  };

  while (true) {
    std::deque<std::shared_ptr<HttpRequest>> fresh;
    std::string caFile;
    bool stopping;
    {
      std::lock_guard lock(mutex_);
      // Taking the whole queue in one swap keeps the lock short; no curl call is made while it is
      // held.
      fresh.swap(queue_);
      caFile = caFile_;
      stopping = stopping_;
    }
    if (stopping) {
      for (auto& req : fresh) req->Cancel();
      for (auto& [easy, t] : running) t->request->Cancel();
      // Deliver "cancelled" for everything still open, so no caller waits forever.
      while (!running.empty()) finish(running.begin()->first, CURLE_ABORTED_BY_CALLBACK);
      // These never got a curl handle, so finish() would not find them and they are completed
      // directly.
      for (auto& req : fresh) {
        HttpResponse r;
        r.error = "cancelled";
        MainThreadQueue::Instance().Post([req, r]() mutable { req->Complete(std::move(r)); });
      }
      return;
    }
    for (auto& req : fresh) {
      auto t = std::make_unique<Transfer>();
      t->request = req;
      t->maxBytes = req->maxBytes_;
      t->cancelled = &req->cancelled_;
      CURL* easy = curl_easy_init();
      curl_easy_setopt(easy, CURLOPT_URL, req->url_.c_str());
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      // Keeps curl from using signals for time-outs, which does not suit a process with several
      // threads.
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
      // A secure request stays secure: a redirect from https to plain http would hand the rest of
      // the exchange to anyone on the way.
      bool secure = req->url_.rfind("https://", 0) == 0;
      curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
      curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, req->timeoutMs_);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
      if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
      curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
      curl_easy_setopt(easy, CURLOPT_USERAGENT, "floppet");
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnData);
      // The pointer stays valid when `t` moves into the map below, because only the unique_ptr
      // moves, not the Transfer.
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
      curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
      curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());
      // Curl calls the progress function only when this is switched off.
      curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
      running.emplace(easy, std::move(t));
      curl_multi_add_handle(multi, easy);
    }
    int still = 0;
    curl_multi_perform(multi, &still);
    CURLMsg* msg;
    int left = 0;
    // finish() removes the handle, which invalidates `msg`; it gets the handle and result by
    // value, so nothing reads `msg` afterwards.
    while ((msg = curl_multi_info_read(multi, &left)) != nullptr)
      if (msg->msg == CURLMSG_DONE) finish(msg->easy_handle, msg->data.result);
    // Cancel() sets a flag but wakes nobody, so the wait is at most 50 ms while transfers run.
    // When idle, new work and shutdown end the longer wait early.
    curl_multi_poll(multi, nullptr, 0, running.empty() ? 1000 : 50, nullptr);
  }
}

}  // namespace engine
