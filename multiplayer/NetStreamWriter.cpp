// NetStreamWriter: handing the cursor between the stream and the registers, and the fields the
// register path does not take.
#include "multiplayer/NetStreamWriter.h"

#include <stdexcept>

namespace Multiplayer {

NetStreamWriter::Span NetStreamWriter::TakeCursor(NetStream& s) {
  if (!s.OwnsBuffer() || s.AbsoluteBit() < s.endBits || !s.WindowFits()) return {nullptr, nullptr};
  uint8_t* base = s.buffer->data();
  return {base + s.currentByte, base + s.buffer->size() - 7};
}

void NetStreamWriter::GiveCursor(NetStream& s, uint8_t* at, int used) {
  if (!at) return;
  s.currentByte = static_cast<int32_t>(at - s.buffer->data());
  s.currentBit = used;
  s.MarkWritten();
}

NetStreamWriter::Span NetStreamWriter::WriteThrough(NetStream& s, uint8_t* at, int used, bool finished, uint64_t x, int n) {
  GiveCursor(s, at, used);
  s.WriteWide(x, n);
  if (finished) return {nullptr, nullptr};
  return TakeCursor(s);
}

void NetStreamWriter::RefuseWidth() { throw std::logic_error("Bit count out of range"); }

}  // namespace Multiplayer
