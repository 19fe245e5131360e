// The developer audio overlay: the fader law and number format, the slider kinds untouched,
// dragged and reset, the tab row, the pages' edits through scripted mouse input (sound levels and
// pitches, the ambience grid, reverb, the sample picker) and their save buttons, failures shown.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>

#include "audio/Ambience.h"
#include "audio/AmbienceOverlay.h"
#include "audio/AmbienceSource.h"
#include "audio/AmbienceZone.h"
#include "audio/AudioOverlay.h"
#include "audio/AudioTypes.h"
#include "audio/AudioOverlayShortcut.h"
#include "audio/AudioUI.h"
#include "audio/Grain.h"
#include "audio/LibraryOverlay.h"
#include "audio/Reverb.h"
#include "audio/ReverbZone.h"
#include "audio/SamplePicker.h"
#include "audio/SoundLibrary.h"
#include "audio/SoundManager.h"
#include "audio/SoundOverlay.h"
#include "engine/audio/AudioTypes.h"
#include "core/Console.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "tests/audio/AudioFixture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// These are the size passed to gui.Frame below. At() also turns its y over with kH, so a frame of
// another height would put the scripted clicks on the wrong row.
constexpr int kW = 1600, kH = 900;

// Takes x and y in pixels with y counted down from the top, as the layout numbers in the tests
// are, and turns y over because the input's mousePosition counts up from the bottom. At(100, 44)
// therefore gives (100, 856). The two flags are the left button, index 0, and the right button,
// index 1.
engine::DebugGuiInput At(float x, float y, bool left = false, bool right = false) {
  engine::DebugGuiInput in;
  in.mousePosition = engine::Vector2(x, static_cast<float>(kH) - y);
  in.mouseDown[0] = left;
  in.mouseDown[1] = right;
  return in;
}

// Lets a test choose what is drawn by assigning a function. With none assigned the frame draws
// nothing instead of calling an empty std::function, which would throw.
struct Drawer : engine::IDebugGuiDrawer {
  std::function<void(engine::DebugGui&)> draw;
  void DrawDebugGui(engine::DebugGui& g) override {
    if (draw) draw(g);
  }
};

// ---- The fader law, the number format and the slider kinds -------------------------------------

TEST(AudioUI, TheFaderLawAndItsInverse) {
  struct Case {
    float db, fader;
  };
  // The points lie on two pieces that meet at -24 dB and 0.5. Above it the fader is a straight
  // line, 1 + dB / 48, so -12 gives 0.75 and +6 gives 1.125. Below it the fader halves for every
  // further 24 dB, so -48 gives 0.25 and -72 gives 0.125. It therefore reaches 0 only at minus
  // infinity, which the two checks after the loop cover.
  const Case cases[] = {{-24, 0.5f}, {0, 1}, {-48, 0.25f}, {-72, 0.125f}, {6, 1.125f}, {-12, 0.75f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(AudioUI::DBtoFader(c.db), c.fader) << c.db;
    EXPECT_NEAR(AudioUI::FaderToDB(c.fader), c.db, 1e-4f) << c.fader;
  }
  EXPECT_FLOAT_EQ(AudioUI::DBtoFader(-std::numeric_limits<float>::infinity()), 0.0f) << "silence at the bottom";
  EXPECT_TRUE(std::isinf(AudioUI::FaderToDB(0.0f)));
}

TEST(AudioUI, NumbersShowOneDecimalAndInfinityAsMinusInf) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float num;
    const char* text;
  };
  // Positive infinity also shows as "-Inf", and a small negative number that rounds to zero loses
  // its sign: -0.01 must read "0.0", not "-0.0".
  const Case cases[] = {{-inf, "-Inf"}, {inf, "-Inf"}, {0, "0.0"}, {2.36f, "2.4"}, {-6.02f, "-6.0"},
                        {-0.01f, "0.0"}, {22000, "22000.0"}};
  for (const Case& c : cases) EXPECT_EQ(AudioUI::FormatNumber(c.num, 3), c.text) << c.num;
  EXPECT_EQ(AmbienceOverlay::FormatNumber(-inf, 0), "-Inf");
}

// Draws a single slider in a gui of its own, 200 wide from x 100 to 300 and 20 high from y 100 to
// 120. A click at x therefore stands for the fraction (x - 100) / 200 of the range.
class Slider : public ::testing::Test {
 protected:
  engine::DebugGui gui;
  Drawer drawer;
  const engine::Rect rect{100, 100, 200, 20};
  void SetUp() override { gui.AddDrawer(&drawer); }
  /// One frame of the slider with `input`; returns its value and what it showed.
  std::pair<float, std::string> Run(AudioSliderType type, float from, float to, float def, float value,
                                    const engine::DebugGuiInput& input) {
    float result = 0;
    std::string shown;
    // The function refers to this call's local variables, so it must not be drawn after Run
    // returns. Another test that calls gui.Frame itself has to assign drawer.draw first, as the
    // one for the unknown kind does.
    drawer.draw = [&](engine::DebugGui& g) {
      result = AudioUI::DrawHorizontalSlider(g, rect, from, to, def, value, type, &shown);
    };
    // This frame makes a button held in the next one a new press, whatever an earlier Run left
    // held. The slider is drawn in both frames with the same starting value, and result and shown
    // are overwritten, so what is returned comes from the second frame.
    gui.Frame(kW, kH, 0.016f, At(0, 0));  // nothing held before
    gui.Frame(kW, kH, 0.016f, input);
    return {result, shown};
  }
};

