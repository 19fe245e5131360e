/*
 * Moves a preset between three forms: the record in memory, its JSON text, and a binary blob that
 * carries the text and the painted part textures to other players. Serialize and Deserialize
 * mirror each other step by step, both walking the parts in kPartTypes order, so a change to one
 * needs the same change in the other. The blob and its MD5 digest are cached in the record, and a
 * received record keeps the bytes it arrived as. Parts are held by shared pointer, so copies of a
 * record can share them until a part is replaced.
 */
#include "content/RagdollPresetMetadata.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "content/FileTools.h"
#include "core/HexConverter.h"
#include "engine/core/Log.h"
#include "multiplayer/Md5.h"
#include "multiplayer/NetStream.h"

using engine::JsonValue;
using Multiplayer::NetStream;

namespace {

// Matched by index with kPartTypes in ReadFields and with the parts array in WriteFields.
// Reordering one list alone would store a part under another part's key.
constexpr std::string_view kPartKeys[] = {"main", "head", "upperBody", "lowerBody"};

// Gives a pooled stream back however the blob code leaves.
struct StreamHold {
  NetStream* stream;
  ~StreamHold() {
    if (stream) stream->Release();
  }
};

uint8_t ToChannel(float v) {
  // Both ends are settled before the cast, since converting an out-of-range float to an integer is
  // undefined. In between the fraction is cut off: 0.5 becomes 127.5 and then 127.
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(v * 255.0f);
}

std::string* ChannelText(RagdollPresetPartMetadata& part, int channel) {
  switch (channel) {
    case 1: return &part.color1;
    case 2: return &part.color2;
    case 3: return &part.color3;
    // Channels run from 1 to 3. For others SetColor does nothing and GetColor gives transparent
    // black.
    default: return nullptr;
  }
}

}  // namespace

// ---- Part -------------------------------------------------------------------------------------

std::shared_ptr<RagdollPresetPartMetadata> RagdollPresetPartMetadata::Clone(const RagdollPresetPartMetadata* source) {
  // Copies the model and colours only. Texture bytes held in memory and the mark to drop the
  // painted texture stay at their defaults in the clone.
  if (source == nullptr) return nullptr;
  auto part = std::make_shared<RagdollPresetPartMetadata>();
  part->modelPath = source->modelPath;
  part->color1 = source->color1;
  part->color2 = source->color2;
  part->color3 = source->color3;
  return part;
}

bool RagdollPresetPartMetadata::IsEmpty(std::string_view modelPath) {
  // The three built-in "no part" models count as empty too, so a part with a non-empty path can
  // still be empty.
  return modelPath.empty() || modelPath == "builtin:FloppetNoHat" || modelPath == "builtin:FloppetNoLower" ||
         modelPath == "builtin:FloppetNoUpper";
}

bool RagdollPresetPartMetadata::IsEmpty(const RagdollPresetPartMetadata* part) {
  return part == nullptr || IsEmpty(part->modelPath);
}

JsonValue RagdollPresetPartMetadata::ToJson() const {
  JsonValue o = JsonValue::MakeObject();
  o.Set("modelPath", modelPath);
  o.Set("color1", color1);
  o.Set("color2", color2);
  o.Set("color3", color3);
  return o;
}

void RagdollPresetPartMetadata::FromJson(const JsonValue& o) {
  // A JSON null does not get this far from a preset, because ReadFields handles it first as a
  // removed part.
  if (!o.IsObject()) throw std::runtime_error("a preset part is not a JSON object");
  WorkshopItemMetadata::ReadText(o, "modelPath", modelPath);
  WorkshopItemMetadata::ReadText(o, "color1", color1);
  WorkshopItemMetadata::ReadText(o, "color2", color2);
  WorkshopItemMetadata::ReadText(o, "color3", color3);
}

// ---- Record -----------------------------------------------------------------------------------

std::shared_ptr<RagdollPresetPartMetadata> RagdollPresetMetadata::GetPart(WorkshopItemType part) const {
  switch (part) {
    case WorkshopItemType::ModelFull: return main;
    case WorkshopItemType::ModelHead: return head;
    case WorkshopItemType::ModelUpperBody: return upperBody;
    case WorkshopItemType::ModelLowerBody: return lowerBody;
    // A type that is no model part is a caller's mistake and throws, while a valid part the preset
    // lacks comes back as null.
    default: throw std::logic_error("Invalid part");
  }
}

void RagdollPresetMetadata::SetPart(WorkshopItemType part, std::shared_ptr<Part> meta) {
  switch (part) {
    case WorkshopItemType::ModelFull: main = std::move(meta); break;
    case WorkshopItemType::ModelHead: head = std::move(meta); break;
    case WorkshopItemType::ModelUpperBody: upperBody = std::move(meta); break;
    case WorkshopItemType::ModelLowerBody: lowerBody = std::move(meta); break;
    default: throw std::logic_error("Invalid part");
  }
}

