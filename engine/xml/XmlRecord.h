#pragma once
// A plain record read from XML text: one root element whose direct child elements each carry a
// text value, e.g. <VersionNumber><majorVersion>1</majorVersion>...</VersionNumber>.
// Game code reads packaged records through this instead of an XML library.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class XmlRecord {
 public:
  /// Parses `text`. Fails (logs an error, returns nothing) when the text is not well-formed XML
  /// or its root element is not named `rootName`. Child elements without text give "".
  static std::optional<XmlRecord> Parse(std::string_view text, std::string_view rootName);

  const std::string& RootName() const { return rootName_; }
  bool Has(std::string_view field) const;
  /// The text of the first child element named `field`, trimmed of surrounding blanks;
  /// `fallback` when there is no such element.
  std::string GetString(std::string_view field, std::string_view fallback = {}) const;
  /// The field as a 32-bit integer; `fallback` when it is missing or not a whole number in range
  /// (logged as a warning).
  int32_t GetInt(std::string_view field, int32_t fallback = 0) const;
  /// Fields in document order.
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

 private:
  std::string rootName_;
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace engine
