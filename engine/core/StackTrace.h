#pragma once
// The current call stack as text, for error reports (the console prints it under a red error,
// state diagnostics append it). Frames are symbolised with file and line where debug information
// exists; a build without it still names the functions.
#include <string>

namespace engine {

class StackTrace {
 public:
  /// The calling thread's stack, one frame a line ("N# function at file:line"), skipping `skip`
  /// frames above the caller. Never throws; an empty text when the stack cannot be walked.
  static std::string Current(int skip = 0);
};

}  // namespace engine