// For Volume and Pitch the value and the default are a gain and a ratio, while the text shows dB
// and cents; the Pitch ends are in cents too. So a pitch of 1.5 shows 1200 * log2(1.5) = 702.0.
// The top drag at x 299.9 is the fraction 0.9995, which the fader law turns into -0.024 dB: a gain
// of 0.99724, shown as "0.0". The right click counts only inside the rectangle, hence the case at
// x 400 that keeps its value.
TEST_F(Slider, EachKindUntouchedDraggedAndRightClicked) {
  using T = AudioSliderType;
  const auto away = At(800, 800);
  const auto rightIn = At(150, 110, false, true), rightOut = At(400, 110, false, true);
  const auto leftEnd = At(299.9f, 110, true), leftStart = At(100, 110, true), leftMiddle = At(200, 110, true);
  struct Case {
    const char* what;
    T type;
    float from, to, def, value;
    engine::DebugGuiInput input;
    float result;
    const char* shown;
  };
  const Case cases[] = {
      {"volume untouched", T::Volume, 0, 1, 1, 0.5f, away, 0.5f, "-6.0"},
      {"silent volume", T::Volume, 0, 1, 1, 0, away, 0, "-Inf"},
      {"volume at the top", T::Volume, 0, 1, 1, 0.5f, leftEnd, 0.99724f, "0.0"},
      {"volume right-clicked", T::Volume, 0, 1, 0, 0.5f, rightIn, 0, "-Inf"},
      {"pitch right-clicked", T::Pitch, -2400, 2400, 1, 1.5f, rightIn, 1, "0.0"},
      {"pitch right-clicked elsewhere", T::Pitch, -2400, 2400, 1, 1.5f, rightOut, 1.5f, "702.0"},
      {"pitch at the middle", T::Pitch, -2400, 2400, 1, 2, leftMiddle, 1, "0.0"},
      {"pitch at the bottom", T::Pitch, -2400, 2400, 1, 1, leftStart, 0.25f, "-2400.0"},
      {"log2 untouched", T::Log2, 10, 5000, 30, 100, away, 100, "100.0"},
      {"log2 at the bottom", T::Log2, 10, 5000, 30, 100, leftStart, 10, "10.0"},
      {"log2 right-clicked", T::Log2, 10, 300, 30, 100, rightIn, 30, "30.0"},
      {"log10 untouched", T::Log10, 10, 22000, 10, 22000, away, 22000, "22000.0"},
      {"log10 at the middle", T::Log10, 10, 1000, 10, 22000, leftMiddle, 100, "100.0"},
      {"level untouched", T::Level, -24, 24, 0, 3, away, 3, "3.0"},
      {"level at the middle", T::Level, -24, 24, 0, 3, leftMiddle, 0, "0.0"},
      {"linear right-clicked", T::Linear, 0, 1, 0.5f, 0.9f, rightIn, 0.5f, "0.5"},
  };
  for (const Case& c : cases) {
    const auto [result, shown] = Run(c.type, c.from, c.to, c.def, c.value, c.input);
    // The tolerance is a thousandth of the expected value, so that 22000 and 0.25 can share one
    // table. The small constant keeps it above zero for the cases that expect 0.
    EXPECT_NEAR(result, c.result, std::fabs(c.result) * 1e-3f + 1e-5f) << c.what;
    EXPECT_EQ(shown, c.shown) << c.what;
  }
  // Untouched means exactly the value given, not the value through the mapping and back.
  EXPECT_EQ(Run(T::Volume, 0, 1, 1, 0.3f, away).first, 0.3f);
  EXPECT_EQ(Run(T::Pitch, -2400, 2400, 1, 1.1f, away).first, 1.1f);
  EXPECT_EQ(Run(T::Log2, 10, 5000, 30, 77.7f, away).first, 77.7f);
  EXPECT_EQ(Run(T::Log10, 10, 22000, 10, 333.3f, away).first, 333.3f);
}

// An AudioSliderType outside the known kinds throws from the draw call, and the exception must
// come out through gui.Frame to the caller, not be swallowed on the way.
TEST_F(Slider, AnUnknownKindIsRefused) {
  drawer.draw = [&](engine::DebugGui& g) {
    AudioUI::DrawHorizontalSlider(g, rect, 0, 1, 0, 0, static_cast<AudioSliderType>(9));
  };
  EXPECT_THROW(gui.Frame(kW, kH, 0.016f, At(0, 0)), std::logic_error);
}

// The place of a tab in the row and its enum value are separate things: Sounds stands first but
// has the value 4, and Ambience stands fourth with the value 0. Both are pinned here, because
// Select() below finds the tab to click by its place in the row.
TEST(AudioOverlayTabs, TheRowInOrderWithItsValues) {
  struct Case {
    AudioOverlay::Tab tab;
    int value;
    const char* label;
  };
  const Case cases[] = {{AudioOverlay::Tab::Sounds, 4, "Sounds"},       {AudioOverlay::Tab::MenuSounds, 5, "Menu"},
                        {AudioOverlay::Tab::CharSounds, 6, "Character"}, {AudioOverlay::Tab::Ambience, 0, "Ambience"},
                        {AudioOverlay::Tab::Reverb, 1, "Reverb"},       {AudioOverlay::Tab::MainLibrary, 2, "MainSamples"},
                        {AudioOverlay::Tab::LevelLibrary, 3, "Samples"}, {AudioOverlay::Tab::Grain, 7, "Grain"}};
  ASSERT_EQ(std::size(AudioOverlay::kTabs), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(AudioOverlay::kTabs[i].tab, cases[i].tab) << i;
    EXPECT_EQ(static_cast<int>(cases[i].tab), cases[i].value) << i;
    EXPECT_STREQ(AudioOverlay::kTabs[i].label, cases[i].label) << i;
  }
}

