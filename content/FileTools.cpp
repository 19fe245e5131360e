/*
 * Turns virtual paths into device files or packaged resources and runs whole-file operations on
 * them. A storage call hands its path to Locate, which splits off the prefix, checks the rest and
 * returns a Target whose kind picks the branch to take. Text, JSON and copy calls are built on the
 * byte and text calls, so they inherit the same checks. The path text functions work on strings
 * alone and touch no storage. The only shared state is the workshop root reader, guarded by a
 * mutex.
 */
#include "content/FileTools.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/StorageFolders.h"
#include "engine/scene/Resources.h"

namespace fs = std::filesystem;
using engine::FileStorage;
using engine::Log;

namespace {

bool IsSeparator(char c) {
  return std::find(FileTools::DirectorySeparators.begin(), FileTools::DirectorySeparators.end(), c) !=
         FileTools::DirectorySeparators.end();
}

size_t LastSeparator(std::string_view path) {
  // i stays one above the index it tests, so the unsigned counter can stop at 0; an empty path
  // falls straight through to npos.
  for (size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1])) return i - 1;
  return std::string_view::npos;
}

std::string Quote(std::string_view path) { return "\"" + std::string(path) + "\""; }

void Refuse(std::string_view path, std::string_view why) {
  Log::Error("[FileTools] refusing path " + Quote(path) + ": " + std::string(why));
}

std::mutex gRootMutex;
std::function<std::string()> gWorkshopRootReader;

fs::path WorkshopRoot() {
  std::function<std::string()> reader;
  {
    std::lock_guard lock(gRootMutex);
    // The reader is copied under the lock and called after it is released, because a reader that
    // installed another one from inside the call would otherwise lock the same mutex twice.
    reader = gWorkshopRootReader;
  }
  std::string root = reader ? reader() : std::string();
  if (!root.empty()) return fs::path(root);
  return engine::StorageFolders::ApplicationDataPath() / "Workshop";
}

// True when `inner` is `outer` or lies below it (both canonical).
bool IsWithin(const fs::path& outer, const fs::path& inner) {
  // Compares whole path components, not characters, so "/data/ab" does not count as lying below
  // "/data/a".
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    // "/data/" iterates as "/", "data" and an empty component; without this stop the empty one
    // would be compared with the next real name and fail.
    if (o->empty() && std::next(o) == outer.end()) break;  // a trailing slash
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

// Joins the rest of a virtual path onto its prefix's folder, refusing anything that would end up
// outside that folder: an absolute rest, "..", NUL bytes, or a symbolic link on the way (or at the
// end) that points outside. The folder itself may be a link; it is compared in resolved form.
std::optional<fs::path> Confine(const fs::path& base, std::string_view rest, std::string* why) {
  // The loop below skips empty parts, so without this check "/etc" would quietly mean "etc" inside
  // the folder.
  if (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) {
    *why = "the part after the prefix is absolute";
    return std::nullopt;
  }
  // System calls that take C strings stop at a NUL, so the path opened could differ from the path
  // checked.
  if (rest.find('\0') != std::string_view::npos) {
    *why = "the path holds a NUL character";
    return std::nullopt;
  }
  fs::path full = base;
  size_t start = 0;
  // Both slashes split on every platform, and empty and "." parts are dropped: "a//b/./c" becomes
  // a/b/c below the base. With an empty rest the loop runs once on an empty part and full stays
  // the base.
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && rest[end] != '/' && rest[end] != '\\') ++end;
    std::string_view part = rest.substr(start, end - start);
    // Only a whole part counts, so a name such as "a..b" passes.
    if (part == "..") {
      *why = "the path leaves its folder (\"..\")";
      return std::nullopt;
    }
    if (!part.empty() && part != ".") full /= std::string(part);
    start = end + 1;
  }
  std::error_code ec;
  // weakly_canonical resolves links in the part that exists and accepts a tail that does not, so a
  // file about to be created can be checked too.
  fs::path canonicalBase = fs::weakly_canonical(base, ec);
  if (ec) {
    *why = "its folder cannot be resolved: " + ec.message();
    return std::nullopt;
  }
  fs::path canonicalFull = fs::weakly_canonical(full, ec);
  if (ec) {
    *why = "it cannot be resolved: " + ec.message();
    return std::nullopt;
  }
  if (!IsWithin(canonicalBase, canonicalFull)) {
    *why = "a link on the way leads out of its folder";
    return std::nullopt;
  }
  // The joined path is returned, not the resolved one, so a link at its end is still addressed as
  // a link; NothingAt relies on that.
  return full;
}

