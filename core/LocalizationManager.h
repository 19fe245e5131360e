#pragma once
// The game's own translation table: parses the comma-separated table (one row per term, one
// column per language), picks the language at start-up, translates terms and refreshes every
// localised text when the language changes. Main thread only.
//
// Two things come from outside through small seams, wired at start-up:
//  - LanguageStore: the stored "Language" choice of the engine preference store and the
//    device's system language (SetLanguageStore);
//  - the refresh of every `Localize` text component, on inactive objects too, which the scene
//    layer provides (SetComponentRefresher).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

class LocalizationManager {
 public:
  /// The parsed table: rows by term (cell 0 is the term itself, so a language's column index is
  /// its index in the row) and the header's column names.
  struct LocalisationFile {
    std::map<std::string, std::vector<std::string>> mRows;
    std::vector<std::string> mColumns;
    bool hasHeader = false;
  };

  /// Declares the table's columns in order; languages are found by the header's names.
  enum class ColumnsName {
    Key = 0, Type, Description, English, French, Spanish, German, Russian, Italian, Chinese,
    TraditionalChinese, Japanese, Korean, Brazilian, Turkish, Thai, Indonesian, Polish, Ukrainian,
    Arabic, Portuguese, Lithuanian, ColumnMax
  };
  enum class ProcessMode { kNone = 0, kReadChar = 1, kInQuote = 2, kSkipLine = 3 };

  static constexpr int kDefaultColumns = 22;
  static constexpr char kSeparator = ',';
  static constexpr char kQuote = '"';
  static constexpr std::string_view kKeyName = "Key";
  static constexpr size_t kMaxBuilderCapacity = 512;
  static constexpr std::string_view kPreferenceKey = "Language";

  /// Where the chosen language is kept and what the device is set to.
  struct LanguageStore {
    /// The engine preference "Language" ("" when never stored).
    std::function<std::string()> readStoredLanguage;
    std::function<void(const std::string&)> writeStoredLanguage;
    /// The device's language: an English name ("French", "ChineseTraditional") or a locale
    /// code ("fr_FR.UTF-8", "zh-TW").
    std::function<std::string()> systemLanguage;
  };
  static void SetLanguageStore(LanguageStore store);
  /// Refreshes every Localize component (force flag as given).
  static void SetComponentRefresher(std::function<void(bool force)> refresher);

  /// Parses the table text. Faults are logged and parsing goes on.
  static LocalisationFile Load(std::string_view text);
  /// Chooses the language (stored choice, else the system language), loads the table, stores
  /// the choice back and refreshes all texts without force.
  static void StartupLanguage(std::string_view table);

  static const std::string& CurrentLanguage();
  /// Keeps `language` as the stored "Language" choice read at the next start (nothing without
  /// a store).
  static void StoreLanguage(const std::string& language);
  /// Selects the language's column and refreshes all texts with force; does not store it.
  static void SetCurrentLanguage(const std::string& language);
  static void SetLanguageAndCode(const std::string& languageName, const std::string& languageCode,
                                 bool rememberLanguage, bool force);
  /// Language names serve as codes: the current language's name.
  static std::string GetLanguageCode(const std::string& language);
  static void SetLanguageColumn(const std::string& languageName);
  static int32_t LanguageColumn();
  static const std::string& LanguageCodeInUse();

  /// The term in the current language. Never fails: "NoTerm", "Missing: " + key or
  /// "Untranslated: " + key stand in for missing data.
  static std::string GetTermTranslation(std::string_view term);
  /// Replaces the placeholder tokens ("{[ACCEPT_BUTTON]}" ...) in order.
  static std::string DecodeParameters(std::string text);
  static void LocalizeAll(bool force);
  /// Raised after every refresh of all texts.
  static engine::Event<>& OnLocalisation();

  static bool IsInitialized();
  static const std::vector<std::string>* GetAllTranslationsForKey(std::string_view term);
  /// The header's names; null without a header.
  static const std::vector<std::string>* sLanguageList();
  static const std::vector<std::string>* GetLanguageCodes() { return sLanguageList(); }
  static std::vector<std::string> GetDecodeTableKeys();
  /// True when some header name contains `language`, ignoring case.
  static bool HasLanguage(std::string_view language);
  static void SetPlatform(std::string suffix);

  /// The table's language name for a device language (any Chinese gives "Chinese Simplified";
  /// a language without a column gives "English").
  static std::string LanguageFromSystem(std::string_view systemLanguage);
};

/// The term lookup code uses, with named accessors for a few terms.
struct ScriptLocalization {
  static std::string Get(std::string_view term);
  /// Right-to-left arguments are ignored: texts are shown as stored.
  static std::string Get(std::string_view term, bool fixForRTL);
  static std::string Get(std::string_view term, bool fixForRTL, int maxLineLengthForRTL);

  struct CUSTOMIZATION {
    static std::string MIRROR_OFF() { return Get("CUSTOMIZATION/MIRROR_OFF"); }
    static std::string MIRROR_ON() { return Get("CUSTOMIZATION/MIRROR_ON"); }
    static std::string TIP_MANIPULATE() { return Get("CUSTOMIZATION/TIP_MANIPULATE"); }
    static std::string TIP_MASK() { return Get("CUSTOMIZATION/TIP_MASK"); }
    static std::string TIP_PAINT() { return Get("CUSTOMIZATION/TIP_PAINT"); }
    static std::string PartBody() { return Get("CUSTOMIZATION/PartBody.Mobile"); }
    static std::string PartHead() { return Get("CUSTOMIZATION/PartHead.Mobile"); }
    static std::string PartUpper() { return Get("CUSTOMIZATION/PartUpper.Mobile"); }
    static std::string PartLower() { return Get("CUSTOMIZATION/PartLower.Mobile"); }
    static std::string Primary() { return Get("CUSTOMIZATION/Primary.Mobile"); }
    static std::string Secondary() { return Get("CUSTOMIZATION/Secondary.Mobile"); }
    static std::string Tertiary() { return Get("CUSTOMIZATION/Tertiary.Mobile"); }
  };
  struct TUTORIAL {
    static std::string COOP() { return Get("TUTORIAL/COOP"); }
    static std::string CHEAT() { return Get("TUTORIAL/CHEAT"); }
    static std::string CAMERADISABLED() { return Get("TUTORIAL/CAMERADISABLED"); }
    static std::string RECORDERDISABLED() { return Get("TUTORIAL/RECORDERDISABLED"); }
    static std::string SAVING() { return Get("TUTORIAL/SAVING"); }
    static std::string LOADING() { return Get("TUTORIAL/LOADING"); }
  };
  struct MULTIPLAYER {
    static std::string Relayed() { return Get("MULTIPLAYER/Relayed"); }
  };
};
