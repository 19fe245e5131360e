#pragma once
// The developer console of a game without a window (the dedicated host, scripted runs): every
// line that arrives on standard input runs as a console command, as if typed into the console
// ("startlevel 1" starts level 1 for everybody on a menu-less host). Read without blocking once
// per frame; the end of the input ends the reading, not the game.
#include <string>

#include "engine/scene/EngineSystem.h"

class ConsoleInput : public engine::EngineSystem {
 public:
  /// fd: the descriptor read (standard input).
  explicit ConsoleInput(int fd = 0) : fd_(fd) {}
  void BeforeFrame() override;

  /// Runs every complete line of `bytes` (appended to what came before), logging each as
  /// "[CONSOLE] > <line>" first; a line longer than kMaxLine is dropped whole.
  void Feed(const std::string& bytes);
  static constexpr size_t kMaxLine = 256;

 private:
  int fd_;
  bool ended_ = false;
  bool overlong_ = false;
  std::string pending_;
};