void RagdollPresetMetadata::SetColor(WorkshopItemType part, int channel, const engine::Color& color) {
  std::shared_ptr<Part> p = GetPart(part);
  // A missing part throws here, although GetColor accepts one: there is no object to keep the
  // colour in.
  if (!p) throw std::logic_error("Missing part");
  if (std::string* text = ChannelText(*p, channel))
    *text = HexConverter::ColorToHex({ToChannel(color.r), ToChannel(color.g), ToChannel(color.b), ToChannel(color.a)});
}

engine::Color RagdollPresetMetadata::GetColor(WorkshopItemType part, int channel) const {
  std::shared_ptr<Part> p = GetPart(part);
  const std::string* text = p ? ChannelText(*p, channel) : nullptr;
  if (text == nullptr) return {0, 0, 0, 0};
  return HexConverter::HexToColor(*text).ToColor();
}

void RagdollPresetMetadata::ClearColors() {
  // The list copies the pointers, not the parts, so clearing reaches the record's own parts and
  // every record that shares them.
  for (const auto& p : {main, head, upperBody, lowerBody}) {
    if (!p) continue;
    p->color1.clear();
    p->color2.clear();
    p->color3.clear();
  }
}

void RagdollPresetMetadata::WriteFields(JsonValue& o) const {
  WorkshopItemMetadata::WriteFields(o);
  const std::shared_ptr<Part> parts[] = {main, head, upperBody, lowerBody};
  // A missing part is written as a default part rather than null, so after a round trip it is an
  // object with default fields.
  for (size_t i = 0; i < 4; ++i) o.Set(kPartKeys[i], parts[i] ? parts[i]->ToJson() : Part().ToJson());
}

void RagdollPresetMetadata::ReadFields(const JsonValue& o) {
  WorkshopItemMetadata::ReadFields(o);
  for (size_t i = 0; i < 4; ++i) {
    const JsonValue* v = o.Find(kPartKeys[i]);
    // Three cases differ: an absent key keeps the current part, null removes it, and an object is
    // read over a copy of the current part.
    if (v == nullptr) continue;
    WorkshopItemType type = kPartTypes[i];
    if (v->IsNull()) {
      SetPart(type, nullptr);
      continue;
    }
    // A new part object each time: a copy of this record (see Reload) must not share the change.
    std::shared_ptr<Part> old = GetPart(type);
    std::shared_ptr<Part> part = old ? std::make_shared<Part>(*old) : std::make_shared<Part>();
    // Reading comes before SetPart, so when FromJson throws the record still has its old part.
    part->FromJson(*v);
    SetPart(type, std::move(part));
  }
}

std::unique_ptr<WorkshopItemMetadata> RagdollPresetMetadata::CloneRecord() const {
  // The copy shares its part objects with this record, unlike PresetRepository::ClonePreset, which
  // clones each part.
  return std::unique_ptr<WorkshopItemMetadata>(new RagdollPresetMetadata(*this));
}

// ---- Blob -------------------------------------------------------------------------------------

std::optional<std::vector<uint8_t>> RagdollPresetMetadata::PartTexture(WorkshopItemType partType) const {
  std::shared_ptr<Part> part = GetPart(partType);
  if (!part) return std::nullopt;
  // Bytes held in memory win over the file. A received record has no folder, so they are its only
  // source of textures.
  std::optional<std::vector<uint8_t>> bytes = part->bytes;
  if (!bytes && !folder.empty())
    bytes = FileTools::ReadAllBytes(FileTools::Combine(folder, std::string(WorkshopItemTypeName(partType)) + ".png"));
  // Deserialize throws above the same limit, so leaving out one oversized texture keeps the rest
  // of the preset acceptable. A texture of exactly the limit is sent.
  if (bytes && bytes->size() > kMaxTextureBytes) {
    engine::Log::Warning("[Preset] not sending the " + std::string(WorkshopItemTypeName(partType)) + " texture of " +
                         std::to_string(bytes->size()) + " bytes: other players refuse more than " +
                         std::to_string(kMaxTextureBytes));
    return std::nullopt;
  }
  return bytes;
}

std::vector<uint8_t> RagdollPresetMetadata::Serialize() const {
  std::string json = ToJson().Dump();
  std::optional<std::vector<uint8_t>> textures[4];
  // An upper estimate in bytes: 4 for the text length, the text, and 1 for the presence flags;
  // each texture adds its own size plus 5 for length and padding. Text of 100 bytes with one
  // texture of 1000 gives 105 + 1005 = 1110.
  size_t size = 4 + json.size() + 1;
  for (size_t i = 0; i < 4; ++i) {
    // Textures are collected before the stream is allocated because the allocation needs the total
    // size.
    textures[i] = PartTexture(kPartTypes[i]);
    if (textures[i]) size += 5 + textures[i]->size();
  }
  if (size > static_cast<size_t>(std::numeric_limits<int>::max() / 2)) throw std::runtime_error("Preset too large");
  StreamHold hold{NetStream::AllocStream(static_cast<int>(size))};
  NetStream& s = *hold.stream;
  s.Write(std::string_view(json));
  for (const auto& texture : textures) {
    // The flag is written for a missing texture too. Nothing else tells the reader which part a
    // texture belongs to.
    s.Write(texture.has_value());
    if (texture) s.WriteArray(*texture, 32);
  }
  return s.ToArray();
}

