/*
 * Checks sign-in, achievements and saved games by running GameServices on a temporary folder and
 * steering its answers with scripted results. Answers arrive through the process-wide
 * MainThreadQueue, so the fixture's helpers start a call, drain the queue and then return what the
 * callback stored. Saved-game calls are refused while signed out, so those tests sign in before
 * they expect success. Persistence is checked by building a second GameServices on the same folder
 * and comparing what it finds there.
 */
#include "engine/platform/GameServices.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/json/JsonValue.h"
#include "engine/platform/AchievementService.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/SavedGameService.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using std::chrono::milliseconds;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Each test gets its own folder and services, but the queue belongs to the whole process and has
// to be left empty for the next test.
class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    services = std::make_unique<GameServices>(dir.Path() / "GameServices");
    // The second flag enables saved games; with it off, opening one ends in AuthenticationError
    // even when signed in.
    services->Configure({true, true});
  }
  // Callbacks still queued may refer to locals of the finished test, so they are dropped and not
  // run.
  void TearDown() override { MainThreadQueue::Instance().Clear(); }

  // Polls until nothing is pending or 5 seconds have passed. Answers waiting out a scripted delay
  // count as pending too, which the delayed sign-in test depends on.
  void Settle() { MainThreadQueue::Instance().PollUntil([] { return MainThreadQueue::Instance().Pending() == 0; }, 5.0); }
  // A failed assertion ends this helper only; the calling test continues after it.
  void SignIn() {
    services->Authenticate({});
    Settle();
    ASSERT_TRUE(services->IsAuthenticated());
  }
  // Opens a save and checks the status against `expect`. The status starts as InternalError, so a
  // call that is never answered cannot look like a success.
  SavedGameMetadata OpenGame(const std::string& name, SavedGameStatus expect = SavedGameStatus::Success) {
    SavedGameMetadata meta;
    SavedGameStatus status = SavedGameStatus::InternalError;
    services->SavedGames().Open(name, SavedGameSource::ReadCacheOrNetwork, ConflictResolution::UseLongestPlaytime,
                                [&](SavedGameStatus s, const SavedGameMetadata& m) {
                                  status = s;
                                  meta = m;
                                });
    // The callback writes to this function's locals by reference, so it has to run before they are
    // returned.
    Settle();
    EXPECT_EQ(status, expect) << ToString(status);
    return meta;
  }
  std::pair<SavedGameStatus, std::string> ReadGame(const SavedGameMetadata& meta) {
    // The placeholder text tells a call without an answer from a successful read of an empty save.
    std::pair<SavedGameStatus, std::string> result{SavedGameStatus::InternalError, "unanswered"};
    services->SavedGames().Read(meta, [&](SavedGameStatus s, const std::vector<uint8_t>& b) {
      result = {s, std::string(b.begin(), b.end())};
    });
    Settle();
    return result;
  }
  // Commits `data` with its play time and returns the status. When `out` is given, it receives the
  // answer's metadata whatever the status is.
  SavedGameStatus CommitGame(const SavedGameMetadata& meta, milliseconds played, const std::string& data,
                             SavedGameMetadata* out = nullptr) {
    SavedGameStatus status = SavedGameStatus::InternalError;
    services->SavedGames().Commit(meta, {played, "Saved game at test"}, Bytes(data),
                                  [&](SavedGameStatus s, const SavedGameMetadata& m) {
                                    status = s;
                                    if (out) *out = m;
                                  });
    Settle();
    return status;
  }

  // Declared before `services`, so it is destroyed after it and the folder outlasts the object
  // working in it.
  floppet_test::TempFolder dir;
  std::unique_ptr<GameServices> services;
};

