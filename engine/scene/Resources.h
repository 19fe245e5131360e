#pragma once
// Packaged data by name: files under the assets folder, named by their path relative to it
// ("scenes/Startup.json"). Names may not leave the folder.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  /// $FLOPPET_ASSETS, else the nearest "assets" folder above the executable, else above the
  /// working directory.
  static std::filesystem::path AssetsRoot();
  static void SetAssetsRoot(const std::filesystem::path& root);

  /// Rejects absolute names, "..", backslashes and NUL; returns the full path otherwise.
  static std::optional<std::filesystem::path> Resolve(std::string_view name);
  static bool Exists(std::string_view name);
  static std::optional<std::string> LoadText(std::string_view name);
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view name);
  /// Names (relative to the assets root) of the files in a folder with the given extension.
  static std::vector<std::string> List(std::string_view folder, std::string_view extension = {});
};

}  // namespace engine
