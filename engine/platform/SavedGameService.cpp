/*
 * Keeps each saved game as a folder of copies, a .dat data file paired with a .json metadata file,
 * and answers requests on them through callbacks. A request takes its scripted answer and checks
 * access when called, then passes the file work to the owner's Answer with a delay; that work uses
 * this service, which must still exist when it runs. A caller opens a game first and gives the
 * metadata it receives to Read or Commit, which refuse metadata not marked open. Status checks run
 * in a fixed order, and the first failure is the one reported.
 */
#include "engine/platform/SavedGameService.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/ServiceFiles.h"

namespace engine {
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::system_clock;

namespace {

constexpr size_t kMaxMetaBytes = 64 * 1024;

int64_t ToUnixMs(system_clock::time_point t) {
  return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
}

// The copy's metadata; when its file cannot be read, metadata made from the data file `data`.
SavedGameMetadata ReadMeta(const fs::path& file, const fs::path& data, const std::string& name) {
  // Stands as the reason when the file gives no text at all; the parser gets a pointer to it so
  // that it can put in its own.
  std::string why = "it cannot be read";
  std::optional<SavedGameMetadata> m;
  if (auto text = FileStorage::ReadAllText(file, kMaxMetaBytes)) m = ServiceFiles::ReadSavedGameCopy(*text, &why);
  if (!m) {
    // The data file is whole (it is written before its metadata): the game is in it.
    Log::Warning("[GameServices] the metadata of saved-game copy " + file.string() + " is damaged (" + why +
                 "); the copy is read from its data alone");
    m = SavedGameMetadata{};
    // Play time stays 0, so a recovered copy loses a conflict to any copy with a positive play
    // time. If even the write time is unknown, the clock's epoch stands in.
    m->lastModified = FileStorage::LastWriteTimeUtc(data).value_or(system_clock::time_point{});
    m->metadataRecovered = true;
  }
  // Name and copy id come from where the file lies, not from its content, so they lead back to the
  // same files: "c1700000000000-4.json" gives the copy "c1700000000000-4".
  m->filename = name;
  m->copy = file.stem().string();
  return *m;
}

// The copy a conflict keeps: longest play time, then the newest, then the later name.
bool Better(const SavedGameMetadata& a, const SavedGameMetadata& b) {
  // Two hours played yesterday beat one hour played today. Names within a folder differ, so the
  // last comparison leaves no ties and the same files sort the same way each time.
  if (a.totalTimePlayed != b.totalTimePlayed) return a.totalTimePlayed > b.totalTimePlayed;
  if (a.lastModified != b.lastModified) return a.lastModified > b.lastModified;
  return a.copy > b.copy;
}

}  // namespace

SavedGameService::SavedGameService(GameServices& owner) : owner_(owner) {}

// The name becomes a folder name, so path separators and a leading '.' are refused; "..", "a/b"
// and "a b" fail, "slot-1.bak" passes. The explicit ranges keep the test independent of the locale
// and of whether char is signed.
bool SavedGameService::ValidName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// Only builds the path and does not check the name; callers run ValidName before they get here.
fs::path SavedGameService::GameFolder(std::string_view name) const {
  return owner_.Folder() / "SavedGames" / std::string(name);
}

SavedGameStatus SavedGameService::Access() const {
  if (!owner_.IsAuthenticated() || !owner_.Config().enableSavedGames) return SavedGameStatus::AuthenticationError;
  return SavedGameStatus::Success;
}

std::vector<SavedGameMetadata> SavedGameService::Copies(std::string_view name) const {
  std::vector<SavedGameMetadata> out;
  if (!ValidName(name)) return out;
  for (const auto& file : FileStorage::ListFiles(GameFolder(name), true)) {
    // This also passes over metadata that was set aside, since the extension of "x.json.damaged"
    // is ".damaged".
    if (file.extension() != ".json") continue;
    auto data = fs::path(file).replace_extension(".dat");
    if (!FileStorage::FileExists(data)) continue;  // a copy whose write never finished
    out.push_back(ReadMeta(file, data, std::string(name)));
  }
  // Best copy first: Open and List both rely on front() being the one to keep.
  std::sort(out.begin(), out.end(), Better);
  return out;
}

std::vector<SavedGameMetadata> SavedGameService::List() const {
  std::vector<SavedGameMetadata> out;
  for (const auto& dir : FileStorage::ListDirectories(owner_.Folder() / "SavedGames", true)) {
    // A folder whose name fails ValidName yields no copies and so does not appear. Nothing is
    // deleted here: a conflict stays on disk until Open resolves it.
    auto copies = Copies(dir.filename().string());
    if (!copies.empty()) out.push_back(copies.front());
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.lastModified > b.lastModified; });
  return out;
}

