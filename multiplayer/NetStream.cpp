// NetStream's cursor, the bit writer and reader, and every encoding built on them.
#include "multiplayer/NetStream.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "multiplayer/Md5.h"
#include "multiplayer/NetBits.h"

namespace Multiplayer {

using NetBits::CheckBitCount;
using NetBits::FitsSigned;
using NetBits::FitsUnsigned;

namespace {
// A shift of a 32-bit value by 32 is undefined, so the full width gets its own case; n = 3 gives
// binary 111.
uint32_t LowMask(int n) { return n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1u); }
}  // namespace

void NetStream::Overrun() {
  engine::Log::Error("Buffer overrun");
  throw NetStreamOverrun();
}

// The count is 64-bit because callers multiply a length field of up to 32 bits by 8. Nothing has
// moved when this throws, so a refused read leaves the cursor where it was.
void NetStream::CheckReadable(int64_t bits) const {
  if (bits < 0 || AbsoluteBit() + bits > endBits) Overrun();
}

// Takes a bit index counted from the start of the buffer, not of this stream: 21 becomes byte 2,
// bit 5. Callers holding a stream position add offsetBits first, as Seek does.
void NetStream::SetCursor(int absoluteBit) {
  currentByte = absoluteBit >> 3;
  currentBit = absoluteBit & 7;
}

// ---- Cursor and size --------------------------------------------------------------------------

void NetStream::Seek(int pos) {
  // The sum is formed in 64 bits so that it cannot wrap before the range test. Seeking never moves
  // endBits: a cursor placed past the data can write there, but reads still throw.
  int64_t target = int64_t{offsetBits} + pos;
  if (pos < 0 || target > INT32_MAX / 2) throw std::logic_error("NetStream seek out of range");
  SetCursor(static_cast<int>(target));
}

void NetStream::PadToByte() {
  // Counted from this stream's own start: a sub-stream view may begin inside a byte of its
  // container, and its writer padded relative to the start of its own buffer.
  int rem = Position() & 7;
  // In a view with offsetBits 3 and the cursor at absolute bit 13, Position() is 10 and rem 2, so
  // the cursor goes to absolute bit 19, which is position 16.
  if (rem > 0) SetCursor(AbsoluteBit() + 8 - rem);
}

// A negative count moves back, down to the start of this stream's data; Seek throws beyond that.
void NetStream::Skip(int bits) { Seek(Position() + bits); }
void NetStream::Advance(int bits) { Seek(Position() + bits); }
void NetStream::Advance() { Seek(Position() + 1); }

void NetStream::EnsureFitsBits(int extraBits) {
  // Counts from the start of the buffer and rounds up to whole bytes: byte 10, bit 3 and 6 more
  // bits need (80 + 3 + 6 + 7) / 8 = 12 bytes.
  int64_t need = (int64_t{8} * currentByte + currentBit + extraBits + 7) / 8;
  if (need > BufferSize()) Expand(static_cast<int>(std::min<int64_t>(need, INT32_MAX)));
}

void NetStream::EnsureFitsBytes(int extraBytes, bool pad) {
  // With pad set, an aligned cursor still reserves a full extra byte; the result is an upper
  // bound, not an exact size.
  int64_t bits = int64_t{8} * extraBytes + (pad ? 8 - currentBit : 0);
  EnsureFitsBits(static_cast<int>(std::min<int64_t>(bits, INT32_MAX - 64)));
}

void NetStream::Expand(int targetSize) {
  // A negative tier marks a buffer that is not the pool's. Growing it is only logged and still
  // goes ahead, and later writes land in the pooled buffer instead of the wrapped one.
  if (bufferTierAndFlags < 0) engine::Log::Warning("Expanding non pooled NetStream");
  Alloc(CalculateTierForSize(targetSize));
}