TEST_F(GameServicesTest, SignInAnswersAfterTheScriptedDelayAndKeepsOnlyIdAndName) {
  // The delay of 0.2 seconds keeps the first sign-in running while the second call is made.
  services->Script().QueueOnce(ServiceCall::Authenticate, ScriptedAnswer::Success(0.2));
  int answers = 0;
  services->Authenticate([&](bool ok, const std::string& err) {
    EXPECT_TRUE(ok);
    EXPECT_TRUE(err.empty());
    ++answers;
  });
  services->Authenticate([&](bool ok, const std::string&) { answers += ok ? 1 : 0; });  // joins the running one
  EXPECT_TRUE(services->IsAuthenticating());
  // This poll comes well inside the delay, so neither callback may have run yet.
  MainThreadQueue::Instance().Poll();
  EXPECT_EQ(answers, 0) << "the delay has not passed";
  Settle();
  EXPECT_EQ(answers, 2);
  // Both callers were answered, yet the service was asked once: the second call shared the first
  // one's answer.
  EXPECT_EQ(services->Script().Count(ServiceCall::Authenticate), 1);
  EXPECT_FALSE(services->IsAuthenticating());
  ASSERT_TRUE(services->IsAuthenticated());
  LocalPlayer player = services->Player();
  EXPECT_EQ(player.id.size(), 16u);
  EXPECT_EQ(player.displayName, "Player");

  auto stored = engine::JsonValue::Parse(*FileStorage::ReadAllText(services->Folder() / "player.json"));
  ASSERT_TRUE(stored && stored->IsObject());
  // The count of two makes the test fail as soon as any further field about the player is stored.
  EXPECT_EQ(stored->Members().size(), 2u) << stored->Dump();
  ASSERT_TRUE(stored->Find("id") && stored->Find("id")->AsString());
  EXPECT_EQ(*stored->Find("id")->AsString(), player.id);

  // The id survives a restart.
  GameServices again(services->Folder());
  // The second object is given nothing but the folder, so an equal id shows that it was read back
  // and not generated anew.
  again.Authenticate({});
  Settle();
  EXPECT_EQ(again.Player().id, player.id);
}

TEST_F(GameServicesTest, FailedSignInThenRetry) {
  services->Script().QueueOnce(ServiceCall::Authenticate, ScriptedAnswer::Failure("no network"));
  std::string error;
  // Starts as true, so that false can only come from the callback.
  bool ok = true;
  services->Authenticate([&](bool s, const std::string& e) {
    ok = s;
    error = e;
  });
  Settle();
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "no network");
  EXPECT_FALSE(services->IsAuthenticated());
  EXPECT_TRUE(services->Player().id.empty());
  // QueueOnce covers a single call. The failure is used up by now, and the retry succeeds.
  SignIn();
}

TEST_F(GameServicesTest, AchievementsProgressUnlockAndList) {
  auto& ach = services->Achievements();
  // The order of definition is the order of the loaded list, which the indexes 0 to 2 below rely
  // on.
  ach.Define({"CgkAAAAAAAAAAAAAAA", "CgkBBBBBBBBBBBBBBB", "CgkCCCCCCCCCCCCCCC"});
  bool answered = true;
  ach.Unlock("CgkAAAAAAAAAAAAAAA", [&](bool ok) { answered = ok; });
  Settle();
  EXPECT_FALSE(answered) << "signed out: refused";

  SignIn();
  ach.Unlock("CgkAAAAAAAAAAAAAAA");
  ach.ReportProgress("CgkBBBBBBBBBBBBBBB", 40.0);
  ach.ReportProgress("CgkBBBBBBBBBBBBBBB", 25.0);  // progress never goes back
  // Queued after both reports for the second achievement, so the failure falls on the third one's
  // report, whose progress stays at 0.
  services->Script().QueueOnce(ServiceCall::ReportProgress, ScriptedAnswer::Failure());
  ach.ReportProgress("CgkCCCCCCCCCCCCCCC", 50.0, [&](bool ok) { answered = ok; });
  Settle();
  EXPECT_FALSE(answered);

  std::vector<AchievementState> list;
  ach.Load([&](const std::vector<AchievementState>& l) { list = l; });
  Settle();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].completed);
  EXPECT_FALSE(list[1].completed);
  EXPECT_DOUBLE_EQ(list[1].percent, 40.0);
  EXPECT_DOUBLE_EQ(list[2].percent, 0.0);

  LogCapture log;
  size_t shown = 0;
  ach.ListScreenShown.Subscribe([&](const std::vector<AchievementState>& l) { shown = l.size(); });
  // The event and the log line are checked without a Settle in between, so both must happen inside
  // this call.
  ach.ShowListScreen();
  EXPECT_EQ(shown, 3u);
  EXPECT_TRUE(log.Contains("achievements screen: 1 of 3 completed"));

  // Stored for the next run.
  GameServices again(services->Folder());
  // Nothing is defined on this object, so the snapshot holds just what was stored: the completed
  // achievement and the one at 40 percent. The failed report left no entry, hence 2 and not 3.
  auto snap = again.Achievements().Snapshot();
  ASSERT_EQ(snap.size(), 2u);
  EXPECT_TRUE(snap[0].completed);
}

