// Headless runs of the game against damaged and unwritable saved games: what stays on disk and
// what the exit says.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/save/SaveFile.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/SavedGameService.h"
#include "tests/apps/floppet/GameRun.h"

namespace {

using Bytes = std::vector<uint8_t>;
using floppet_test::CloudCopy;
using floppet_test::RunGame;
using floppet_test::RunResult;

void PutInt32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
Bytes Header(int32_t version, int32_t count) {
  Bytes b;
  PutInt32(b, version);
  PutInt32(b, count);
  return b;
}
Bytes Padded(Bytes b) {
  b.resize(65536, 0);
  return b;
}

struct Damage {
  const char* name;
  Bytes blob;
};

// Ways a cloud copy can come back unreadable: another format, cut short, lengths that run off,
// noise. None of them is an empty saved game.
std::vector<Damage> DamagedCopies() {
  SaveFile good;
  good.SetInt("progressLevel", 4);
  good.SetInt("audioMaster", 3);
  Bytes blob = *good.ToBinary();
  Bytes newerFormat = blob;
  newerFormat[0] = 102;
  Bytes cut(blob.begin(), blob.begin() + 20);
  Bytes pastTheEnd = Header(101, 1);
  pastTheEnd.insert(pastTheEnd.end(), {1, 'k', 0xFF, 0xFF, 0x03});  // a value of 65,535 bytes
  pastTheEnd.resize(1000, 'v');
  Bytes longNumber = Header(101, 1);
  longNumber.insert(longNumber.end(), {0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
  std::mt19937 rng(7);
  Bytes noise(4096);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  Bytes hugeCount = blob;  // the pair count overwritten: the pairs run off the end
  for (int i = 4; i < 8; ++i) hugeCount[static_cast<size_t>(i)] = 0xFF;
  hugeCount[7] = 0x7F;
  return {
      {"older format", Padded(Header(100, 0))},
      {"newer format", newerFormat},
      {"zeros", Bytes(65536, 0)},
      {"cut inside a pair", cut},
      {"negative count", Padded(Header(101, -5))},
      {"more pairs than data", Header(101, 1000000)},
      {"length past the end", pastTheEnd},
      {"length number too long", longNumber},
      {"three bytes", Bytes{101, 0, 0}},
      {"noise", noise},
      {"pair count overwritten", hugeCount},
  };
}

Bytes ReadBytes(const std::filesystem::path& file) {
  auto b = engine::FileStorage::ReadAllBytes(file);
  return b ? *b : Bytes{};
}

}  // namespace

// Each damaged copy survives, byte for byte: a run that changes nothing leaves it in the cloud,
// and a run that does change something writes its save only after keeping the copy aside.
TEST(SaveRun, DamagedCloudCopiesSurviveRunsByteForByte) {
  for (const Damage& d : DamagedCopies()) {
    SCOPED_TRACE(d.name);
    floppet_test::TempFolder data;
    {
      engine::GameServices services(data.Path() / "GameServices");
      ASSERT_TRUE(services.SavedGames().AddCopy("FloppetKeeloSave.dat", d.blob, std::chrono::minutes(90), "earlier"));
    }
    std::string env = "FLOPPET_DATA_DIR='" + data.Path().string() + "' ";
    std::filesystem::path aside = data.Path() / "FloppetKeeloSave.dat.damaged";

    RunResult quiet = RunGame("--headless --frames 30", env);
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_NE(quiet.output.find("Moved the unreadable cloud save aside to " + aside.string()), std::string::npos)
        << quiet.output;
    EXPECT_NE(quiet.output.find("[SaveGameManager] Nothing changed!"), std::string::npos) << quiet.output;
    EXPECT_EQ(ReadBytes(CloudCopy(data.Path())), d.blob);
    EXPECT_EQ(ReadBytes(aside), d.blob);

    RunResult changed = RunGame("--headless --frames 30 --set audioMaster=7", env);
    ASSERT_EQ(changed.status, 0) << changed.output;
    SaveFile now = floppet_test::ReadCloud(CloudCopy(data.Path()));
    EXPECT_EQ(now.GetInt("audioMaster", 0), 7);
    EXPECT_EQ(ReadBytes(aside), d.blob);
  }
}

// A save that cannot be written makes the headless exit fail with the reason.
TEST(SaveRun, FailedSaveEndsAHeadlessRunWithAnErrorExit) {
  struct Case {
    const char* name;
    std::string setup;  // shell set-up before the run
    bool blockFolder;
  };
  const Case cases[] = {
      // The saved game's folder cannot be made: a file is in its place.
      {"folder cannot be written", "", true},
      // Writes over 16 blocks fail part way, as on a full disk (the 64 KiB blob does not fit).
      {"disk full", "trap '' XFSZ; ulimit -f 16; ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    floppet_test::TempFolder data;
    if (c.blockFolder) {
      ASSERT_TRUE(engine::FileStorage::WriteAllText(floppet_test::CloudFolder(data.Path()), "x"));
    }
    std::string env = c.setup + "FLOPPET_DATA_DIR='" + data.Path().string() + "' ";
    RunResult r = RunGame("--headless --frames 20 --set audioMaster=7", env);
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("[SaveGameManager] Save Failed: the saved game could not be written (InternalError)"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("floppet: this run's changes were not saved: the saved game could not be written"),
              std::string::npos)
        << r.output;
  }
}

// Settings that cannot be written make the quit fail with the reason, in a headless and in a
// console-carrying run alike, never with a crash in the teardown after the game has gone.
TEST(SaveRun, UnwritableSettingsEndTheRunWithAnErrorExitAndNoSignal) {
  const struct {
    const char* name;
    const char* args;
  } cases[] = {
      {"an empty scene", "--headless --scene Empty --frames 10 --set audioMaster=7"},
      // The title sequence builds the console, whose log listener is gone by the teardown.
      {"past the title into the menu", "--headless --frames 800 --set audioMaster=7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    floppet_test::TempFolder data;
    ASSERT_TRUE(engine::FileStorage::CreateDirectories(data.Path() / "preferences.json"));
    RunResult r = RunGame(c.args, "FLOPPET_DATA_DIR='" + data.Path().string() + "' ");
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("floppet: the settings were not saved to " + (data.Path() / "preferences.json").string()),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Segmentation"), std::string::npos) << r.output;
  }
}
