/*
 * Sends each log entry first to standard error, if echo and level allow, then to the subscribed
 * listeners. The shorthands end in Write, and the settings, listener list and last token live in
 * one shared LogState: the flags are atomics read without the lock, the list is guarded by the
 * mutex. LogCapture is a listener that stores copies of entries under a mutex of its own, from
 * construction to destruction.
 */
#include "engine/core/Log.h"

#include "engine/core/StackTrace.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<Log::Token, Log::Listener>> listeners;
  Log::Token last = 0;
  std::atomic<bool> echo{true};
  std::atomic<int> minEcho{0};
  std::atomic<bool> captureStacks{false};
};

// Built on first use, so code running in another file's static initialiser can already log.
LogState& State() {
  static LogState s;
  return s;
}

// Read at each error line, so a developer's shell or a test may switch it while the game runs.
bool DeveloperWantsTraces() {
  const char* v = std::getenv(Log::kStackTracesVariable);
  return v && std::string_view(v) == "1";
}

const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}

}  // namespace

void Log::Info(std::string_view t, std::string_view c) { Write(LogLevel::Info, t, c); }
void Log::Warning(std::string_view t, std::string_view c) { Write(LogLevel::Warning, t, c); }
void Log::Error(std::string_view t, std::string_view c) { Write(LogLevel::Error, t, c); }

void Log::Write(LogLevel level, std::string_view text, std::string_view context) {
  LogEntry e{level, std::string(text), std::string(context), {}};
  LogState& s = State();
  // Skipping one frame leaves Write itself out of the trace.
  if (level == LogLevel::Error && (s.captureStacks || DeveloperWantsTraces())) e.stackTrace = StackTrace::Current(1);
  // The minimum level holds back the echo only; listeners get entries of each level.
  if (s.echo && static_cast<int>(level) >= s.minEcho) {
    bool nl = !e.text.empty() && e.text.back() == '\n';
    std::fprintf(stderr, "%s%s%s", LevelName(level), e.text.c_str(), nl ? "" : "\n");
  }
  // Listeners are called from a copy with the lock released, so one may subscribe or unsubscribe
  // without deadlock; a change made meanwhile counts from the next entry.
  std::vector<Listener> copy;
  {
    std::lock_guard lock(s.mutex);
    copy.reserve(s.listeners.size());
    for (auto& [t, l] : s.listeners) copy.push_back(l);
  }
  for (auto& l : copy) l(e);
}

Log::Token Log::Subscribe(Listener l) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Counting up before use makes the first token 1, so 0 belongs to no listener.
  s.listeners.emplace_back(++s.last, std::move(l));
  return s.last;
}

void Log::Unsubscribe(Token t) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [t](const auto& p) { return p.first == t; });
}

void Log::SetEcho(bool on) { State().echo = on; }
void Log::SetMinEchoLevel(LogLevel level) { State().minEcho = static_cast<int>(level); }
void Log::SetCaptureStackTraces(bool on) { State().captureStacks = on; }

LogCapture::LogCapture() {
  token_ = Log::Subscribe([this](const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() { Log::Unsubscribe(token_); }

std::vector<LogEntry> LogCapture::Entries() const {
  // Returned as a copy, since other threads may append once the lock is gone.
  std::lock_guard lock(mutex_);
  return entries_;
}

bool LogCapture::Contains(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.text.find(needle) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view needle) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(needle) != std::string::npos;
  });
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
