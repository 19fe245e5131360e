#pragma once
// Facts about the machine the game asks for: the system language (from the locale settings)
// and whether any network is reachable. Tests may pin either.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
  Unknown, Arabic, Chinese, ChineseSimplified, ChineseTraditional, Czech, Danish, Dutch, English, Finnish,
  French, German, Greek, Hebrew, Hungarian, Indonesian, Italian, Japanese, Korean, Lithuanian, Norwegian,
  Polish, Portuguese, Romanian, Russian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
};

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class DeviceInfo {
 public:
  /// From LC_ALL, LC_MESSAGES or LANG (the first one set); Unknown for "C"/"POSIX" or a language
  /// not in the list.
  static SystemLanguage Language();
  /// Parses a locale name such as "pt_BR.UTF-8", "zh_TW" or "de".
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  /// The language's English name as the enumeration spells it ("ChineseSimplified").
  static const char* LanguageName(SystemLanguage language);

  /// Reachable when some interface other than loopback is up and has an address.
  static NetworkReachability Reachability();
  /// Pins the answer of `Reachability()` (tests); nullopt asks the system again.
  static void SetReachabilityOverride(std::optional<NetworkReachability> value);
};

/// Analytics hooks the game calls at its milestones. This build sends nothing anywhere.
class Analytics {
 public:
  static void LogEvent(std::string_view /*name*/) {}
  static void LogEvent(std::string_view /*name*/, std::string_view /*parameter*/, double /*value*/) {}
  static void SetUserProperty(std::string_view /*name*/, std::string_view /*value*/) {}
};

}  // namespace engine
