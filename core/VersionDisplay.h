#pragma once
// The version the game exchanges with peers and shows: the game version, its build, the
// network protocol number, and, as a component on a text label, the packaged build record
// (loaded in its first frame, shown every frame).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

class VersionDisplay : public engine::Component {
 public:
  static constexpr std::string_view gameVersion = "v1.4a0";
  static constexpr std::string_view gameBuild = "2617";
  /// Peers with different numbers cannot play together.
  static constexpr uint32_t netCode = 7;
  /// The packaged build record's resource name.
  static constexpr std::string_view kBuildResource = "Tressel/build_version_number";

  /// "v1.4a0 2617".
  static std::string fullVersion();

  /// The packaged build record, root element "VersionNumber".
  struct VersionNumber {
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;
    int32_t build = 0;
    int32_t revision = 0;
    std::string buildDate;
  };
  /// Reads the record from its XML text; a missing or broken record is logged and gives nothing.
  static std::optional<VersionNumber> ReadVersionNumber(std::string_view xml);

  /// The phone system the game runs on, which prefixes the shown numbers.
  enum class Phone { None, PhoneA, PhoneB };

  /// Sets the shown texts from the record's XML: the build date, and the four numbers
  /// "{0}.{1}.{2}.{3}" (prefixed "PhoneA " / "PhoneB " on a phone). A broken record shows
  /// zeros and no date.
  void LoadBuildRecord(std::string_view xml, Phone phone);
  /// The label's text: the build date, a line break and the version numbers.
  std::string DisplayText() const { return gameBuildString + "\n" + gameVersionString; }

  /// Loads the packaged record, widens its own label rectangle to 300 and shows the date.
  void OnFirstFrame() override;
  /// Shows DisplayText() on the label.
  void FrameTick() override;

  std::string gameVersionString;
  std::string gameBuildString;

 private:
  void Show(const std::string& text);
};
