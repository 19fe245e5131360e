// The saved game comes back from cloud storage that can be damaged: any bytes must read either
// completely or not at all, never crash, and whatever reads must write back to the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/save/SaveFile.h"
#include "engine/core/Log.h"

namespace {

void Check(const std::vector<uint8_t>& bytes) {
  SaveFile save;
  save.SetString("before", "kept");
  save.ClearHasChangedFlag();
  auto before = save.GameData();
  if (!save.FromBinary(bytes)) {
    // Refused whole: the store is exactly as it was.
    if (save.GameData() != before || save.HasChangedSinceLastSave()) std::abort();
    return;
  }
  if (save.HasChangedSinceLastSave()) std::abort();
  auto blob = save.ToBinary();
  if (!blob) std::abort();
  SaveFile back;
  if (!back.FromBinary(*blob) || back.GameData() != save.GameData()) std::abort();
  auto again = back.ToBinary();
  if (!again || *again != *blob) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  std::vector<uint8_t> bytes(data, data + size);
  Check(bytes);
  // Random bytes rarely begin with the format number: also read them as the pairs of a blob.
  std::vector<uint8_t> framed = {101, 0, 0, 0};
  framed.insert(framed.end(), bytes.begin(), bytes.end());
  Check(framed);
  return 0;
}
