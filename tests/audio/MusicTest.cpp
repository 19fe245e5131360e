// The music player and the drone bed: the console's shuffle switch, the start-up drones' hold,
// the pauses between tracks, the picks that never repeat the last ones, the tracks' levels, the
// bed's voice bounds, its ducking under a menu track (rendered offline) and its fades, and the
// level triggers that ask for a track.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioUtils.h"
#include "audio/Music.h"
#include "audio/MusicManager.h"
#include "audio/ProceduralDroneMix.h"
#include "core/AppSate.h"
#include "core/Console.h"
#include "core/MenuStates.h"
#include "core/save/Options.h"
#include "core/save/SaveSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioFixture.h"

namespace {

using audiotest::AudioScene;

// Tests the music player, the drone bed and the level triggers with generated tones in place of
// real tracks. The player asks for a track through the findTrack hook, which the fixture replaces
// with one that logs each name in asked and looks it up in tracks; most tests judge the player by
// that log. Options, console, menu state and the hooks are static, so they are put back around
// each test. Music tests register tracks, build the player and run frames, while bed tests mostly
// advance the drones by hand with Step.
class MusicTest : public AudioScene {
 protected:
  MusicManager* music = nullptr;
  ProceduralDroneMix* drones = nullptr;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> tracks;
  std::vector<std::string> asked;

