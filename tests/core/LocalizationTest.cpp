/*
 * Feeds small CSV tables to the localization manager and follows a term from raw text to the
 * string shown. StartupLanguage parses the table, takes the language from the stored choice or the
 * system, and selects a column. A term lookup then reads that column, trying the platform's own
 * row first and replacing placeholder tokens. The manager's state is static, so the fixture resets
 * it around each test. The last two tests check the real table on disk and the named accessors.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/LocalizationManager.h"
#include "engine/core/Log.h"

using LM = LocalizationManager;

namespace {

// The position is the column number used throughout: three columns of key and notes, then the
// languages from 3 on, with French at 4 and Chinese Simplified at 9.
const char* const kHeader[22] = {"Key", "Type", "Description", "English", "French", "Spanish", "German", "Russian",
                                 "Italian", "Chinese Simplified", "Chinese Traditional", "Japanese", "Korean",
                                 "Brazilian Portuguese", "Turkish", "Thai", "Indonesian", "Polish", "Ukrainian",
                                 "Arabic", "Portuguese", "Lithuanian"};

// One 22-cell row: the term, then the cells given by column number (quoted as written).
std::string Row(const std::string& term, const std::map<int, std::string>& cells) {
  // The term fills column 0, so the loop starts at 1. A column without a cell still gets its
  // comma, which keeps the row at 22 cells. Nothing is escaped here: a cell with a comma must
  // bring its own quotes.
  std::string out = term;
  for (int c = 1; c < 22; ++c) {
    out += ",";
    auto it = cells.find(c);
    if (it != cells.end()) out += it->second;
  }
  return out + "\n";
}

std::string HeaderRow() {
  std::string out;
  for (int c = 0; c < 22; ++c) out += std::string(c ? "," : "") + kHeader[c];
  return out + "\n";
}

// The two strings play the saved choice and the device's language. The store's functions read them
// through this at each call, so a test can change them after set-up and also see what was written
// back.
class Localization : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // Removed before the language is reset below, so that the reset can't call a refresher.
    LM::SetComponentRefresher({});
    LM::SetPlatform("");
    // A blank language makes the first StartupLanguage of a test count as a change, which the
    // refresh test relies on.
    LM::SetLanguageAndCode("", "", false, true);
    stored.clear();
    system = "English";
    LM::SetLanguageStore({[this] { return stored; }, [this](const std::string& v) { stored = v; },
                          [this] { return system; }});
  }
  // The store's functions hold a pointer to this fixture and the refresher may hold a test's
  // locals, so both must go before those do.
  void TearDown() override {
    LM::SetComponentRefresher({});
    LM::SetLanguageStore({});
  }

  // Each row serves one case: a cell with commas in quotes, an empty English cell, a row for one
  // platform with English only, and a row that ends after column 3 and so has no French cell at
  // all.
  std::string Table() const {
    return HeaderRow() + Row("MENU/Play", {{3, "Play"}, {4, "Jouer"}, {9, "\"开始\""}}) +
           Row("XTRA/Tilt", {{3, "Tilt"}, {4, "Incliner"}}) +
           Row("HINT/Tilt", {{3, "\"Press {[ACCEPT_BUTTON]}, then {[TILT-PAD]} ({[ACCEPT_BUTTON]})\""}, {4, "{[TILT-PAD]}!"}}) +
           Row("MENU/Empty", {{3, ""}, {4, "Vide"}}) + Row("MENU/Play.Phone", {{3, "Tap to play"}}) +
           "MENU/Short,text,,Short\n";
  }

  std::string stored;
  std::string system;
};

}  // namespace

TEST_F(Localization, QuotedCellsKeepCommasQuotesAndLineFeeds) {
  engine::LogCapture cap;
  // The literal is split after \xA0 because the b of "break" is a hex digit and would be read as
  // part of the escape.
  LM::LocalisationFile f = LM::Load(
      "A,\"one, \"\"two\"\"\",three\n"
      "B,\"line\r\nbreak\",x\"y,z\"w\n"
      "C,no\xC2\xA0" "break\n"
      "A,again,again\n"
      "\n"
      "D,last line without a line feed");
  // Five keys from six records: the second A is reported and dropped, and the empty line counts as
  // a row with an empty key.
  ASSERT_EQ(f.mRows.size(), 5u);
  EXPECT_EQ(f.mRows["A"], (std::vector<std::string>{"A", "one, \"two\"", "three"}));
  // Inside quotes a CR LF pair becomes a single line feed. A quote in the middle of a cell also
  // opens quoting: the comma in x"y,z"w is text and the quotes vanish, leaving one cell.
  EXPECT_EQ(f.mRows["B"], (std::vector<std::string>{"B", "line\nbreak", "xy,zw"}));
  // The two bytes of the no-break space come out as one ordinary space.
  EXPECT_EQ(f.mRows["C"][1], "no break");
  EXPECT_EQ(f.mRows[""], (std::vector<std::string>{""}));  // the empty line
  EXPECT_EQ(f.mRows["D"], (std::vector<std::string>{"D", "last line without a line feed"}));
  EXPECT_FALSE(f.hasHeader);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "String table already contains: A"));
  EXPECT_TRUE(cap.Contains("Incorrect number of columns at key: A"));
  EXPECT_TRUE(cap.Contains("Incorrect number of columns at key: B"));

  // A last line without a comma or line feed does not count.
  LM::LocalisationFile g = LM::Load("A,1\nlonely");
  EXPECT_EQ(g.mRows.size(), 1u);
  EXPECT_TRUE(LM::Load("").mRows.empty());
  // A quote left open takes the rest of the text into its cell.
  LM::LocalisationFile h = LM::Load("A,\"open,\nstill open");
  EXPECT_EQ(h.mRows["A"], (std::vector<std::string>{"A", "open,\nstill open"}));
}

TEST_F(Localization, HeaderSelectsColumnsByName) {
  engine::LogCapture cap;
  LM::LocalisationFile f = LM::Load(Table());
  ASSERT_TRUE(f.hasHeader);
  EXPECT_EQ(f.mColumns.size(), 22u);
  // The header fills mColumns and isn't kept as a term, so "Key" can't be looked up.
  EXPECT_FALSE(f.mRows.contains("Key"));
  EXPECT_FALSE(cap.Contains("Incorrect number of columns at key: MENU/Play"));
  EXPECT_TRUE(cap.Contains("Incorrect number of columns at key: MENU/Short"));

  LM::StartupLanguage(Table());
  // Nothing is stored and the system says English, which the header places in column 3.
  EXPECT_EQ(LM::LanguageColumn(), 3);
  LM::SetCurrentLanguage("French");
  EXPECT_EQ(LM::LanguageColumn(), 4);
  EXPECT_EQ(LM::GetTermTranslation("MENU/Play"), "Jouer");
  LM::SetCurrentLanguage("Chinese Simplified");
  EXPECT_EQ(LM::GetTermTranslation("MENU/Play"), "开始");
  LM::SetCurrentLanguage("Klingon");  // no such column: the first language column
  EXPECT_EQ(LM::LanguageColumn(), 3);
  LM::SetCurrentLanguage("french");  // names compare exactly
  EXPECT_EQ(LM::LanguageColumn(), 3);

  ASSERT_NE(LM::sLanguageList(), nullptr);
  EXPECT_EQ((*LM::sLanguageList())[9], "Chinese Simplified");
  // This test is looser than the column choice: it ignores case and accepts part of a name, so
  // "chinese" finds "Chinese Simplified", while SetCurrentLanguage("french") above fell back to
  // English.
  EXPECT_TRUE(LM::HasLanguage("chinese"));
  EXPECT_TRUE(LM::HasLanguage("PORTUGUESE"));
  EXPECT_FALSE(LM::HasLanguage("Dutch"));
  ASSERT_NE(LM::GetAllTranslationsForKey("XTRA/Tilt"), nullptr);
  // The index counts from the start of the row, key included, so it is the same number as the
  // column.
  EXPECT_EQ((*LM::GetAllTranslationsForKey("XTRA/Tilt"))[4], "Incliner");
  EXPECT_EQ(LM::GetAllTranslationsForKey("NOPE"), nullptr);
}

// Without a header row there are no names to match, so the language list is null and a language
// change can't move the column.
TEST_F(Localization, HeaderlessTableReadsColumnThreeForEveryLanguage) {
  LM::StartupLanguage("T,type,desc,first,second\n");
  EXPECT_EQ(LM::sLanguageList(), nullptr);
  EXPECT_EQ(LM::GetLanguageCodes(), nullptr);
  EXPECT_FALSE(LM::HasLanguage("English"));
  LM::SetCurrentLanguage("French");
  EXPECT_EQ(LM::LanguageColumn(), 3);
  EXPECT_EQ(LM::GetTermTranslation("T"), "first");
}

TEST_F(Localization, LanguageFollowsTheStoredChoiceThenTheSystem) {
  struct Case { std::string stored, system, expected; };
  // Stored choice, system language, expected result. A stored choice wins over the system. System
  // names and locale codes are mapped to a language: both Chinese forms lead to Chinese
  // Simplified, and "pt_BR" leads to Portuguese, while Brazilian Portuguese is reached here
  // through the store. What has no mapping becomes English.
  const Case cases[] = {
      {"French", "German", "French"},
      {"", "German", "German"},
      {"", "ChineseTraditional", "Chinese Simplified"},
      {"", "Chinese", "Chinese Simplified"},
      {"", "Dutch", "English"},
      {"", "Arabic", "English"},  // a column exists, but the device mapping has none
      {"", "fr_FR.UTF-8", "French"},
      {"", "zh-TW", "Chinese Simplified"},
      {"", "pt_BR", "Portuguese"},
      {"", "C", "English"},
      {"", "", "English"},
      {"Brazilian Portuguese", "English", "Brazilian Portuguese"},
  };
  for (const Case& c : cases) {
    stored = c.stored;
    system = c.system;
    LM::StartupLanguage(Table());
    EXPECT_EQ(LM::CurrentLanguage(), c.expected) << c.stored << "/" << c.system;
    // Writing the result back means that the next start follows the stored choice, even if the
    // system language has changed since.
    EXPECT_EQ(stored, c.expected) << "the choice is written back";
    EXPECT_EQ(LM::LanguageCodeInUse(), c.expected);
    // Works out the expected column from the header itself, starting from English, so the cases
    // need only the name.
    int column = 3;
    for (int i = 3; i < 22; ++i)
      if (c.expected == kHeader[i]) column = i;
    EXPECT_EQ(LM::LanguageColumn(), column) << c.expected;
  }
  stored = "French";
  LM::StartupLanguage(Table());
  EXPECT_EQ(LM::GetTermTranslation("MENU/Play"), "Jouer");

  // Without a store wired in, the system language is unknown: English.
  LM::SetLanguageStore({});
  LM::StartupLanguage(Table());
  EXPECT_EQ(LM::CurrentLanguage(), "English");
}

// The language name stays the same, so a column worked out only on a language change would remain
// 4 and read "Jugar" from the Spanish column.
TEST_F(Localization, ReplacedTableReselectsTheColumn) {
  stored = "French";
  LM::StartupLanguage(Table());
  EXPECT_EQ(LM::LanguageColumn(), 4);
  // The same language with a table whose French column sits elsewhere.
  LM::StartupLanguage("Key,Type,Description,English,Spanish,French\nMENU/Play,,,Play,Jugar,Jouer!\n");
  EXPECT_EQ(LM::LanguageColumn(), 5);
  EXPECT_EQ(LM::GetTermTranslation("MENU/Play"), "Jouer!");
}

TEST_F(Localization, MissingDataGivesMarkersAndDocumentedLogs) {
  LM::StartupLanguage(Table());
  engine::LogCapture cap;
  EXPECT_EQ(LM::GetTermTranslation(""), "NoTerm");
  EXPECT_EQ(LM::GetTermTranslation("MENU/Nope"), "Missing: MENU/Nope");
  EXPECT_TRUE(cap.Contains("GetTermTranslation() : MISSING KEY!! MENU/Nope"));
  // An empty cell has a marker of its own, so a text still to be translated can be told from a key
  // that doesn't exist.
  EXPECT_EQ(LM::GetTermTranslation("MENU/Empty"), "Untranslated: MENU/Empty");
  // The row has four cells, so column 3 can still be read. French needs column 4, which lies past
  // its end: that gives the same marker as an unknown key, and only the log tells them apart.
  EXPECT_EQ(LM::GetTermTranslation("MENU/Short"), "Short");
  LM::SetCurrentLanguage("French");
  EXPECT_EQ(LM::GetTermTranslation("MENU/Short"), "Missing: MENU/Short");
  EXPECT_TRUE(cap.Contains("GetTermTranslation() language column missing: 4"));
  EXPECT_EQ(ScriptLocalization::Get("MENU/Play"), "Jouer");
  // The extra arguments leave this result as it was.
  EXPECT_EQ(ScriptLocalization::Get("MENU/Play", true, 20), "Jouer");
  EXPECT_EQ(ScriptLocalization::TUTORIAL::CHEAT(), "Missing: TUTORIAL/CHEAT");
}

TEST_F(Localization, PlatformSuffixIsTriedFirst) {
  LM::StartupLanguage(Table());
  LM::SetPlatform(".Phone");
  EXPECT_EQ(LM::GetTermTranslation("MENU/Play"), "Tap to play");
  // This term has no row with the suffix, so the plain row answers.
  EXPECT_EQ(LM::GetTermTranslation("XTRA/Tilt"), "Tilt");
  engine::LogCapture cap;
  // When neither row exists, the marker and the log name the term as the caller wrote it, without
  // the suffix.
  EXPECT_EQ(LM::GetTermTranslation("MENU/Gone"), "Missing: MENU/Gone");
  EXPECT_TRUE(cap.Contains("MISSING KEY!! MENU/Gone"));
  LM::SetCurrentLanguage("French");
  // The suffixed row has no French text: it is still the row that answers.
  EXPECT_EQ(LM::GetTermTranslation("MENU/Play"), "Untranslated: MENU/Play.Phone");
  LM::SetPlatform("");
}

TEST_F(Localization, PlaceholderTokensAreReplaced) {
  LM::StartupLanguage(Table());
  // Button tokens become an asterisk, while the tilt token becomes the text of XTRA/Tilt in the
  // current language. The same token therefore gives "Incliner" in French below.
  EXPECT_EQ(LM::GetTermTranslation("HINT/Tilt"), "Press *, then Tilt (*)");
  LM::SetCurrentLanguage("French");
  EXPECT_EQ(LM::GetTermTranslation("HINT/Tilt"), "Incliner!");
  EXPECT_EQ(LM::DecodeParameters("{[LEFT_STICK]}{[LEFT_STICK_PRESS]}{[RIGHT_TRIGGER]}"), "***");
  std::vector<std::string> keys = LM::GetDecodeTableKeys();
  ASSERT_EQ(keys.size(), 13u);
  EXPECT_EQ(keys.front(), "{[ACCEPT_BUTTON]}");
  EXPECT_EQ(keys.back(), "{[TILT-PAD]}");
}

// The tilt token is replaced by the term's own text just once. That puts a second "Tilt
// {[TILT-PAD]}" into the result, where the inner token stays as text, while both button tokens
// turn into asterisks. Replacing until no token is left would never end.
TEST_F(Localization, TiltTextNamingItselfDoesNotRecurse) {
  LM::StartupLanguage(HeaderRow() + Row("XTRA/Tilt", {{3, "Tilt {[TILT-PAD]} {[ACCEPT_BUTTON]}"}}));
  EXPECT_EQ(LM::GetTermTranslation("XTRA/Tilt"), "Tilt Tilt {[TILT-PAD]} * *");
}

TEST_F(Localization, RefreshesAndTheChangeEvent) {
  std::vector<bool> refreshes;
  int events = 0;
  // Records the force flag of each refresh, so the vector's length is the number of calls and its
  // last entry tells how the latest one was made.
  LM::SetComponentRefresher([&](bool force) { refreshes.push_back(force); });
  auto token = LM::OnLocalisation().Subscribe([&] { ++events; });

  LM::StartupLanguage(Table());  // start-up refresh: not forced
  EXPECT_EQ(refreshes, (std::vector<bool>{false}));
  EXPECT_EQ(events, 1);
  LM::StartupLanguage(Table());  // same language again: nothing to refresh
  EXPECT_EQ(refreshes.size(), 1u);

  LM::SetCurrentLanguage("French");  // a change from the language page: forced
  EXPECT_EQ(refreshes, (std::vector<bool>{false, true}));
  EXPECT_EQ(events, 2);
  EXPECT_EQ(stored, "English") << "setting the language does not store it";

  // SetCurrentLanguage changed the name but left the code at English, so this call still changes
  // something. The identical call after it does not, and refreshes nothing.
  LM::SetLanguageAndCode("French", "French", true, false);
  EXPECT_EQ(refreshes.size(), 3u) << "the code changes from English to French";
  LM::SetLanguageAndCode("French", "French", true, false);
  EXPECT_EQ(refreshes.size(), 3u);
  // The last argument forces a refresh although name and code are the same. Start-up, the switch
  // to French, the code change and this call make four events.
  LM::SetLanguageAndCode("French", "French", false, true);
  EXPECT_EQ(refreshes.back(), true);
  EXPECT_EQ(events, 4);
  // The answer is the code in use, whatever name is passed.
  EXPECT_EQ(LM::GetLanguageCode("ignored"), "French");
  // The event outlives this test and the handler refers to a local counter, so it must be removed
  // here. TearDown clears only the refresher and the store.
  LM::OnLocalisation().Unsubscribe(token);
}

TEST_F(Localization, ShippedTableIsWellFormed) {
  const char* root = std::getenv("FLOPPET_ASSETS");
  // Falls back to an assets folder below the working directory when the variable isn't set. Binary
  // mode hands the parser the line ends exactly as they are stored.
  std::ifstream in(std::string(root ? root : "assets") + "/localization/Localization.csv", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream text;
  text << in.rdbuf();

  engine::LogCapture cap;
  LM::StartupLanguage(text.str());
  // A duplicate key or a row of the wrong width would be logged as a warning, so a count of zero
  // checks the whole file. The first entry is printed to help find the row.
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0u) << (cap.Entries().empty() ? "" : cap.Entries()[0].text);
  // Every language of the language page has its column.
  for (const char* language : {"English", "French", "Spanish", "German", "Russian", "Italian", "Chinese Simplified",
                               "Japanese", "Korean", "Brazilian Portuguese", "Turkish", "Thai", "Indonesian", "Polish",
                               "Ukrainian", "Arabic", "Portuguese", "Lithuanian"}) {
    LM::SetCurrentLanguage(language);
    // An unknown language falls back to column 3, so a number above 3 proves that the name was
    // found. English is the one language that really sits there.
    if (std::string(language) == "English") {
      EXPECT_EQ(LM::LanguageColumn(), 3);
    } else {
      EXPECT_GT(LM::LanguageColumn(), 3) << language;
    }
    // This text is expected to be the same in every language of the list.
    EXPECT_EQ(ScriptLocalization::TUTORIAL::LOADING(), "Loading...") << language;
  }
  LM::SetCurrentLanguage("English");
  // Drops what the language loop logged, so the count further down covers only the lookups of the
  // named terms.
  cap.Clear();
  const std::string named[] = {
      ScriptLocalization::CUSTOMIZATION::MIRROR_OFF(), ScriptLocalization::CUSTOMIZATION::MIRROR_ON(),
      ScriptLocalization::CUSTOMIZATION::TIP_MANIPULATE(), ScriptLocalization::CUSTOMIZATION::TIP_MASK(),
      ScriptLocalization::CUSTOMIZATION::TIP_PAINT(), ScriptLocalization::CUSTOMIZATION::PartBody(),
      ScriptLocalization::CUSTOMIZATION::PartHead(), ScriptLocalization::CUSTOMIZATION::PartUpper(),
      ScriptLocalization::CUSTOMIZATION::PartLower(), ScriptLocalization::CUSTOMIZATION::Primary(),
      ScriptLocalization::CUSTOMIZATION::Secondary(), ScriptLocalization::CUSTOMIZATION::Tertiary(),
      ScriptLocalization::TUTORIAL::COOP(), ScriptLocalization::TUTORIAL::CHEAT(),
      ScriptLocalization::TUTORIAL::CAMERADISABLED(), ScriptLocalization::TUTORIAL::RECORDERDISABLED(),
      ScriptLocalization::TUTORIAL::SAVING(), ScriptLocalization::TUTORIAL::LOADING(),
      ScriptLocalization::MULTIPLAYER::Relayed(), ScriptLocalization::Get("START/PermissionAsk"),
      ScriptLocalization::Get("START/PermissionRequired"), ScriptLocalization::Get("START/AllowAccess"),
      ScriptLocalization::Get("XTRA/Tilt"), ScriptLocalization::Get("MULTIPLAYER/IncompatibleVersion"),
      ScriptLocalization::Get("MULTIPLAYER/LevelNotNetReady"), ScriptLocalization::Get("MULTIPLAYER/IncompatibleLevel"),
      ScriptLocalization::Get("MULTIPLAYER/CONNECTIONLOST.Description"), ScriptLocalization::Get("LOBBY/Lobby"),
  };
  // A failed lookup returns a marker instead of throwing, so the prefix is what gives it away.
  for (const std::string& t : named) {
    EXPECT_FALSE(t.starts_with("Missing: ") || t.starts_with("Untranslated: ")) << t;
  }
  EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0u);
  // The term's line break sits inside a cell and has to survive parsing.
  EXPECT_NE(ScriptLocalization::Get("START/PermissionRequired").find('\n'), std::string::npos);
}

TEST_F(Localization, NamedAccessorsReadTheirOwnTerms) {
  // Every accessor against a table in which each term has a text of its own, so an accessor
  // reading another accessor's term shows.
  using SL = ScriptLocalization;
  // The accessors are static and take nothing, so plain function pointers can hold them beside the
  // term each must read.
  struct Case { std::string (*get)(); const char* term; };
  const Case cases[] = {
      {SL::CUSTOMIZATION::MIRROR_OFF, "CUSTOMIZATION/MIRROR_OFF"},
      {SL::CUSTOMIZATION::MIRROR_ON, "CUSTOMIZATION/MIRROR_ON"},
      {SL::CUSTOMIZATION::TIP_MANIPULATE, "CUSTOMIZATION/TIP_MANIPULATE"},
      {SL::CUSTOMIZATION::TIP_MASK, "CUSTOMIZATION/TIP_MASK"},
      {SL::CUSTOMIZATION::TIP_PAINT, "CUSTOMIZATION/TIP_PAINT"},
      {SL::CUSTOMIZATION::PartBody, "CUSTOMIZATION/PartBody.Mobile"},
      {SL::CUSTOMIZATION::PartHead, "CUSTOMIZATION/PartHead.Mobile"},
      {SL::CUSTOMIZATION::PartUpper, "CUSTOMIZATION/PartUpper.Mobile"},
      {SL::CUSTOMIZATION::PartLower, "CUSTOMIZATION/PartLower.Mobile"},
      {SL::CUSTOMIZATION::Primary, "CUSTOMIZATION/Primary.Mobile"},
      {SL::CUSTOMIZATION::Secondary, "CUSTOMIZATION/Secondary.Mobile"},
      {SL::CUSTOMIZATION::Tertiary, "CUSTOMIZATION/Tertiary.Mobile"},
      {SL::TUTORIAL::COOP, "TUTORIAL/COOP"},
      {SL::TUTORIAL::CHEAT, "TUTORIAL/CHEAT"},
      {SL::TUTORIAL::CAMERADISABLED, "TUTORIAL/CAMERADISABLED"},
      {SL::TUTORIAL::RECORDERDISABLED, "TUTORIAL/RECORDERDISABLED"},
      {SL::TUTORIAL::SAVING, "TUTORIAL/SAVING"},
      {SL::TUTORIAL::LOADING, "TUTORIAL/LOADING"},
      {SL::MULTIPLAYER::Relayed, "MULTIPLAYER/Relayed"},
  };
  std::string table = HeaderRow();
  // Each cell names its own language and term, such as "fr TUTORIAL/COOP", so a mismatch shows at
  // once which term was read. The terms ending in .Mobile are written out in full because the
  // fixture leaves the platform suffix empty.
  for (const Case& c : cases) table += Row(c.term, {{3, std::string("en ") + c.term}, {4, std::string("fr ") + c.term}});
  LM::StartupLanguage(table);
  // The second round shows that an accessor looks its text up at each call and doesn't keep the
  // first answer.
  for (const char* language : {"English", "French"}) {
    LM::SetCurrentLanguage(language);
    const std::string prefix = std::string(language) == "English" ? "en " : "fr ";
    for (const Case& c : cases) EXPECT_EQ(c.get(), prefix + c.term) << language;
  }
}
