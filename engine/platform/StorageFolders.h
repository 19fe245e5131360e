#pragma once
// Where the game keeps its files on this machine. Every path the platform layer hands out comes
// from here, so a test (or a second game instance) can move all of them with one override.
#include <filesystem>
#include <optional>

namespace engine {

class StorageFolders {
 public:
  /// The game's folder under the user data directory: $FLOPPET_DATA_DIR when set, else
  /// $XDG_DATA_HOME/floppet, else ~/.local/share/floppet. `SetDataRoot` beats all of these.
  static std::filesystem::path DataRoot();
  /// Replaces the data root for this process (tests); an empty optional goes back to the default.
  static void SetDataRoot(std::optional<std::filesystem::path> root);

  /// The folder for data that must survive restarts (presets, levels, preferences, stand-in
  /// service data). The same as the data root.
  static std::filesystem::path PersistentDataPath();
  /// The application's own data folder (default root of the workshop models): "Application"
  /// inside the data root, because the install folder may be read-only on a desktop.
  static std::filesystem::path ApplicationDataPath();
  /// The packaged assets: $FLOPPET_ASSETS when set, else an "assets" folder beside the
  /// executable when there is one, else the source tree's assets/ folder.
  static std::filesystem::path AssetsPath();
  /// Per-session files that other processes of the same user may see (the deep-link drop):
  /// $FLOPPET_RUNTIME_DIR, else $XDG_RUNTIME_DIR/floppet, else the temp folder/floppet-<uid>.
  static std::filesystem::path RuntimeDir();
};

}  // namespace engine
