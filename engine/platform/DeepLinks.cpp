/*
 * Takes links from the command line and from a Unix socket in the user's runtime folder and passes
 * them to subscribers through the main thread queue. Deliver is the common entry: it checks a
 * link, stores it under the mutex and posts a Flush, which invokes the handlers. Links that arrive
 * before anyone subscribes stay pending. StartListening runs ListenMain on its own thread until
 * StopListening joins it, and SendToRunningGame is the sending end of the same socket.
 */
#include "engine/platform/DeepLinks.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeepLinkReader.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/StorageFolders.h"

namespace engine {
namespace {

bool MakeAddress(const std::filesystem::path& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string& s = path.native();
  // The path must fit with its terminating zero, hence >= and the extra byte in the copy: an array
  // of 108 bytes takes a path of 107.
  if (s.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  return true;
}

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // send may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL turns a
    // closed peer into an error return; otherwise SIGPIPE would end the process.
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The socket's folder must be ours alone: in a shared temp folder another user could otherwise
// sit in the middle and read the lobby passwords the links carry.
bool PrivateFolder(const std::filesystem::path& dir) {
  struct stat st {};
  // lstat does not follow symbolic links, so a link that points to a folder fails the directory
  // test.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // No permission bit for group or others may be set: 0700 passes, while 0750 leaves 0050 and
  // fails.
  return st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

bool Printable(std::string_view s) {
  // The unsigned type matters: as signed chars, the bytes of UTF-8 text from 0x80 up would be
  // negative and count as control characters.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

// alive_ holds this object's address. Posted tasks keep only a weak pointer to it, so a task that
// runs after the destructor finds nothing and does nothing.
DeepLinks::DeepLinks() : alive_(std::make_shared<DeepLinks*>(this)) { MainThreadQueue::Instance(); }

DeepLinks::~DeepLinks() {
  // The listener thread still calls Deliver, which reads alive_, so it has to be joined before
  // alive_ is dropped.
  StopListening();
  alive_.reset();
}

DeepLinks& DeepLinks::Instance() {
  static DeepLinks links;
  return links;
}

int DeepLinks::TakeCommandLine(int argc, const char* const* argv) {
  int found = 0;
  std::string prefix = std::string(kScheme) + ":";
  // Starts after the program name. The count covers every argument with the scheme, including
  // those Deliver then drops.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    if (arg.rfind(prefix, 0) != 0) continue;
    Deliver(std::string(arg));
    ++found;
  }
  return found;
}

void DeepLinks::Deliver(std::string link) {
  if (link.size() > kMaxLinkBytes || !Printable(link)) {
    // Logs the size only: the text may carry a password.
    Log::Warning("[DeepLink] dropped a malformed link of " + std::to_string(link.size()) + " bytes");
    return;
  }
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(link));
  }
  std::weak_ptr<DeepLinks*> alive = alive_;
  MainThreadQueue::Instance().Post([alive] {
    if (auto self = alive.lock()) (*self)->Flush();
  });
}

Event<const std::string&>::Token DeepLinks::Subscribe(std::function<void(const std::string&)> handler) {
  auto token = linkReceived_.Subscribe(std::move(handler));
  // Links may have been waiting for a first handler; this Flush hands them over.
  std::weak_ptr<DeepLinks*> alive = alive_;
  MainThreadQueue::Instance().Post([alive] {
    if (auto self = alive.lock()) (*self)->Flush();
  });
  return token;
}

void DeepLinks::Unsubscribe(Event<const std::string&>::Token token) { linkReceived_.Unsubscribe(token); }

void DeepLinks::Flush() {
  while (!linkReceived_.Empty()) {
    std::string link;
    {
      // The lock covers only the removal from the queue. A handler may therefore call Deliver
      // without a deadlock, and if it unsubscribes the last handler, the remaining links stay
      // pending.
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return;
      link = std::move(pending_.front());
      pending_.pop_front();
    }
    Log::Info("[DeepLink] a link arrived");
    linkReceived_.Invoke(link);
  }
}

std::filesystem::path DeepLinks::SocketPath() { return StorageFolders::RuntimeDir() / "deeplink.sock"; }

bool DeepLinks::StartListening() {
  if (listening_) return true;
  auto path = SocketPath();
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!ec) {
    struct stat st {};
    if (::lstat(path.parent_path().c_str(), &st) == 0 && st.st_uid == ::getuid()) ::chmod(path.parent_path().c_str(), 0700);
  }
  // Checks the result instead of relying on the calls above, whose failures are not reported: a
  // folder owned by someone else ends here.
  if (!PrivateFolder(path.parent_path())) {
    Log::Warning("[DeepLink] not listening: " + path.parent_path().string() + " is not a private folder of this user");
    return false;
  }
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) {
    Log::Warning("[DeepLink] runtime folder path too long for a socket: " + path.string());
    return false;
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // bind creates the socket file and fails with EADDRINUSE if one is already there, whether or not
  // a process still serves it.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EADDRINUSE) {
      Log::Warning("[DeepLink] cannot listen on " + path.string() + ": " + std::strerror(errno));
      ::close(fd);
      return false;
    }
    // Someone listens, or a crashed game left its socket behind.
    int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool live = ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(probe);
    // Another process answers on this path, so its socket file must stay; only a file nobody
    // serves is removed and bound again.
    if (live) {
      ::close(fd);
      return false;
    }
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return false;
    }
  }
  ::chmod(path.c_str(), 0600);
  // Connections are refused until this call, so the file mode set above is in force before the
  // first sender can get in.
  if (::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  // Must be cleared before the thread starts, or listening again after a stop would end its loop
  // at once.
  stop_ = false;
  listening_ = true;
  listener_ = std::thread([this, fd] { ListenMain(fd); });
  return true;
}