TEST(LibraryOverlayLabels, SwitchAndLoopMarks) {
  struct Case {
    bool isSwitch, isLoop;
    const char* label;
  };
  const Case cases[] = {{true, true, "door SL"}, {true, false, "door S"}, {false, true, "door L"}, {false, false, "door"}};
  for (const Case& c : cases) {
    SoundLibrary::SerializedSample s;
    s.name = "door";
    s.isSwitch = c.isSwitch;
    s.isLoop = c.isLoop;
    EXPECT_EQ(LibraryOverlay::SampleLabel(s), c.label);
  }
  // The number in the label is the size of the group's list, and null entries count, so three null
  // pointers give 3. An empty name shows as "none".
  SoundManager::SoundGroup g{"", {nullptr, nullptr, nullptr}};
  EXPECT_EQ(SoundOverlay::GroupLabel(g), "none (3)");
  g.name = "Doors";
  EXPECT_EQ(SoundOverlay::GroupLabel(g), "Doors (3)");
}

// ---- Saving --------------------------------------------------------------------------------------

TEST(AudioUISave, FailuresAreCaughtAndReportedAndAMissingFolderIsNotMade) {
  floppet_test::TempFolder tmp;
  AudioUI::ResetStatics();
  const fs::path inMissing = tmp.Path() / "Audio" / "YardReverb.txt";
  bool called = false;
  EXPECT_FALSE(AudioUI::Save("the reverb", inMissing, [&] { return called = true; }));
  EXPECT_FALSE(called) << "nothing is written into a folder that is not there";
  EXPECT_FALSE(fs::exists(tmp.Path() / "Audio"));
  EXPECT_TRUE(AudioUI::saveFailed);
  EXPECT_NE(AudioUI::saveMessage.find("does not exist"), std::string::npos) << AudioUI::saveMessage;

  const fs::path file = tmp.Path() / "YardReverb.txt";
  struct Case {
    std::function<bool()> save;
    bool ok;
    const char* says;
  };
  // The function can fail in two ways, by returning false or by throwing, and Save() turns both
  // into a false result, with the exception's text in the message. The successful case comes first
  // on purpose of order: it follows the failure above, so it also shows that saveFailed is cleared
  // again.
  const Case cases[] = {
      {[] { return true; }, true, "Saved "},
      {[] { return false; }, false, "Could not write "},
      {[]() -> bool { throw fs::filesystem_error("disk full", std::make_error_code(std::errc::no_space_on_device)); },
       false, "disk full"},
      {[]() -> bool { throw std::runtime_error("bad record"); }, false, "bad record"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AudioUI::Save("the reverb", file, c.save), c.ok);
    EXPECT_EQ(AudioUI::saveFailed, !c.ok);
    EXPECT_NE(AudioUI::saveMessage.find(c.says), std::string::npos) << AudioUI::saveMessage;
  }
  // An empty optional stands for a path that could not be formed. Save() must refuse it even
  // though the function given would report success.
  EXPECT_FALSE(AudioUI::Save("the sounds", std::nullopt, [] { return true; }));
  EXPECT_NE(AudioUI::saveMessage.find("cannot be a file name"), std::string::npos);
  AudioUI::ResetStatics();
}

// ---- The ambience grid's lists ----------------------------------------------------------------

class AmbienceLists : public audiotest::AudioScene {
 protected:
  FloppetAPI::AmbienceSource* beds[4] = {};
  AmbienceZone* zone = nullptr;
  // The beds are named a, b, c and d from their index, which is what the expected strings in the
  // two tests below are made of.
  void SetUp() override {
    AudioScene::SetUp();
    engine::Object& root = scene.CreateObject("Ambience");
    for (int i = 0; i < 4; ++i)
      beds[i] = &scene.CreateObject(std::string(1, static_cast<char>('a' + i)), &root).AddComponent<FloppetAPI::AmbienceSource>();
    zone = &scene.CreateObject("Zone", &root).AddComponent<AmbienceZone>();
  }
  // Writes the two parallel lists as "name=volume " pairs, with a space after the last one too, so
  // the expected strings need it. Reading with at() makes a volumes list shorter than the sources
  // throw here instead of being read past its end.
  std::string Lists() const {
    std::string out;
    for (size_t i = 0; i < zone->sources.size(); ++i)
      out += zone->sources[i]->GetObject().Name() + "=" + AudioUI::FormatNumber(zone->volumes.at(i)) + " ";
    return out;
  }
};

// The lists are filled once before the loop, so a row starts from what the previous one left and
// the rows cannot be reordered. In the second row a is removed from a, b, c: c moves into the
// first place and brings its 0.2 along, giving c, b.
TEST_F(AmbienceLists, ZeroRemovesBySwapWithLastAndANewBedIsAppended) {
  struct Case {
    int bed;
    float volume;
    const char* after;
  };
  // Start: a=0.5 b=0.7 c=0.2.
  const Case cases[] = {
      {1, 0.9f, "a=0.5 b=0.9 c=0.2 "},  // changed in place
      {0, 0, "c=0.2 b=0.9 "},           // the last entry takes the removed one's place
      {3, 0.3f, "c=0.2 b=0.9 d=0.3 "},  // appended
      {0, 0, "c=0.2 b=0.9 d=0.3 "},     // a bed without an entry set to 0: nothing
      {3, 0, "c=0.2 b=0.9 "},           // the last one removed
      {1, 0, "c=0.2 "},
      {2, 0, ""},
  };
  zone->sources = {beds[0], beds[1], beds[2]};
  zone->volumes = {0.5f, 0.7f, 0.2f};
  for (const Case& c : cases) {
    AmbienceOverlay::SetVolume(*zone, *beds[c.bed], c.volume);
    EXPECT_EQ(Lists(), c.after);
    EXPECT_EQ(zone->sources.size(), zone->volumes.size());
  }
}

