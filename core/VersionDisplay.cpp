/*
 * Turns the packaged XML build record into two strings once, then keeps a text label showing them.
 * OnFirstFrame loads and parses the record and shows the date alone; FrameTick shows date and
 * numbers together. Both go through Show, so the label is written in one place.
 */
#include "core/VersionDisplay.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

void VersionDisplay::OnFirstFrame() {
  std::string resource = std::string(kBuildResource) + ".xml";
  std::optional<std::string> xml = engine::Resources::LoadText(resource);
  if (!xml) engine::Log::Warning("build record missing: " + resource, GetObject().Name());
  // This build runs on no phone system, so the numbers go without a prefix.
  LoadBuildRecord(xml.value_or(std::string()), Phone::None);
  if (auto* rect = GetObject().GetComponent<engine::RectTransform>()) rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 300);
  Show(gameBuildString);
}

void VersionDisplay::FrameTick() { Show(DisplayText()); }

void VersionDisplay::Show(const std::string& text) {
  // FrameTick comes here each frame, so the comparison keeps unchanged text from being set again.
  // Without a Text component nothing happens.
  if (auto* label = GetObject().GetComponent<engine::Text>(); label && label->GetText() != text) label->SetText(text);
}
