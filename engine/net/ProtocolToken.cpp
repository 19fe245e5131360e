/*
 * Gives each registered token class a one-byte number and uses it to rebuild a token as its own
 * class from bytes. The number is the position in entries_ plus one, which keeps 0 for a class
 * that is not registered, so the order of registration is part of the wire format.
 */
#include "engine/net/ProtocolToken.h"

#include <stdexcept>

namespace engine {

void TokenRegistry::RegisterFactory(std::type_index type, std::function<std::unique_ptr<ProtocolToken>()> make) {
  for (auto& e : entries_)
    if (e.type == type) return;  // registering again after a restart keeps the first number
  // Numbers run from 1 to 255 so that they fit the type byte.
  if (entries_.size() >= 255) throw std::logic_error("Too many token classes");
  entries_.push_back(Entry{type, std::move(make)});
}

uint8_t TokenRegistry::TypeNumber(const ProtocolToken& token) const {
  std::type_index t(typeid(token));
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].type == t) return static_cast<uint8_t>(i + 1);
  return 0;
}

std::vector<uint8_t> TokenRegistry::Serialize(const ProtocolToken* token) const {
  if (!token) return {};
  uint8_t n = TypeNumber(*token);
  if (n == 0) throw std::logic_error("Token class not registered");
  PacketWriter w(kMaxTokenBytes);
  w.WriteByte(n);
  token->Write(w);
  return w.Take();
}

std::unique_ptr<ProtocolToken> TokenRegistry::Deserialize(std::span<const uint8_t> bytes, std::string* error) const {
  auto fail = [&](const char* why) -> std::unique_ptr<ProtocolToken> {
    if (error) *error = why;
    return nullptr;
  };
  if (error) error->clear();
  // Mirrors Serialize, which gives no bytes for a null token. The cleared error tells this null
  // from a failed read.
  if (bytes.empty()) return nullptr;
  if (bytes.size() > kMaxTokenBytes) return fail("token too long");
  uint8_t n = bytes[0];
  if (n == 0 || n > entries_.size()) return fail("unknown token type");
  std::unique_ptr<ProtocolToken> token = entries_[n - 1].make();
  try {
    PacketReader r(bytes.subspan(1));
    token->Read(r);
    // Up to 7 unread bits pass as padding; a whole spare byte does not.
    if (!r.AtEnd()) return fail("token has trailing bytes");
  } catch (const std::exception&) {
    return fail("token unreadable");
  }
  return token;
}

}  // namespace engine