// Here the lists are set anew for each row. The volumes must be filled up with zeros before
// anything is removed. With volumes 0.5 and 0.6 and bed a removed, c moves to the front with its
// own 0. If the last entry of the short list were moved instead, c would wrongly get the 0.6 that
// belongs to b.
TEST_F(AmbienceLists, AShortVolumesListKeepsEachVolumeBesideItsBed) {
  struct Case {
    std::vector<float> volumes;
    int bed;
    float volume;
    const char* after;
  };
  // Beds a, b, c named; the volumes list shorter: the missing ones are silent.
  const Case cases[] = {
      {{0.5f}, 2, 0.4f, "a=0.5 b=0.0 c=0.4 "},
      {{0.5f, 0.6f}, 0, 0, "c=0.0 b=0.6 "},
      {{0.5f}, 0, 0, "c=0.0 b=0.0 "},
      {{0.5f, 0.6f}, 3, 0.8f, "a=0.5 b=0.6 c=0.0 d=0.8 "},
  };
  for (const Case& c : cases) {
    zone->sources = {beds[0], beds[1], beds[2]};
    zone->volumes = c.volumes;
    AmbienceOverlay::SetVolume(*zone, *beds[c.bed], c.volume);
    EXPECT_EQ(Lists(), c.after);
  }
}

// ---- The overlay in a scene, driven by scripted mouse input ------------------------------------

class OverlayScene : public audiotest::AudioScene {
 protected:
  engine::DebugGui gui;
  AudioOverlay* overlay = nullptr;
  floppet_test::TempFolder assets;
  fs::path oldRoot;

  // The scene's name matters: the saved files take their names from it, such as YardSounds.txt.
  // The base set-up runs again after the scene has been replaced, so that it applies to the new
  // one as well. The old assets root is kept before it is overwritten, for TearDown. The overlay's
  // object stays inactive until gui is assigned, so the overlay has its gui when it is activated.
  void SetUp() override {
    AudioScene::SetUp();
    engine::RegisterAudioTypes();
    RegisterAudioGameTypes();
    oldRoot = engine::Resources::AssetsRoot();
    engine::Resources::SetAssetsRoot(assets.Path());
    scene.ReplaceScene("Yard");
    AudioScene::SetUp();
    AudioUI::ResetStatics();
    SamplePicker::ResetStatics();
    engine::Object& o = scene.CreateObject("AudioOverlay");
    o.SetActive(false);
    overlay = &o.AddComponent<AudioOverlay>();
    overlay->gui = &gui;
    o.SetActive(true);
  }
  // The assets root and the statics are shared by the whole program, so they are put back here.
  // This happens before the temporary folder, a member of the fixture, is destroyed.
  void TearDown() override {
    SamplePicker::ResetStatics();
    AudioUI::ResetStatics();
    engine::Resources::SetAssetsRoot(oldRoot);
  }
  void Step(const engine::DebugGuiInput& in) { gui.Frame(kW, kH, 0.016f, in); }
  // A press and a release at the same point, in two frames. Without the release the next Click
  // would look like a button still held, not a new press.
  void Click(float x, float y) {
    Step(At(x, y, true));
    Step(At(x, y, false));
  }
  void RightClick(float x, float y) {
    Step(At(x, y, false, true));
    Step(At(x, y, false, false));
  }
  /// Selects a tab by clicking it in the row.
  void Select(AudioOverlay::Tab tab) {
    for (size_t i = 0; i < std::size(AudioOverlay::kTabs); ++i)
      if (AudioOverlay::kTabs[i].tab == tab) Click(50.0f + 100.0f * static_cast<float>(i), 16);
    ASSERT_EQ(overlay->currentTab, tab);
  }
  // Builds a level manager with one emitter for each name, in the order given. The object is
  // activated last, when the type is set and the emitters exist. The group "Doors" supplies the
  // row to expand on the sound page and the first half of the saved ids, as in "Doors:Latch".
  SoundManager& LevelManager(const std::vector<std::string>& names) {
    engine::Object& o = scene.CreateObject("SoundManager");
    o.SetActive(false);
    auto& m = o.AddComponent<SoundManager>();
    m.type = SoundManagerType::Level;
    for (const std::string& n : names) scene.CreateObject(n, &o).AddComponent<Sound2>().group = "Doors";
    o.SetActive(true);
    return m;
  }
  Sound2& EmitterOf(SoundManager& m, int i) {
    return *m.GetObject().GetComponentsInChildren<Sound2>(true).at(static_cast<size_t>(i));
  }
};

// The click at y 44 is where the pages have their save button. An empty message proves that no
// page was drawn, since a save would leave a message whether it worked or not. At the end, 8 is
// one past the highest tab value, 7, and drawing with it must throw.
TEST_F(OverlayScene, EveryTabIsReachedByClickingAndDrawsNothingWithoutItsTarget) {
  for (const auto& t : AudioOverlay::kTabs) {
    Select(t.tab);
    Click(100, 44);  // where a save button would be: no target, no page, nothing saved
    EXPECT_TRUE(AudioUI::saveMessage.empty()) << t.label;
  }
  overlay->currentTab = static_cast<AudioOverlay::Tab>(8);
  EXPECT_THROW(Step(At(0, 0)), std::logic_error);
}

