#pragma once
// NetStream: the pooled, reference-counted bit stream in which every replicated value, event and
// message is written. A stream is a cursor over a byte buffer, most significant bit first: a value
// of n bits goes from its bit n-1 down to bit 0 into the buffer from bit 7 of each byte downward.
//
// Ownership: every AllocStream form hands a stream out with one reference; whoever keeps it
// elsewhere calls AddRef, and every holder calls Release once. At zero the stream's buffer goes back
// to the pool (or its shared count drops) and the object returns to the stream queue; it must not
// be used afterwards. A view (a stream reading another stream's buffer) holds one reference on its
// master until it is released or becomes independent by growing.
//
// Reads are bounded: every stream knows where its readable bits end (what was received, what a
// sub-stream header announced, or the furthest bit written so far). Reading past that end, or a
// length field asking for more than is left, logs "Buffer overrun" and throws NetStreamOverrun; it
// never returns stale bytes of a reused buffer nor touches memory outside the buffer.
//
// Threads: the pools (stream queue, buffer queues, shared-buffer counts, trimming counters) are
// guarded by one lock and may be used from worker threads; reference counts are atomic. A single
// stream's cursor is used by one thread at a time. The dynamic scope id queues are main-thread only.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/NetMsgId.h"

namespace Multiplayer {

/// A byte buffer of the stream pools (or one wrapped from outside). Shared ownership keeps the
/// memory valid for every stream that still reads it; the pool only recycles a buffer nobody holds.
using NetBuffer = std::shared_ptr<std::vector<uint8_t>>;

/// Thrown by every read that would go past the end of a stream's data (message "Buffer overrun").
class NetStreamOverrun : public std::runtime_error {
 public:
  NetStreamOverrun() : std::runtime_error("Buffer overrun") {}
};

class NetStream {
 public:
  // Worst-case widths and limits other code uses to size its messages.
  static constexpr int MsgId_WorstCaseBits = 4;
  static constexpr int NetId_WorstCaseBits = 15;
  static constexpr uint32_t MaxNetId = 1054;
  static constexpr uint32_t AuxNetIdRangeMin = 288;
  static constexpr uint32_t AuxNetIdRangeMax = 1054;
  static constexpr int FrameId_MaxFrameIdBits = 22;
  static constexpr int FrameId_WorstCaseBits = 25;
  static constexpr int SubStream_WorstCaseOverhead = 38;
  static constexpr int SubStream_WorstCaseZeroLen = 5;
  static constexpr int SubStream_MaxLen = 4194303;
  static constexpr int FreeBufferLimit = 1000;
  static constexpr int FreeBufferSillyLimit = 5000;

  /// Counters of the pools, for diagnostics and tests.
  struct PoolStats {
    int bufferPoolTotal = 0;
    int bufferPoolMin = 0, bufferPoolMin2 = 0, bufferPoolMin3 = 0;
    int freeTicker = 0;
    int streamQueueCount = 0;
    int sharedBufferCount = 0;             ///< buffers registered with a shared count
    std::vector<int> freeBuffersPerTier;   ///< idle buffers in each tier queue
  };

  NetStream(const NetStream&) = delete;
  NetStream& operator=(const NetStream&) = delete;

  // ---- Allocation and ownership ------------------------------------------------------------

  /// A stream over a fresh pooled buffer of the tier for `sizeBytes` (tier 0 for 0 or less).
  static NetStream* AllocStream(int sizeBytes);
  /// A view: reads `baseStream`'s buffer from bit `offsetBits` of that buffer, up to the end of
  /// `baseStream`'s data at this moment. Holds one reference on `baseStream`.
  static NetStream* AllocStream(NetStream* baseStream, int offsetBits);
  /// Wraps an existing buffer whose first `lengthBytes` bytes are the data (for received bytes).
  /// Tier < 0: the buffer is not the pool's. Tier >= 0 with `useRefCountOnBuffer`: the stream
  /// holds one count of the shared buffer (`ReuseBuffer(data, forceRegister)`).
  static NetStream* AllocStream(const NetBuffer& data, int lengthBytes, int tier, int offsetBits,
                                bool useRefCountOnBuffer, bool forceRegister);

  NetStream* AddRef();
  /// Drops one reference; returns null so a holder can clear its variable in the same statement.
  NetStream* Release();

  /// Oldest free buffer of `tier`, or a new one of 1200 << tier bytes; with `applyRefCount` it is
  /// registered as a shared buffer with count 1.
  static NetBuffer AllocateBuffer(int tier, bool applyRefCount);
  /// Gives a buffer back (the caller hands over its reference). Shared: the count drops and the
  /// buffer is queued at 0; an unregistered shared buffer is dropped.
  static void ReleaseBuffer(int tier, NetBuffer buffer, bool applyRefCount);
  /// Raises a shared buffer's count; an unregistered one is registered with count 1 when
  /// `allowAddNewEntry`, else "Reusing non allocated buffer" is logged. Returns `data`.
  static const NetBuffer& ReuseBuffer(const NetBuffer& data, bool allowAddNewEntry);

