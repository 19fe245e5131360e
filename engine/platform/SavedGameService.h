#pragma once
// Cloud saved games of the game-services stand-in (see GameServices.h). Each saved game is a
// folder under "SavedGames" holding one or more copies (data + metadata); more than one copy is a
// conflict, as when two devices wrote the same game. Opening resolves it by keeping the copy with
// the longest total play time (the newest one on a tie) and deleting the rest.
//
// A copy whose metadata file cannot be read (damaged on disk) is still a copy: its data file is
// whole, so it is read with metadata made from the data file alone (its write time; no play
// time or description). Opening keeps the damaged metadata aside as "<copy>.json.damaged" and,
// when that copy is the one kept, writes it fresh metadata; when it loses a conflict its data
// file is kept rather than deleted. A data file without any metadata file is a copy whose
// write never finished and is passed over, as before.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/ServiceScript.h"

namespace engine {

class GameServices;

enum class SavedGameSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolution { UseLongestPlaytime };
enum class SavedGameSelection { Selected, UserClosedScreen, Failed };

struct SavedGameMetadata {
  std::string filename;
  std::string description;
  std::chrono::milliseconds totalTimePlayed{0};
  std::chrono::system_clock::time_point lastModified{};
  bool isOpen = false;
  std::string copy;  ///< Which stored copy was opened; empty for a game not written yet.
  /// Its metadata file could not be read: the metadata above was made from the data file alone.
  bool metadataRecovered = false;
};

struct SavedGameUpdate {
  std::optional<std::chrono::milliseconds> totalTimePlayed;
  std::optional<std::string> description;
};

struct SavedGameSelectionScreen {
  std::string title;
  int maxEntries = 0;
  bool allowCreate = false;
  bool allowDelete = false;
  std::vector<SavedGameMetadata> entries;
};

class SavedGameService {
 public:
  /// Saved data larger than this is refused (the platform's own limit is of this size).
  static constexpr size_t kMaxDataBytes = size_t{3} << 20;

  explicit SavedGameService(GameServices& owner);

  using OpenDone = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;
  using ReadDone = std::function<void(SavedGameStatus, const std::vector<uint8_t>&)>;

  /// Opens (or starts) the saved game `name`. Names are file names: letters, digits, '.', '_'
  /// and '-', not starting with '.'; anything else is a BadInputError.
  void Open(std::string_view name, SavedGameSource source, ConflictResolution strategy, OpenDone done);
  /// The opened copy's bytes (empty for a game never written).
  void Read(const SavedGameMetadata& game, ReadDone done);
  /// Writes `data` as the game's new copy with the changed metadata; the metadata handed back is
  /// that of the new copy, still open.
  void Commit(const SavedGameMetadata& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
              OpenDone done);

  /// The platform's selection screen: a log line, the overlay hook, and the chooser's pick.
  void ShowSelectionScreen(std::string title, int maxEntries, bool allowCreate, bool allowDelete,
                           std::function<void(SavedGameSelection, const SavedGameMetadata&)> done);
  Event<const SavedGameSelectionScreen&> SelectionScreenShown;
  /// Picks an entry on the selection screen (by file name); without one the screen is closed.
  void SetSelectionChooser(std::function<std::optional<std::string>(const SavedGameSelectionScreen&)> chooser) {
    chooser_ = std::move(chooser);
  }

  /// Writes a further copy of a saved game, as a second device would (tests, conflicts).
  bool AddCopy(std::string_view name, const std::vector<uint8_t>& data, std::chrono::milliseconds totalTimePlayed,
               std::string_view description);
  /// Stored copies of one game (before any resolution), and every game's resolved-or-best copy.
  std::vector<SavedGameMetadata> Copies(std::string_view name) const;
  std::vector<SavedGameMetadata> List() const;

  static bool ValidName(std::string_view name);

 private:
  std::filesystem::path GameFolder(std::string_view name) const;
  /// Moves a recovered copy's damaged metadata aside; when `keep`, writes it fresh metadata.
  void SetDamagedMetadataAside(const SavedGameMetadata& copy, bool keep) const;
  std::optional<std::string> WriteCopy(std::string_view name, const std::vector<uint8_t>& data,
                                       const SavedGameMetadata& meta) const;
  /// AuthenticationError while signed out or without saved games enabled, else Success.
  SavedGameStatus Access() const;
  GameServices& owner_;
  std::function<std::optional<std::string>(const SavedGameSelectionScreen&)> chooser_;
};

}  // namespace engine