void SavedGameService::SetDamagedMetadataAside(const SavedGameMetadata& copy, bool keep) const {
  const fs::path meta = GameFolder(copy.filename) / (copy.copy + ".json");
  const fs::path aside = GameFolder(copy.filename) / (copy.copy + ".json.damaged");
  std::error_code ec;
  // With its .json renamed, the copy no longer counts in Copies. That is how a losing copy leaves
  // the conflict while its data file stays.
  fs::rename(meta, aside, ec);
  if (ec) {
    Log::Error("[GameServices] cannot keep the damaged metadata " + meta.string() + " aside: " + ec.message());
    return;  // left where it is: the copy is read from its data again next time
  }
  Log::Warning("[GameServices] kept the damaged metadata of saved game " + copy.filename + " aside as " + aside.string());
  if (!keep) return;
  // The fresh file gets the recovered values, so the next Copies call can read it as ordinary
  // metadata.
  SavedGameMetadata fresh = copy;
  fresh.metadataRecovered = false;
  FileStorage::WriteAllText(meta, ServiceFiles::WriteSavedGameCopy(fresh));
}

std::optional<std::string> SavedGameService::WriteCopy(std::string_view name, const std::vector<uint8_t>& data,
                                                       const SavedGameMetadata& meta) const {
  // Shared by the whole process: it keeps apart copies made within the same millisecond, such as
  // "c1700000000000-4" and "c1700000000000-5".
  static std::atomic<unsigned> counter{0};
  std::string copy = "c" + std::to_string(ToUnixMs(system_clock::now())) + "-" + std::to_string(counter++);
  fs::path dir = GameFolder(name);
  // Data first, metadata last: a copy only counts once both are there.
  if (!FileStorage::WriteAllBytes(dir / (copy + ".dat"), data)) return std::nullopt;
  if (!FileStorage::WriteAllText(dir / (copy + ".json"), ServiceFiles::WriteSavedGameCopy(meta))) {
    // Removes the data written just above, so a failed write does not leave a data file without
    // metadata behind.
    FileStorage::DeleteFile(dir / (copy + ".dat"));
    return std::nullopt;
  }
  return copy;
}

// Works at once, without the access check or a scripted answer. Unlike Commit it leaves the
// existing copies alone, so adding to a game that has one creates a conflict.
bool SavedGameService::AddCopy(std::string_view name, const std::vector<uint8_t>& data, milliseconds totalTimePlayed,
                               std::string_view description) {
  if (!ValidName(name) || data.size() > kMaxDataBytes) return false;
  SavedGameMetadata meta;
  meta.description = std::string(description);
  meta.totalTimePlayed = totalTimePlayed;
  meta.lastModified = system_clock::now();
  return WriteCopy(name, data, meta).has_value();
}

// The source and the strategy are not looked at: the order set by Better decides every conflict.
void SavedGameService::Open(std::string_view name, SavedGameSource, ConflictResolution, OpenDone done) {
  ScriptedAnswer answer = owner_.script_.Next(ServiceCall::OpenSavedGame);
  SavedGameStatus access = Access();
  // The name is copied into a string because the caller's view may be gone by the time the delayed
  // answer runs. Access is the value from the call, so signing out during the delay does not
  // change this answer.
  owner_.Answer(answer.delaySeconds, [this, name = std::string(name), done, answer, access] {
    SavedGameMetadata meta;
    meta.filename = name;
    SavedGameStatus status = access;
    // Each check applies only while the status is still Success, so a later one cannot hide an
    // earlier failure.
    if (status == SavedGameStatus::Success && !answer.succeed) status = answer.failStatus;
    if (status == SavedGameStatus::Success && !ValidName(name)) status = SavedGameStatus::BadInputError;
    if (status == SavedGameStatus::Success) {
      auto copies = Copies(name);
      // With no copies the game is new: it opens with an empty copy name and nothing is written
      // until the first Commit.
      if (!copies.empty()) {
        meta = copies.front();
        if (meta.metadataRecovered) SetDamagedMetadataAside(meta, true);
        // The caller gets ordinary metadata; the flag only steers the handling in here.
        meta.metadataRecovered = false;
        // Only one device's history survives: the one that was played longest. A copy read
        // from its data alone may have lost its play time with its metadata: its data stays.
        for (size_t i = 1; i < copies.size(); ++i) {
          fs::path dir = GameFolder(name);
          // Must come before the deletes below, which would remove the data of a copy whose real
          // play time is unknown.
          if (copies[i].metadataRecovered) {
            SetDamagedMetadataAside(copies[i], false);
            continue;
          }
          FileStorage::DeleteFile(dir / (copies[i].copy + ".json"));
          FileStorage::DeleteFile(dir / (copies[i].copy + ".dat"));
        }
        if (copies.size() > 1)
          Log::Info("[GameServices] saved game " + name + ": kept the copy with the longest play time of " +
                    std::to_string(copies.size()));
      }
      meta.isOpen = true;
    }
    if (done) done(status, meta);
  });
}