void NetStream::CopyOut(uint8_t* dst, int n) const {
  if (n <= 0) return;
  // Clearing the whole destination first means that the early return and a short source below
  // still leave every one of the n bytes defined.
  std::memset(dst, 0, static_cast<size_t>(n));
  // Only bits that were written or received are copied; anything after them (the tail of the
  // last byte, a gap left by seeking forward) goes out as zeros, never as stale buffer contents.
  const int64_t readable = std::min<int64_t>(endBits, int64_t{8} * BufferSize()) - offsetBits;
  const int64_t bits = std::min<int64_t>(readable, int64_t{8} * n);
  if (bits <= 0) return;
  const uint8_t* src = buffer->data();
  const int fullBytes = static_cast<int>(bits / 8);
  const int startByte = offsetBits >> 3;
  const int shift = offsetBits & 7;
  if (shift == 0) {
    std::memcpy(dst, src + startByte, static_cast<size_t>(fullBytes));
  } else {
    // Each output byte joins two neighbours: with shift 3, the low five bits of one source byte
    // and the top three of the next. The extra byte read at i + 1 holds bits of this same output
    // byte, so it lies within the readable data.
    for (int i = 0; i < fullBytes; ++i)
      dst[i] = static_cast<uint8_t>((src[startByte + i] << shift) | (src[startByte + i + 1] >> (8 - shift)));
  }
  // The bits that do not fill a byte are gathered from the top down: of 19 readable bits, two
  // bytes are copied whole and the last three land in bits 7 to 5 of the third.
  const int restBits = static_cast<int>(bits % 8);
  unsigned last = 0;
  for (int k = 0; k < restBits; ++k) {
    int64_t p = int64_t{offsetBits} + 8 * int64_t{fullBytes} + k;
    last |= ((src[p >> 3] >> (7 - (p & 7))) & 1u) << (7 - k);
  }
  if (restBits > 0) dst[fullBytes] = static_cast<uint8_t>(last);
}

std::vector<uint8_t> NetStream::ToArray() const {
  // The size follows the cursor, not the end of the data, so a stream that was rewound or read
  // half-way gives only the bytes up to its cursor.
  std::vector<uint8_t> out(static_cast<size_t>(std::max(UseBuffedSize(), 0)));
  CopyOut(out.data(), static_cast<int>(out.size()));
  return out;
}

// Changes the buffer as well as reading it. With currentBit 3 the mask's low byte is 0xE0, which
// keeps the three bits before the cursor.
std::string NetStream::GetCRC() {
  try {
    // Only bits nobody wrote are cleared: in a stream read half-way they are data.
    if (currentBit > 0 && currentByte < BufferSize() && AbsoluteBit() >= endBits) {
      (*buffer)[currentByte] &= static_cast<uint8_t>(0xFF00u >> currentBit);
    }
    std::vector<uint8_t> bytes = ToArray();
    return Md5::Hex(bytes);
  } catch (const std::exception&) {
    return "(null)";
  }
}

// ---- Bit writer and reader --------------------------------------------------------------------

void NetStream::WriteBitsSlow(uint32_t x, int n) {
  CheckBitCount(n);
  while (n > 0) {
    // The cursor may also have been moved past the end by Seek or Skip.
    if (currentByte >= BufferSize()) Expand(currentByte + 32);
    // Taken anew in each round and after the growth check, because Expand replaces the buffer and
    // would leave an older reference dangling.
    uint8_t& byte = (*buffer)[currentByte];
    int free = 8 - currentBit;
    // A field that exactly fills the byte must take the other branch, so that currentBit returns
    // to 0 and never reaches 8.
    if (n < free) {
      // The n bits land at bits (free - 1) .. (free - n); the rest of the byte is kept.
      unsigned mask = ((1u << n) - 1u) << (free - n);
      unsigned bits = ((x & LowMask(n)) << (free - n)) & mask;
      byte = static_cast<uint8_t>((byte & ~mask) | bits);
      currentBit += n;
      break;
    }
    unsigned mask = (1u << free) - 1u;
    unsigned bits = (x >> (n - free)) & mask;
    byte = static_cast<uint8_t>((byte & ~mask) | bits);
    currentBit = 0;
    ++currentByte;
    n -= free;
  }
  // The end of the data only ever rises here, so overwriting an earlier field leaves the later
  // ones readable.
  MarkWritten();
}

