#pragma once
// NetStreamWriter: writes a run of fields into a NetStream (a whole state frame, say) with the
// cursor held in registers instead of the stream's members. Each field is placed into a 64-bit
// window that holds the unfinished byte at the cursor, the window is stored, and the cursor moves
// by the whole bytes just completed; nothing is loaded back from memory between fields. The bits
// are exactly those the stream's own writes of the same fields would produce.
//
// While a writer is open on a stream, nothing else may use that stream (its cursor and data end
// are stale until the writer finishes). Finish, or the destructor, hands the cursor back: the
// stream then stands after the last field, as if each had been written to it directly.
//
// The register path is taken while appending at the end of the data of a buffer the stream owns
// alone, with eight bytes of room at the cursor. Anything else (a view, a shared or wrapped
// buffer, writing over existing data, the last bytes of the buffer, a field the register path
// does not take) goes through the stream's own writes, which grow the buffer and keep the bits
// after the field as they were; the writer goes back to its registers as soon as it can.
#include <bit>
#include <cstdint>
#include <cstring>

#include "multiplayer/NetStream.h"

namespace Multiplayer {

class NetStreamWriter {
 public:
  /// Starts at `stream`'s cursor. The stream must outlive the writer.
  explicit NetStreamWriter(NetStream& stream) : stream(&stream) { Adopt(TakeCursor(stream)); }
  ~NetStreamWriter() { Finish(); }
  NetStreamWriter(const NetStreamWriter&) = delete;
  NetStreamWriter& operator=(const NetStreamWriter&) = delete;

  void Write(bool v) { WriteWide(v ? 1u : 0u, 1); }
  /// The low `bits` (0..32) bits of x, as NetStream::Write(uint32_t, uint16_t).
  void Write(uint32_t x, uint16_t bits) {
    if (bits > 32) RefuseWidth();
    WriteWide(x, bits);
  }
  /// The low `bits` (0..32) bits of x's two's complement, as NetStream::Write(int32_t, uint16_t).
  void Write(int32_t x, uint16_t bits) { Write(static_cast<uint32_t>(x), bits); }
  /// The low n (0..57) bits of x, as NetStream::WriteWide.
  void WriteWide(uint64_t x, int n) {
    if (FitsOneWindow(n) && at < windowEnd) [[likely]] {
      Place(x << (64 - n), n);
      return;
    }
    Adopt(WriteThrough(*stream, at, used, finished, x, n));
  }
  /// The top n (0..57) bits of `high`, whose other bits must be zero (they would land on the
  /// next field): WriteWide(high >> (64 - n), n). Encoders that pack their fields from the top
  /// of a value write them with this.
  void WriteHigh(uint64_t high, int n) {
    if (FitsOneWindow(n) && at < windowEnd) [[likely]] {
      Place(high, n);
      return;
    }
    Adopt(WriteThrough(*stream, at, used, finished, static_cast<unsigned>(n - 1) < 64u ? high >> (64 - n) : 0, n));
  }

  /// Two fields packed from the top as WriteHigh takes them, `first` (n0 bits) before `second`
  /// (n1 bits), each of 0..56 bits: WriteHigh(first, n0) then WriteHigh(second, n1), in one
  /// store (of sixteen bytes for pairs above 56 bits) where the buffer has that room, as for a
  /// body's position and rotation.
  void WriteHighPair(uint64_t first, int n0, uint64_t second, int n1) {
    // Fields that fit one window go as one; wider pairs end in the second half of the wide
    // window, which PlacePair relies on.
    if (FitsOneWindow(n0) && FitsOneWindow(n1) && n0 + n1 <= kWindowFieldBits) {
      WriteHigh(first | second >> n0, n0 + n1);
      return;
    }
    if (TakesWideWindow(n0, n1) && at < pairEnd) [[likely]] {
      PlacePair(first, n0, second, n1);
      return;
    }
    WriteHigh(first, n0);
    WriteHigh(second, n1);
  }

  /// WriteHighPair(first[i], n0, second[i], n1) for each i below `count`. Where every pair
  /// takes a sixteen-byte store and the buffer has room for all of them, the widths and the
  /// room are checked once instead of for each pair.
  void WriteHighPairs(const uint64_t* first, int n0, const uint64_t* second, int n1, int count) {
    // A pair moves the cursor by at most 14 bytes (7 bits before it and 112 of fields).
    if (TakesWideWindow(n0, n1) && at && pairEnd - at > kPairAdvanceBytes * (count - 1)) [[likely]] {
      for (int i = 0; i < count; ++i) PlacePair(first[i], n0, second[i], n1);
      return;
    }
    for (int i = 0; i < count; ++i) WriteHighPair(first[i], n0, second[i], n1);
  }

  /// Cursor in bits from the start of the stream's data, as NetStream::Position would give.
  int Position() const {
    if (!at) return stream->Position();
    return 8 * static_cast<int>(at - stream->buffer->data()) + used - stream->offsetBits;
  }
  /// The stream, with the cursor handed back to it, for fields only the stream writes (a
  /// component that writes its state to a stream). The writer's next field takes the cursor up
  /// again where those writes left it; until then the stream may be written as usual.
  NetStream& Stream() {
    GiveCursor(*stream, at, used);
    at = windowEnd = pairEnd = nullptr;
    return *stream;
  }
  /// Hands the cursor back to the stream. Later writes go through the stream directly, and a
  /// second Finish changes nothing.
  void Finish() {
    GiveCursor(*stream, at, used);
    at = windowEnd = pairEnd = nullptr;
    finished = true;
  }

