// The texture half of the storage layer: raw texture files, PNG and JPG through the engine's
// image codecs, and packaged textures of the resource catalogue.
#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "content/FileTools.h"
#include "core/QovResources.h"
#include "engine/core/Log.h"
#include "engine/platform/ImageCodec.h"

using engine::Log;

namespace {

// The comparison lowers only the characters of text, so ending must be given in lower case:
// "photo.PNG" matches "png", but an ending of "PNG" would match nothing. The length test comes
// first because the iterator would otherwise start before the text.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

// Flattens the catalogue's colours into r, g, b, a byte order, four bytes a pixel, which is the
// layout the RGBA32 texture is loaded from. A 2x2 picture gives 16 bytes. Too few pixels give null
// and a log entry instead of a half-filled texture.
std::shared_ptr<ContentTexture> FromPackaged(const IPackagedTexture& packaged, std::string_view name) {
  auto t = ContentTexture::Create(packaged.Width(), packaged.Height(), static_cast<int32_t>(TextureFormatNumber::RGBA32));
  if (!t) return nullptr;
  std::vector<engine::Color32> pixels = packaged.GetPixels32();
  std::vector<uint8_t> raw;
  raw.reserve(pixels.size() * 4);
  for (const engine::Color32& c : pixels) raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
  if (!t->LoadRawData(raw)) {
    Log::Error("[FileTools] packaged texture " + std::string(name) + " has fewer pixels than its size");
    return nullptr;
  }
  t->SetName(name);
  return t;
}

}  // namespace