void NetStream::WriteWideSlow(uint64_t x, int n) {
  if (n < 0 || n > kWideBits) throw std::logic_error("Bit count out of range");
  // A field of 40 bits goes out as its high 8 and then its low 32, the same order in which
  // ReadWide joins them.
  if (n > 32) WriteBits(static_cast<uint32_t>(x >> 32), n - 32);
  WriteBits(static_cast<uint32_t>(x), n > 32 ? 32 : n);
}

uint32_t NetStream::ReadBitsSlow(int n) {
  CheckBitCount(n);
  // Checked for the whole field before the first byte is touched, so the loop needs no test of its
  // own.
  CheckReadable(n);
  uint32_t value = 0;
  while (n > 0) {
    uint8_t byte = (*buffer)[currentByte];
    int free = 8 - currentBit;
    if (n < free) {
      value = (value << n) | ((byte >> (free - n)) & ((1u << n) - 1u));
      currentBit += n;
      break;
    }
    value = (value << free) | (byte & ((1u << free) - 1u));
    currentBit = 0;
    ++currentByte;
    n -= free;
  }
  return value;
}

// Uses the same stream-relative boundary as PadToByte, so writer and reader agree, but really
// writes the zeros and thereby extends the data. At position 13 it writes three bits.
void NetStream::WritePad() {
  int rem = Position() & 7;
  if (rem > 0) WriteBits(0, 8 - rem);
}

void NetStream::WriteAlignedBytes(const uint8_t* src, int n) {
  if (n <= 0) return;
  if (currentBit != 0) {  // only in a view that starts inside a byte
    for (int i = 0; i < n; ++i) WriteBits(src[i], 8);
    return;
  }
  // Must come before data() is taken, since growing moves the stream to another buffer.
  EnsureFitsBytes(n, false);
  std::memcpy(buffer->data() + currentByte, src, static_cast<size_t>(n));
  currentByte += n;
  MarkWritten();
}

void NetStream::ReadAlignedBytes(uint8_t* dst, int n) {
  if (n <= 0) return;
  CheckReadable(int64_t{8} * n);
  if (currentBit != 0) {
    for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(ReadBits(8));
    return;
  }
  std::memcpy(dst, buffer->data() + currentByte, static_cast<size_t>(n));
  currentByte += n;
}

// ---- Plain values -----------------------------------------------------------------------------

void NetStream::Write(uint8_t b) { WriteBits(b, 8); }
void NetStream::WriteMsgId(NetMsgId id) { WriteBits(static_cast<uint32_t>(id), MsgId_WorstCaseBits); }

uint8_t NetStream::ReadByte() { return static_cast<uint8_t>(ReadBits(8)); }
NetMsgId NetStream::ReadMsgId() { return static_cast<NetMsgId>(ReadBits(MsgId_WorstCaseBits)); }

// ---- Tiered integers --------------------------------------------------------------------------

void NetStream::Write(int32_t x, uint16_t bitsmall, uint16_t bitlarge) {
  // The leading bit tells the reader which width follows: with bitsmall 5, -3 is written as 1 and
  // then 11101. The large width is not checked, so a value too wide for it keeps only its low
  // bits.
  if (FitsSigned(x, bitsmall)) {
    Write(true);
    Write(x, bitsmall);
  } else {
    Write(false);
    Write(x, bitlarge);
  }
}