void DeepLinks::StopListening() {
  if (!listening_) return;
  stop_ = true;
  // Join before closing: the thread still polls this descriptor, and a closed number could be
  // reused for something else. The wait is short because the poll times out after 50 ms.
  listener_.join();
  ::close(listenFd_);
  listenFd_ = -1;
  ::unlink(SocketPath().c_str());
  listening_ = false;
}

void DeepLinks::ListenMain(int fd) {
  // Every sender is read beside the others: one that connects and says nothing holds up no
  // later link, it only runs out its own time.
  struct Sender {
    int fd;
    std::chrono::steady_clock::time_point until;
    DeepLinkReader reader;
  };
  std::vector<Sender> senders;
  auto finish = [this](Sender& s) {
    ::close(s.fd);
    if (s.reader.TooLong()) Log::Warning("[DeepLink] dropped an over-long link");
    else if (auto link = s.reader.Finish()) Deliver(std::move(*link));
  };
  std::vector<pollfd> fds;
  while (!stop_) {
    // Slot 0 is the listening socket and senders[i] sits at fds[i + 1]. The list is rebuilt each
    // pass because senders come and go.
    fds.assign(1, pollfd{fd, POLLIN, 0});
    for (const Sender& s : senders) fds.push_back(pollfd{s.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 50) < 0) continue;
    const auto now = std::chrono::steady_clock::now();
    // Finished senders are only marked while reading; removing them at once would break the match
    // between the two lists.
    std::vector<bool> done(senders.size(), false);
    char buf[512];
    for (size_t i = 0; i < senders.size(); ++i) {
      if (fds[i + 1].revents == 0) {
        // A sender whose time runs out is ended like any other: what it wrote so far still goes
        // through finish.
        done[i] = now >= senders[i].until;
        continue;
      }
      ssize_t n = ::recv(senders[i].fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      // The order of the tests matters: n <= 0 (end of stream or an error) stops the evaluation
      // before a negative n could be cast to a size. The time limit also ends senders that keep
      // writing a little at a time.
      done[i] = n <= 0 || !senders[i].reader.Append(std::string_view(buf, static_cast<size_t>(n))) || now >= senders[i].until;
    }
    // Goes backwards so that erasing an entry does not shift those still to be checked.
    for (size_t i = senders.size(); i-- > 0;)
      if (done[i]) {
        finish(senders[i]);
        senders.erase(senders.begin() + static_cast<ptrdiff_t>(i));
      }
    if (!(fds[0].revents & POLLIN)) continue;
    int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel records these credentials when the peer connects, so the sender cannot simply
    // claim another user id.
    if (::getsockopt(c, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
      // The folder is private, so this is someone who got past its permissions: a link from
      // them could send the player into a stranger's lobby.
      Log::Warning("[DeepLink] refused a link from user " + std::to_string(cred.uid) + ", not this game's user");
      ::close(c);
      continue;
    }
    if (senders.size() >= kMaxSenders) {
      // Full of senders that keep quiet: the one waiting longest goes, the new one may be a link.
      ::close(senders.front().fd);
      // New senders are added at the back and erasing keeps the order, so the front is the oldest.
      // It is closed without finish, and its text is lost.
      senders.erase(senders.begin());
    }
    senders.push_back(Sender{c, now + kSenderTime, {}});
  }
  // On a stop, links still being received are discarded.
  for (Sender& s : senders) ::close(s.fd);
}

// True means the whole text was written to the socket, not that the game accepted the link: no
// reply is read. The folder check comes first so that a link is not sent through a folder others
// can enter.
bool DeepLinks::SendToRunningGame(std::string_view link) {
  sockaddr_un addr;
  auto path = SocketPath();
  if (!PrivateFolder(path.parent_path()) || !MakeAddress(path, addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && SendAll(fd, link);
  ::close(fd);
  return ok;
}

std::optional<ConnectLink> DeepLinks::ParseConnect(std::string_view link) {
  // Exactly "floppetkeelo://connect?s=<letters and digits, at least one>&p=<letters and digits>".
  auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  constexpr std::string_view head = "floppetkeelo://connect?s=";
  if (link.size() > kMaxLinkBytes || link.substr(0, head.size()) != head) return std::nullopt;
  std::string_view rest = link.substr(head.size());
  size_t s = 0;
  while (s < rest.size() && alnum(rest[s])) ++s;
  // When the first value runs to the end of the link, substr yields an empty view and the
  // comparison fails without reading past it.
  if (s == 0 || rest.substr(s, 3) != "&p=") return std::nullopt;
  std::string_view password = rest.substr(s + 3);
  // An empty password passes: a link ending in "s=ab12&p=" gives "ab12" and an empty string, while
  // one more "&" after the password is refused.
  if (!std::all_of(password.begin(), password.end(), alnum)) return std::nullopt;
  return ConnectLink{std::string(rest.substr(0, s)), std::string(password)};
}

}  // namespace engine