// The list starts at y 60 and its rows are 24 high, so clicks go to row centres: the group at 72,
// Hinge at 96, Latch at 120. The Audio folder is made first because saving does not make it. The
// emitter rows exist only once the group is expanded, so that click has to come before the slider
// clicks.
TEST_F(OverlayScene, TheSoundPageEditsLevelAndPitchAndSavesTheLevelsSoundFile) {
  SoundManager& m = LevelManager({"Hinge", "Latch"});
  fs::create_directories(assets.Path() / "Audio");
  Select(AudioOverlay::Tab::Sounds);
  // The group toggle at the top of the list expands it.
  Click(100, 60 + 12);
  ASSERT_EQ(overlay->sounds.expandedGroups, std::vector<std::string>{"Doors"});
  Sound2& hinge = EmitterOf(m, 0);
  Sound2& latch = EmitterOf(m, 1);
  // Row 1 (Hinge) at y 84: "lvl" slider at x 430..530, "tune" slider at 560..635.
  Click(529.9f, 96);
  // The click at 529.9 is the fraction 0.999 of the slider, which is -0.048 dB or a gain of about
  // 0.9945. The tolerance of 0.006 is just wide enough for it.
  EXPECT_NEAR(hinge.baseVolume, 1.0f, 6e-3f) << "the level's top is 0 dB";
  Click(430, 96);
  EXPECT_EQ(hinge.baseVolume, 0.0f) << "the bottom is silence";
  Click(597.5f, 96 + 24);  // Latch's tune at its middle: 0 cents
  EXPECT_FLOAT_EQ(latch.basePitch, 1.0f);
  Click(560, 96 + 24);
  EXPECT_NEAR(latch.basePitch, 0.25f, 1e-4f) << "-2400 cents";
  RightClick(580, 96 + 24);
  EXPECT_FLOAT_EQ(latch.basePitch, 1.0f) << "a right click restores the default";
  Click(100, 44);  // Save Sounds
  EXPECT_FALSE(AudioUI::saveFailed) << AudioUI::saveMessage;
  auto saved = SoundManager::ReadJson(assets.Path() / "Audio" / "YardSounds.txt");
  ASSERT_TRUE(saved);
  bool found = false;
  // Latch went to 0.25 and back to 1 before the save, so a pitch of 1 in the file shows that the
  // last edit was written. The found flag makes the test fail if the record is absent altogether.
  for (const SoundState& r : saved->sounds)
    if (r.id == "Doors:Latch") {
      found = true;
      EXPECT_FLOAT_EQ(r.pitch, 1.0f);
    }
  EXPECT_TRUE(found);
}

TEST_F(OverlayScene, ARightClickRestoresEachSoundSlidersDefault) {
  SoundManager& m = LevelManager({"Hinge"});
  Select(AudioOverlay::Tab::Sounds);
  Click(100, 72);
  Sound2& e = EmitterOf(m, 0);
  // Left edges along the row: lvl 430 (100 wide), tune 560 (75), dist 665 (100), lp 795 (75),
  // lp power 870 (50), att 950 (75), falloff power 1025 (50), spread 1105 (50), far 1155 (50),
  // 3d 1235 (50).
  struct Case {
    const char* what;
    float x;
    float Sound2::*field;
    float def;
  };
  const Case cases[] = {
      {"lvl", 440, &Sound2::baseVolume, 1},      {"tune", 570, &Sound2::basePitch, 1},
      {"dist", 675, &Sound2::maxDistance, 30},   {"lp", 805, &Sound2::lpStart, 2},
      {"lp power", 880, &Sound2::lpPower, 0.5f}, {"att", 960, &Sound2::falloffStart, 1},
      {"falloff", 1035, &Sound2::falloffPower, 0.5f}, {"spread", 1115, &Sound2::spreadNear, 0.5f},
      {"far", 1165, &Sound2::spreadFar, 0},      {"3d", 1245, &Sound2::spatialNear, 0.5f},
  };
  for (const Case& c : cases) {
    // 0.7 differs from all the defaults in the table, so a right click that did nothing could not
    // pass. The x values are 10 inside each slider's left edge; the exact place does not matter
    // for a reset.
    e.*(c.field) = 0.7f;
    RightClick(c.x, 96);
    EXPECT_NEAR(e.*(c.field), c.def, 1e-4f) << c.what;
  }
}

// Uses a second gui with only the picker in it, so that an empty vertex list really means that the
// picker drew nothing. The second half sets the static pointer to a master that has no emitter:
// the next frame must clear the pointer and still draw nothing.
TEST_F(OverlayScene, WithNoSoundBeingPickedThereIsNoWindow) {
  SamplePicker picker;
  Drawer d;
  d.draw = [&](engine::DebugGui& g) { picker.DrawDebugGui(g); };
  engine::DebugGui alone;
  alone.AddDrawer(&d);
  alone.Frame(kW, kH, 0.016f, At(0, 0));
  EXPECT_TRUE(alone.Vertices().empty());
  SoundManager::SoundMaster master;
  SamplePicker::pickSampleSound = &master;  // a sound whose emitter is gone ends the pick
  alone.Frame(kW, kH, 0.016f, At(0, 0));
  EXPECT_TRUE(alone.Vertices().empty());
  EXPECT_EQ(SamplePicker::pickSampleSound, nullptr);
}

/// A main sample library of two categories, below the assets' Audio folder.
class LibraryScene : public OverlayScene {
 protected:
  SoundLibrary* lib = nullptr;
  // isMain is set while the object is inactive, because the library takes its place as
  // SoundLibrary::main on activation. The samples are added in a fixed order, hum before buzz and
  // Doors before Weather, and the tests click rows by that order.
  void SetUp() override {
    OverlayScene::SetUp();
    fs::create_directories(assets.Path() / "Audio");
    engine::Object& o = scene.CreateObject("Library");
    o.SetActive(false);
    lib = &o.AddComponent<SoundLibrary>();
    lib->isMain = true;
    o.SetActive(true);
    // The first element is spelled out as a std::pair because it alone fixes the element type; the
    // braced ones after it are converted to that type.
    for (auto [name, category] : {std::pair{"hum", "Doors"}, {"buzz", "Doors"}, {"wind", "Weather"}}) {
      auto s = MakeSample(name, {std::string(name) + "-1"});
      s->category = category;
      lib->Library().AddSample(s);
    }
    ASSERT_EQ(SoundLibrary::main.Get(), lib);
  }
};