  void SetUp() override {
    AudioScene::SetUp();
    SaveSystem::ResetManager();
    Options::Targets() = {};
    Console::ResetStatics();
    MenuStates::Reset();
    AppStatus::Set(AppSate::Menu, false);
    MusicManager::startupDronesTime = nullptr;
    // The name is logged before the lookup, so a request for an unknown track still counts as
    // asked and then yields null.
    MusicManager::findTrack = [this](const std::string& name) {
      asked.push_back(name);
      auto it = tracks.find(name);
      return it == tracks.end() ? nullptr : it->second;
    };
  }
  // The hooks are static but capture this fixture or a test's locals, so they must be cleared
  // before those go away.
  void TearDown() override {
    MusicManager::startupDronesTime = nullptr;
    MusicManager::findTrack = nullptr;
    MenuStates::Reset();
    SaveSystem::ResetManager();
  }
  /// A 12 s track per name (a track counts as playing while it lasts over ten seconds).
  void Tracks(const std::vector<std::string>& names) {
    float hz = 200;
    for (const auto& n : names) tracks[n] = audiotest::Tone(n, hz += 40, 12.0f, 0.3f);
  }
  // The object stays inactive while the component is added and filled, so the player becomes
  // active only with its lists complete. Levels run parallel to the songs; with none given, each
  // song gets -3.
  void MakeMusic(const std::vector<std::string>& songs, const std::vector<std::string>& menuSongs = {},
                 std::vector<float> levels = {}) {
    engine::Object& o = scene.CreateObject("Music");
    o.SetActive(false);
    music = &o.AddComponent<MusicManager>();
    music->songList = songs;
    music->menuSongList = menuSongs;
    music->levels = levels.empty() ? std::vector<float>(songs.size(), -3) : levels;
    music->spatialNear = 0;
    o.SetActive(true);
  }
  /// Voices below a bed on the music object: one looping tone each.
  void MakeDrones(int voices) {
    // The bed hangs below the music object only if MakeMusic ran first; otherwise it stands alone
    // and the test has to step it.
    engine::Object& bed = scene.CreateObject("MenuDrones", music ? &music->GetObject() : nullptr);
    for (int i = 0; i < voices; ++i) {
      engine::Object& v = scene.CreateObject("Voice" + std::to_string(i), &bed);
      auto& s = v.AddComponent<Sound2>();
      s.spatialNear = 0;
      s.SetSample(MakeSample("voice" + std::to_string(i), {"voice" + std::to_string(i) + "-1"}, 4.0f));
    }
    drones = &bed.AddComponent<ProceduralDroneMix>();
    // Called last because the voices must already exist as children of the bed when it is set up.
    drones->OnBuilt();
    if (music) music->menuDrones.Reset(drones);
  }
  /// Frames until the player has picked `count` tracks (each played out), the picks in order.
  std::vector<std::string> Picks(size_t count) {
    std::vector<std::string> picks;
    // The frame cap, 10000 s of game time, ends the loop if the player stops picking. The list is
    // then shorter than count, so callers check its size before using it.
    for (int f = 0; f < 200000 && picks.size() < count; ++f) {
      const size_t before = asked.size();
      Frame(0.05f);
      if (asked.size() == before) continue;
      picks.push_back(asked.back());
      // One more frame lets the picked track load before it is stopped; the stop stands in for the
      // track reaching its end.
      Frame(0.05f);
      music->StopSound();  // played out
    }
    return picks;
  }
};

TEST_F(MusicTest, TheShuffleCommandSetsTheSettingAndPrintsTheState) {
  MakeMusic({"A"});
  const std::string* help = Console::Commands().HelpOf("shuffle");
  ASSERT_TRUE(help);
  EXPECT_EQ(*help,
            "shuffle <on|off>\r\nToggle music shuffle\r\n\t<on> - play continuous music shuffling the soundtrack\r\n"
            "\t<off> - only play music at scripted locations");
  // Starts as true so that the final check can pass only if the hook was called with false.
  bool applied = true;
  Options::Targets().setMusicShuffle = [&](bool on) { applied = on; };
  struct Case {
    std::optional<std::string> param;
    int setting;
    const char* printed;
  } cases[] = {
      {std::nullopt, 0, "Music shuffle off"},  // no argument: only the state
      {std::string("ON"), 1, "Music shuffle on"},
      {std::string("maybe"), 1, "Music shuffle on"},  // anything else changes nothing
      {std::string("off"), 0, "Music shuffle off"},
      {std::string(""), 0, "Music shuffle off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param.value_or("(none)"));
    Console::ResetStatics();
    MusicManager::OnShuffle(c.param);
    EXPECT_EQ(Options::audioShuffle(), c.setting);
    const std::string& text = Console::Contents();
    // Takes the text after the last line break. Without a break, rfind gives npos and adding 1
    // wraps to 0, so the whole text is compared.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.printed);
  }
  EXPECT_FALSE(applied) << "the setting reaches its hook";
}

TEST_F(MusicTest, NothingStartsUntilTheStartUpDronesHavePlayedThirtySeconds) {
  Tracks({"A", "B"});
  MakeMusic({"A", "B"});
  double dronesTime = 0;
  MusicManager::startupDronesTime = [&]() -> std::optional<double> { return dronesTime; };
  // Exactly 30.0 must still hold the music back; the limit is passed only by a larger value such
  // as 30.01.
  for (double t : {0.0, 29.0, 30.0}) {
    dronesTime = t;
    Frame();
    EXPECT_TRUE(asked.empty()) << "drones at " << t << " s";
  }
  dronesTime = 30.01;
  Frame();
  ASSERT_EQ(asked.size(), 1u);
  Frame();
  EXPECT_TRUE(music->isPlaying());
  // Once the drones are gone (none reported) nothing holds the music back.
  MusicManager::startupDronesTime = [] { return std::optional<double>(); };
  music->StopSound();
  // The first pick has set a new pause, which would otherwise delay the next one and hide whether
  // the drones still hold it.
  music->pause = 0;
  Frame();
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(MusicTest, PausesAreTenToSixtySecondsInTheMenuAndOneSecondInLevels) {
  Tracks({"L1", "L2", "M1", "M2"});
  MakeMusic({"L1", "L2", "M1", "M2"}, {"M1", "M2"});
  music->shuffle = true;
  // The song list holds all four tracks in both rounds, so getting only M1 or M2 in the menu shows
  // that the menu list narrows the choice.
  for (bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "menu" : "level");
    MenuStates::state = menu ? MenuSystemState::MainMenu : MenuSystemState::Inactive;
    for (int i = 0; i < 6; ++i) {
      music->StopSound();
      music->pause = 0;
      const size_t before = asked.size();
      Frame();
      ASSERT_EQ(asked.size(), before + 1);
      if (menu) {
        EXPECT_GE(music->pause, 10);
        EXPECT_LE(music->pause, 60);
        EXPECT_TRUE(asked.back() == "M1" || asked.back() == "M2") << asked.back();
      } else {
        EXPECT_FLOAT_EQ(music->pause, 1);
      }
      Frame();  // the pick's load takes its audio
    }
  }
  // The pause runs out only while nothing plays.
  music->StopSound();
  music->pause = 0.5f;
  const size_t before = asked.size();
  // Two frames add up to 0.8 s, more than the 0.5 s pause, yet no pick is due: the pause runs out
  // during the second frame and the third one picks.
  Frame(0.4f);
  Frame(0.4f);
  EXPECT_EQ(asked.size(), before);
  Frame(0.4f);
  EXPECT_EQ(asked.size(), before + 1);
}

TEST_F(MusicTest, PicksNeverRepeatTheLastOnes) {
  struct Case {
    const char* name;
    std::vector<std::string> songs;
    std::vector<std::string> menuSongs;
    bool menu;
    size_t picks;
  } cases[] = {
      {"six level tracks", {"a", "b", "c", "d", "e", "f"}, {}, false, 18},
      {"two level tracks", {"a", "b"}, {}, false, 8},
      {"menu tracks, one outside the soundtrack", {"a", "m1", "m2"}, {"m1", "m2", "x"}, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    tracks.clear();
    std::vector<std::string> all = c.songs;
    all.insert(all.end(), c.menuSongs.begin(), c.menuSongs.end());
    // Gives "x" a clip as well, so its absence from the picks cannot be put down to a missing
    // track. Names in both lists are simply registered twice, the later tone replacing the
    // earlier.
    Tracks(all);
    MakeMusic(c.songs, c.menuSongs);
    music->shuffle = true;
    music->minPause = music->maxPause = 0;
    MenuStates::state = c.menu ? MenuSystemState::MainMenu : MenuSystemState::Inactive;
    const std::vector<std::string> picks = Picks(c.picks);
    ASSERT_EQ(picks.size(), c.picks);
    // How many earlier picks must differ: six songs give min(5, 5) = 5, so from the sixth pick on
    // only one track is left to choose, and two songs give min(5, 1) = 1, a strict alternation.
    // The menu case has two usable tracks and so also alternates.
    const size_t block = c.menu ? 1 : std::min<size_t>(5, c.songs.size() - 1);
    for (size_t i = 0; i < picks.size(); ++i) {
      for (size_t k = 1; k <= block && k <= i; ++k) EXPECT_NE(picks[i], picks[i - k]) << "pick " << i;
      if (c.menu) {
        EXPECT_NE(picks[i], "x") << "a menu track outside the soundtrack is never picked";
        EXPECT_NE(picks[i], "a") << "a menu pick is one of the menu tracks";
      }
    }
    // The next case builds its own player, and two alive at once would both write to asked.
    scene.DestroyImmediate(music->GetObject());
  }
}

TEST_F(MusicTest, ATrackPlaysAtItsListedLevelAndAnUnlistedOneAtPlusOneDecibel) {
  Tracks({"A", "Other"});
  MakeMusic({"A", "B", "A"}, {}, {-6, -2, -4});
  EXPECT_FLOAT_EQ(music->LevelOf("A"), -4) << "the last entry of the name";
  EXPECT_FLOAT_EQ(music->LevelOf("Other"), 1);
  AppStatus::Set(AppSate::PlayLevel, false);
  music->shuffle = false;
  music->PlayTriggeredMusic("Other");
  // The name is current at once, but the sample is looked at only after a frame has let the load
  // finish.
  EXPECT_EQ(music->currentSong, "Other");
  Frame();
  ASSERT_TRUE(music->soundSample);
  EXPECT_FLOAT_EQ(music->soundSample->vB, AudioUtils::DBToValue(1, -120));
  EXPECT_EQ(music->soundSample->category, "Music");
  EXPECT_TRUE(music->isPlaying());
  music->PlayTriggeredMusic("Other");
  EXPECT_EQ(asked.size(), 1u) << "the current track is not restarted";
  // A missing track gives a sample without audio and plays nothing.
  music->StopSound();
  Frame();
  music->PlayTriggeredMusic("Missing");
  Frame();
  Frame();
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(MusicTest, TheBedKeepsBetweenOneAndFourVoicesAndAnImpossibleChangeLetsTheEventPass) {
  MakeDrones(6);
  // Equal minimum and maximum take the chance out of the timing, leaving only the kind of change
  // random. The 4000 steps cover 200 s, enough half-second events to reach both bounds.
  drones->eventMinDuration = drones->eventMaxDuration = 0.5f;
  drones->fadeMinDuration = drones->fadeMaxDuration = 0.2f;
  drones->Play(1);
  ASSERT_EQ(drones->activeSounds.size(), 1u) << "a first voice when none sounds";
  std::set<size_t> seen;
  for (int i = 0; i < 4000; ++i) {
    drones->Step(0.05f);
    const size_t n = drones->activeSounds.size();
    ASSERT_GE(n, 1u);
    ASSERT_LE(n, 4u);
    // A voice is either active or inactive, so the two lists must add up to the six voices after
    // each step, even during a fade.
    ASSERT_EQ(n + drones->inactiveSounds.size(), 6u);
    seen.insert(n);
  }
  EXPECT_EQ(seen, (std::set<size_t>{1, 2, 3, 4})) << "the changes reach both bounds";
  // At maxVoices only a removal can succeed; at minVoices with no free voice, nothing can.
  for (int cap : {1, 2, 3, 4}) {
    drones->maxVoices = cap;
    // Brings the bed to exactly cap voices from either side, since the count left by the random
    // run is unknown. The loop also ends if AddVoice refuses.
    while (static_cast<int>(drones->activeSounds.size()) < cap && drones->AddVoice(0)) {}
    while (static_cast<int>(drones->activeSounds.size()) > cap) drones->RemoveVoice(0);
    EXPECT_FALSE(drones->AddVoice(0));
    // With a cap of 1 the && stops before CrossFadeVoice is called, so that case is not tested
    // here.
    EXPECT_FALSE(cap > 1 && drones->CrossFadeVoice(0)) << "no swap at the upper bound";
  }
  while (drones->activeSounds.size() > 1) drones->RemoveVoice(0);
  drones->minVoices = drones->maxVoices = 1;
  drones->Step(1);  // an event where no change can succeed passes
  EXPECT_EQ(drones->activeSounds.size(), 1u);
}

TEST_F(MusicTest, TheBedDucksUnderAMenuTrackAndComesBackFiveSecondsBeforeItsEnd) {
  MakeDrones(1);
  drones->Play(0.001f);
  drones->Step(0.01f);
  ASSERT_FLOAT_EQ(drones->Level(), 1);
  drones->Duck(12);  // a 12 s track
  struct Probe {
    // The duck takes 2 s, and the return starts at 12 - 5 = 7 s and takes another 2 s. At 1 s and
    // at 8 s the fade is half way, giving sqrt(0.5) x 0.8 + 0.2, about 0.77; 6.9 s is just before
    // the return and 9.05 s just after it ends.
    float at;
    float level;
  } probes[] = {{1, std::sqrt(0.5f) * 0.8f + 0.2f}, {2, 0.2f}, {6.9f, 0.2f}, {8, std::sqrt(0.5f) * 0.8f + 0.2f}, {9.05f, 1}};
  float t = 0;
  for (const Probe& p : probes) {
    // Time runs on from one probe to the next. The small margin keeps rounding in the repeated
    // 0.01 additions from causing an extra step.
    while (t < p.at - 1e-4f) {
      drones->Step(0.01f);
      // Play in every frame, as the music player does in the menus: the ducking keeps its pace.
      drones->Play(2);
      t += 0.01f;
    }
    EXPECT_NEAR(drones->Level(), p.level, 0.02f) << "at " << p.at << " s";
  }
  // The largest float means that no return is pending any more.
  EXPECT_FLOAT_EQ(drones->unduckAfter, std::numeric_limits<float>::max());

  // The voices sound at that level in the mix.
  AudioScene::Frame();
  drones->Duck(12);
  // Three seconds is past the 2 s duck and well before the return at 7 s, so the level is steady
  // at 0.2 when the mix is rendered.
  for (int i = 0; i < 300; ++i) {
    drones->Step(0.01f);
    AudioScene::Frame(0.01f);
  }
  const auto& voice = *drones->activeSounds.front();
  EXPECT_NEAR(voice.rtVolume, 0.2f, 1e-4f);
  const engine::AudioSource* src = voice.GetActiveSource();
  ASSERT_TRUE(src && src->IsPlaying());
  const double ducked = audiotest::Rms(audio.Audio().Render(4800), 0);
  for (int i = 0; i < 800; ++i) drones->Step(0.01f);  // past the track's end less five seconds
  // Step alone moves only the bed's level; this frame carries it to the playing sources before the
  // second render.
  AudioScene::Frame(0.01f);
  const double back = audiotest::Rms(audio.Audio().Render(4800), 0);
  // Comparing two renders of the same voice cancels its own loudness, leaving just the ratio of
  // the levels.
  EXPECT_NEAR(ducked / back, 0.2f, 0.03f) << "the rendered bed at a fifth of its level";
}

TEST_F(MusicTest, ZeroFadesActAtOnceInsteadOfDividingByZero) {
  MakeDrones(2);
  drones->Play(0);
  drones->Step(0.02f);
  EXPECT_FLOAT_EQ(drones->masterPhase, 1);
  EXPECT_TRUE(std::isfinite(drones->Level()));
  drones->Stop(0);
  // Stop(0) takes effect in the next step, so the phase is checked only after one.
  drones->Step(0.02f);
  EXPECT_FLOAT_EQ(drones->masterPhase, 0);
  EXPECT_FALSE(drones->playing);
  // With no duck time, a single 0.02 s step has to reach the floor of 0.2.
  drones->duckIn = 0;
  drones->Play(0);
  drones->Duck(10);
  drones->Step(0.02f);
  EXPECT_FLOAT_EQ(drones->Level(), 0.2f);
  EXPECT_TRUE(std::isfinite(drones->Level()));
  // A slow fade-in that has not advanced yet is still a bed that plays.
  drones->Stop(0);
  drones->Step(0.02f);
  drones->Play(2);
  // A step of no length leaves the fade-in at phase 0, the same value a finished fade-out has. The
  // bed must tell the two apart and keep playing.
  drones->Step(0);
  EXPECT_TRUE(drones->playing);
}

TEST_F(MusicTest, ALevelTriggerPlaysOncePerTenMinutesInPlayStatesAndOnlyWhenShuffleAllowsIt) {
  Tracks({"Theme"});
  MakeMusic({"Other"});
  engine::Object& o = scene.CreateObject("Trigger");
  auto& trigger = o.AddComponent<FloppetAPI::Music>();
  trigger.song = "Theme";
  struct Case {
    const char* name;
    AppSate state;
    bool shuffle, overrideShuffle;
    bool plays;
  } cases[] = {
      {"in the menu", AppSate::Menu, false, false, false},
      {"shuffle on", AppSate::PlayLevel, true, false, false},
      {"shuffle on, overriding", AppSate::ServerPlayLevel, true, true, true},
      {"shuffle off", AppSate::ClientPlayLevel, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppStatus::Set(c.state, false);
    music->shuffle = c.shuffle;
    music->currentSong.clear();
    FloppetAPI::Music::currentMusic.Reset();
    trigger.overrideShuffle = c.overrideShuffle;
    // Far enough back that the ten-minute limit cannot block the first trigger of a case.
    trigger.lastPlayTime = -100000;
    asked.clear();
    trigger.Trigger();
    EXPECT_EQ(asked.size(), c.plays ? 1u : 0u);
    if (!c.plays) continue;
    // Cleared so that the player does not refuse the track as already current; the second trigger
    // can then be turned down only by the trigger itself.
    music->currentSong.clear();
    trigger.Trigger();  // within ten minutes
    EXPECT_EQ(asked.size(), 1u);
    // Moves the last play back 601 s, one second past the limit, instead of running the clock.
    trigger.lastPlayTime -= 601;
    trigger.Trigger();
    EXPECT_EQ(asked.size(), c.overrideShuffle ? 1u : 2u)
        << "an overriding trigger that is the current one waits for the shuffle";
  }
}

TEST_F(MusicTest, ALoadedSamplePlaysOnceAndASecondOneTakesOver) {
  MakeMusic({"A"});
  auto first = MakeSample("first", {"first"}, 12.0f);
  auto second = MakeSample("second", {"second"}, 12.0f);
  music->PlaySample(first);
  EXPECT_EQ(music->lastSample, first);
  ASSERT_TRUE(music->GetActiveSource());
  EXPECT_FALSE(music->GetActiveSource()->Loop()) << "a track plays once";
  // No frame has run since PlaySample, so a sample that already has its audio must start within
  // the call.
  EXPECT_EQ(music->GetActiveSource()->Clip()->Name(), "first");
  Frame(0.1f);
  music->PlaySample(second);
  EXPECT_EQ(music->lastSample, second);
}

}  // namespace
