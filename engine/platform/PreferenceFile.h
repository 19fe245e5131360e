#pragma once
// The text form of the preference store (PreferenceStore.h): one JSON object with the sections
// "ints", "floats" and "strings", each an object of key -> value. Reading is forgiving per key:
// a value of the wrong type, an integer outside 32 bits or a float that is not finite in 32 bits
// is left out and named in `problems`, and every other key is kept, so one bad value never costs
// the player the rest of their settings.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PreferenceFile {
 public:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  struct Parsed {
    Values values;
    /// False when the text is not a JSON object at all (nothing could be taken from it).
    bool readable = false;
    /// One line per value or section left out (or the reason the text is unreadable).
    std::vector<std::string> problems;
  };

  /// Reads the file's text. Never throws.
  static Parsed Parse(std::string_view text);
  /// The file's text for `values`; what `Parse` reads back unchanged (non-finite floats, which
  /// the store refuses, are left out).
  static std::string Write(const Values& values);
};

}  // namespace engine