// Tiers are tried from narrow to wide. With widths 5, 9 and 22, the value 100 misses the first and
// takes 0, 1 and nine bits, 11 in all.
void NetStream::Write(int32_t x, uint16_t bitsmall, uint16_t bitmed, uint16_t bitlarge) {
  if (FitsSigned(x, bitsmall)) {
    Write(true);
    Write(x, bitsmall);
    return;
  }
  Write(false);
  if (FitsSigned(x, bitmed)) {
    Write(true);
    Write(x, bitmed);
  } else {
    Write(false);
    Write(x, bitlarge);
  }
}

void NetStream::Write(uint32_t x, uint16_t bitsmall, uint16_t bitlarge) {
  if (FitsUnsigned(x, bitsmall)) {
    Write(true);
    Write(x, bitsmall);
  } else {
    Write(false);
    Write(x, bitlarge);
  }
}

// Without a sign bit each width reaches twice as far up as in the signed form: five bits hold up
// to 31 rather than 15. Values must be read back with ReadUInt32, as ReadInt32 would sign-extend
// them.
void NetStream::Write(uint32_t x, uint16_t bitsmall, uint16_t bitmed, uint16_t bitlarge) {
  if (FitsUnsigned(x, bitsmall)) {
    Write(true);
    Write(x, bitsmall);
    return;
  }
  Write(false);
  if (FitsUnsigned(x, bitmed)) {
    Write(true);
    Write(x, bitmed);
  } else {
    Write(false);
    Write(x, bitlarge);
  }
}

// The widths are not in the stream. Reader and writer must pass the same ones in the same order,
// or every later field is misread.
int32_t NetStream::ReadInt32(uint16_t bitsmall, uint16_t bitlarge) {
  return ReadBool() ? ReadInt32(bitsmall) : ReadInt32(bitlarge);
}

int32_t NetStream::ReadInt32(uint16_t bitsmall, uint16_t bitmed, uint16_t bitlarge) {
  if (ReadBool()) return ReadInt32(bitsmall);
  return ReadBool() ? ReadInt32(bitmed) : ReadInt32(bitlarge);
}

uint32_t NetStream::ReadUInt32(uint16_t bitsmall, uint16_t bitlarge) {
  return ReadBool() ? ReadUInt32(bitsmall) : ReadUInt32(bitlarge);
}

uint32_t NetStream::ReadUInt32(uint16_t bitsmall, uint16_t bitmed, uint16_t bitlarge) {
  if (ReadBool()) return ReadUInt32(bitsmall);
  return ReadBool() ? ReadUInt32(bitmed) : ReadUInt32(bitlarge);
}

// ---- Ids --------------------------------------------------------------------------------------

void NetStream::WriteNetId(uint32_t id) {
  // A larger id would be cut to its low bits and name another scope on the receiver.
  if (id > MaxNetId) throw std::logic_error("Net id out of range");
  // The five-bit value 31 is reserved as the mark of the long form, so id 31 itself is written as
  // 31 and 0, and the largest, 1054, as 31 and 1023.
  if (id < 31) {
    Write(id, 5);
  } else {
    Write(31u, 5);
    Write(id - 31, 10);
  }
}

uint32_t NetStream::ReadNetId() {
  uint32_t id = ReadUInt32(5);
  if (id < 31) return id;
  return 31 + ReadUInt32(10);
}

void NetStream::WriteFrameId(int32_t frameId, int32_t streamFrameId) {
  if (frameId == 0) {
    Write(true);
    return;
  }
  Write(false);
  // Only the low 22 bits of the difference matter: the reader works modulo 2^22.
  int64_t diff = int64_t{frameId} - streamFrameId;
  // Frame 100 in a stream of frame 103 gives -3, which takes 1 + 1 + 5 = 7 bits; the widest case
  // is 1 + 2 + 22 = 25, the value of FrameId_WorstCaseBits.
  Write(static_cast<int32_t>(static_cast<uint32_t>(diff)), 5, 9, FrameId_MaxFrameIdBits);
}