TEST_F(GameServicesTest, SavedGameCommitAndReadBack) {
  SignIn();
  auto fresh = OpenGame("FloppetKeeloSave.dat");
  EXPECT_TRUE(fresh.isOpen);
  EXPECT_EQ(fresh.totalTimePlayed, milliseconds(0));
  // A save that was never written reads as a success with no data, not as an error.
  EXPECT_EQ(ReadGame(fresh), std::make_pair(SavedGameStatus::Success, std::string()));

  SavedGameMetadata written;
  ASSERT_EQ(CommitGame(fresh, milliseconds(90'000), "blob-1", &written), SavedGameStatus::Success);
  EXPECT_EQ(written.totalTimePlayed, milliseconds(90'000));
  EXPECT_EQ(written.description, "Saved game at test");

  auto folder = services->Folder();  // another run of the game
  // The new object is built before the assignment destroys the old one, so for a moment both exist
  // on the same folder.
  services = std::make_unique<GameServices>(folder);
  services->Configure({false, true});
  SignIn();
  auto reopened = OpenGame("FloppetKeeloSave.dat");
  EXPECT_EQ(reopened.totalTimePlayed, milliseconds(90'000));
  EXPECT_EQ(ReadGame(reopened), std::make_pair(SavedGameStatus::Success, std::string("blob-1")));
  // The commit replaced the content of the opened save and did not add a second copy beside it.
  EXPECT_EQ(services->SavedGames().Copies("FloppetKeeloSave.dat").size(), 1u);
}

TEST_F(GameServicesTest, ConflictKeepsTheCopyPlayedLongest) {
  SignIn();
  auto& saves = services->SavedGames();
  ASSERT_TRUE(saves.AddCopy("FloppetKeeloSave.dat", Bytes("phone"), milliseconds(5'000'000), "phone"));
  ASSERT_TRUE(saves.AddCopy("FloppetKeeloSave.dat", Bytes("tablet"), milliseconds(9'000'000), "tablet"));
  // The copy added last has the shortest play time, so choosing by age would give a different
  // winner than choosing by play time: 1,000 ms against 9,000,000 ms.
  ASSERT_TRUE(saves.AddCopy("FloppetKeeloSave.dat", Bytes("newest but short"), milliseconds(1'000), "short"));
  auto meta = OpenGame("FloppetKeeloSave.dat");
  EXPECT_EQ(meta.totalTimePlayed, milliseconds(9'000'000));
  EXPECT_EQ(ReadGame(meta).second, "tablet");
  // Opening settles the conflict for good: of the three copies, one is left in the list.
  EXPECT_EQ(saves.Copies("FloppetKeeloSave.dat").size(), 1u);

  // A stale writer from another device does not win later either.
  SavedGameMetadata mine;
  ASSERT_EQ(CommitGame(meta, milliseconds(9'500'000), "mine", &mine), SavedGameStatus::Success);
  // 9,100,000 ms would beat the 9,000,000 of the first conflict but not the 9,500,000 committed
  // since, so the comparison has to use the newly committed time.
  ASSERT_TRUE(saves.AddCopy("FloppetKeeloSave.dat", Bytes("stale"), milliseconds(9'100'000), "stale"));
  EXPECT_EQ(ReadGame(OpenGame("FloppetKeeloSave.dat")).second, "mine");
}

// A copy whose metadata file was damaged on disk is read from its data file, which is whole:
// the damaged metadata is kept aside, and the copy gets fresh metadata when it is the one kept,
// or keeps its data file when another copy wins.
TEST_F(GameServicesTest, ACopyWithDamagedMetadataIsReadFromItsDataAndItsMetadataKeptAside) {
  SignIn();
  auto& saves = services->SavedGames();
  const std::string name = "FloppetKeeloSave.dat";
  // Each saved game has a folder under its own name, and each copy in it is a pair of files,
  // `<copy>.json` for the metadata and `<copy>.dat` for the data.
  const auto folder = services->Folder() / "SavedGames" / name;
  const std::string garbage = "\x01\x7F{not json}?!";  // 14 bytes
  // Two control characters, ten characters in braces and two at the end make 14. The check guards
  // the hex escapes, which would swallow any hex digits that followed them.
  ASSERT_EQ(garbage.size(), 14u);
  auto damage = [&](const std::string& copy) {
    ASSERT_TRUE(FileStorage::WriteAllText(folder / (copy + ".json"), garbage));
  };

  ASSERT_TRUE(saves.AddCopy(name, Bytes("progress"), milliseconds(60'000), "earlier"));
  // The service chooses the copy's name, so it is looked up while the metadata is still readable.
  const std::string copy = saves.Copies(name).front().copy;
  damage(copy);
  auto listed = saves.Copies(name);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].metadataRecovered);
  // Play time is stored in the metadata alone and falls back to 0, while the modification time can
  // be taken from the data file.
  EXPECT_EQ(listed[0].totalTimePlayed, milliseconds(0));
  EXPECT_EQ(listed[0].lastModified, *FileStorage::LastWriteTimeUtc(folder / (copy + ".dat")));

  auto opened = OpenGame(name);
  EXPECT_EQ(opened.copy, copy);
  EXPECT_EQ(ReadGame(opened), std::make_pair(SavedGameStatus::Success, std::string("progress")));
  EXPECT_EQ(FileStorage::ReadAllText(folder / (copy + ".json.damaged")), garbage);
  auto again = saves.Copies(name);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_FALSE(again[0].metadataRecovered) << "it has fresh metadata now";

  // Against a copy with readable metadata, the damaged one loses (its play time went with its
  // metadata), but its data stays on disk.
  ASSERT_TRUE(saves.AddCopy(name, Bytes("other device"), milliseconds(1'000), "other"));
  // This destroys the fresh metadata written by the first recovery, so the copy competes with 0 ms
  // against 1,000 ms and loses.
  damage(copy);
  auto kept = OpenGame(name);
  EXPECT_EQ(ReadGame(kept).second, "other device");
  EXPECT_EQ(FileStorage::ReadAllBytes(folder / (copy + ".dat")), Bytes("progress"));
  EXPECT_EQ(FileStorage::ReadAllText(folder / (copy + ".json.damaged")), garbage);
  // The loser's data file is still on disk but no longer counts as a copy.
  EXPECT_EQ(saves.Copies(name).size(), 1u);
}

TEST_F(GameServicesTest, SavedGameCallsFailWhenScriptedOrNotAllowed) {
  // Signed out: every call is an authentication error.
  OpenGame("FloppetKeeloSave.dat", SavedGameStatus::AuthenticationError);
  SignIn();
  OpenGame("../escape", SavedGameStatus::BadInputError);
  OpenGame(".hidden", SavedGameStatus::BadInputError);
  OpenGame(std::string(101, 'n'), SavedGameStatus::BadInputError);
  // 100 characters is the longest name accepted; the line before is one over.
  OpenGame(std::string(100, 'n'));

  // A scripted failure can carry its own status. The failures below that name none come out as
  // InternalError.
  services->Script().QueueOnce(ServiceCall::OpenSavedGame,
                               ScriptedAnswer::Failure("", 0.0, SavedGameStatus::TimeoutError));
  OpenGame("FloppetKeeloSave.dat", SavedGameStatus::TimeoutError);

  auto meta = OpenGame("FloppetKeeloSave.dat");
  // The same object goes in and out: the callback overwrites `meta` with the committed metadata,
  // which the calls below use.
  ASSERT_EQ(CommitGame(meta, milliseconds(10), "first", &meta), SavedGameStatus::Success);

  services->Script().QueueOnce(ServiceCall::CommitSavedGame, ScriptedAnswer::Failure());
  EXPECT_EQ(CommitGame(meta, milliseconds(20), "lost"), SavedGameStatus::InternalError);
  services->Script().QueueOnce(ServiceCall::ReadSavedGame, ScriptedAnswer::Failure());
  EXPECT_EQ(ReadGame(meta).first, SavedGameStatus::InternalError);
  // The failed commit changed nothing.
  EXPECT_EQ(ReadGame(OpenGame("FloppetKeeloSave.dat")).second, "first");

  // The flag is cleared in a copy because the next commit still needs `meta` as it was.
  SavedGameMetadata closed = meta;
  closed.isOpen = false;
  EXPECT_EQ(CommitGame(closed, milliseconds(20), "x"), SavedGameStatus::BadInputError);
  EXPECT_EQ(CommitGame(meta, milliseconds(20), std::string(SavedGameService::kMaxDataBytes + 1, 'x')),
            SavedGameStatus::BadInputError);

  // The player stays signed in, so the error comes from the setting, which takes effect on a
  // running object.
  services->Configure({false, false});  // saved games not enabled
  OpenGame("FloppetKeeloSave.dat", SavedGameStatus::AuthenticationError);
}

TEST_F(GameServicesTest, SelectionScreenShowsEntriesAndReportsThePick) {
  SignIn();
  auto& saves = services->SavedGames();
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) ASSERT_TRUE(saves.AddCopy(name, Bytes(name), milliseconds(1), name));
  SavedGameSelectionScreen seen;
  saves.SelectionScreenShown.Subscribe([&](const SavedGameSelectionScreen& s) { seen = s; });
  SavedGameSelection result = SavedGameSelection::Failed;
  // Three saves exist and the limit is 2, so the screen shows two entries. No chooser is set yet,
  // and the screen then answers as if the user had closed it.
  saves.ShowSelectionScreen("Select saved game", 2, false, true,
                            [&](SavedGameSelection r, const SavedGameMetadata&) { result = r; });
  Settle();
  EXPECT_EQ(result, SavedGameSelection::UserClosedScreen);
  EXPECT_EQ(seen.title, "Select saved game");
  EXPECT_EQ(seen.entries.size(), 2u);
  EXPECT_TRUE(seen.allowDelete);

  // The chooser stands in for the user and names the file to pick. The test does not rely on the
  // order of the entries, so below it only asks for some filename.
  saves.SetSelectionChooser([](const SavedGameSelectionScreen& s) { return std::optional(s.entries[0].filename); });
  std::string picked;
  saves.ShowSelectionScreen("Select saved game", 5, false, true, [&](SavedGameSelection r, const SavedGameMetadata& m) {
    result = r;
    picked = m.filename;
  });
  Settle();
  EXPECT_EQ(result, SavedGameSelection::Selected);
  EXPECT_FALSE(picked.empty());
}

TEST_F(GameServicesTest, AnswersForServicesThatAreGoneAreDropped) {
  // The delay makes sure that the answer is still outstanding when the services are destroyed.
  services->Script().QueueOnce(ServiceCall::Authenticate, ScriptedAnswer::Success(0.05));
  bool called = false;
  services->Authenticate([&](bool, const std::string&) { called = true; });
  services.reset();
  // Settle touches the queue alone, so it works without `services`. The answer has to leave the
  // queue without running its callback.
  Settle();
  EXPECT_FALSE(called);
}

}  // namespace
