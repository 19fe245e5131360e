#pragma once
// The storage layer of user content. Every file the content and customisation code reads or
// writes goes through here as a virtual path: a storage prefix, a colon and the rest, for example
// "pr:Presets/3/metadata.json" or "lvl:MyLevel/data".
//
//   "pr"   the persistent data folder
//   "lvl"  persistent data folder / Workshop / Levels
//   "mdl"  workshop root / Models (the root is the saved "WorkshopRoot" folder, by default
//          application data folder / Workshop)
//   "ws"   subscribed online items: no location on this machine (reads find nothing, writes fail)
//   "res"  the packaged resources: read only
//
// The rest of a path may not leave its prefix's folder: "..", an absolute rest, a second colon and
// a symbolic link that points outside are refused, as is a path without a known prefix. Refusals
// and device errors are logged with the "[FileTools]" (or the storage layer's "[Storage]") prefix
// and give null, false or an empty list; a missing file is no error and is not logged. Misuse of
// "res" (writing, deleting, listing, opening as a bundle) throws std::logic_error.
//
// Textures travel as PNG, JPG or the raw texture format "RAWX" (a 32-byte header of five
// little-endian int32 fields - magic, width, height, pixel format number, pixel-data size - then
// the pixel bytes). A raw header's sizes are checked against the data and a cap before anything
// is allocated.
//
// Main thread only; all operations are synchronous and whole-file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentTexture.h"
#include "engine/json/JsonValue.h"

/// The decoded header of a raw texture file.
struct NativeTextureHeader {
  static constexpr int headerSize = 32;
  int32_t magicWord = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = static_cast<int32_t>(TextureFormatNumber::R8);
  int32_t imageSize = 0;

  /// Back to the reset state: everything 0, format the single-channel 8-bit one.
  void Init() { *this = NativeTextureHeader{}; }
};

class FileTools {
 public:
  /// Characters that end a folder part of a path; the first is the one Combine inserts. ':' is one
  /// of them, so a bare prefix such as "lvl:" counts as a folder.
  static constexpr std::array<char, 3> DirectorySeparators = {'/', '\\', ':'};
  /// "RAWX" in file order.
  static constexpr int32_t rawx_magicWord = 0x58574152;
  /// Most pixel bytes a raw texture file may ask for (16 megapixels of 4 bytes).
  static constexpr size_t kMaxRawTextureBytes = size_t{64} << 20;

  // ---- Path text (no storage access). An empty path counts as none and gives "". -------------

  /// `path` + `filename`, with '/' between them unless `path` already ends in a separator.
  static std::string Combine(std::string_view path, std::string_view filename);
  /// Up to and including the last separator (the one before it when the path ends in one).
  static std::string GetDirectory(std::string_view path);
  /// Cut at the last '.', if any, then `extension` (which brings its own dot).
  static std::string ChangeExtension(std::string_view path, std::string_view extension);
  /// Up to and including the last separator, then `filename`; without one, path + '/' + filename.
  static std::string ChangeFilename(std::string_view path, std::string_view filename);
  /// Combine(directory, the text after the last separator of path).
  static std::string ChangeDirectory(std::string_view path, std::string_view directory);

  // ---- Device locations -------------------------------------------------------------------------

  /// Where a rest lies under each prefix, after the same checks as every storage operation;
  /// nullopt (logged) when the rest would leave the folder.
  static std::optional<std::filesystem::path> ToAppPersistentPath(std::string_view rest);
  static std::optional<std::filesystem::path> ToLevelPath(std::string_view rest);
  static std::optional<std::filesystem::path> ToModelPath(std::string_view rest);
  /// Always nullopt: subscribed items have no location on this platform.
  static std::optional<std::filesystem::path> ToWorkshopPath(std::string_view rest);
  /// The device path of "lvl" and "mdl" paths; nullopt for "ws" and refused paths. Throws
  /// "Can't access persistent data" for "pr" and "Can't access resource data" for "res".
  static std::optional<std::filesystem::path> ToLocalPath(std::string_view path);

