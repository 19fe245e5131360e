// Preset blobs arrive from other players: reading any bytes must end in a preset, a null, a
// stream overrun or a refusal - never a crash, an out-of-bounds read or an allocation past the caps.
// A preset that was read keeps the received bytes as its blob, and writing it again gives a blob
// that reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "content/RagdollPresetMetadata.h"
#include "engine/core/Log.h"
#include "multiplayer/NetStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  std::span<const uint8_t> bytes(data, size);
  std::shared_ptr<RagdollPresetMetadata> preset;
  try {
    preset = RagdollPresetMetadata::Deserialize(bytes);
  } catch (const Multiplayer::NetStreamOverrun&) {
    return 0;
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (!preset) return 0;
  const std::vector<uint8_t>& kept = preset->GetSerialized();
  if (kept.size() != size || !std::equal(kept.begin(), kept.end(), bytes.begin())) __builtin_trap();
  std::vector<uint8_t> rebuilt = preset->Serialize();
  auto again = RagdollPresetMetadata::Deserialize(rebuilt);
  if (!again || again->ToJson() != preset->ToJson() || again->Serialize() != rebuilt) __builtin_trap();
  return 0;
}