enum class Prefix { None, Persistent, Level, Model, Workshop, Resource, BuiltIn };

struct VirtualPath {
  // A view into the text given to Split, so it must not outlive that text.
  Prefix prefix = Prefix::None;
  std::string_view rest;
};

// Splits at the first colon. Built-in item folders ("builtin:", "builtinlobby:") are made in
// code and have no files; they are recognised so that looking for their files quietly finds
// nothing instead of logging a refusal.
VirtualPath Split(std::string_view path) {
  // "pr:Presets/3/metadata.json" gives Persistent and "Presets/3/metadata.json". The match is
  // exact, so an unknown or differently cased head keeps Prefix::None, which Locate refuses.
  size_t colon = path.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view head = path.substr(0, colon);
  VirtualPath v;
  v.rest = path.substr(colon + 1);
  if (head == "pr") v.prefix = Prefix::Persistent;
  else if (head == "lvl") v.prefix = Prefix::Level;
  else if (head == "mdl") v.prefix = Prefix::Model;
  else if (head == "ws") v.prefix = Prefix::Workshop;
  else if (head == "res") v.prefix = Prefix::Resource;
  else if (head == "builtin" || head == "builtinlobby") v.prefix = Prefix::BuiltIn;
  return v;
}

// Reached only with the three prefixes that have a device folder. Levels sit under the persistent
// folder whatever the workshop root is, so changing the root moves models but not levels.
fs::path FolderOf(Prefix p) {
  switch (p) {
    case Prefix::Persistent: return engine::StorageFolders::PersistentDataPath();
    case Prefix::Level: return engine::StorageFolders::PersistentDataPath() / "Workshop" / "Levels";
    case Prefix::Model: return WorkshopRoot() / "Models";
    default: return {};
  }
}

// What one storage operation works on.
struct Target {
  // Refused is the default, so a plain {} returned from Locate means the path was turned down and
  // already logged.
  enum Kind { Refused, NoFiles, Device, Workshop, Resource } kind = Refused;
  fs::path device;        // Device
  std::string_view rest;  // Resource
};

Target Locate(std::string_view path) {
  VirtualPath v = Split(path);
  if (v.prefix == Prefix::None) {
    Refuse(path, "no storage prefix");
    return {};
  }
  // Tested before the prefix is looked at, so "res:a:b" and "builtin:a:b" are refused and logged
  // as well.
  if (v.rest.find(':') != std::string_view::npos) {
    Refuse(path, "a second colon");
    return {};
  }
  switch (v.prefix) {
    case Prefix::BuiltIn: return {Target::NoFiles, {}, {}};
    case Prefix::Workshop: return {Target::Workshop, {}, {}};
    case Prefix::Resource: return {Target::Resource, {}, v.rest};
    default: break;
  }
  std::string why;
  // The folder is worked out on each call and nothing is cached, so a changed workshop root
  // applies from the next operation on.
  auto device = Confine(FolderOf(v.prefix), v.rest, &why);
  if (!device) {
    Refuse(path, why);
    return {};
  }
  return {Target::Device, *device, {}};
}

// True only when nothing at all (no file, folder or link) is at the path; an error that hides
// the answer (a folder on the way that may not be searched) is not "nothing".
bool NothingAt(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link whose target is gone still counts as
  // something. On other errors the type is none rather than not_found, and the answer is false.
  fs::file_status st = fs::symlink_status(path, ec);
  return st.type() == fs::file_type::not_found;
}

std::optional<fs::path> DeviceFor(Prefix prefix, std::string_view rest) {
  std::string why;
  auto device = Confine(FolderOf(prefix), rest, &why);
  if (!device) Refuse(rest, why);
  return device;
}

}  // namespace

// ---- Path text --------------------------------------------------------------------------------

std::string FileTools::Combine(std::string_view path, std::string_view filename) {
  // The filename is dropped too, so a missing folder cannot turn into a bare name.
  if (path.empty()) return {};
  std::string out(path);
  if (!IsSeparator(path.back())) out.push_back(DirectorySeparators[0]);
  out += filename;
  return out;
}

std::string FileTools::GetDirectory(std::string_view path) {
  size_t last = LastSeparator(path);
  if (last == std::string_view::npos) return {};
  // A trailing separator is stepped over to reach the parent: "lvl:A/B/" gives "lvl:A/", while
  // "lvl:" has nothing before it and gives "".
  if (last + 1 == path.size()) {
    size_t before = LastSeparator(path.substr(0, last));
    if (before == std::string_view::npos) return {};
    return std::string(path.substr(0, before + 1));
  }
  return std::string(path.substr(0, last + 1));
}