// Category rows and sample rows both start at y 60 and are 24 high, so Doors and hum are at 72,
// Weather and buzz at 96. The rows on the right belong to the active category; this is why Doors
// is chosen again before its samples are edited.
TEST_F(LibraryScene, TheLibraryPageEditsASampleAndSavesLibraryTxt) {
  Select(AudioOverlay::Tab::MainLibrary);
  Click(100, 60 + 24 + 12);  // the second category, Weather
  ASSERT_TRUE(overlay->mainlibrary.activeCategory);
  EXPECT_EQ(overlay->mainlibrary.activeCategory->name, "Weather");
  Click(100, 60 + 12);
  ASSERT_EQ(overlay->mainlibrary.activeCategory->name, "Doors");
  auto hum = lib->Library().GetSample("hum");
  auto buzz = lib->Library().GetSample("buzz");
  hum->pB = 1.5f;
  RightClick(620, 72);  // hum's tune: back to 1
  EXPECT_FLOAT_EQ(hum->pB, 1.0f);
  Click(420, 72 + 24);  // buzz's level at its bottom: silence
  EXPECT_EQ(buzz->vB, 0.0f);
  EXPECT_FLOAT_EQ(hum->vB, 1.0f) << "the other row untouched";
  RightClick(800, 72);  // hum's crossfade: the default 100 ms
  EXPECT_NEAR(hum->crossFade, 0.1f, 1e-6f);
  Click(100, 44);
  EXPECT_FALSE(AudioUI::saveFailed) << AudioUI::saveMessage;
  auto saved = SoundLibrary::ReadJson(assets.Path() / "Audio" / "library.txt");
  ASSERT_TRUE(saved);
  ASSERT_TRUE(saved->GetSample("buzz"));
  EXPECT_EQ(saved->GetSample("buzz")->vB, 0.0f);
  // The level's library is absent: its tab draws nothing.
  Select(AudioOverlay::Tab::LevelLibrary);
  // The successful save above left its message behind. It has to be emptied first, or the check
  // after the click could not tell an old message from a new one.
  AudioUI::ResetStatics();
  Click(100, 44);
  EXPECT_TRUE(AudioUI::saveMessage.empty());
}

// A pick goes through static state: the sample button in the row sets pickSampleSound, a category
// click changes only the list on the right, and a sample click assigns the sample and clears the
// pointer, which closes the window. After Weather is chosen its only sample, wind, is in the first
// row, so the last click is at top + 12 and not a row lower.
TEST_F(LibraryScene, ThePickerListsTheSoundsCategoryAndGivesItTheClickedSample) {
  SoundManager& m = LevelManager({"Hinge"});
  Sound2& hinge = EmitterOf(m, 0);
  hinge.sample = "hum";
  hinge.SetSample(lib->Library().GetSample("hum"));
  Select(AudioOverlay::Tab::Sounds);
  Click(100, 72);  // expand Doors
  Click(300, 96);  // Hinge's sample button
  ASSERT_NE(SamplePicker::pickSampleSound, nullptr);
  EXPECT_EQ(SamplePicker::pickCategoryName, "Doors");
  // The window at (100, 100): the contents below its title; the right column starts at 250.
  const float top = 100 + engine::DebugGui::kWindowTitleHeight;
  Click(100 + 250 + 50, top + 24 + 12);  // "buzz", the second of Doors
  EXPECT_EQ(hinge.sample, "buzz");
  EXPECT_EQ(SamplePicker::pickSampleSound, nullptr) << "the window closes";
  // Again, choosing a category of the other column first.
  Click(300, 96);
  ASSERT_NE(SamplePicker::pickSampleSound, nullptr);
  Click(100 + 50, top + 48 + 24 + 12);  // Main Library: Doors, Weather
  EXPECT_EQ(SamplePicker::pickCategoryName, "Weather");
  Click(100 + 250 + 50, top + 12);
  EXPECT_EQ(hinge.sample, "wind");
  EXPECT_EQ(SamplePicker::pickSampleSound, nullptr);
}

// isMain is left unset here, so on activation this library becomes SoundLibrary::level beside the
// main one. Choosing a category must also set pickLibrary, since the picker can list samples from
// either of the two.
TEST_F(LibraryScene, ThePickersLeftColumnListsTheLevelsLibraryFirst) {
  engine::Object& o = scene.CreateObject("LevelLibrary");
  o.SetActive(false);
  SoundLibrary& levelLib = o.AddComponent<SoundLibrary>();
  o.SetActive(true);
  ASSERT_EQ(SoundLibrary::level.Get(), &levelLib);
  auto creak = MakeSample("creak", {"creak-1"});
  creak->category = "Creaks";
  levelLib.Library().AddSample(creak);
  SoundManager& m = LevelManager({"Hinge"});
  Sound2& hinge = EmitterOf(m, 0);
  Select(AudioOverlay::Tab::Sounds);
  Click(100, 72);
  Click(300, 96);
  ASSERT_NE(SamplePicker::pickSampleSound, nullptr);
  const float top = 100 + engine::DebugGui::kWindowTitleHeight;
  Click(100 + 50, top + 24 + 12);  // below the "Level Library" label
  EXPECT_EQ(SamplePicker::pickCategoryName, "Creaks");
  EXPECT_EQ(SamplePicker::pickLibrary.Get(), &levelLib);
  Click(100 + 250 + 50, top + 12);
  EXPECT_EQ(hinge.sample, "creak");
}

