#include "engine/core/StackTrace.h"

#include <boost/stacktrace.hpp>

#include <sstream>

namespace engine {

std::string StackTrace::Current(int skip) {
  try {
    // One more frame for this function itself.
    boost::stacktrace::stacktrace trace(static_cast<std::size_t>(skip < 0 ? 1 : skip + 1),
                                        static_cast<std::size_t>(-1));
    std::ostringstream out;
    out << trace;
    return out.str();
  } catch (...) {
    return {};
  }
}

}  // namespace engine