std::string FileTools::ChangeExtension(std::string_view path, std::string_view extension) {
  size_t dot = path.rfind('.');
  std::string out(dot == std::string_view::npos ? path : path.substr(0, dot));
  out += extension;
  return out;
}

std::string FileTools::ChangeFilename(std::string_view path, std::string_view filename) {
  size_t last = LastSeparator(path);
  if (last == std::string_view::npos) return std::string(path) + DirectorySeparators[0] + std::string(filename);
  return std::string(path.substr(0, last + 1)) + std::string(filename);
}

std::string FileTools::ChangeDirectory(std::string_view path, std::string_view directory) {
  size_t last = LastSeparator(path);
  // "lvl:A/b.png" moved to "pr:C" gives "pr:C/b.png".
  return Combine(directory, last == std::string_view::npos ? path : path.substr(last + 1));
}

// ---- Device locations ---------------------------------------------------------------------------

std::optional<fs::path> FileTools::ToAppPersistentPath(std::string_view rest) {
  return DeviceFor(Prefix::Persistent, rest);
}
std::optional<fs::path> FileTools::ToLevelPath(std::string_view rest) { return DeviceFor(Prefix::Level, rest); }
std::optional<fs::path> FileTools::ToModelPath(std::string_view rest) { return DeviceFor(Prefix::Model, rest); }
std::optional<fs::path> FileTools::ToWorkshopPath(std::string_view) { return std::nullopt; }

std::optional<fs::path> FileTools::ToLocalPath(std::string_view path) {
  // The prefix is judged before Locate runs, so a "pr" or "res" path throws even when its rest
  // would have been refused.
  switch (Split(path).prefix) {
    case Prefix::Persistent: throw std::logic_error("Can't access persistent data");
    case Prefix::Resource: throw std::logic_error("Can't access resource data");
    default: break;
  }
  Target t = Locate(path);
  if (t.kind != Target::Device) return std::nullopt;
  return t.device;
}

void FileTools::SetWorkshopRootReader(std::function<std::string()> reader) {
  std::lock_guard lock(gRootMutex);
  gWorkshopRootReader = std::move(reader);
}

// ---- Storage ----------------------------------------------------------------------------------

std::optional<std::vector<uint8_t>> FileTools::ReadAllBytes(std::string_view path) {
  Target t = Locate(path);
  switch (t.kind) {
    case Target::Device: return FileStorage::ReadAllBytes(t.device);
    case Target::Resource: return engine::Resources::LoadBytes(t.rest);
    default: return std::nullopt;
  }
}

std::optional<std::string> FileTools::ReadAllText(std::string_view path) {
  Target t = Locate(path);
  switch (t.kind) {
    case Target::Device: return FileStorage::ReadAllText(t.device);
    case Target::Resource: return engine::Resources::LoadText(t.rest);
    default: return std::nullopt;
  }
}

bool FileTools::TestExists(std::string_view path) {
  Target t = Locate(path);
  switch (t.kind) {
    case Target::Device: return FileStorage::FileExists(t.device);
    case Target::Resource: {
      // Loads the whole resource, since an empty one has to read as absent.
      auto bytes = engine::Resources::LoadBytes(t.rest);
      return bytes && !bytes->empty();
    }
    default: return false;
  }
}

bool FileTools::WriteAllBytes(std::string_view path, std::span<const uint8_t> bytes) {
  Target t = Locate(path);
  switch (t.kind) {
    case Target::Device: return FileStorage::WriteAllBytes(t.device, bytes);
    case Target::Resource: throw std::logic_error("Can't write to resources " + std::string(path));
    case Target::Workshop:
    // These prefixes have no file to write, so the call fails here, whereas DeleteFile reports
    // success for them because nothing is there to remove.
    case Target::NoFiles: Log::Error("[FileTools] cannot write " + Quote(path) + ": it has no location here"); return false;
    default: return false;
  }
}