class AmbienceScene : public OverlayScene {
 protected:
  Ambience* ambience = nullptr;
  FloppetAPI::AmbienceSource* beds[2] = {};
  AmbienceZone* zones[2] = {};
  // The whole tree is built and the Field zone filled while the root is inactive, then activated
  // together and run for one frame. Cave is left with empty lists, so that a test can see a bed
  // appended to it.
  void SetUp() override {
    OverlayScene::SetUp();
    engine::Object& root = scene.CreateObject("Ambience");
    root.SetActive(false);
    ambience = &root.AddComponent<Ambience>();
    beds[0] = &scene.CreateObject("Wind", &root).AddComponent<FloppetAPI::AmbienceSource>();
    beds[1] = &scene.CreateObject("Birds", &root).AddComponent<FloppetAPI::AmbienceSource>();
    zones[0] = &scene.CreateObject("Field", &root).AddComponent<AmbienceZone>();
    zones[1] = &scene.CreateObject("Cave", &root).AddComponent<AmbienceZone>();
    zones[0]->sources = {beds[0], beds[1]};
    zones[0]->volumes = {0.5f, 0.8f};
    root.SetActive(true);
    Frame();
  }
  // The zone rows start 40 below the top of the page's contents and are 20 high: Field's centre is
  // at kZoneY + 10, Cave's at kZoneY + 30. In a row the name takes x 0 to 100, then Wind 100 to
  // 200 and Birds 200 to 300.
  static constexpr float kZoneY = 60 + 40;
};

TEST_F(AmbienceScene, TheGridEditsVolumesLevelsAndForcesAZone) {
  Select(AudioOverlay::Tab::Ambience);
  ASSERT_EQ(overlay->ambience.zones.size(), 2u);
  // Field's Wind slider (x 100..200) pulled to the bottom: its entry goes, Birds takes its place.
  Click(100, kZoneY + 10);
  ASSERT_EQ(zones[0]->sources.size(), 1u);
  EXPECT_EQ(zones[0]->sources[0].Get(), beds[1]);
  EXPECT_FLOAT_EQ(zones[0]->volumes[0], 0.8f);
  // Cave's Birds slider at the top: appended.
  Click(299.9f, kZoneY + 30);
  ASSERT_EQ(zones[1]->sources.size(), 1u);
  EXPECT_EQ(zones[1]->sources[0].Get(), beds[1]);
  EXPECT_NEAR(zones[1]->volumes[0], 1.0f, 6e-3f);
  // Cave's music level (the second mixer column, after the name at 300..400) at its middle: 0.
  zones[1]->musicLevel = 5;
  Click(400 + 75 + 37.5f, kZoneY + 30);
  EXPECT_NEAR(zones[1]->musicLevel, 0.0f, 1e-4f);
  RightClick(400 + 7 * 75 + 15 + 30, kZoneY + 30);  // transition time: 3 s
  EXPECT_FLOAT_EQ(zones[1]->TransitionDuration(), 3.0f);
  // Forcing Cave by its name, then releasing it.
  Click(50, kZoneY + 30);
  // One click on the name forces the zone and makes it active at once, with no scene frame run in
  // between. A second click on the same name releases it.
  EXPECT_EQ(ambience->forcedZone.Get(), zones[1]);
  EXPECT_EQ(ambience->activeZone.Get(), zones[1]);
  Click(50, kZoneY + 30);
  EXPECT_EQ(ambience->forcedZone.Get(), nullptr);
}

// The same click is made twice with only the folder created in between. The first must fail
// without making the folder, and the second must write the file and clear the failure.
TEST_F(AmbienceScene, SavingWithoutTheAudioFolderIsReportedAndWritesNothing) {
  Select(AudioOverlay::Tab::Ambience);
  Click(100, 44);
  EXPECT_TRUE(AudioUI::saveFailed);
  EXPECT_NE(AudioUI::saveMessage.find("does not exist"), std::string::npos) << AudioUI::saveMessage;
  EXPECT_FALSE(fs::exists(assets.Path() / "Audio"));
  fs::create_directories(assets.Path() / "Audio");
  Click(100, 44);
  EXPECT_FALSE(AudioUI::saveFailed) << AudioUI::saveMessage;
  EXPECT_TRUE(fs::exists(assets.Path() / "Audio" / "YardAmbience.txt"));
}

// The low pass starts at 500 so that its reset to 22000 can be seen. C takes the values of its row
// and V puts them on another, so Cellar, 24 lower, must end with both the dragged level and the
// reset low pass.
TEST_F(OverlayScene, TheReverbPageEditsCopiesAndSaves) {
  engine::Object& root = scene.CreateObject("Reverb");
  root.SetActive(false);
  root.AddComponent<Reverb>();
  ReverbZone& hall = scene.CreateObject("Hall", &root).AddComponent<ReverbZone>();
  ReverbZone& cellar = scene.CreateObject("Cellar", &root).AddComponent<ReverbZone>();
  root.SetActive(true);
  hall.lowPass = 500;
  Select(AudioOverlay::Tab::Reverb);
  RightClick(900, 72);  // Hall's LP: 22000
  EXPECT_FLOAT_EQ(hall.lowPass, 22000);
  Click(300, 72);  // Hall's level at its middle: -18 dB
  EXPECT_NEAR(hall.level, -18.0f, 1e-3f);
  Click(966, 72);         // C on Hall
  Click(998, 72 + 24);    // V on Cellar
  EXPECT_NEAR(cellar.level, -18.0f, 1e-3f);
  EXPECT_FLOAT_EQ(cellar.lowPass, 22000);
  fs::create_directories(assets.Path() / "Audio");
  Click(100, 44);
  EXPECT_FALSE(AudioUI::saveFailed) << AudioUI::saveMessage;
  std::ifstream in(assets.Path() / "Audio" / "YardReverb.txt");
  // The extra brackets round the first argument are needed: without them the line would declare a
  // function instead of a string.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Cellar"), std::string::npos) << text;
}

