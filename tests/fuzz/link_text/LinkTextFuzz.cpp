// Deep links and shared texts come from outside the game. Parsing must hold to the connect form,
// and masking must hide the password of every connect link it is given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/DeepLinks.h"
#include "engine/platform/ShareSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto link = engine::DeepLinks::ParseConnect(text);
  if (link) {
    auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    if (link->searchToken.empty()) __builtin_trap();
    for (char c : link->searchToken + link->password)
      if (!alnum(c)) __builtin_trap();
    std::string rebuilt = "floppetkeelo://connect?s=" + link->searchToken + "&p=" + link->password;
    if (rebuilt != text) __builtin_trap();
    // A password of a parsed link never survives masking (unless it is the mask itself).
    std::string masked = engine::ShareSheet::Mask(text);
    if (masked != "floppetkeelo://connect?s=" + link->searchToken + "&p=***") __builtin_trap();
  } else {
    (void)engine::ShareSheet::Mask(text, {std::string(text.substr(0, size / 3))});
  }
  return 0;
}