bool FileTools::WriteAllText(std::string_view path, std::string_view text) {
  return WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileTools::DeleteFile(std::string_view path) {
  Target t = Locate(path);
  switch (t.kind) {
    case Target::Device: return FileStorage::DeleteFile(t.device);
    case Target::Resource: throw std::logic_error("Cant delete from resource " + std::string(path));
    case Target::Workshop:
    case Target::NoFiles: return true;
    default: return false;
  }
}

bool FileTools::Copy(std::string_view sourcePath, std::string_view targetPath, bool deleteIfMissing) {
  // Only a source that is really not there may cost the target its file: a refused path or a
  // file that exists but cannot be read is a failure, and the target keeps what it has.
  Target source = Locate(sourcePath);
  bool missing = false;
  std::optional<std::vector<uint8_t>> bytes;
  switch (source.kind) {
    // Locate has already logged the reason.
    case Target::Refused: return false;
    case Target::NoFiles:
    case Target::Workshop: missing = true; break;
    case Target::Resource:
      bytes = engine::Resources::LoadBytes(source.rest);
      // A failed load alone does not prove absence; the resource must also not exist, or the copy
      // counts as a read failure.
      missing = !bytes && !engine::Resources::Exists(source.rest);
      break;
    case Target::Device:
      // Asked before reading, because an empty read result does not tell a missing file from an
      // unreadable one.
      missing = NothingAt(source.device);
      if (!missing) bytes = FileStorage::ReadAllBytes(source.device);
      break;
  }
  // The source is fully in memory before the target is written. A zero-length file still holds a
  // value here, so it is copied as an empty file and not treated as missing.
  if (bytes) return WriteAllBytes(targetPath, *bytes);
  if (!missing) {
    Log::Error("[FileTools] cannot copy " + Quote(sourcePath) + " to " + Quote(targetPath) +
               ": the source cannot be read; the target is left as it is");
    return false;
  }
  // DeleteFile applies its own rules to the target, so a "res" target throws here. Without
  // deleteIfMissing a missing source is a success and the target is not looked at.
  if (deleteIfMissing) return DeleteFile(targetPath);
  return true;
}

namespace {

std::vector<std::string> List(std::string_view path, bool ignoreMissing, bool directories) {
  Target t = Locate(path);
  switch (t.kind) {
    case Target::Resource: throw std::logic_error("Listing resources is not implemented: " + std::string(path));
    case Target::Workshop:
    case Target::NoFiles:
      if (!ignoreMissing) Log::Error("[FileTools] cannot list " + Quote(path) + ": it has no location here");
      return {};
    // No message here whatever ignoreMissing says, since Locate has logged the refusal.
    case Target::Refused: return {};
    case Target::Device: break;
  }
  auto entries = directories ? FileStorage::ListDirectories(t.device, ignoreMissing)
                             : FileStorage::ListFiles(t.device, ignoreMissing);
  std::vector<std::string> out;
  out.reserve(entries.size());
  // Combining with the path as given keeps results virtual, so they can go back into these calls:
  // "MyLevel" listed under "lvl:" becomes "lvl:MyLevel".
  for (const fs::path& e : entries) out.push_back(FileTools::Combine(path, e.filename().string()));
  return out;
}

}  // namespace

std::vector<std::string> FileTools::ListDirectories(std::string_view path, bool ignoreMissingFile) {
  return List(path, ignoreMissingFile, true);
}

std::vector<std::string> FileTools::ListFiles(std::string_view path) { return List(path, false, false); }

std::optional<engine::JsonValue> FileTools::ReadJson(std::string_view path) {
  auto text = ReadAllText(path);
  // ReadAllText has dealt with any logging, so this stays silent; only a parse error is reported
  // below.
  if (!text) return std::nullopt;
  std::string error;
  auto value = engine::JsonValue::Parse(*text, &error);
  if (!value) Log::Error("[FileTools] cannot read JSON " + Quote(path) + ": " + error);
  return value;
}

bool FileTools::WriteJson(std::string_view path, const engine::JsonValue& data) {
  return WriteAllText(path, data.Dump());
}

std::optional<fs::path> FileTools::LoadBundle(std::string_view path) {
  // Checked ahead of Locate, so the wrong kind of storage throws instead of returning nullopt.
  switch (Split(path).prefix) {
    case Prefix::Persistent:
    case Prefix::Resource: throw std::logic_error("Cant load bundle from " + std::string(path));
    default: break;
  }
  Target t = Locate(path);
  if (t.kind != Target::Device) return std::nullopt;
  // Unlike ToLocalPath, which returns a path whether or not a file is there, this requires the
  // file and logs when it is missing.
  if (!FileStorage::FileExists(t.device)) {
    Log::Error("[FileTools] no asset bundle at " + Quote(path));
    return std::nullopt;
  }
  return t.device;
}
