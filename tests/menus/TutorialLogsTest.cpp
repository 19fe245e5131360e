// The extras screen's logs: the tutorial page joins what was met, the video log lists the
// unlocked videos as linked entries and hides its subtitles with the option off, and the HUD's
// text layer shows its lines on their labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalizationManager.h"
#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/media/VideoTexture.h"
#include "engine/scene/Time.h"
#include "menus/MenuSystem.h"
#include "menus/ScreenServices.h"
#include "menus/SubtitleManager.h"
#include "menus/TutorialLogMenu.h"
#include "menus/VideoLogButton.h"
#include "menus/VideoLogMenu.h"
#include "menus/VideoRepository.h"

namespace {

// Drives the extras screen's log pages and the HUD's text layer by calling their methods directly
// on components built in an otherwise empty engine. Each test wires the fields by hand, calls one
// or more methods and reads the outcome from labels, active flags and links. The shown-items hook,
// the playback clock, the HUD lines, the subtitle option and the menu state are static and outlive
// a test's engine. TearDown resets the hook and the lines, while tests that alter the option,
// clock or state put them back before they end.
class Logs : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEcho(false); }
  void TearDown() override {
    // A test's tutorialShownItems hook captures that test's locals by reference, so it must not
    // stay set once the test body has returned.
    ScreenServices::ResetStatics();
    SubtitleManager::ResetLines();
    SubtitleManager::Show();
    engine::Log::SetEcho(true);
  }
  // GoogleTest builds a new fixture for each test, so objects never carry over; the engine is
  // still alive while TearDown runs.
  engine::Engine engine;
};

// The separator stands only between two texts: three texts give two separators, a single one gives
// none, and an empty list gives an empty page.
TEST_F(Logs, TheTutorialPageJoinsTheTextsMetBeforeTheProgressWithSeparators) {
  engine::Object& o = engine.CreateObject("TutorialLogMenu");
  TutorialLogMenu& menu = o.AddComponent<TutorialLogMenu>();
  engine::Text& text = engine.CreateObject("Text", &o).AddComponent<engine::Text>();
  menu.textArea.Reset(&text);
  // No case passes -1, so the checks after the loop fail if the hook is never called or its
  // arguments do not arrive.
  int askedLevel = -1, askedCheckpoint = -1;
  std::vector<std::string> met;
  // The list is captured by reference, so this one hook returns whatever the loop stored last.
  ScreenServices::tutorialShownItems = [&](int level, int checkpoint) {
    askedLevel = level;
    askedCheckpoint = checkpoint;
    return met;
  };
  struct Case {
    std::vector<std::string> met;
    std::string page;
  };
  const Case cases[] = {{{}, ""}, {{"Walk"}, "Walk"}, {{"Walk", "Grab", "Climb"}, "Walk\r\n-----\r\nGrab\r\n-----\r\nClimb"}};
  for (const Case& c : cases) {
    met = c.met;
    menu.SetText(2, 1);
    EXPECT_EQ(text.GetText(), c.page);
  }
  EXPECT_EQ(askedLevel, 2);
  EXPECT_EQ(askedCheckpoint, 1);
}

// Builds a video log screen with a fixed number of entry buttons, each with a selectable and a
// label child. It has no destructor and holds only references and pointers: the objects stay in
// the engine after it goes out of scope.
struct VideoLog {
  explicit VideoLog(engine::Engine& e, int entries) : engine(e) {
    menu = &screen.AddComponent<VideoLogMenu>();
    for (int i = 0; i < entries; ++i) {
      engine::Object& b = engine.CreateObject("Video" + std::to_string(i), &screen);
      selectables.push_back(&b.AddComponent<engine::Selectable>());
      VideoLogButton& button = b.AddComponent<VideoLogButton>();
      button.menu.Reset(menu);
      button.label.Reset(&engine.CreateObject("Label", &b).AddComponent<engine::Text>());
      buttons.push_back(&button);
    }
  }
  // Name and title are separate inputs. The playback test passes GrabTutorial and Grabbing, and
  // expects a file name built from the first.
  VideoRepositoryItem* Item(const char* name, const char* title) {
    auto& item = engine.CreateObject(name).AddComponent<VideoRepositoryItem>();
    item.title = title;
    return &item;
  }
  // Must stay declared before the screen, whose initializer creates an object through this
  // reference; members are initialized in declaration order.
  engine::Engine& engine;
  engine::Object& screen = engine.CreateObject("VideoLogMenu");
  VideoLogMenu* menu = nullptr;
  std::vector<engine::Selectable*> selectables;
  std::vector<VideoLogButton*> buttons;
};