 private:
  // Up to 56 bits: with at most 7 bits of an unfinished byte before them, a field and that
  // byte always fit the window.
  static constexpr int kWindowFieldBits = 56;
  /// A field of 1..56 bits.
  static bool FitsOneWindow(int n) { return static_cast<unsigned>(n - 1) < unsigned{kWindowFieldBits}; }
  /// A pair that PlacePair places: two such fields of at least 64 bits together.
  static bool TakesWideWindow(int n0, int n1) { return FitsOneWindow(n0) && FitsOneWindow(n1) && n0 + n1 >= 64; }
  /// The furthest a pair of fields moves the cursor, in whole bytes: 7 bits of the cursor's
  /// byte and 112 bits of fields.
  static constexpr int kPairAdvanceBytes = (7 + 2 * kWindowFieldBits) / 8;

  /// A field of n (1..56) bits at the top of `high` (the rest zero) after the cursor; the caller
  /// checked that the window fits the buffer.
  void Place(uint64_t high, int n) {
    // Every member is read before the window's store and written after it: a writer reached by
    // reference (a component's collect) may, for all the compiler knows, lie in the bytes
    // stored, so members read after the store would be loaded again.
    uint8_t* const p = at;
    const uint64_t w = window | (high >> used);
    const int u = used + n;
    StoreWindow(p, w);
    // Whole bytes finished: at most 7, so u & 0x38 is their count of bits.
    at = p + (static_cast<unsigned>(u) >> 3);
    window = w << (static_cast<unsigned>(u) & 0x38u);
    used = u & 7;
  }
  /// Fields of n0 and n1 (1..56, together at least 64) bits at the tops of `first` and
  /// `second` after the cursor; the caller checked that sixteen bytes fit the buffer there. As
  /// Place, over a window of 128 bits (the unfinished byte and up to 112 bits of fields) held as
  /// two halves: the fields and that byte end in the second half, which is where the cursor's
  /// new byte lies.
  void PlacePair(uint64_t first, int n0, uint64_t second, int n1) {
    uint8_t* const p = at;
    const unsigned u0 = static_cast<unsigned>(used);
    // `first` has at least 8 zero bits at the bottom, so moving it down by the bits already in
    // the cursor's byte loses none. `second` starts s (1..63) bits into the window: its top in
    // the first half, the rest at the top of the second.
    const unsigned s = u0 + static_cast<unsigned>(n0);
    const uint64_t w0 = window | (first >> u0) | (second >> s);
    const uint64_t w1 = second << ((0u - s) & 63u);
    const unsigned u = s + static_cast<unsigned>(n1);
    StoreWindow(p, w0);
    StoreWindow(p + 8, w1);
    // Whole bytes finished: 8 to 14 (64 to 119 bits), so u & 0x38 is the count of bits of the
    // second half they take.
    at = p + (u >> 3);
    window = w1 << (u & 0x38u);
    used = static_cast<int>(u & 7u);
  }
  static void StoreWindow(uint8_t* p, uint64_t w) {
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    std::memcpy(p, &w, sizeof w);
  }

  // Nothing out of line sees the writer itself, only copies of its cursor: were the writer's
  // address to reach a function the compiler cannot see, it would have to assume that every
  // window store (through a byte pointer) might change the cursor, and keep it in memory.

  /// Where the register path may write: the cursor's byte and the first byte at which an
  /// eight-byte window no longer fits; both null when every write must go through the stream.
  struct Span {
    uint8_t* at;
    uint8_t* end;
  };
  /// The stream's cursor when the register path may be used there. Only an append to a buffer
  /// of this stream alone may store whole windows: their bytes after the field are zeros, which
  /// must not land on data someone else reads or that follows the cursor.
  static Span TakeCursor(NetStream& stream);
  /// Gives the cursor back to the stream (memory already holds every bit written); a no-op for
  /// a null `at`.
  static void GiveCursor(NetStream& stream, uint8_t* at, int used);
  /// A field the register path does not take: the cursor back to the stream, the field through
  /// it (which checks the width and grows the buffer), and the cursor taken again unless the
  /// writer has finished.
  static Span WriteThrough(NetStream& stream, uint8_t* at, int used, bool finished, uint64_t x, int n);
  [[noreturn]] static void RefuseWidth();
  /// Takes over a span: the cursor's bit and the bits before it in its byte come from the
  /// stream, which holds the cursor at that moment.
  void Adopt(Span span) {
    at = span.at;
    windowEnd = span.end;
    // A sixteen-byte window fits where an eight-byte one fits eight bytes later.
    pairEnd = span.end ? span.end - 8 : nullptr;
    if (!at) return;
    used = stream->currentBit;
    // The bits before the cursor in its byte stay, as the stream's own writer keeps them.
    window = uint64_t{static_cast<uint8_t>(at[0] & (0xFF00u >> used))} << 56;
  }

  NetStream* stream;
  /// The cursor's byte; null while the stream holds the cursor.
  uint8_t* at = nullptr;
  /// First byte at which an eight-byte window no longer fits the buffer; null with `at`.
  uint8_t* windowEnd = nullptr;
  /// The same of a sixteen-byte window.
  uint8_t* pairEnd = nullptr;
  /// The bits of the cursor's byte before the cursor, at the top; the rest is zero.
  uint64_t window = 0;
  /// Bits of the cursor's byte in use (0..7).
  int used = 0;
  bool finished = false;
};

}  // namespace Multiplayer
