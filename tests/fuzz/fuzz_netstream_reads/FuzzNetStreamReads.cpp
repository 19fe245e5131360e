// Random bytes read by a random sequence of NetStream reads (sub-streams, views, arrays, seeks).
// The same sequence runs twice: once over a buffer of exactly the received size (the address
// sanitizer catches any access outside it) and once over a reused pooled buffer full of old data.
// Both runs must see exactly the same values and fail at the same reads: a difference means a
// read looked at bytes that were never received.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "multiplayer/NetStream.h"

using Multiplayer::NetBuffer;
using Multiplayer::NetStream;
using Multiplayer::NetStreamOverrun;

namespace {

// Hands out the bytes that steer a run, wrapping to the start when they run out, so even a
// one-byte script can feed 300 operations. An empty script gives 0, which also keeps the modulo
// from dividing by zero.
struct Script {
  const uint8_t* bytes;
  size_t size;
  size_t at = 0;
  uint8_t Next() { return size ? bytes[at++ % size] : 0; }
};

// Reduces an array to one trace entry. The length is mixed in last, so it counts as well as the
// bytes.
uint64_t Fold(const std::vector<uint8_t>& v) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : v) h = (h ^ b) * 1099511628211ull;
  return h ^ v.size();
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// Applies scripted operations to the innermost open stream and returns what they gave. Sub-streams
// stack above root, which stays the caller's to release. Every choice must depend only on the
// script and on stream results, or the two traces could differ without a stream fault.
std::vector<uint64_t> Run(NetStream* root, const uint8_t* script, size_t scriptSize) {
  std::vector<uint64_t> trace;
  std::vector<NetStream*> stack = {root};
  Script s{script, scriptSize};
  int failures = 0;  // exceptions are slow; a sequence that keeps failing has shown what it can
  for (int op = 0; op < 300 && scriptSize > 0 && failures < 12; ++op) {
    NetStream& top = *stack.back();
    const uint8_t code = s.Next();
    const uint16_t w = s.Next() % 33;
    bool isRead = true;
    try {
      uint64_t v = 0;
      switch (code % 22) {
        case 0: v = top.ReadBool(); break;
        case 1: v = top.ReadUInt32(w); break;
        case 2: v = static_cast<uint32_t>(top.ReadInt32(w)); break;
        case 3: v = top.ReadByte(); break;
        case 4: v = static_cast<uint64_t>(top.ReadMsgId()); break;
        case 5: v = static_cast<uint32_t>(top.ReadInt32(w, s.Next() % 33)); break;
        case 6: v = static_cast<uint32_t>(top.ReadInt32(5, 9, 22)); break;
        case 7: v = top.ReadUInt32(w, s.Next() % 33); break;
        case 8: v = top.ReadUInt32(4, 14, 22); break;
        case 9: v = top.ReadNetId(); break;
        case 10: v = static_cast<uint32_t>(top.ReadFrameId(s.Next() * 16411)); break;
        case 11:
        case 12: {
          NetStream* sub = top.ReadStream(code % 22 == 12);
          // Adding 1 separates an empty sub-stream (1) from a null one (0).
          v = sub ? static_cast<uint64_t>(sub->LengthBits()) + 1 : 0;
          if (sub) {
            Check(sub->Position() == 0 && sub->RemainingBits() == sub->LengthBits());
            // At most eight streams are open at once, root included; a further sub-stream is
            // measured and released straight away.
            if (stack.size() < 8) {
              stack.push_back(sub);
            } else {
              sub->Release();
            }
          }
          break;
        }
        case 13:
          isRead = false;
          if (stack.size() > 1) {
            stack.back()->Release();
            stack.pop_back();
          }
          break;
        // The top bit picks the argument independently of the operation: code 14 passes 8, while
        // code 146 (also 14 modulo 22) passes 32.
        case 14: v = Fold(top.ReadArray(code & 0x80 ? 32 : 8)); break;
        case 15: v = Fold(top.ReadArray2(code & 0x80 ? 32 : 8)); break;
        case 16: v = Fold(top.ReadFixedArray(s.Next() % 40)); break;
        case 17: {
          std::string text = top.ReadString();
          v = Fold(std::vector<uint8_t>(text.begin(), text.end()));
          break;
        }
        case 18: {
          isRead = false;
          // Read in its own statement because C++ leaves the order of two Next() calls within one
          // expression open. The target can lie up to 23 bits past the end: with 16 bits, it
          // ranges over 0..39.
          const int hi = s.Next();
          const int target = (hi << 8 | s.Next()) % (top.LengthBits() + 24);
          top.Seek(target);
          break;
        }
        case 19:
          isRead = false;
          top.PadToByte();
          break;
        case 20:
          isRead = false;
          top.Skip(w);
          break;
        case 21:
          isRead = false;
          v = Fold(top.ToArray());
          break;
      }
      trace.push_back(v);
      // A read that returns must end within the stream, even after a seek past the end. Operations
      // that clear isRead are exempt.
      if (isRead) Check(top.RemainingBits() >= 0);
      trace.push_back(static_cast<uint64_t>(top.Position()));
    } catch (const NetStreamOverrun&) {
      trace.push_back(0xDEADull);
      ++failures;
    } catch (const std::logic_error&) {
      trace.push_back(0xBEEFull);
      ++failures;
    }
  }
  while (stack.size() > 1) {
    stack.back()->Release();
    stack.pop_back();
  }
  return trace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  // One byte sizes the script and one must be left for it, so script[0] below is always readable.
  if (size < 2) return 0;
  // With 10 input bytes and data[0] = 70, the script takes 70 % 64 + 1 = 7 bytes and the payload
  // gets the remaining 2.
  const size_t scriptSize = std::min<size_t>(data[0] % 64 + 1, size - 1);
  const uint8_t* script = data + 1;
  const uint8_t* payload = script + scriptSize;
  const int length = static_cast<int>(size - 1 - scriptSize);
  const int offset = length > 0 ? (script[0] >> 5) : 0;

  auto exact = std::make_shared<std::vector<uint8_t>>(payload, payload + length);
  NetStream* a = NetStream::AllocStream(exact, length, -1, offset, false, false);
  std::vector<uint64_t> first = Run(a, script, scriptSize);
  a->Release();

  const int tier = NetStream::CalculateTierForSize(length);
  NetBuffer pooled = NetStream::AllocateBuffer(tier, true);
  // Fill before copying, since the reverse order would wipe the payload. Whatever lies beyond
  // length then holds 0xA5, so a stray read there shows up in the trace.
  std::memset(pooled->data(), 0xA5, pooled->size());
  if (length > 0) std::memcpy(pooled->data(), payload, static_cast<size_t>(length));
  NetStream* b = NetStream::AllocStream(pooled, length, tier, offset, true, false);
  NetStream::ReleaseBuffer(tier, std::move(pooled), true);
  std::vector<uint64_t> second = Run(b, script, scriptSize);
  b->Release();

  Check(first == second);
  return 0;
}