// Hum comes first among the emitters but is not granular, so it takes no row and Gravel is at y
// 72, Sand at 96. The values are changed on Gravel only; whatever Sand holds later has come
// through copy and paste.
TEST_F(OverlayScene, TheGrainPageEditsCopiesAndPastesTheGranularEmitters) {
  engine::Object& o = scene.CreateObject("SoundManager");
  o.SetActive(false);
  auto& m = o.AddComponent<SoundManager>();
  m.type = SoundManagerType::Level;
  scene.CreateObject("Hum", &o).AddComponent<Sound2>().group = "Room";  // not granular: no row
  auto& gravel = scene.CreateObject("Gravel", &o).AddComponent<FloppetAPI::Grain>();
  auto& sand = scene.CreateObject("Sand", &o).AddComponent<FloppetAPI::Grain>();
  gravel.group = sand.group = "Grain";
  o.SetActive(true);
  Select(AudioOverlay::Tab::Grain);
  // Row 0 (Gravel) at y 60..84, row 1 (Sand) below. Sliders: freq 435..535, lvl 570..670,
  // slow level 705..780, tune 815..890, slow tune 925..1000, jitter 1035..1110, slow 1145..1220.
  gravel.frequencyAtMaxIntensity = 7;
  RightClick(480, 72);
  EXPECT_FLOAT_EQ(gravel.frequencyAtMaxIntensity, 30) << "the default";
  Click(534.9f, 72);
  // The click is at the fraction 0.999 of a linear range from 0.5 to 50, which gives 49.95. That
  // is 0.0495 below the top and so just within the tolerance.
  EXPECT_NEAR(gravel.frequencyAtMaxIntensity, 50.0f, 0.05f) << "the top of the range";
  Click(435, 72);
  EXPECT_FLOAT_EQ(gravel.frequencyAtMaxIntensity, 0.5f);
  Click(815, 72);
  EXPECT_NEAR(gravel.basePitch, 0.25f, 1e-4f) << "tune at -2400 cents";
  Click(925, 72);
  EXPECT_NEAR(gravel.slowPitch, 0.25f, 1e-4f);
  Click(705, 72);
  EXPECT_EQ(gravel.slowVolume, 0.0f);
  gravel.slowJitter = 9;
  RightClick(1180, 72);
  EXPECT_FLOAT_EQ(gravel.slowJitter, 5);
  Click(1072.5f, 72);
  EXPECT_FLOAT_EQ(gravel.fastJitter, 5);
  gravel.basePitch = 1.3f;
  gravel.baseVolume = 0.4f;  // (set directly: the copy takes what the emitter holds)
  Click(1236, 72);  // C on Gravel
  Click(1268, 96);  // V on Sand
  EXPECT_FLOAT_EQ(sand.frequencyAtMaxIntensity, 0.5f);
  EXPECT_NEAR(sand.slowPitch, 0.25f, 1e-4f);
  EXPECT_EQ(sand.slowVolume, 0.0f);
  EXPECT_FLOAT_EQ(sand.slowJitter, 5);
  EXPECT_FLOAT_EQ(sand.fastJitter, 5);
  EXPECT_FLOAT_EQ(sand.basePitch, 1.3f);
  EXPECT_FLOAT_EQ(sand.baseVolume, 0.4f);
  fs::create_directories(assets.Path() / "Audio");
  Click(100, 44);
  EXPECT_FALSE(AudioUI::saveFailed) << AudioUI::saveMessage;
  auto saved = SoundManager::ReadJson(assets.Path() / "Audio" / "YardSounds.txt");
  ASSERT_TRUE(saved);
  // Hum is saved as an ordinary sound, so only two grain records are expected. Both hold 0.5:
  // Gravel's was set by the slider and Sand's by the paste.
  ASSERT_EQ(saved->grains.size(), 2u);
  for (const GrainState& g : saved->grains) EXPECT_FLOAT_EQ(g.frequency, 0.5f) << g.id;
}

// The input starts in PhysicsStep and the overlay disabled, so that the first command is the one
// that turns it on. The update mode has to follow the overlay both ways, to Frame and back. The
// help is looked up after a frame has run with the new component.
TEST_F(OverlayScene, TheConsoleCommandTogglesTheOverlayAndTheInputSampling) {
  engine::Input input{false};
  input.SetUpdateMode(engine::InputUpdateMode::PhysicsStep);
  Console::ResetStatics();
  overlay->SetEnabled(false);
  auto& shortcut = scene.CreateObject("Shortcut").AddComponent<AudioOverlayShortcut>();
  shortcut.overlay = overlay;
  Frame();
  const std::string* help = Console::Commands().HelpOf("audiooverlay");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(*help, "audiooverlay\r\nToggle the developer audio overlay");
  Console::RawInvoke("audiooverlay");
  EXPECT_TRUE(overlay->Enabled());
  EXPECT_EQ(input.UpdateMode(), engine::InputUpdateMode::Frame) << "every frame while it is up";
  EXPECT_NE(Console::Contents().find("audio overlay on"), std::string::npos);
  // Drawn now: a click on a tab selects it.
  Click(450, 16);
  EXPECT_EQ(overlay->currentTab, AudioOverlay::Tab::Reverb);
  Console::RawInvoke("audiooverlay");
  EXPECT_FALSE(overlay->Enabled());
  EXPECT_EQ(input.UpdateMode(), engine::InputUpdateMode::PhysicsStep);
  EXPECT_NE(Console::Contents().find("audio overlay off"), std::string::npos);
  // This is the place of the Sounds tab. The tab chosen earlier must stay, because a disabled
  // overlay neither draws nor reacts to the mouse.
  Click(50, 16);
  EXPECT_EQ(overlay->currentTab, AudioOverlay::Tab::Reverb) << "hidden, it takes no clicks";
  shortcut.overlay = nullptr;
  Console::RawInvoke("audiooverlay");
  EXPECT_NE(Console::Contents().find("no audio overlay"), std::string::npos);
  Console::ResetStatics();
}

}  // namespace