void SavedGameService::Read(const SavedGameMetadata& game, ReadDone done) {
  ScriptedAnswer answer = owner_.script_.Next(ServiceCall::ReadSavedGame);
  SavedGameStatus access = Access();
  owner_.Answer(answer.delaySeconds, [this, game, done, answer, access] {
    std::vector<uint8_t> bytes;
    SavedGameStatus status = access;
    if (status == SavedGameStatus::Success && !answer.succeed) status = answer.failStatus;
    if (status == SavedGameStatus::Success && (!game.isOpen || !ValidName(game.filename)))
      status = SavedGameStatus::BadInputError;
    // An empty copy name means a game not written yet: the answer is Success with no bytes, and
    // the disk is not touched.
    if (status == SavedGameStatus::Success && !game.copy.empty()) {
      fs::path file = GameFolder(game.filename) / (game.copy + ".dat");
      // Checked apart from the read so that the caller can tell outdated metadata (BadInputError)
      // from a file that is there but fails to read (InternalError).
      if (FileStorage::FileExists(file)) {
        auto data = FileStorage::ReadAllBytes(file, kMaxDataBytes);
        if (data) bytes = std::move(*data);
        else status = SavedGameStatus::InternalError;
      } else {
        // Another write replaced the copy we opened: the caller must open again.
        status = SavedGameStatus::BadInputError;
      }
    }
    if (done) done(status, bytes);
  });
}

void SavedGameService::Commit(const SavedGameMetadata& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                              OpenDone done) {
  ScriptedAnswer answer = owner_.script_.Next(ServiceCall::CommitSavedGame);
  SavedGameStatus access = Access();
  owner_.Answer(answer.delaySeconds, [this, game, update, data = std::move(data), done, answer, access] {
    SavedGameStatus status = access;
    SavedGameMetadata meta = game;
    if (status == SavedGameStatus::Success && !answer.succeed) status = answer.failStatus;
    // The size limit is inclusive: 3,145,728 bytes are accepted, one more is a BadInputError.
    if (status == SavedGameStatus::Success &&
        (!game.isOpen || !ValidName(game.filename) || data.size() > kMaxDataBytes))
      status = SavedGameStatus::BadInputError;
    if (status == SavedGameStatus::Success) {
      // A negative play time is stored as 0. A field left out of the update keeps the value it had
      // in the metadata passed in.
      if (update.totalTimePlayed) meta.totalTimePlayed = std::max(milliseconds(0), *update.totalTimePlayed);
      if (update.description) meta.description = *update.description;
      meta.lastModified = system_clock::now();
      // The new copy is complete before the old one is deleted, so a failed write leaves the old
      // save in place. A stop between the two steps leaves two copies, which the next Open
      // resolves as a conflict.
      auto copy = WriteCopy(game.filename, data, meta);
      if (!copy) {
        status = SavedGameStatus::InternalError;
        // Undoes the changes made above, so the caller gets back the metadata it passed in, still
        // naming the old copy.
        meta = game;
      } else {
        if (!game.copy.empty()) {
          fs::path dir = GameFolder(game.filename);
          FileStorage::DeleteFile(dir / (game.copy + ".json"));
          FileStorage::DeleteFile(dir / (game.copy + ".dat"));
        }
        // The caller must go on with this metadata: the old copy's data has been deleted, and a
        // Read that still names it is answered with BadInputError.
        meta.copy = *copy;
        meta.isOpen = true;
      }
    }
    if (done) done(status, meta);
  });
}

void SavedGameService::ShowSelectionScreen(std::string title, int maxEntries, bool allowCreate, bool allowDelete,
                                           std::function<void(SavedGameSelection, const SavedGameMetadata&)> done) {
  ScriptedAnswer answer = owner_.script_.Next(ServiceCall::ShowSavedGameSelection);
  SavedGameStatus access = Access();
  owner_.Answer(answer.delaySeconds, [this, title = std::move(title), maxEntries, allowCreate, allowDelete, done,
                                      answer, access] {
    if (access != SavedGameStatus::Success || !answer.succeed) {
      if (done) done(SavedGameSelection::Failed, {});
      return;
    }
    // The list is made when the answer runs, not at the call, so saves made during the delay are
    // in it.
    SavedGameSelectionScreen screen{title, maxEntries, allowCreate, allowDelete, List()};
    // A negative maximum means no limit, and 0 shows an empty screen. List sorts newest first, so
    // the cut drops the oldest: with 5 games and a maximum of 3, the two oldest go.
    if (maxEntries >= 0 && screen.entries.size() > static_cast<size_t>(maxEntries))
      screen.entries.resize(static_cast<size_t>(maxEntries));
    Log::Info("[GameServices] saved-game selection screen \"" + title + "\" with " +
              std::to_string(screen.entries.size()) + " entries");
    // Listeners run before the chooser and get the same, already shortened, entries.
    SelectionScreenShown.Invoke(screen);
    std::optional<std::string> pick = chooser_ ? chooser_(screen) : std::nullopt;
    if (pick) {
      // Only a game on the screen can be picked. A name that is not among the entries, perhaps one
      // cut off by the maximum, ends as UserClosedScreen.
      for (const auto& e : screen.entries)
        if (e.filename == *pick) {
          if (done) done(SavedGameSelection::Selected, e);
          return;
        }
    }
    if (done) done(SavedGameSelection::UserClosedScreen, {});
  });
}

}  // namespace engine