TEST_F(Logs, TheVideoLogBindsItsEntriesInOrderLinksThemInARingAndHidesTheRest) {
  struct Case {
    int items;
  };
  for (const Case c : {Case{1}, Case{2}, Case{3}}) {
    SCOPED_TRACE(c.items);
    // A new screen for each round, so links and active flags of the round before cannot satisfy
    // the checks.
    VideoLog log(engine, 3);
    const char* names[] = {"GrabTutorial", "CarryTutorial", "ClimbTutorial"};
    std::vector<VideoRepositoryItem*> items;
    for (int i = 0; i < c.items; ++i) items.push_back(log.Item(names[i], names[i]));
    log.menu->Fill(items);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(log.buttons[i]->GetObject().ActiveSelf(), i < c.items);
      // There is no item at this index, so the checks below would read past the end of the list.
      if (i >= c.items) continue;
      EXPECT_EQ(log.buttons[i]->videoRepositoryItem, items[i]);
      EXPECT_EQ(log.buttons[i]->label->GetText(), names[i]);
      // Down to the next, the last back to the first (a single entry to itself).
      EXPECT_EQ(log.selectables[i]->navigation.selectOnDown.Get(), log.selectables[(i + 1) % c.items]);
    }
    EXPECT_EQ(log.menu->selectedItem, log.buttons[0]);
  }
}

// ShowSubtitleAt takes the playback time, so the cue is tested without a video. The label gets the
// localized text for the cue, under a key that carries its number, not the "Hello" of the track.
TEST_F(Logs, TheVideoLogsSubtitlesStayHiddenWithTheOptionOff) {
  VideoLog log(engine, 1);
  engine::Text& label = engine.CreateObject("Subtitle", &log.screen).AddComponent<engine::Text>();
  log.menu->subtitleText.Reset(&label);
  log.menu->subtitles.emplace();
  log.menu->subtitles->Load("GrabTutorial", "1\n00:00:01,000 --> 00:00:02,000\nHello\n");
  // The option is static and the fixture does not restore it, hence the saved value.
  const int before = Options::audioSubtitles();
  // On comes first: it proves that the cue is found at 1.5 s, inside its span from 1 to 2 s.
  // Without that, an empty label with the option off would prove nothing.
  for (int option : {1, 0}) {
    SCOPED_TRACE(option);
    Options::SetAudioSubtitles(option);
    label.SetText("");
    log.menu->ShowSubtitleAt(1.5f);
    EXPECT_EQ(label.GetText(), option ? ScriptLocalization::Get("SUBTITLES/Grab_1.Mobile") : "");
    log.menu->ShowSubtitleAt(2.5f);
    EXPECT_EQ(label.GetText(), "") << "past its end";
  }
  Options::SetAudioSubtitles(before);
}

// The static setters store the lines and Present brings the labels in step with them, so each
// change below is followed by a Present before anything is checked.
TEST_F(Logs, TheHudShowsItsLinesOnItsLabelsAndHidesThemUnderTheMenus) {
  engine::Object& hud = engine.CreateObject("Hud");
  SubtitleManager& manager = hud.AddComponent<SubtitleManager>();
  auto label = [&](const char* name) { return &engine.CreateObject(name, &hud).AddComponent<engine::Text>(); };
  engine::Text* subtitle = label("Subtitle");
  engine::Text* instruction = label("Instruction");
  engine::Text* progress = label("Progress");
  engine::Object& ring = engine.CreateObject("Ring", &hud);
  engine::Object& light = engine.CreateObject("Light", &hud);
  manager.subtitleText.Reset(subtitle);
  manager.instructionText.Reset(instruction);
  manager.progressText.Reset(progress);
  manager.progressRing.Reset(&ring);
  manager.recordingLight.Reset(&light);
  manager.OnFirstFrame();
  EXPECT_FALSE(subtitle->GetObject().ActiveSelf()) << "an empty line shows nothing";
  EXPECT_FALSE(ring.ActiveSelf());
  EXPECT_FALSE(light.ActiveSelf());
  SubtitleManager::SetSubtitle("Welcome");
  SubtitleManager::SetInstruction("Walk");
  SubtitleManager::SetProgress("Saving...");
  SubtitleManager::ShowRecording();
  manager.Present();
  EXPECT_EQ(subtitle->GetText(), "Welcome");
  EXPECT_TRUE(subtitle->GetObject().ActiveSelf());
  EXPECT_EQ(instruction->GetText(), "Walk");
  EXPECT_TRUE(instruction->GetObject().ActiveSelf());
  EXPECT_EQ(progress->GetText(), "Saving...");
  EXPECT_TRUE(ring.ActiveSelf());
  EXPECT_TRUE(light.ActiveSelf());
  SubtitleManager::Hide();
  manager.Present();
  EXPECT_FALSE(subtitle->GetObject().ActiveSelf());
  EXPECT_FALSE(instruction->GetObject().ActiveSelf());
  EXPECT_TRUE(progress->GetObject().ActiveSelf()) << "the progress notice stays over the menus";
  // Switched off before Show, so that the subtitle has only this switch keeping it hidden while
  // the instruction comes back.
  SubtitleManager::EnableSubtitles(false);
  SubtitleManager::Show();
  manager.Present();
  EXPECT_FALSE(subtitle->GetObject().ActiveSelf()) << "subtitles switched off";
  EXPECT_TRUE(instruction->GetObject().ActiveSelf());
  // The switch is static as well, so it is turned on again for later tests.
  SubtitleManager::EnableSubtitles(true);
  SubtitleManager::ClearProgress();
  SubtitleManager::ClearRecording();
  manager.Present();
  EXPECT_FALSE(progress->GetObject().ActiveSelf());
  EXPECT_FALSE(ring.ActiveSelf());
  EXPECT_FALSE(light.ActiveSelf());
}

