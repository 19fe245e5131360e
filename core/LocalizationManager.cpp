/*
 * Parses a delimited string table, picks one of its columns for the current language and answers
 * term lookups from it. StartupLanguage loads the table and chooses the language; later changes go
 * through SetCurrentLanguage or SetLanguageAndCode, which select the column and then notify
 * through LocalizeAll. GetTermTranslation reads the chosen cell and passes text with placeholders
 * to DecodeParameters, which may call back into it for one token. The methods share a single state
 * object that is not locked.
 */
#include "core/LocalizationManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/core/Log.h"

namespace {

using Decoder = std::string (*)();

std::string Star() { return "*"; }
// Looks the text up at each use, so it follows the current language; this call is what makes
// decoding re-entrant.
std::string TiltPad() { return LocalizationManager::GetTermTranslation("XTRA/Tilt"); }

// The placeholder tokens, replaced in this order.
const std::array<std::pair<std::string_view, Decoder>, 13> kDecodeTable = {{
    {"{[ACCEPT_BUTTON]}", Star},
    {"{[CANCEL_BUTTON]}", Star},
    {"{[PRIMARY_BUTTON]}", Star},
    {"{[SECONDARY_BUTTON]}", Star},
    {"{[THIRD_BUTTON]}", Star},
    {"{[FOURTH_BUTTON]}", Star},
    {"{[LEFT_STICK]}", Star},
    {"{[LEFT_STICK_PRESS]}", Star},
    {"{[RIGHT_STICK]}", Star},
    {"{[RIGHT_STICK_PRESS]}", Star},
    {"{[LEFT_TRIGGER]}", Star},
    {"{[RIGHT_TRIGGER]}", Star},
    {"{[TILT-PAD]}", TiltPad},
}};

struct State {
  std::string currentLanguage;
  std::string languageCode;
  int32_t languageColumn = 3;
  std::string platform;
  std::optional<LocalizationManager::LocalisationFile> table;
  engine::Event<> onLocalisation;
  LocalizationManager::LanguageStore store;
  std::function<void(bool)> refresher;
  int decodeDepth = 0;
};

State& S() {
  static State s;
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void ReplaceAll(std::string& text, std::string_view token, const std::string& value) {
  size_t pos = 0;
  while ((pos = text.find(token, pos)) != std::string::npos) {
    text.replace(pos, token.size(), value);
    // Continuing after the inserted text keeps the loop finite even when the value contains the
    // token.
    pos += value.size();
  }
}

// Closes the last cell, files the row under its first cell and empties both buffers for the next
// line. The first row with a given term wins; a repeat is logged and dropped. A row with an
// unexpected cell count is logged but still kept, so lookups must check the length. A blank line
// counts as a row whose term is empty.
void EndRow(LocalizationManager::LocalisationFile& file, std::vector<std::string>& row, std::string& cell) {
  row.push_back(cell);
  cell.clear();
  const std::string& term = row.front();
  if (file.mRows.contains(term)) {
    engine::Log::Warning("String table already contains: " + term);
  } else {
    file.mRows.emplace(term, row);
  }
  if (row.size() != static_cast<size_t>(LocalizationManager::kDefaultColumns))
    engine::Log::Warning("Incorrect number of columns at key: " + term);
  // Must come last, as term refers to the row's first cell.
  row.clear();
}

}  // namespace

void LocalizationManager::SetLanguageStore(LanguageStore store) { S().store = std::move(store); }
void LocalizationManager::SetComponentRefresher(std::function<void(bool)> refresher) {
  S().refresher = std::move(refresher);
}

// Reads the text in one pass with two modes. Separators and newlines end a cell only outside
// quotes; inside them they are kept as text, and a doubled quote stands for one quote character.
// Carriage returns are dropped in both modes, so CRLF and LF files parse alike.
LocalizationManager::LocalisationFile LocalizationManager::Load(std::string_view text) {
  LocalisationFile file;
  ProcessMode mode = ProcessMode::kReadChar;
  std::string cell;
  cell.reserve(kMaxBuilderCapacity);
  std::vector<std::string> row;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\r') continue;
    // A no-break space (UTF-8 C2 A0) reads as an ordinary space.
    if (static_cast<unsigned char>(ch) == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) == 0xA0) {
      cell.push_back(' ');
      ++i;
      continue;
    }
    if (mode == ProcessMode::kReadChar) {
      if (ch == kQuote) {
        mode = ProcessMode::kInQuote;
      } else if (ch == kSeparator) {
        row.push_back(cell);
        cell.clear();
      } else if (ch == '\n') {
        EndRow(file, row, cell);
      } else {
        cell.push_back(ch);
      }
    } else {
      if (ch == kQuote) {
        if (i + 1 < text.size() && text[i + 1] == kQuote) {
          cell.push_back(kQuote);
          ++i;
        } else {
          mode = ProcessMode::kReadChar;
        }
      } else {
        cell.push_back(ch);
      }
    }
  }
  // Closes a last line that has no newline, provided it held a separator.
  if (!row.empty()) EndRow(file, row, cell);
  // The header row is filed like the others and taken out here, so its key cannot be looked up as
  // a term. Its first cell stays in mColumns, which keeps header positions equal to cell positions
  // in the rows.
  auto header = file.mRows.find(std::string(kKeyName));
  if (header != file.mRows.end()) {
    file.mColumns = std::move(header->second);
    file.hasHeader = true;
    file.mRows.erase(header);
  }
  return file;
}