int32_t NetStream::ReadFrameId(int32_t streamFrameId) {
  if (ReadBool()) return 0;
  int32_t diff = ReadInt32(5, 9, FrameId_MaxFrameIdBits);
  // Added as unsigned so that wrapping is defined. With stream frame 0x3FFFFE and a difference of
  // 3, the mask turns 0x400001 into frame 1.
  uint32_t sum = static_cast<uint32_t>(streamFrameId) + static_cast<uint32_t>(diff);
  return static_cast<int32_t>(sum & 0x3FFFFFu);
}

// ---- Sub-streams ------------------------------------------------------------------------------

void NetStream::WriteStream(const NetStream* s) {
  // The length comes from the inner stream's cursor, so that stream must stand at its end: one
  // rewound to 0 is written as empty.
  int len = (s && s->Position() > 0) ? s->UseBuffedSize() : 0;
  if (len > SubStream_MaxLen) throw std::logic_error("Sub-stream too long");
  Write(static_cast<uint32_t>(len), 4, 14, 22);
  if (len == 0) return;
  // Copy first: the inner stream may share this stream's buffer, which growing would replace.
  std::vector<uint8_t> bytes(static_cast<size_t>(len));
  s->CopyOut(bytes.data(), len);
  // Sixteen is the first length that no longer fits the four-bit tier. ReadStream pads from the
  // same limit, and PredictStreamAdvance counts on it too; the three must change together.
  if (len < 16) {
    for (uint8_t b : bytes) Write(b);
  } else {
    WritePad();
    WriteAlignedBytes(bytes.data(), len);
  }
}

NetStream* NetStream::ReadStream(bool forceIndependent) {
  uint32_t len = ReadUInt32(4, 14, 22);
  if (len == 0) return nullptr;
  if (len >= 16) PadToByte();
  // Runs before any stream is allocated, so a refused length leaves nothing to release.
  CheckReadable(int64_t{8} * len);
  const int start = AbsoluteBit();
  const int bits = static_cast<int>(8 * len);
  NetStream* result;
  if (!forceIndependent) {
    result = AllocStream(this, start);
    // Narrows the view from the container's end to its own payload; a read past it throws instead
    // of running into the container's next fields.
    result->endBits = start + bits;
    SetCursor(start + bits);
  } else {
    result = AllocStream(static_cast<int>(len));
    ReadAlignedBytes(result->buffer->data(), static_cast<int>(len));
    // The bytes went straight into the buffer without passing the bit writer, so the end of the
    // data is set by hand; the cursor stays at the start for the reader.
    result->endBits = bits;
  }
  return result;
}

// ---- Byte arrays and text ---------------------------------------------------------------------

namespace {
// Whole-byte widths keep WriteArray's payload aligned, as it pads before the length and not again
// after it.
void CheckLengthBits(uint16_t lenBits) {
  if (lenBits == 0 || lenBits > 32 || lenBits % 8 != 0) throw std::logic_error("Array length width must be 8, 16, 24 or 32 bits");
}
// With 8 bits the longest array is 127 bytes; 128 would read back as -128. Needs a width that
// CheckLengthBits has accepted, since 0 would make the shift count negative.
void CheckArrayLength(size_t n, uint16_t lenBits) {
  // The reader takes the length as signed, so it must stay below 2^(lenBits - 1).
  if (n >= (uint64_t{1} << (lenBits - 1))) throw std::logic_error("Array too long");
}
}  // namespace

void NetStream::WriteArray(std::span<const uint8_t> a, uint16_t lenBits) {
  // Both checks come before the first write, so a refused array leaves the stream unchanged.
  CheckLengthBits(lenBits);
  CheckArrayLength(a.size(), lenBits);
  WritePad();
  Write(static_cast<uint32_t>(a.size()), lenBits);
  WriteAlignedBytes(a.data(), static_cast<int>(a.size()));
}

