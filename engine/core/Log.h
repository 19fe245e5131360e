#pragma once
// The engine log. Texts are recorded exactly as given (no prefix or newline added); listeners
// (the console, tests) subscribe. Safe to call from any thread; listeners run on the caller's.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
  std::string context;  ///< Name of the object or area the message is about; may be empty.
  std::string stackTrace;  ///< The writer's stack for errors while capture is on; else empty.
};

class Log {
 public:
  using Listener = std::function<void(const LogEntry&)>;
  using Token = uint64_t;

  static void Info(std::string_view text, std::string_view context = {});
  static void Warning(std::string_view text, std::string_view context = {});
  static void Error(std::string_view text, std::string_view context = {});
  static void Write(LogLevel level, std::string_view text, std::string_view context = {});

  static Token Subscribe(Listener l);
  static void Unsubscribe(Token t);
  /// Echo to standard error (on by default; tests and the dedicated host may turn it off).
  static void SetEcho(bool on);
  static void SetMinEchoLevel(LogLevel level);
  /// While on, every error entry carries the writer's stack trace: the console turns it on while
  /// it is open, to show the trace under the error. Off by default, since the first trace of a
  /// run costs a quarter of a second and tens of megabytes (the debug information is read) and
  /// every later one milliseconds, and an error line may be what a peer's bad packet causes.
  /// The developer option kStackTracesVariable=1 in the environment asks for a trace on every
  /// error line all the same.
  static void SetCaptureStackTraces(bool on);
  static constexpr const char* kStackTracesVariable = "FLOPPET_STACK_TRACES";
};

/// Records every log entry written while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  /// True when some entry contains `needle` (at the given level or any level).
  bool Contains(std::string_view needle) const;
  bool Contains(LogLevel level, std::string_view needle) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  Log::Token token_;
};

}  // namespace engine
