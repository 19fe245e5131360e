#pragma once
// Tokens: small typed records the session layer carries for the game (the session's custom
// data, connect, accept, refusal and disconnect tokens). The game registers each token class by
// type; both ends must register the same classes in the same order, because the wire names a
// token by its registration number. The layer never looks inside a token and never logs one.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/net/Packet.h"

namespace engine {

class ProtocolToken {
 public:
  virtual ~ProtocolToken() = default;
  virtual void Write(PacketWriter& w) const = 0;
  /// Reads what Write wrote. May throw PacketError (or anything else) on bad input.
  virtual void Read(PacketReader& r) = 0;
};

/// Largest serialised token, type byte included.
inline constexpr size_t kMaxTokenBytes = 512;

class TokenRegistry {
 public:
  template <typename T>
  void Register() {
    RegisterFactory(std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
  }
  void Clear() { entries_.clear(); }
  bool IsRegistered(const ProtocolToken& token) const { return TypeNumber(token) != 0; }
  size_t Count() const { return entries_.size(); }

  /// Type number and payload; an empty result for no token. Throws std::logic_error with
  /// "Token class not registered" for an unregistered class and PacketError when the token
  /// does not fit kMaxTokenBytes.
  std::vector<uint8_t> Serialize(const ProtocolToken* token) const;
  /// The token of those bytes, or null for none. An unknown type number, a read that fails, or
  /// bytes left over give null and set error (when given) to a short reason; never throws.
  std::unique_ptr<ProtocolToken> Deserialize(std::span<const uint8_t> bytes, std::string* error = nullptr) const;

 private:
  struct Entry {
    std::type_index type;
    std::function<std::unique_ptr<ProtocolToken>()> make;
  };
  void RegisterFactory(std::type_index type, std::function<std::unique_ptr<ProtocolToken>()> make);
  uint8_t TypeNumber(const ProtocolToken& token) const;
  std::vector<Entry> entries_;
};

}  // namespace engine