  /// Where the "mdl" root comes from: the game's save store installs a reader of its
  /// "WorkshopRoot" text here. Without a reader, or when it gives "", the default root is used.
  static void SetWorkshopRootReader(std::function<std::string()> reader);

  // ---- Storage ----------------------------------------------------------------------------------

  /// The file's bytes or text; nullopt when missing (quietly), refused or unreadable (logged).
  /// Under "res", the packaged text resource named by the rest.
  static std::optional<std::vector<uint8_t>> ReadAllBytes(std::string_view path);
  static std::optional<std::string> ReadAllText(std::string_view path);
  /// The file exists (under "res": the resource exists and is not empty).
  static bool TestExists(std::string_view path);
  /// Create the missing folders, then replace the file whole. False when refused or failed.
  static bool WriteAllBytes(std::string_view path, std::span<const uint8_t> bytes);
  static bool WriteAllText(std::string_view path, std::string_view text);
  /// A missing file is no error (true).
  static bool DeleteFile(std::string_view path);
  /// The source's bytes to the target. A missing source deletes the target when asked to (true
  /// unless the delete fails); a refused or unreadable source is a failure (false, logged) and
  /// never touches the target.
  static bool Copy(std::string_view sourcePath, std::string_view targetPath, bool deleteIfMissing);
  /// Sub-folders / files directly inside, as virtual paths (the entry's name combined with the
  /// path given), in file-system order. Empty when the folder cannot be listed; the error is
  /// logged unless `ignoreMissingFile` and the folder is just missing.
  static std::vector<std::string> ListDirectories(std::string_view path, bool ignoreMissingFile);
  static std::vector<std::string> ListFiles(std::string_view path);
  /// The file parsed as JSON; nullopt when missing, or when unparsable (logged).
  static std::optional<engine::JsonValue> ReadJson(std::string_view path);
  /// Compact JSON through WriteAllText.
  static bool WriteJson(std::string_view path, const engine::JsonValue& data);
  /// The checked device path of an asset bundle file under "lvl" or "mdl", when the file exists
  /// (the scene layer opens it); nullopt for "ws". Throws "Cant load bundle from " + path for "pr"
  /// and "res".
  static std::optional<std::filesystem::path> LoadBundle(std::string_view path);

  // ---- Textures ---------------------------------------------------------------------------------

  /// "res" paths: the resource catalogue's texture (`isAsset` true; never destroy it). Other
  /// paths: the file decoded with TextureFromBytes and named after the path.
  static std::shared_ptr<ContentTexture> ReadTexture(std::string_view path, bool& isAsset);
  /// A raw texture when the bytes carry a valid raw header, else a PNG or JPG picture. Bytes that
  /// are neither, or a raw texture whose sizes do not fit, give null (logged).
  static std::shared_ptr<ContentTexture> TextureFromBytes(std::string_view name, std::span<const uint8_t> bytes);
  /// By the path's ending, ignoring case: "rawx" raw, "png" PNG, anything else JPG at quality 75.
  /// A null texture writes an empty file.
  static bool WriteTexture(std::string_view path, const ContentTexture* texture);
  /// Header and pixel bytes; empty for a null or destroyed texture.
  static std::vector<uint8_t> NativeTextureEncode(const ContentTexture* texture);
  /// True when `data` starts with a raw texture header whose pixel-data size is within the data.
  static bool NativeTextureDecodeHeader(NativeTextureHeader& header, std::span<const uint8_t> data);
  /// The raw texture in `data`; null for an invalid header, and null (logged) when its size and
  /// format cannot be loaded, need more bytes than it holds or more than kMaxRawTextureBytes.
  static std::shared_ptr<ContentTexture> NativeTextureDecode(std::span<const uint8_t> data, bool doApply);
  /// One little-endian int32 at a byte offset; throws std::out_of_range outside the buffer.
  static void Lazy_FromInt(std::span<uint8_t> buffer, size_t offset, int32_t data);
  static int32_t Lazy_ToInt(std::span<const uint8_t> buffer, size_t offset);
};
