// "metadata.json" comes with downloaded and hand-edited content items: any text must give a
// record or a refusal, never a crash. A record that was read writes a text that reads back to the
// same record, of the same class.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <typeinfo>

#include "content/WorkshopItemMetadata.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto record = WorkshopItemMetadata::Parse("lvl:Item", text);
  if (!record) return 0;
  if (record->folder != "lvl:Item") __builtin_trap();
  engine::JsonValue json = record->ToJson();
  std::string written = json.Dump();
  auto again = WorkshopItemMetadata::Parse("lvl:Item", written);
  if (!again || typeid(*again) != typeid(*record) || again->ToJson() != json || again->ToJson().Dump() != written)
    __builtin_trap();
  (void)record->ItemType();
  return 0;
}
