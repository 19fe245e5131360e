// The music trigger of a breaking wall: the host plays its track once the wall has shattered and
// switches the trigger off; clients and replays wait for the host's event instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/MusicManager.h"
#include "core/AppSate.h"
#include "destruction/MusicPlayerOnBreak.h"
#include "destruction/VoronoiShatter.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetReplaySeam.h"
#include "tests/audio/AudioFixture.h"

namespace {

// Runs a scene with a music manager, a wall and a trigger that watches it, and checks who may
// start the music. Setting the wall's shattered flag by hand stands for the break, and frames then
// let the trigger react. A play shows up as a track name looked up through the findTrack hook.
// Network flags, application state and current music are static, so SetUp puts them in a known
// state before each test.
class MusicOnBreak : public audiotest::AudioScene {
 protected:
  MusicManager* music = nullptr;
  VoronoiShatter* wall = nullptr;
  FloppetAPI::MusicPlayerOnBreak* trigger = nullptr;
  std::vector<std::string> asked;

  void SetUp() override {
    AudioScene::SetUp();
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetReplaySeam::isPlaying = false;
    AppStatus::Set(AppSate::PlayLevel, false);
    MusicManager::startupDronesTime = nullptr;
    // Notes the requested name and returns a generated tone, so no music files are needed. The
    // lambda holds this fixture's address, which is why TearDown clears the hook.
    MusicManager::findTrack = [this](const std::string& name) {
      asked.push_back(name);
      return audiotest::Tone(name, 300, 12.0f, 0.3f);
    };
    engine::Object& m = scene.CreateObject("Music");
    m.SetActive(false);
    music = &m.AddComponent<MusicManager>();
    music->shuffle = false;
    m.SetActive(true);
    wall = &scene.CreateObject("Wall").AddComponent<VoronoiShatter>();
    trigger = &scene.CreateObject("WallMusic").AddComponent<FloppetAPI::MusicPlayerOnBreak>();
    trigger->song = "Theme";
    trigger->wall = wall;
    FloppetAPI::Music::currentMusic.Reset();
  }
  void TearDown() override {
    MusicManager::findTrack = nullptr;
    Multiplayer::NetGame::ResetStatics();
    Multiplayer::NetReplaySeam::isPlaying = false;
    AppStatus::Set(AppSate::Menu, false);
  }
};

TEST_F(MusicOnBreak, TheHostPlaysOnceTheWallHasShatteredAndSwitchesTheTriggerOff) {
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(asked.empty()) << "an intact wall plays nothing";
  EXPECT_TRUE(trigger->Enabled());
  wall->shattered = true;
  Frame();
  Frame();
  EXPECT_EQ(asked, std::vector<std::string>{"Theme"});
  EXPECT_FALSE(trigger->Enabled());
  // With no main player set, the trigger itself becomes the current music.
  EXPECT_EQ(FloppetAPI::Music::currentMusic.Get(), trigger);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(asked.size(), 1u) << "once";
}

TEST_F(MusicOnBreak, ClientsAndReplaysLeaveItToTheHostsEvent) {
  struct Case {
    const char* name;
    bool client, replay;
  };
  const Case cases[] = {{"client", true, false}, {"replay", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Multiplayer::NetGame::isClient = c.client;
    Multiplayer::NetReplaySeam::isPlaying = c.replay;
    wall->shattered = true;
    asked.clear();
    // The play from the first case must not influence the second, so the last play time, the
    // current song and the current music are all put back.
    trigger->lastPlayTime = -100000;
    music->currentSong.clear();
    FloppetAPI::Music::currentMusic.Reset();  // (the current trigger would replay on its own)
    Frame();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(trigger->Enabled()) << "still watching";
    // Called by hand in place of the network event. It plays although the client or replay flag is
    // still set: those flags only stop the trigger from acting on the wall.
    trigger->OnTriggerMusic();  // the host's event
    Frame();
    EXPECT_EQ(asked, std::vector<std::string>{"Theme"});
  }
}

TEST_F(MusicOnBreak, AMainPlayerTakesTheTriggerAndOutsidePlayNothingSounds) {
  auto& main = scene.CreateObject("MainMusic").AddComponent<FloppetAPI::Music>();
  main.song = "Anthem";
  // With a main player set, the trigger hands the play over: "Anthem" is looked up instead of its
  // own "Theme", and the main player becomes the current music.
  trigger->mainPlayer = &main;
  AppStatus::Set(AppSate::Menu, false);
  wall->shattered = true;
  Frame();
  Frame();
  EXPECT_TRUE(asked.empty()) << "only while a level is played";
  EXPECT_FALSE(trigger->Enabled()) << "the break was seen; it does not fire later";
  // The trigger went off without a sound, and the wall is still shattered, so switching it on
  // again makes it see the break anew, this time while a level is played.
  trigger->SetEnabled(true);
  AppStatus::Set(AppSate::PlayLevel, false);
  Frame();
  Frame();
  EXPECT_EQ(asked, std::vector<std::string>{"Anthem"});
  EXPECT_EQ(FloppetAPI::Music::currentMusic.Get(), &main);
}

}  // namespace
