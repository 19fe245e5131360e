// Whatever a local sender writes on the deep-link socket goes through the reader, in pieces as
// the socket hands them over, and then to the game's link queue. The first input byte sets the
// piece size. No input may crash, a link never outgrows the limit, and a delivered link reaches
// the listener whole, exactly once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DeepLinkReader.h"
#include "engine/platform/DeepLinks.h"
#include "engine/platform/MainThreadQueue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  static engine::DeepLinks links;
  static std::vector<std::string> got;
  static bool subscribed = (links.Subscribe([](const std::string& l) { got.push_back(l); }), true);
  (void)subscribed;
  if (size == 0) return 0;
  size_t piece = std::max<size_t>(1, data[0] * 16u);
  std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  engine::DeepLinkReader reader;
  for (size_t at = 0; at < stream.size(); at += piece)
    if (!reader.Append(stream.substr(at, piece))) break;
  if (reader.TooLong() != (stream.size() > engine::DeepLinkReader::kMaxLinkBytes)) __builtin_trap();
  auto link = reader.Finish();
  if (!link) return 0;
  if (link->empty() || link->size() > engine::DeepLinkReader::kMaxLinkBytes || stream.rfind(*link, 0) != 0)
    __builtin_trap();
  got.clear();
  links.Deliver(*link);
  engine::MainThreadQueue::Instance().Poll();
  bool printable = std::none_of(link->begin(), link->end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (got.size() != (printable ? 1u : 0u) || (printable && got[0] != *link)) __builtin_trap();
  return 0;
}
