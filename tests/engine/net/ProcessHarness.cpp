#include "tests/engine/net/ProcessHarness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace nettest {

Process::Process(std::string name, std::string dir, std::vector<std::string> argv, std::vector<std::string> env)
    : name_(std::move(name)), outPath_(dir + "/" + name_ + ".out"), errPath_(dir + "/" + name_ + ".err") {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(fds[0], 0);
    close(fds[0]);
    close(fds[1]);
    int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    for (auto& e : env) putenv(e.data());
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[0]);
  stdinFd_ = fds[1];
  signal(SIGPIPE, SIG_IGN);
}

Process::~Process() { Stop(); }

void Process::Send(const std::string& line) {
  if (stdinFd_ < 0) return;
  std::string l = line + "\n";
  ssize_t n = write(stdinFd_, l.data(), l.size());
  (void)n;
}

std::vector<std::string> Process::OutLines() const {
  std::ifstream in(outPath_);
  std::vector<std::string> lines;
  std::string l;
  while (std::getline(in, l)) lines.push_back(l);
  return lines;
}

std::string Process::ErrText() const {
  std::ifstream in(errPath_);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Process::Line(const std::string& needle) const {
  for (auto& l : OutLines())
    if (l.find(needle) != std::string::npos) return l;
  return {};
}

size_t Process::Count(const std::string& needle) const {
  size_t n = 0;
  for (auto& l : OutLines())
    if (l.find(needle) != std::string::npos) ++n;
  return n;
}

bool Process::WaitFor(const std::string& needle, std::chrono::milliseconds timeout) const {
  return PollUntil([&] { return !Line(needle).empty(); }, timeout);
}

bool Process::WaitForErr(const std::string& needle, std::chrono::milliseconds timeout) const {
  return PollUntil([&] { return ErrText().find(needle) != std::string::npos; }, timeout);
}

void Process::Kill(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

void Process::Stop() {
  if (stdinFd_ >= 0) {
    close(stdinFd_);
    stdinFd_ = -1;
  }
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);  // the lobby ends on SIGTERM; the peers end on the closed input
  int status = 0;
  bool done = PollUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, std::chrono::seconds(5));
  if (!done) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

std::vector<uint16_t> FreePorts(size_t n) {
  std::vector<int> socks;
  std::vector<uint16_t> ports;
  for (size_t i = 0; i < n; ++i) {
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ports.push_back(ntohs(a.sin_port));
    socks.push_back(s);
  }
  for (int s : socks) close(s);
  return ports;
}

bool PollUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (pred()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace nettest
