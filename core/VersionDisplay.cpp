#include "core/VersionDisplay.h"

#include "engine/xml/XmlRecord.h"

std::string VersionDisplay::fullVersion() { return std::string(gameVersion) + " " + std::string(gameBuild); }

std::optional<VersionDisplay::VersionNumber> VersionDisplay::ReadVersionNumber(std::string_view xml) {
  auto record = engine::XmlRecord::Parse(xml, "VersionNumber");
  if (!record) return std::nullopt;
  VersionNumber v;
  v.majorVersion = record->GetInt("majorVersion");
  v.minorVersion = record->GetInt("minorVersion");
  v.build = record->GetInt("build");
  v.revision = record->GetInt("revision");
  v.buildDate = record->GetString("buildDate");
  return v;
}

void VersionDisplay::LoadBuildRecord(std::string_view xml, Phone phone) {
  VersionNumber v = ReadVersionNumber(xml).value_or(VersionNumber{});
  gameBuildString = v.buildDate;
  gameVersionString = std::to_string(v.majorVersion) + "." + std::to_string(v.minorVersion) + "." +
                      std::to_string(v.build) + "." + std::to_string(v.revision);
  if (phone == Phone::PhoneA) gameVersionString = "PhoneA " + gameVersionString;
  if (phone == Phone::PhoneB) gameVersionString = "PhoneB " + gameVersionString;
}
