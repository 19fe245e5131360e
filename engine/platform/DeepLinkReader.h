#pragma once
// Gathers what one sender writes on the deep-link socket (DeepLinks.h) into a link text: every
// byte up to the end of its stream, without trailing line ends. A sender that writes more than
// `kMaxLinkBytes` is cut off: nothing it sent is taken. Used on the listener thread; no locks.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DeepLinkReader {
 public:
  /// Longer texts are not links of ours.
  static constexpr size_t kMaxLinkBytes = 2048;

  /// Adds received bytes. False once the text is over the limit: stop reading then.
  bool Append(std::string_view bytes);
  bool TooLong() const { return tooLong_; }
  /// The link once the sender is done: nullopt when it sent nothing but line ends or too much.
  std::optional<std::string> Finish();

 private:
  std::string text_;
  bool tooLong_ = false;
};

}  // namespace engine
