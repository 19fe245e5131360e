/*
 * Formats an IPv4 address as dotted text through inet_ntop, giving "?" if that fails.
 */
#include "engine/net/NetTypes.h"

#include <arpa/inet.h>

namespace engine {

std::string AddressText(uint32_t address) {
  char buf[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = address;
  if (!inet_ntop(AF_INET, &a, buf, sizeof buf)) return "?";
  return buf;
}

}  // namespace engine
