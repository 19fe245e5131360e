/*
 * Packs and unpacks fields bit by bit, lowest bit first, so a one-bit flag shifts everything after
 * it off the byte boundary. Strings go through the blob methods, which put a 16-bit length before
 * the raw bytes. Raw copies move whole bytes while the position is a multiple of eight and go
 * through single bits otherwise, with the same layout either way.
 */
#include "engine/net/Packet.h"

namespace engine {

void PacketWriter::WriteBits(uint32_t value, int bits) {
  if (bits < 0 || bits > 32) throw PacketError("Bad bit count");
  // Rounds the new total up to whole bytes: after 9 bits, 7 more still fit in 2 bytes, but 8 more
  // need a third. Checked before the loop, so a refused value leaves the packet unchanged.
  if ((bitCount_ + static_cast<size_t>(bits) + 7) / 8 > maxBytes_) throw PacketError("Packet full");
  for (int i = 0; i < bits; ++i) {
    size_t byte = bitCount_ / 8;
    if (byte >= bytes_.size()) bytes_.push_back(0);
    if ((value >> i) & 1u) bytes_[byte] |= static_cast<uint8_t>(1u << (bitCount_ % 8));
    ++bitCount_;
  }
}

void PacketWriter::WriteString(std::string_view s) {
  WriteBlob(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
}

void PacketWriter::WriteBlob(std::span<const uint8_t> bytes) {
  if (bytes.size() > 0xFFFF) throw PacketError("Field too long");
  WriteUShort(static_cast<uint16_t>(bytes.size()));
  WriteRaw(bytes);
}

void PacketWriter::WriteRaw(std::span<const uint8_t> bytes) {
  if (ByteCount() + bytes.size() > maxBytes_) throw PacketError("Packet full");
  if (bitCount_ % 8 == 0) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    bitCount_ += bytes.size() * 8;
    return;
  }
  for (uint8_t b : bytes) WriteBits(b, 8);
}

uint32_t PacketReader::ReadBits(int bits) {
  if (bits < 0 || bits > 32) throw PacketError("Bad bit count");
  if (static_cast<size_t>(bits) > BitsLeft()) throw PacketError("Read past end of packet");
  uint32_t v = 0;
  for (int i = 0; i < bits; ++i) {
    if ((data_[bitPos_ / 8] >> (bitPos_ % 8)) & 1u) v |= (1u << i);
    ++bitPos_;
  }
  return v;
}

std::string PacketReader::ReadString(size_t maxBytes) {
  std::vector<uint8_t> b = ReadBlob(maxBytes);
  return std::string(b.begin(), b.end());
}

std::vector<uint8_t> PacketReader::ReadBlob(size_t maxBytes) {
  size_t n = ReadUShort();
  if (n > maxBytes) throw PacketError("Field longer than allowed");
  return ReadRaw(n);
}

std::vector<uint8_t> PacketReader::ReadRaw(size_t count) {
  // Must come before the allocation, so that a length taken from the input cannot reserve more
  // memory than the input itself holds.
  if (count > BytesLeft()) throw PacketError("Read past end of packet");
  std::vector<uint8_t> out(count);
  if (bitPos_ % 8 == 0) {
    for (size_t i = 0; i < count; ++i) out[i] = data_[bitPos_ / 8 + i];
    bitPos_ += count * 8;
  } else {
    for (auto& b : out) b = static_cast<uint8_t>(ReadBits(8));
  }
  return out;
}

}  // namespace engine
