/*
 * Turns locale settings into a SystemLanguage and walks the network interfaces to tell whether one
 * is up. Language() picks one environment variable and leaves the parsing to LanguageFromLocale,
 * which settles Chinese by region and looks other codes up in a table that LanguageName reads the
 * other way round. Reachability() answers from a pinned value when there is one; that value is the
 * only state that changes here, and a mutex guards it.
 */
#include "engine/platform/DeviceInfo.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

struct LanguageEntry {
  const char* code;
  SystemLanguage language;
  const char* name;
};

// Codes are lower case because the lookup compares them with lowered text. Several codes may share
// a language (nb, nn and no); Chinese has no row, since its code alone does not settle the script.
constexpr LanguageEntry kLanguages[] = {
    {"ar", SystemLanguage::Arabic, "Arabic"},         {"cs", SystemLanguage::Czech, "Czech"},
    {"da", SystemLanguage::Danish, "Danish"},         {"nl", SystemLanguage::Dutch, "Dutch"},
    {"en", SystemLanguage::English, "English"},       {"fi", SystemLanguage::Finnish, "Finnish"},
    {"fr", SystemLanguage::French, "French"},         {"de", SystemLanguage::German, "German"},
    {"el", SystemLanguage::Greek, "Greek"},           {"he", SystemLanguage::Hebrew, "Hebrew"},
    {"hu", SystemLanguage::Hungarian, "Hungarian"},   {"id", SystemLanguage::Indonesian, "Indonesian"},
    {"it", SystemLanguage::Italian, "Italian"},       {"ja", SystemLanguage::Japanese, "Japanese"},
    {"ko", SystemLanguage::Korean, "Korean"},         {"lt", SystemLanguage::Lithuanian, "Lithuanian"},
    {"nb", SystemLanguage::Norwegian, "Norwegian"},   {"nn", SystemLanguage::Norwegian, "Norwegian"},
    {"no", SystemLanguage::Norwegian, "Norwegian"},   {"pl", SystemLanguage::Polish, "Polish"},
    {"pt", SystemLanguage::Portuguese, "Portuguese"}, {"ro", SystemLanguage::Romanian, "Romanian"},
    {"ru", SystemLanguage::Russian, "Russian"},       {"es", SystemLanguage::Spanish, "Spanish"},
    {"sv", SystemLanguage::Swedish, "Swedish"},       {"th", SystemLanguage::Thai, "Thai"},
    {"tr", SystemLanguage::Turkish, "Turkish"},       {"uk", SystemLanguage::Ukrainian, "Ukrainian"},
    {"vi", SystemLanguage::Vietnamese, "Vietnamese"},
};

std::mutex gMutex;
std::optional<NetworkReachability> gReachability;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

SystemLanguage DeviceInfo::LanguageFromLocale(std::string_view locale) {
  // "ll_RR.codeset@modifier": language, region, the rest ignored.
  std::string s = Lower(locale.substr(0, locale.find_first_of(".@")));
  std::string lang = s.substr(0, s.find_first_of("_-"));
  // Without a separator `lang` is the whole text, and substr(size + 1) would throw, hence the size
  // test. "pt_BR.UTF-8" gives "pt" and "br"; "de" gives "de" and an empty region.
  std::string region = lang.size() < s.size() ? s.substr(lang.size() + 1) : std::string();
  if (lang == "zh") {
    if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return SystemLanguage::ChineseTraditional;
    if (region == "cn" || region == "sg" || region == "hans") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  if (lang == "iw") lang = "he";  // the old code for Hebrew
  if (lang == "in") lang = "id";  // and for Indonesian
  for (const auto& e : kLanguages)
    if (lang == e.code) return e.language;
  return SystemLanguage::Unknown;
}

SystemLanguage DeviceInfo::Language() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // An empty variable counts as unset. The first non-empty one decides even when its language is
    // unknown: LC_ALL=C with LANG=de_DE gives Unknown.
    if (v && *v) return LanguageFromLocale(v);
  }
  return SystemLanguage::Unknown;
}

const char* DeviceInfo::LanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Unknown: return "Unknown";
    // The names above have no table row; the rest come from the first row with that language.
    default:
      for (const auto& e : kLanguages)
        if (e.language == language) return e.name;
      return "Unknown";
  }
}

NetworkReachability DeviceInfo::Reachability() {
  {
    // The lock covers only the look at the pinned value and is released before the system is
    // asked.
    std::lock_guard lock(gMutex);
    if (gReachability) return *gReachability;
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested first.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING)) up = true;
  }
  // The list belongs to the caller and is freed once, after the last use of its entries.
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void DeviceInfo::SetReachabilityOverride(std::optional<NetworkReachability> value) {
  std::lock_guard lock(gMutex);
  gReachability = value;
}

}  // namespace engine