// Tries a name starting with "chinese", then a full language name, then a locale code, all without
// regard to case. "pt_BR" is cut to "pt" and gives "Portuguese"; an empty or unlisted value gives
// "English".
std::string LocalizationManager::LanguageFromSystem(std::string_view systemLanguage) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kLanguages = {{
      {"English", "en"}, {"French", "fr"}, {"Spanish", "es"}, {"German", "de"}, {"Russian", "ru"},
      {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"}, {"Turkish", "tr"}, {"Thai", "th"},
      {"Indonesian", "id"}, {"Polish", "pl"}, {"Ukrainian", "uk"}, {"Portuguese", "pt"}, {"Lithuanian", "lt"},
  }};
  std::string lower = Lower(systemLanguage);
  if (lower.starts_with("chinese")) return "Chinese Simplified";
  for (auto& [name, code] : kLanguages)
    if (lower == Lower(name)) return std::string(name);
  // A locale code: the language part before the region or encoding ("zh_TW.UTF-8" -> "zh").
  std::string code = lower.substr(0, lower.find_first_of("_-.@"));
  if (code == "zh") return "Chinese Simplified";
  for (auto& [name, c] : kLanguages)
    if (code == c) return std::string(name);
  return "English";
}

// A stored language wins over the system one, and the outcome is written back. The order matters:
// the table must be in place before a column is searched, and currentLanguage must be set before
// GetLanguageCode reads it. On a first start the code in use is still empty, so SetLanguageAndCode
// sees a change and notifies the listeners.
void LocalizationManager::StartupLanguage(std::string_view table) {
  State& s = S();
  std::string name = s.store.readStoredLanguage ? s.store.readStoredLanguage() : std::string();
  if (name.empty()) name = LanguageFromSystem(s.store.systemLanguage ? s.store.systemLanguage() : std::string());
  s.table = Load(table);
  s.currentLanguage = name;
  if (s.store.writeStoredLanguage) s.store.writeStoredLanguage(name);
  // A replaced table may order its columns differently: select the column anew even when the
  // language itself did not change (SetLanguageAndCode then does nothing).
  SetLanguageColumn(name);
  SetLanguageAndCode(name, GetLanguageCode(name), false, false);
}

const std::string& LocalizationManager::CurrentLanguage() { return S().currentLanguage; }

// Only saves the choice; the language in use stays the same.
void LocalizationManager::StoreLanguage(const std::string& language) {
  if (S().store.writeStoredLanguage) S().store.writeStoredLanguage(language);
}

// Refreshes with force even when the language is unchanged, and leaves the language code and the
// stored choice alone.
void LocalizationManager::SetCurrentLanguage(const std::string& language) {
  S().currentLanguage = language;
  SetLanguageColumn(language);
  LocalizeAll(true);
}

void LocalizationManager::SetLanguageAndCode(const std::string& languageName, const std::string& languageCode,
                                             bool /*rememberLanguage*/, bool force) {
  State& s = S();
  if (languageName != s.currentLanguage || languageCode != s.languageCode || force) {
    s.currentLanguage = languageName;
    s.languageCode = languageCode;
    // The column is searched by the code, not the name, so the code must match a header cell.
    SetLanguageColumn(languageCode);
    LocalizeAll(force);
  }
}

// The argument is ignored: the code is the current language name, the text the header cells are
// compared with.
std::string LocalizationManager::GetLanguageCode(const std::string& /*language*/) { return S().currentLanguage; }

// Falls back to column 3 when there is no table, no header or no match. The comparison is exact,
// including case, unlike HasLanguage.
void LocalizationManager::SetLanguageColumn(const std::string& languageName) {
  State& s = S();
  s.languageColumn = 3;
  if (s.table && s.table->hasHeader) {
    const auto& cols = s.table->mColumns;
    auto it = std::find(cols.begin(), cols.end(), languageName);
    if (it != cols.end()) s.languageColumn = static_cast<int32_t>(it - cols.begin());
  }
}

int32_t LocalizationManager::LanguageColumn() { return S().languageColumn; }
const std::string& LocalizationManager::LanguageCodeInUse() { return S().languageCode; }