void FileTools::Lazy_FromInt(std::span<uint8_t> buffer, size_t offset, int32_t data) {
  // Subtracting after the first test avoids offset + 4, which could wrap for a huge offset. In a
  // 20-byte buffer offset 16 is the last that fits; 17 leaves 3 bytes and throws.
  if (offset > buffer.size() || buffer.size() - offset < 4) throw std::out_of_range("Offset outside buffer");
  auto u = static_cast<uint32_t>(data);
  // Lowest byte first whatever the machine's own order, so 258 (0x102) is stored as 2, 1, 0, 0.
  // Lazy_ToInt reads it back the same way, and going through unsigned keeps the shifts well
  // defined for negative numbers.
  for (int i = 0; i < 4; ++i) buffer[offset + i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t FileTools::Lazy_ToInt(std::span<const uint8_t> buffer, size_t offset) {
  if (offset > buffer.size() || buffer.size() - offset < 4) throw std::out_of_range("Offset outside buffer");
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t{buffer[offset + i]} << (8 * i);
  return static_cast<int32_t>(u);
}

std::vector<uint8_t> FileTools::NativeTextureEncode(const ContentTexture* texture) {
  // WriteTexture takes the empty result as a failed encoding.
  if (texture == nullptr || texture->IsDestroyed()) return {};
  std::span<const uint8_t> raw = texture->RawData();
  std::vector<uint8_t> out(NativeTextureHeader::headerSize + raw.size(), 0);
  // Five 32-bit fields at offsets 0 to 16, then the pixel bytes from headerSize on.
  // NativeTextureDecodeHeader reads the same offsets, so both must change together.
  Lazy_FromInt(out, 0, rawx_magicWord);
  Lazy_FromInt(out, 4, texture->Width());
  Lazy_FromInt(out, 8, texture->Height());
  Lazy_FromInt(out, 12, texture->Format());
  Lazy_FromInt(out, 16, static_cast<int32_t>(raw.size()));
  std::copy(raw.begin(), raw.end(), out.begin() + NativeTextureHeader::headerSize);
  return out;
}

bool FileTools::NativeTextureDecodeHeader(NativeTextureHeader& header, std::span<const uint8_t> data) {
  // The fields are filled in before the verdict, so after false they may hold numbers from data
  // that is no raw texture. Bytes after the stated image size are accepted.
  header.Init();
  if (data.size() < static_cast<size_t>(NativeTextureHeader::headerSize)) return false;
  header.magicWord = Lazy_ToInt(data, 0);
  header.width = Lazy_ToInt(data, 4);
  header.height = Lazy_ToInt(data, 8);
  header.format = Lazy_ToInt(data, 12);
  header.imageSize = Lazy_ToInt(data, 16);
  // A negative size is no raw texture either: it would pass the comparison with the data length.
  return header.magicWord == rawx_magicWord && header.imageSize >= 0 &&
         static_cast<size_t>(header.imageSize) <= data.size() - NativeTextureHeader::headerSize;
}

std::shared_ptr<ContentTexture> FileTools::NativeTextureDecode(std::span<const uint8_t> data, bool doApply) {
  NativeTextureHeader h;
  if (!NativeTextureDecodeHeader(h, data)) return nullptr;
  std::string shape = std::to_string(h.width) + "x" + std::to_string(h.height) + " in pixel format " +
                      std::to_string(h.format);
  // The three size checks run before Create, so a short file claiming huge dimensions is turned
  // down before a texture of that size is made.
  auto needed = ContentTexture::RawSize(h.width, h.height, h.format);
  if (!needed) {
    Log::Error("[FileTools] cannot load a raw texture of " + shape);
    return nullptr;
  }
  if (*needed > kMaxRawTextureBytes) {
    Log::Error("[FileTools] raw texture of " + shape + " is over the size limit");
    return nullptr;
  }
  // The stated size may exceed the need but not fall short: a 2x2 RGBA32 texture needs 16 bytes,
  // so a header stating 12 is refused even when 12 bytes follow.
  if (*needed > static_cast<size_t>(h.imageSize)) {
    Log::Error("[FileTools] raw texture of " + shape + " needs " + std::to_string(*needed) + " bytes but holds " +
               std::to_string(h.imageSize));
    return nullptr;
  }
  auto t = ContentTexture::Create(h.width, h.height, h.format);
  if (!t || !t->LoadRawData(data.subspan(NativeTextureHeader::headerSize, static_cast<size_t>(h.imageSize))))
    return nullptr;
  if (doApply) t->Apply();
  return t;
}

std::shared_ptr<ContentTexture> FileTools::TextureFromBytes(std::string_view name, std::span<const uint8_t> bytes) {
  try {
    NativeTextureHeader header;
    // Data with a valid raw header is settled here: if its pixels cannot be loaded the result is
    // null, and the image codec is not tried.
    if (NativeTextureDecodeHeader(header, bytes)) {
      auto t = NativeTextureDecode(bytes, true);
      if (t) t->SetName(name);
      return t;
    }
    std::string error;
    auto image = engine::ImageCodec::Decode(bytes, {}, &error);
    if (!image) {
      Log::Error("[FileTools] cannot decode texture " + std::string(name) + ": " + error);
      return nullptr;
    }
    auto t = ContentTexture::FromImage(*image);
    if (t) t->SetName(name);
    return t;
  } catch (const std::exception& ex) {
    Log::Error("[FileTools] cannot decode texture " + std::string(name) + ": " + ex.what());
    return nullptr;
  }
}

std::shared_ptr<ContentTexture> FileTools::ReadTexture(std::string_view path, bool& isAsset) {
  isAsset = false;
  if (path.starts_with("res:")) {
    // Set before the lookup, so a "res:" path reports an asset even when null is returned. The
    // catalogue is asked without the prefix, while the texture's name keeps the whole path.
    isAsset = true;
    std::string_view rest = path.substr(4);
    if (QovResources::instance == nullptr) return nullptr;
    auto packaged = QovResources::instance->FindTextureResource(std::string(rest));
    return packaged ? FromPackaged(*packaged, path) : nullptr;
  }
  auto bytes = ReadAllBytes(path);
  if (!bytes) return nullptr;
  return TextureFromBytes(path, *bytes);
}

bool FileTools::WriteTexture(std::string_view path, const ContentTexture* texture) {
  // A null texture stores empty content, whereas a destroyed one is an error and leaves the path
  // alone.
  if (texture == nullptr) return WriteAllBytes(path, {});
  if (texture->IsDestroyed()) {
    Log::Error("[FileTools] not writing destroyed texture to \"" + std::string(path) + "\"");
    return false;
  }
  std::vector<uint8_t> bytes;
  // The ending picks the format and is matched without a dot. Whatever is neither "rawx" nor "png"
  // becomes a JPEG of quality 75, which loses transparency, even for a path without an extension.
  if (EndsWithIgnoringCase(path, "rawx"))
    bytes = NativeTextureEncode(texture);
  else if (EndsWithIgnoringCase(path, "png"))
    bytes = engine::ImageCodec::EncodePng(texture->ToImage());
  else
    bytes = engine::ImageCodec::EncodeJpeg(texture->ToImage(), 75);
  // Stopping here keeps a failed encoding from replacing an existing file with an empty one.
  if (bytes.empty()) {
    Log::Error("[FileTools] cannot encode texture for \"" + std::string(path) + "\"");
    return false;
  }
  return WriteAllBytes(path, bytes);
}
