#pragma once
// Launches helper programs for the multi-process tests: standard input is a pipe the test writes
// commands to, standard output and standard error go to files the test reads while it runs.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace nettest {

class Process {
 public:
  /// env: extra NAME=value settings for the child's environment.
  Process(std::string name, std::string dir, std::vector<std::string> argv, std::vector<std::string> env = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  const std::string& Name() const { return name_; }
  void Send(const std::string& line);
  std::vector<std::string> OutLines() const;
  std::string ErrText() const;
  std::string ErrPath() const { return errPath_; }
  /// Waits until some output line contains needle; false on time-out.
  bool WaitFor(const std::string& needle, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  bool WaitForErr(const std::string& needle, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  /// The first output line containing needle, or empty.
  std::string Line(const std::string& needle) const;
  size_t Count(const std::string& needle) const;
  void Kill(int signal);
  /// The child's process id (its CPU time is read from /proc by the session benchmark).
  pid_t Pid() const { return pid_; }
  /// Closes standard input (the peer quits) and waits; kills it when it does not end.
  void Stop();

 private:
  std::string name_, outPath_, errPath_;
  pid_t pid_ = -1;
  int stdinFd_ = -1;
};

/// Distinct UDP ports that were free a moment ago.
std::vector<uint16_t> FreePorts(size_t n);

/// Polls pred every few milliseconds until it holds or the time-out passes.
bool PollUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout);

}  // namespace nettest
