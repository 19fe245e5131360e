// The developer audio overlay as a developer reaches it: in the first level the console's
// "audiooverlay" opens it over the game, and mouse clicks on it edit a sound's level and pitch and
// a sample's level and save the level's sounds, the sample library, the ambience and the reverb.
// The game runs on a copy of the assets, so the saves land there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "engine/scene/Resources.h"
#include "tests/apps/floppet/GameRun.h"
#include "tests/apps/floppet/RunTrace.h"
#include "tests/support/TempFolder.h"

using floppet_test::BrowserRoute;
using floppet_test::ReadFile;
using floppet_test::RunGame;
using floppet_test::RunResult;
using floppet_test::TempFolder;
namespace fs = std::filesystem;

namespace {

constexpr int kScreenHeight = 720;  // the headless screen

/// Script lines clicking the left button at a GUI point (pixels from the top left), one every
/// ten steps from `t`.
std::string Clicks(std::initializer_list<std::pair<int, int>> points, int t) {
  std::ostringstream out;
  for (auto [x, y] : points) {
    out << t << " point " << x << " " << (kScreenHeight - y) << "\n"
        << t + 2 << " down Left Mouse Button\n"
        << t + 5 << " up Left Mouse Button\n";
    t += 10;
  }
  out << t + 10 << " quit\n";
  return out.str();
}

// Tab row: Sounds at x 0..100, MainSamples 500..600, Ambience 300..400, Reverb 400..500, 32 high;
// each page's save button at (0, 32, 200, 24); the sound page's first group at y 60..84 and its
// first sound's row below it (level slider 430..530, tune slider 560..635); the library page's
// first category at y 60..84 and its first sample's level slider at 420..520.
const std::string kSession = Clicks({{100, 72}, {430, 96}, {560, 96}, {100, 44},  // sounds: level, pitch, save
                                     {550, 16}, {100, 72}, {420, 72}, {100, 44},  // library: a level, save
                                     {350, 16}, {100, 44},                        // ambience: save
                                     {450, 16}, {100, 44}},                       // reverb: save
                                    150);
const char* const kOpen = "100 down Back Quote\n102 up Back Quote\n110 type audiooverlay\n120 down Return\n122 up Return\n"
                          "130 down Back Quote\n132 up Back Quote\n";
const fs::file_time_type kOld = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);

struct Session {
  TempFolder folder;
  fs::path audio;
  RunResult run;
  explicit Session(bool open) {
    const fs::path assets = folder.Path() / "assets";
    fs::copy(engine::Resources::AssetsRoot(), assets, fs::copy_options::recursive);
    audio = assets / "Audio";
    for (const char* f : {"IntroSounds.txt", "library.txt", "IntroAmbience.txt", "IntroReverb.txt"})
      fs::last_write_time(audio / f, kOld);
    const fs::path keys = folder.Path() / "overlay.keys";
    std::ofstream(keys) << BrowserRoute(0) << "70 level Intro\n0 spawn\n" << (open ? kOpen : "") << kSession;
    const fs::path data = folder.Path() / "data";
    fs::create_directories(data);
    run = RunGame("--headless --frames 6000 --set lastSaveLevel=1 --set lastSaveCheckpoint=0 --script '" + keys.string() + "'",
                  "FLOPPET_DATA_DIR='" + data.string() + "' FLOPPET_ASSETS='" + assets.string() + "' ");
  }
  bool Saved(const char* file) const { return fs::last_write_time(audio / file) != kOld; }
};

int SilentSamples(const SoundLibrary::SerializedSampleLibrary& lib) {
  int n = 0;
  for (const auto& s : lib.samples) n += s->vB == 0 ? 1 : 0;
  return n;
}

TEST(AudioOverlayRun, OpenedFromTheConsoleItEditsAndSavesTheLevelsSoundFiles) {
  Session s(true);
  ASSERT_EQ(s.run.status, 0) << s.run.output;
  ASSERT_NE(s.run.output.find("OnSceneLoaded: Intro"), std::string::npos) << s.run.output;
  for (const char* f : {"IntroSounds.txt", "library.txt", "IntroAmbience.txt", "IntroReverb.txt"})
    EXPECT_TRUE(s.Saved(f)) << f;
  // The first sound of the first group: level at the slider's bottom (silence), pitch at its
  // left end (-2400 cents, a quarter).
  auto sounds = SoundManager::ReadJson(s.audio / "IntroSounds.txt");
  ASSERT_TRUE(sounds);
  bool edited = false;
  for (const SoundState& r : sounds->sounds) edited = edited || (r.volume == 0 && std::abs(r.pitch - 0.25f) < 1e-4f);
  EXPECT_TRUE(edited) << ReadFile(s.audio / "IntroSounds.txt");
  // One more sample of the library is silent than in the shipped file.
  auto saved = SoundLibrary::ReadJson(s.audio / "library.txt");
  auto shipped = SoundLibrary::ReadJson(engine::Resources::AssetsRoot() / "Audio" / "library.txt");
  ASSERT_TRUE(saved && shipped);
  EXPECT_EQ(saved->samples.size(), shipped->samples.size());
  EXPECT_EQ(SilentSamples(*saved), SilentSamples(*shipped) + 1);
  // Nothing was edited on the ambience and reverb pages: what they saved is what shipped.
  EXPECT_EQ(ReadFile(s.audio / "IntroAmbience.txt"), ReadFile(engine::Resources::AssetsRoot() / "Audio" / "IntroAmbience.txt"));
  EXPECT_EQ(ReadFile(s.audio / "IntroReverb.txt"), ReadFile(engine::Resources::AssetsRoot() / "Audio" / "IntroReverb.txt"));
}

TEST(AudioOverlayRun, UnopenedTheSameClicksChangeNothing) {
  Session s(false);
  ASSERT_EQ(s.run.status, 0) << s.run.output;
  ASSERT_NE(s.run.output.find("OnSceneLoaded: Intro"), std::string::npos) << s.run.output;
  for (const char* f : {"IntroSounds.txt", "library.txt", "IntroAmbience.txt", "IntroReverb.txt"})
    EXPECT_FALSE(s.Saved(f)) << f;
}

}  // namespace