  /// Pool upkeep, once per rendered frame while a session runs: trims buffers idle for three ticks.
  static void TickPools();
  /// Forgets every pooled buffer, free stream object and shared count (session teardown).
  static void DiscardPools();
  static PoolStats GetPoolStats();

  /// Smallest tier t with 1200 << t >= n bytes.
  static int CalculateTierForSize(int n);
  static int CalculateSizeForTier(int tier);

  // ---- Dynamic scope ids (main thread only) -------------------------------------------------

  /// Next free id of 8..287 (returned ids above 31 only after the small ones run out).
  /// Throws std::runtime_error("Ran out of net IDs") when none is free.
  static uint32_t GetDynamicScopeId();
  static void ReturnDynamicScopeId(uint32_t id);

  // ---- Cursor and size ----------------------------------------------------------------------

  /// Cursor in bits from the start of this stream's data.
  int Position() const { return 8 * currentByte + currentBit - offsetBits; }
  /// Used size in whole bytes: (Position() + 7) / 8.
  int UseBuffedSize() const { return (Position() + 7) / 8; }
  /// Readable bits from the start of this stream's data, and what is left after the cursor.
  int LengthBits() const { return endBits - offsetBits; }
  int RemainingBits() const { return endBits - AbsoluteBit(); }

  void Seek(int pos);
  /// To the next multiple of 8 bits from this stream's start (a no-op when already there).
  void PadToByte();
  void Skip(int bits);
  void Advance(int bits);
  void Advance();

  void EnsureFitsBits(int extraBits);
  void EnsureFitsBytes(int extraBytes, bool pad);
  /// Moves to a pooled buffer of the tier for `targetSize` bytes, keeping the contents.
  void Expand(int targetSize);

  const NetBuffer& GetOriginalBuffer() const { return buffer; }
  /// A copy of the used bytes, from the start of this stream's data. Bits after the end of the
  /// data (the unwritten tail of the last byte) are zeros.
  std::vector<uint8_t> ToArray() const;
  /// Diagnostic digest: clears the unwritten low bits of the current byte, then MD5 of the used
  /// bytes in upper-case hexadecimal ("(null)" when it cannot be computed).
  std::string GetCRC();

  // ---- Writing ------------------------------------------------------------------------------

  void Write(bool v) { WriteBits(v ? 1u : 0u, 1); }
  /// The low `bitfull` (0..32) bits of x.
  void Write(uint32_t x, uint16_t bitfull) { WriteBits(x, bitfull); }
  /// The low `bits` bits of x's two's complement.
  void Write(int32_t x, uint16_t bits) { WriteBits(static_cast<uint32_t>(x), bits); }
  /// The low n (0..57) bits of x: exactly the bits of writing its high n - 32 bits and then its
  /// low 32 (or all n at once), in one step. Encoders that write several narrow fields pack them
  /// into one value with this, which saves a bit-insert per field.
  void WriteWide(uint64_t x, int n) {
    if (static_cast<unsigned>(n - 1) < unsigned{kWideBits} && WindowFits()) {
      WriteWindow(x, n);
      return;
    }
    WriteWideSlow(x, n);
  }
  /// The widest field WriteWide and ReadWide take: a window of 64 bits less the 7 a cursor
  /// inside a byte may need.
  static constexpr int kWideBits = 57;
  void Write(uint8_t b);
  void WriteMsgId(NetMsgId id);
  /// Signed two-tier: bit 1 + `bitsmall` bits when x fits them, else bit 0 + `bitlarge` bits.
  void Write(int32_t x, uint16_t bitsmall, uint16_t bitlarge);
  /// Signed three-tier: 1 + small, 01 + medium, 00 + large.
  void Write(int32_t x, uint16_t bitsmall, uint16_t bitmed, uint16_t bitlarge);
  void Write(uint32_t x, uint16_t bitsmall, uint16_t bitlarge);
  void Write(uint32_t x, uint16_t bitsmall, uint16_t bitmed, uint16_t bitlarge);
  /// Ids below 31 in 5 bits, else 31 in 5 bits and id - 31 in 10 bits (0..1054).
  void WriteNetId(uint32_t id);
  /// 0 as bit 1; otherwise bit 0 and the difference to `streamFrameId` as signed (5, 9, 22).
  void WriteFrameId(int32_t frameId, int32_t streamFrameId);
  /// A sub-stream: length in bytes as unsigned (4, 14, 22), then the bytes (aligned from 16 on).
  /// A null or empty stream writes the 5 bits of an empty sub-stream.
  void WriteStream(const NetStream* s);
  /// Pad, length in `lenBits` (8 or 32) bits, the bytes.
  void WriteArray(std::span<const uint8_t> a, uint16_t lenBits);
  /// Length in `lenBits` bits at the cursor, pad, the bytes.
  void WriteArray2(std::span<const uint8_t> a, uint16_t lenBits);
  /// Pad, then `len` bytes of `a` from `srcOffset`, no length field.
  void WriteFixedArray(std::span<const uint8_t> a, int len, int srcOffset);
  /// UTF-8 bytes as WriteArray(bytes, 32).
  void Write(std::string_view text);
  void Write(const char* text) { Write(std::string_view(text)); }