TEST_F(Logs, PlayingAnEntryPreparesItsVideoWithASoundSourceAndOnlyWithAnEntryChosen) {
  VideoLog log(engine, 1);
  engine::Object& play = engine.CreateObject("Play", &log.screen);
  log.menu->playButton.Reset(&play.AddComponent<engine::Selectable>());
  MenuSystem::state = MenuSystemState::MainMenu;
  // Both clicks start from the same value, so what differs between them is the chosen entry.
  MenuSystem::timeSinceLast = 1;
  log.menu->PlayClick();
  EXPECT_FALSE(log.menu->video) << "nothing chosen, nothing played";
  log.menu->Fill({log.Item("GrabTutorial", "Grabbing")});
  EXPECT_TRUE(play.ActiveSelf()) << "a chosen entry offers its play button";
  MenuSystem::timeSinceLast = 1;
  log.menu->PlayClick();
  // Fatal on failure, because the lines below dereference the video.
  ASSERT_TRUE(log.menu->video);
  EXPECT_TRUE(log.menu->loading);
  EXPECT_EQ(log.menu->video->Url().filename(), "GrabTutorialVideo.mp4");
  EXPECT_EQ(log.menu->video->AudioOutput(), log.menu->audioSource.Get()) << "the screen's own source, added";
  EXPECT_TRUE(log.menu->audioSource);
  EXPECT_FALSE(play.ActiveSelf());
  EXPECT_FALSE(log.menu->subtitles) << "no subtitle track in the catalogue: none";
  // Until the sound plays, the playback's time is the unscaled time since it started.
  log.menu->audiosourceStart = 2;
  // With the clock at 5.5 and the start at 2, the playback time is 3.5 seconds. The clock is
  // static, so the engine's own is put back right after.
  VideoLogMenu::clock = [] { return 5.5; };
  EXPECT_FLOAT_EQ(log.menu->AudiosourceTime(), 3.5f);
  VideoLogMenu::clock = [] { return engine::Time::UnscaledTime(); };
  log.menu->StopVideo();
  EXPECT_FALSE(log.menu->loading);
  MenuSystem::state = MenuSystemState::Inactive;
}

// Activation takes over the instance, and deactivation clears it only if it still points to the
// manager going off. Clearing it regardless would leave no instance when the old HUD goes off
// after the new one came on.
TEST_F(Logs, AManagerSwitchedOffLeavesTheActiveOneInCharge) {
  SubtitleManager& first = engine.CreateObject("Hud1").AddComponent<SubtitleManager>();
  SubtitleManager& second = engine.CreateObject("Hud2").AddComponent<SubtitleManager>();
  first.OnActivated();
  second.OnActivated();
  EXPECT_EQ(SubtitleManager::instance, &second);
  first.OnDeactivated();
  EXPECT_EQ(SubtitleManager::instance, &second);
  second.OnDeactivated();
  EXPECT_EQ(SubtitleManager::instance, nullptr);
}

}  // namespace
