/*
 * Each frame drains the descriptor, cuts the bytes into lines and runs them through Shell. An
 * unfinished line stays in pending_ between reads and frames, so a command that arrives in pieces
 * still runs once, whole. End of input or a failed read sets ended_, after which nothing is
 * polled.
 */
#include "ConsoleInput.h"

#include <poll.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "game/Shell.h"

void ConsoleInput::BeforeFrame() {
  while (!ended_) {
    pollfd p{fd_, POLLIN, 0};
    // The timeout of 0 keeps the frame from waiting. A hang-up goes on to read, which returns the
    // data still buffered and then 0.
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return;
    char buffer[512];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;  // closed (or unreadable): the game goes on without console input
      return;
    }
    Feed(std::string(buffer, static_cast<size_t>(n)));
  }
}

void ConsoleInput::Feed(const std::string& bytes) {
  for (char c : bytes) {
    if (c != '\n') {
      // Once overlong, the rest is discarded up to the newline, so the tail never runs as a
      // command of its own.
      if (pending_.size() >= kMaxLine) overlong_ = true;
      else pending_ += c;
      continue;
    }
    std::string line = std::move(pending_);
    pending_.clear();
    if (overlong_) {
      overlong_ = false;
      engine::Log::Warning("[CONSOLE] dropped a line longer than " + std::to_string(kMaxLine) + " characters");
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (engine::Trim(line).empty()) continue;
    engine::Log::Info("[CONSOLE] > " + engine::LogSafe(line));
    Shell::RawInvoke(line);
  }
}