  // ---- Reading (each throws NetStreamOverrun past the end) --------------------------------------

  bool ReadBool() { return ReadBits(1) != 0; }
  uint32_t ReadUInt32(uint16_t bitfull) { return ReadBits(bitfull); }
  /// n (0..57) bits as WriteWide wrote them.
  uint64_t ReadWide(int n) {
    if (n > 0 && n <= kWideBits && currentByte >= 0 && currentByte + 8 <= BufferSize() &&
        int64_t{8} * currentByte + currentBit + n <= endBits) {
      const int end = currentBit + n;
      const uint64_t w = LoadWindow(buffer->data() + currentByte);
      currentByte += end >> 3;
      currentBit = end & 7;
      return (w >> (64 - end)) & ((uint64_t{1} << n) - 1);
    }
    if (n < 0 || n > kWideBits) throw std::logic_error("Bit count out of range");
    CheckReadable(n);
    if (n <= 32) return ReadBits(n);
    const uint64_t high = ReadBits(n - 32);
    return (high << 32) | ReadBits(32);
  }
  /// Sign-extended from bit `bitfull` - 1.
  int32_t ReadInt32(uint16_t bitfull) {
    uint32_t v = ReadBits(bitfull);
    if (bitfull > 0 && bitfull < 32 && ((v >> (bitfull - 1)) & 1u)) v |= ~((1u << bitfull) - 1u);
    return static_cast<int32_t>(v);
  }
  uint8_t ReadByte();
  NetMsgId ReadMsgId();
  int32_t ReadInt32(uint16_t bitsmall, uint16_t bitlarge);
  int32_t ReadInt32(uint16_t bitsmall, uint16_t bitmed, uint16_t bitlarge);
  uint32_t ReadUInt32(uint16_t bitsmall, uint16_t bitlarge);
  uint32_t ReadUInt32(uint16_t bitsmall, uint16_t bitmed, uint16_t bitlarge);
  uint32_t ReadNetId();
  /// 0 for the bit 1; otherwise (streamFrameId + difference) modulo 2^22.
  int32_t ReadFrameId(int32_t streamFrameId);
  /// Null for an empty sub-stream. Otherwise a view of the payload (the cursor moves past it), or
  /// with `forceIndependent` a new pooled stream holding a copy. The caller releases the result.
  NetStream* ReadStream(bool forceIndependent);
  std::vector<uint8_t> ReadArray(uint16_t lenBits);
  std::vector<uint8_t> ReadArray2(uint16_t lenBits);
  std::vector<uint8_t> ReadFixedArray(int len);
  std::string ReadString();

  // ---- Sizes --------------------------------------------------------------------------------

  /// Bits of the unsigned three-tier form: s + 1, m + 2 or l + 2.
  static int PredictWriteLen(uint32_t x, uint16_t s, uint16_t m, uint16_t l);
  static int PredictNetIdSize(uint32_t id);
  /// Bit position after writing a sub-stream of `size` bytes at `bitpos`.
  static uint32_t PredictStreamAdvance(uint32_t size, uint32_t bitpos);

 private:
  friend struct NetStreamPools;
  friend class NetStreamWriter;  // takes the cursor into registers for a run of fields
  NetStream() = default;