const std::vector<uint8_t>& RagdollPresetMetadata::GetSerialized() {
  // Built on the first call and reused while it is set. In a received record Deserialize has
  // already filled it.
  if (!serialized_) serialized_ = Serialize();
  return *serialized_;
}

const std::vector<uint8_t>& RagdollPresetMetadata::GetCRC() {
  // Empty means not computed yet, which is unambiguous because an MD5 digest has 16 bytes.
  if (md5_.empty()) {
    auto digest = Multiplayer::Md5::Digest(GetSerialized());
    md5_.assign(digest.begin(), digest.end());
  }
  return md5_;
}

std::string RagdollPresetMetadata::FormatCRC(std::span<const uint8_t> crc) {
  if (crc.empty()) return "(null)";
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(crc.size() * 2);
  for (uint8_t b : crc) {
    // High half first, so the bytes 0x0F and 0xA0 give "0FA0".
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

bool RagdollPresetMetadata::CheckCRC(std::span<const uint8_t> skinCRC) {
  const std::vector<uint8_t>& mine = GetCRC();
  // The sizes must be compared first: std::equal reads as many bytes from skinCRC as the own
  // digest has and would run past a shorter one.
  return skinCRC.size() == mine.size() && std::equal(mine.begin(), mine.end(), skinCRC.begin());
}

std::shared_ptr<RagdollPresetMetadata> RagdollPresetMetadata::Deserialize(std::span<const uint8_t> data) {
  // Up to this size the length in bits, eight times the bytes, still fits in an int.
  if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 8))
    throw std::runtime_error("Preset blob too large");
  auto buffer = std::make_shared<std::vector<uint8_t>>(data.begin(), data.end());
  StreamHold hold{NetStream::AllocStream(buffer, static_cast<int>(data.size()), -1, 0, false, false)};
  NetStream& s = *hold.stream;

  s.PadToByte();
  uint32_t length = s.ReadUInt32(32);
  // Tested before the cast and the read, so an absurd length neither turns negative nor asks for a
  // huge array.
  if (length > kMaxJsonBytes) throw std::runtime_error("Preset text of " + std::to_string(length) + " bytes is over the limit");
  std::vector<uint8_t> textBytes = s.ReadFixedArray(static_cast<int>(length));
  std::string text(textBytes.begin(), textBytes.end());

  std::string error;
  std::optional<JsonValue> json = JsonValue::Parse(text, &error);
  // Blank text and a literal null both end in a logged error and a null result, while other broken
  // text such as "{" throws. Callers must handle both outcomes.
  if (json && json->IsNull()) json.reset();
  else if (!json && text.find_first_not_of(" \t\r\n") != std::string::npos)
    throw std::runtime_error("Invalid preset text: " + error);
  if (!json) {
    engine::Log::Error("Unable to deserialize metadata " + text);
    return nullptr;
  }
  auto preset = std::make_shared<RagdollPresetMetadata>();
  preset->FromJson(*json);
  // A folder would refer to files on this machine; without one, PartTexture uses only the bytes
  // received below.
  preset->folder.clear();
  // Keeping the received bytes lets GetCRC digest exactly what was sent. Writing the JSON anew
  // could differ in detail and change the digest.
  preset->serialized_ = std::vector<uint8_t>(data.begin(), data.end());

  for (WorkshopItemType type : kPartTypes) {
    if (!s.ReadBool()) continue;
    s.PadToByte();
    uint32_t n = s.ReadUInt32(32);
    // As with the text, the limit is applied before the length is used for reading.
    if (n > kMaxTextureBytes) throw std::runtime_error("Preset texture of " + std::to_string(n) + " bytes is over the limit");
    std::vector<uint8_t> texture = s.ReadFixedArray(static_cast<int>(n));
    std::shared_ptr<Part> part = preset->GetPart(type);
    // The part is null when the text set it to null or left it out, so there is nothing to attach
    // the texture to.
    if (!part) throw std::runtime_error("Preset texture for a missing part");
    part->bytes = std::move(texture);
  }
  return preset;
}

void RagdollPresetMetadata::SaveNetSkin(int, uint64_t) {}

std::shared_ptr<RagdollPresetMetadata> RagdollPresetMetadata::LoadNetSkin(int, uint64_t) { return nullptr; }
