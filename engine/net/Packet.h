#pragma once
// Bit-packed packet primitives shared by tokens and every message of the session layer:
// byte = 8 bits, bool = 1 bit, short = 16 bits, int = 32 bits, string = a 16-bit byte count and
// the UTF-8 bytes. Both ends are bounded: a writer refuses to grow past its limit and a reader
// never reads past its input or accepts a count larger than what is left, so a hostile length
// can cost nothing. Failures throw PacketError; packet handlers catch it and drop the input.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PacketError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PacketWriter {
 public:
  explicit PacketWriter(size_t maxBytes = 64 * 1024) : maxBytes_(maxBytes) {}

  void WriteBits(uint32_t value, int bits);
  void WriteByte(uint8_t v) { WriteBits(v, 8); }
  void WriteBool(bool v) { WriteBits(v ? 1u : 0u, 1); }
  void WriteShort(int16_t v) { WriteBits(static_cast<uint16_t>(v), 16); }
  void WriteUShort(uint16_t v) { WriteBits(v, 16); }
  void WriteInt(int32_t v) { WriteBits(static_cast<uint32_t>(v), 32); }
  void WriteUInt(uint32_t v) { WriteBits(v, 32); }
  /// A 16-bit byte count and the bytes; longer texts throw rather than being cut.
  void WriteString(std::string_view s);
  /// A 16-bit byte count and raw bytes.
  void WriteBlob(std::span<const uint8_t> bytes);
  /// Raw bytes with no count (the reader must know the length).
  void WriteRaw(std::span<const uint8_t> bytes);

  size_t BitCount() const { return bitCount_; }
  size_t ByteCount() const { return (bitCount_ + 7) / 8; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  size_t bitCount_ = 0;
  size_t maxBytes_;
};

class PacketReader {
 public:
  explicit PacketReader(std::span<const uint8_t> data) : data_(data) {}

  uint32_t ReadBits(int bits);
  uint8_t ReadByte() { return static_cast<uint8_t>(ReadBits(8)); }
  bool ReadBool() { return ReadBits(1) != 0; }
  int16_t ReadShort() { return static_cast<int16_t>(ReadBits(16)); }
  uint16_t ReadUShort() { return static_cast<uint16_t>(ReadBits(16)); }
  int32_t ReadInt() { return static_cast<int32_t>(ReadBits(32)); }
  uint32_t ReadUInt() { return ReadBits(32); }
  /// Reads a counted string of at most maxBytes bytes (and never more than what is left).
  std::string ReadString(size_t maxBytes = 0xFFFF);
  std::vector<uint8_t> ReadBlob(size_t maxBytes = 0xFFFF);
  std::vector<uint8_t> ReadRaw(size_t count);

  size_t BitsLeft() const { return data_.size() * 8 - bitPos_; }
  size_t BytesLeft() const { return BitsLeft() / 8; }
  /// True when only the zero padding of the last byte is left.
  bool AtEnd() const { return BitsLeft() < 8; }

 private:
  std::span<const uint8_t> data_;
  size_t bitPos_ = 0;
};

}  // namespace engine