  int AbsoluteBit() const { return 8 * currentByte + currentBit; }
  int BufferSize() const { return buffer ? static_cast<int>(buffer->size()) : 0; }
  /// A pooled buffer of this stream alone: not a view's master buffer, not shared by count,
  /// not wrapped from outside. Bytes past its data end belong to nobody.
  bool OwnsBuffer() const {
    // Tier not negative and flag bit 0 clear, in one test.
    return masterStream == nullptr && (static_cast<uint32_t>(bufferTierAndFlags) & 0x80000001u) == 0;
  }
  /// Whether the eight bytes from the cursor's byte lie in the buffer (a negative byte index
  /// turns into a huge unsigned one and fails too).
  bool WindowFits() const {
    return buffer && uint64_t{static_cast<uint32_t>(currentByte)} + 8 <= buffer->size();
  }
  void SetCursor(int absoluteBit);
  void MarkWritten() {
    int bit = AbsoluteBit();
    if (bit > endBits) endBits = bit;
  }
  void CheckReadable(int64_t bits) const;
  [[noreturn]] static void Overrun();
  // The bit writer and reader, inline: every field of every replicated value goes through
  // them. They work on a 64-bit big-endian window over the eight bytes from the cursor's byte (a
  // field of up to 32 bits starting at bit 0..7 of that byte spans at most five of them): one
  // load, a masked insert and one store instead of a loop over bytes. An unusual width, a
  // cursor near or past the end of the buffer and every refused read take the byte loop.
  void WriteBits(uint32_t x, int n) {
    if (static_cast<unsigned>(n - 1) < 32u && WindowFits()) {
      WriteWindow(x, n);
      return;
    }
    WriteBitsSlow(x, n);
  }
  /// n (1..57) bits into the window at the cursor; the caller checked that the eight bytes from
  /// the cursor's byte are in the buffer.
  void WriteWindow(uint64_t x, int n) {
    // The cursor and the data end are read once into locals and stored once after the window:
    // the window store goes through a byte pointer, which may alias any member, so reading them
    // after it would reload each one from memory on every field.
    const int byte = currentByte, bit = currentBit, dataEnd = endBits;
    const int abs = 8 * byte + bit;
    const int end = bit + n;  // bits of the window in use, at most 64
    // The low n bits of x moved to the top of the window, then down past the cursor's bit:
    // two shifts, and the bits of x above n fall out on the way.
    const uint64_t field = (x << (64 - n)) >> bit;
    uint8_t* at = buffer->data() + byte;
    uint64_t w;
    if (abs >= dataEnd && OwnsBuffer()) {
      // Appending to a buffer nobody else writes: only the bits before the cursor in its byte
      // are kept; what follows the field lies past the end of the data (never read). Loading
      // the window instead would read back bytes the previous field's store just wrote at
      // another offset, which stalls on every field.
      w = (uint64_t{static_cast<uint8_t>(at[0] & (0xFF00u >> bit))} << 56) | field;
    } else {
      w = (LoadWindow(at) & ~((~uint64_t{0} << (64 - n)) >> bit)) | field;
    }
    StoreWindow(at, w);
    currentByte = byte + (end >> 3);
    currentBit = end & 7;
    endBits = std::max(dataEnd, abs + n);
  }
  uint32_t ReadBits(int n) {
    if (n > 0 && n <= 32 && currentByte >= 0 && currentByte + 8 <= BufferSize() &&
        int64_t{8} * currentByte + currentBit + n <= endBits) {
      // Bits of the window past the end of the data are loaded but shifted out.
      const int end = currentBit + n;
      const uint64_t w = LoadWindow(buffer->data() + currentByte);
      currentByte += end >> 3;
      currentBit = end & 7;
      return static_cast<uint32_t>((w >> (64 - end)) & (n == 32 ? 0xFFFFFFFFull : ((uint64_t{1} << n) - 1)));
    }
    return ReadBitsSlow(n);
  }
  static uint64_t LoadWindow(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
  }
  /// One store of the whole window: the bytes past the field go back as they were loaded, or
  /// lie past the end of the data.
  static void StoreWindow(uint8_t* p, uint64_t w) {
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    std::memcpy(p, &w, sizeof w);
  }
  /// Byte by byte, growing the buffer when the cursor is past its end; checks the width and,
  /// for reads, the end of the data.
  void WriteBitsSlow(uint32_t x, int n);
  /// WriteWide where the window does not fit: checks the width, then the high and low parts.
  void WriteWideSlow(uint64_t x, int n);
  uint32_t ReadBitsSlow(int n);
  /// Writes zero bits up to the next byte boundary (writers pad with zeros, readers skip).
  void WritePad();
  /// Whole bytes at a padded cursor: a block copy unless the stream starts inside a byte.
  void WriteAlignedBytes(const uint8_t* src, int n);
  void ReadAlignedBytes(uint8_t* dst, int n);
  /// Copies the first `n` bytes of this stream's data (bit-shifted when its start is unaligned),
  /// with zeros for every bit past the end of the data.
  void CopyOut(uint8_t* dst, int n) const;
  void Alloc(int tier);
  void ReleaseStream();

  NetBuffer buffer;
  NetStream* masterStream = nullptr;
  int32_t bufferTierAndFlags = -1;
  std::atomic<int32_t> streamRefCount{0};
  int32_t offsetBits = 0;
  int32_t currentByte = 0;
  int32_t currentBit = 0;
  /// Absolute bit index in `buffer` where the readable data ends.
  int32_t endBits = 0;
};

}  // namespace Multiplayer
