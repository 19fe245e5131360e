/*
 * Copies the root's direct children out of a parsed document into a list of name and text pairs,
 * which the getters then search from the front. Nothing in a record points into the XML library's
 * memory.
 */
#include "engine/xml/XmlRecord.h"

#include <tinyxml2.h>

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

std::optional<XmlRecord> XmlRecord::Parse(std::string_view text, std::string_view rootName) {
  tinyxml2::XMLDocument doc;
  if (text.empty()) {
    Log::Error("XmlRecord: " + std::string(rootName) + " is empty");
    return std::nullopt;
  }
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    Log::Error("XmlRecord: cannot parse " + std::string(rootName) + ": " + (doc.ErrorStr() ? doc.ErrorStr() : ""));
    return std::nullopt;
  }
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root || std::string_view(root->Name()) != rootName) {
    Log::Error("XmlRecord: root element is not " + std::string(rootName));
    return std::nullopt;
  }
  XmlRecord r;
  r.rootName_ = root->Name();
  for (const tinyxml2::XMLElement* c = root->FirstChildElement(); c; c = c->NextSiblingElement()) {
    // Null for an element such as <a/>, hence the "" below. The text is copied because the
    // document is destroyed on return.
    const char* t = c->GetText();
    r.fields_.emplace_back(c->Name(), std::string(Trim(t ? t : "")));
  }
  return r;
}

bool XmlRecord::Has(std::string_view field) const {
  for (auto& [k, v] : fields_)
    if (k == field) return true;
  return false;
}

// With duplicate names the first in document order wins.
std::string XmlRecord::GetString(std::string_view field, std::string_view fallback) const {
  for (auto& [k, v] : fields_)
    if (k == field) return v;
  return std::string(fallback);
}

int32_t XmlRecord::GetInt(std::string_view field, int32_t fallback) const {
  // A missing field gives the fallback without a warning.
  if (!Has(field)) return fallback;
  std::string v = GetString(field);
  int32_t out = 0;
  const char* b = v.data();
  const char* e = v.data() + v.size();
  // from_chars refuses a leading plus, so "+5" is read from the 5.
  if (!v.empty() && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  // "12px" stops before the end and 3000000000 overflows; both give the fallback.
  if (ec != std::errc() || p != e || b == e) {
    Log::Warning("XmlRecord: " + rootName_ + "." + std::string(field) + " is not a number: " + v);
    return fallback;
  }
  return out;
}

}  // namespace engine
