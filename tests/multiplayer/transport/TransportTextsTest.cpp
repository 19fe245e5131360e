// Every failure a transport reports has its text in the translation table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/LocalizationManager.h"
#include "multiplayer/transport/SkiffTokens.h"

using namespace Multiplayer;

// Gathers fixed dialog keys and the keys RefusalKey returns, then looks each up in the table
// loaded from the CSV. The reasons are listed by hand, so a new one is covered only once added
// here.
TEST(TransportTexts, EveryReportedKeyHasAnEnglishText) {
  const char* assets = std::getenv("FLOPPET_ASSETS");
  // Must stop the test here: building a std::string from a null pointer is undefined.
  ASSERT_NE(assets, nullptr);
  std::ifstream in(std::string(assets) + "/localization/Localization.csv");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const auto table = LocalizationManager::Load(text.str());

  std::vector<std::string> keys = {"SERVERFAILED.Title", "SERVERFAILED.Description", "SERVERFAILED.CONTINUE",
                                   "CONNECTING.Title", "CONNECTING.Description", "CONNECTING.CANCEL"};
  // Whatever a refusal says, and no refusal at all.
  keys.push_back(RefusalKey(nullptr));
  for (auto r : {DisconnectInfo::Reason::NONE, DisconnectInfo::Reason::DUPLICATE_PLAYER_ID, DisconnectInfo::Reason::INVALID_PLAYER_INFO,
                 DisconnectInfo::Reason::INCORRECT_PASSWORD, DisconnectInfo::Reason::KICKED}) {
    DisconnectInfo info(r);
    keys.push_back(RefusalKey(&info));
  }
  const int english = static_cast<int>(LocalizationManager::ColumnsName::English);
  for (const std::string& key : keys) {
    // The keys carry no category, so CONNECTING.Title is looked up as
    // MULTIPLAYER/CONNECTING.Title.
    auto row = table.mRows.find("MULTIPLAYER/" + key);
    ASSERT_NE(row, table.mRows.end()) << key;
    // A row may end before the English column; this keeps the index below in range.
    ASSERT_GT(row->second.size(), static_cast<size_t>(english)) << key;
    EXPECT_FALSE(row->second[english].empty()) << key;
  }
  // The loop accepts any key that has a text, so the exact fallback is pinned separately.
  EXPECT_EQ(RefusalKey(nullptr), "CONNECTIONLOST.Description");
}
