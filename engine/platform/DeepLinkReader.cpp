/*
 * Collects one sender's bytes up to a limit and hands the finished text out once.
 */
#include "engine/platform/DeepLinkReader.h"

namespace engine {

bool DeepLinkReader::Append(std::string_view bytes) {
  if (tooLong_) return false;
  // text_ never exceeds the limit, so the subtraction cannot wrap: with 2000 bytes held, 48 more
  // fit and 49 do not.
  if (bytes.size() > kMaxLinkBytes - text_.size()) {
    tooLong_ = true;
    text_.clear();
    return false;
  }
  text_.append(bytes);
  return true;
}

std::optional<std::string> DeepLinkReader::Finish() {
  if (tooLong_) return std::nullopt;
  while (!text_.empty() && (text_.back() == '\n' || text_.back() == '\r')) text_.pop_back();
  if (text_.empty()) return std::nullopt;
  return std::move(text_);
}

}  // namespace engine
