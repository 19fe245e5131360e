#pragma once
// Skin presets: which model part a figure wears as whole body, head, upper body and lower body,
// three colours per part, and a painted texture per part (files beside "metadata.json", named
// after the part type: "ModelHead.png" ...).
//
// The preset blob is how a player's skin travels to the other players: a bit stream (most
// significant bit first, big-endian numbers) of
//   32-bit length L, L bytes of the record's compact JSON (the keys of its "metadata.json"),
//   then for ModelFull, ModelHead, ModelUpperBody, ModelLowerBody in turn one flag bit, and when
//   it is 1: padding to the next byte, a 32-bit length N and N bytes of the part's texture file;
// rounded up to a whole byte. Without textures that is L + 5 bytes, the flags in the top four bits
// of the last byte. Its MD5 digest identifies the skin. A blob received from another player is
// untrusted: every length is checked against the bytes left and against a cap before anything is
// allocated.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/WorkshopItemMetadata.h"
#include "engine/math/Color.h"

class RagdollPresetPartMetadata {
 public:
  /// The worn model part's item folder ("builtin:FloppetDefaultBody"); see IsEmpty.
  std::string modelPath;
  /// Colour text: "RRGGBB" for an opaque colour, else "AARRGGBB"; empty for no colour.
  std::string color1, color2, color3;
  /// The player picked another model here: the old painted texture is not carried over.
  bool suppressCustomTexture = false;
  /// The part's painted texture file as received in a blob (not stored).
  std::optional<std::vector<uint8_t>> bytes;

  /// A new part with the same model path and colours (not the bytes or the flag); null for null.
  static std::shared_ptr<RagdollPresetPartMetadata> Clone(const RagdollPresetPartMetadata* source);
  /// True for "" and the built-in "nothing worn" parts.
  static bool IsEmpty(std::string_view modelPath);
  static bool IsEmpty(const RagdollPresetPartMetadata* part);

  engine::JsonValue ToJson() const;
  /// Overwrites the keys present; throws std::runtime_error on the wrong kind.
  void FromJson(const engine::JsonValue& object);
};

class RagdollPresetMetadata : public WorkshopItemMetadata {
 public:
  using Part = RagdollPresetPartMetadata;

  /// Longest record text and texture file a received blob may carry.
  static constexpr uint32_t kMaxJsonBytes = 256u << 10;
  static constexpr uint32_t kMaxTextureBytes = 16u << 20;
  /// The part types that carry a texture in the blob, in blob order.
  static constexpr std::array<WorkshopItemType, 4> kPartTypes = {
      WorkshopItemType::ModelFull, WorkshopItemType::ModelHead, WorkshopItemType::ModelUpperBody,
      WorkshopItemType::ModelLowerBody};

  std::shared_ptr<Part> main, head, upperBody, lowerBody;

  RagdollPresetMetadata() = default;

  /// ModelFull -> main, ModelHead -> head, ModelUpperBody -> upperBody, ModelLowerBody -> lowerBody;
  /// any other type throws std::logic_error("Invalid part"). May be null.
  std::shared_ptr<Part> GetPart(WorkshopItemType part) const;
  void SetPart(WorkshopItemType part, std::shared_ptr<Part> meta);

  /// Channel 1..3 of an existing part; other channels do nothing. Components are clamped to 0..1
  /// and scaled to 0..255 dropping the fraction. Throws std::logic_error("Missing part") when the
  /// part does not exist.
  void SetColor(WorkshopItemType part, int channel, const engine::Color& color);
  /// The colour of channel 1..3; transparent black for other channels, no part or no colour.
  engine::Color GetColor(WorkshopItemType part, int channel) const;
  /// Empties the colour texts of every existing part.
  void ClearColors();

  /// The blob, built once (or the blob this record was read from).
  const std::vector<uint8_t>& GetSerialized();
  /// Builds the blob. A texture file that cannot be read, or is over kMaxTextureBytes, is sent as
  /// a part without texture.
  std::vector<uint8_t> Serialize() const;
  /// MD5 of GetSerialized(), computed once.
  const std::vector<uint8_t>& GetCRC();
  /// Two upper-case hexadecimal digits per byte; "(null)" for an empty digest.
  static std::string FormatCRC(std::span<const uint8_t> crc);
  /// Same length and bytes as GetCRC().
  bool CheckCRC(std::span<const uint8_t> skinCRC);

  /// Rebuilds a preset from a blob: no folder, GetSerialized() gives back `data` itself. A text
  /// that parses to nothing logs "Unable to deserialize metadata {text}" and gives null. Data
  /// shorter than its lengths say throws Multiplayer::NetStreamOverrun; invalid JSON, a length over
  /// its cap or a texture for a missing part throw std::runtime_error.
  static std::shared_ptr<RagdollPresetMetadata> Deserialize(std::span<const uint8_t> data);

  /// Skins of other players are never kept between games: saving does nothing, loading finds none.
  void SaveNetSkin(int localCoopIndex, uint64_t id);
  static std::shared_ptr<RagdollPresetMetadata> LoadNetSkin(int localCoopIndex, uint64_t id);

 protected:
  RagdollPresetMetadata(const RagdollPresetMetadata&) = default;
  void WriteFields(engine::JsonValue& object) const override;
  void ReadFields(const engine::JsonValue& object) override;
  std::unique_ptr<WorkshopItemMetadata> CloneRecord() const override;

 private:
  std::optional<std::vector<uint8_t>> PartTexture(WorkshopItemType partType) const;

  std::vector<uint8_t> md5_;
  std::optional<std::vector<uint8_t>> serialized_;
};