void NetStream::WriteArray2(std::span<const uint8_t> a, uint16_t lenBits) {
  CheckLengthBits(lenBits);
  CheckArrayLength(a.size(), lenBits);
  Write(static_cast<uint32_t>(a.size()), lenBits);
  // Padding follows the length here, so the two array forms are not interchangeable: from position
  // 3 with an 8-bit length, WriteArray puts the length at 8 and this one at 3, though both start
  // the bytes at 16.
  WritePad();
  WriteAlignedBytes(a.data(), static_cast<int>(a.size()));
}

void NetStream::WriteFixedArray(std::span<const uint8_t> a, int len, int srcOffset) {
  // The signs are tested first because a negative int cast to size_t would become a huge number.
  if (len < 0 || srcOffset < 0 || static_cast<size_t>(srcOffset) + static_cast<size_t>(len) > a.size())
    throw std::logic_error("Fixed array outside its source");
  WritePad();
  WriteAlignedBytes(a.data() + srcOffset, len);
}

std::vector<uint8_t> NetStream::ReadArray(uint16_t lenBits) {
  CheckLengthBits(lenBits);
  PadToByte();
  int32_t len = ReadInt32(lenBits);
  if (len < 0) Overrun();
  // Comes before the vector is made, so a length beyond what is left never turns into an
  // allocation.
  CheckReadable(int64_t{8} * len);
  std::vector<uint8_t> out(static_cast<size_t>(len));
  ReadAlignedBytes(out.data(), len);
  return out;
}

std::vector<uint8_t> NetStream::ReadArray2(uint16_t lenBits) {
  CheckLengthBits(lenBits);
  int32_t len = ReadInt32(lenBits);
  if (len < 0) Overrun();
  PadToByte();
  CheckReadable(int64_t{8} * len);
  std::vector<uint8_t> out(static_cast<size_t>(len));
  ReadAlignedBytes(out.data(), len);
  return out;
}

std::vector<uint8_t> NetStream::ReadFixedArray(int len) {
  // The length is the caller's argument, not received data, hence a logic error rather than an
  // overrun.
  if (len < 0) throw std::logic_error("Negative fixed array length");
  PadToByte();
  CheckReadable(int64_t{8} * len);
  std::vector<uint8_t> out(static_cast<size_t>(len));
  ReadAlignedBytes(out.data(), len);
  return out;
}

void NetStream::Write(std::string_view text) {
  // No terminator is written, so zero bytes inside the text survive; empty text still costs the
  // padding and a 32-bit zero length.
  WriteArray(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 32);
}

std::string NetStream::ReadString() {
  std::vector<uint8_t> bytes = ReadArray(32);
  return std::string(bytes.begin(), bytes.end());
}

// ---- Sizes ------------------------------------------------------------------------------------

int NetStream::PredictWriteLen(uint32_t x, uint16_t s, uint16_t m, uint16_t l) {
  // Has to test the tiers in the same order as the unsigned three-tier Write: 20 with widths 4, 14
  // and 22 gives 16 bits.
  if (FitsUnsigned(x, s)) return s + 1;
  if (FitsUnsigned(x, m)) return m + 2;
  return l + 2;
}

int NetStream::PredictNetIdSize(uint32_t id) { return id < 31 ? 5 : 15; }

uint32_t NetStream::PredictStreamAdvance(uint32_t size, uint32_t bitpos) {
  // The header is one flag bit and four length bits with no padding; size 0 gives the five bits of
  // an empty sub-stream.
  if (size < 16) return bitpos + 5 + 8 * size;
  // Two flag bits plus 14 or 22 length bits; 16384 is 2^14, the first size too large for the
  // middle tier.
  uint32_t header = bitpos + (size >= 16384 ? 24 : 16);
  // Rounds up to the byte boundary as WritePad does, so bitpos must count from the stream's own
  // start. Twenty bytes at bit 3 give a header end of 19, padded to 24, and a result of 184.
  return ((header + 7) & ~7u) + 8 * size;
}

}  // namespace Multiplayer