// Prefers a row for the platform and falls back to the plain term: with suffix "_PAD", "MENU/PLAY"
// is tried as "MENU/PLAY_PAD" first. Failures come back as visible text ("NoTerm", "Missing: ...",
// "Untranslated: ...") instead of an exception, so callers cannot detect them by an empty result.
std::string LocalizationManager::GetTermTranslation(std::string_view term) {
  if (term.empty()) return "NoTerm";
  State& s = S();
  std::string key(term);
  const std::vector<std::string>* row = nullptr;
  if (s.table) {
    if (!s.platform.empty()) {
      auto it = s.table->mRows.find(key + s.platform);
      if (it != s.table->mRows.end()) {
        // Later messages then name the row that was really used.
        key += s.platform;
        row = &it->second;
      }
    }
    if (!row) {
      auto it = s.table->mRows.find(key);
      if (it != s.table->mRows.end()) row = &it->second;
    }
  }
  if (!row) {
    engine::Log::Warning("GetTermTranslation() : MISSING KEY!! " + key);
    return "Missing: " + key;
  }
  // Short rows are kept by EndRow, so the index has to be checked for each row.
  if (s.languageColumn < 0 || static_cast<size_t>(s.languageColumn) >= row->size()) {
    engine::Log::Warning("GetTermTranslation() language column missing: " + std::to_string(s.languageColumn));
    return "Missing: " + key;
  }
  // Works on a copy, so the table keeps its placeholders and they are decoded afresh at each
  // lookup.
  std::string result = (*row)[static_cast<size_t>(s.languageColumn)];
  if (result.find("{[") != std::string::npos) result = DecodeParameters(std::move(result));
  if (result.empty()) return "Untranslated: " + key;
  return result;
}

std::string LocalizationManager::DecodeParameters(std::string text) {
  State& s = S();
  // Counts nested calls. Text with the tilt token at depth 1 looks up "XTRA/Tilt"; if that text
  // has placeholders it is decoded at depth 2, where the button and stick tokens still become "*"
  // but the tilt token stays.
  ++s.decodeDepth;
  struct Guard {
    int& d;
    // Lowers the count on each way out, exceptions included; a count left too high would stop the
    // tilt token from being replaced.
    ~Guard() { --d; }
  } guard{s.decodeDepth};
  for (auto& [token, decode] : kDecodeTable) {
    if (text.find(token) == std::string::npos) continue;
    // A token whose value is itself translated ("XTRA/Tilt") could name itself in its text;
    // inside that nested translation tokens are left as they stand instead of recursing.
    if (decode == TiltPad && s.decodeDepth > 1) continue;
    ReplaceAll(text, token, decode());
  }
  return text;
}

void LocalizationManager::LocalizeAll(bool force) {
  // The refresher runs before the event, so listeners are called after it has finished. Only the
  // refresher learns whether the refresh is forced.
  if (S().refresher) S().refresher(force);
  S().onLocalisation.Invoke();
}

engine::Event<>& LocalizationManager::OnLocalisation() { return S().onLocalisation; }

bool LocalizationManager::IsInitialized() { return S().table.has_value(); }

// Gives the raw row, with the term itself at index 0, no platform suffix tried and placeholders
// undecoded. The pointer leads into the loaded table, so it must not be kept across another
// StartupLanguage call.
const std::vector<std::string>* LocalizationManager::GetAllTranslationsForKey(std::string_view term) {
  State& s = S();
  if (!s.table) return nullptr;
  auto it = s.table->mRows.find(std::string(term));
  return it == s.table->mRows.end() ? nullptr : &it->second;
}

const std::vector<std::string>* LocalizationManager::sLanguageList() {
  State& s = S();
  return s.table && s.table->hasHeader ? &s.table->mColumns : nullptr;
}

std::vector<std::string> LocalizationManager::GetDecodeTableKeys() {
  std::vector<std::string> keys;
  for (auto& [token, decode] : kDecodeTable) keys.emplace_back(token);
  return keys;
}

// Matches part of a header cell without regard to case, so "chinese" finds "Chinese Simplified".
// An empty string matches whenever there is a header.
bool LocalizationManager::HasLanguage(std::string_view language) {
  const auto* cols = sLanguageList();
  if (!cols) return false;
  std::string needle = Lower(language);
  return std::any_of(cols->begin(), cols->end(),
                     [&](const std::string& c) { return Lower(c).find(needle) != std::string::npos; });
}

// Takes effect at the next lookup; nothing is refreshed here.
void LocalizationManager::SetPlatform(std::string suffix) { S().platform = std::move(suffix); }

std::string ScriptLocalization::Get(std::string_view term) { return LocalizationManager::GetTermTranslation(term); }
// The extra arguments of these overloads are ignored.
std::string ScriptLocalization::Get(std::string_view term, bool) { return Get(term); }
std::string ScriptLocalization::Get(std::string_view term, bool, int) { return Get(term); }
