/*
 * Checks the version label, the lookup and repair of packaged resources, and the mapping from
 * brightness level to power. The catalogue tests fill a QovResources by hand with in-memory fakes,
 * call OnBuilt and then look resources up by path, so they need no asset files. Two of the version
 * tests read the packaged build record instead, one straight from disk and one through a running
 * engine. The catalogue instance, the brightness power and the log echo are static and carry over
 * between tests, so a test sets the ones it relies on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/FloppetAnalytics.h"
#include "core/HandheldBrightness.h"
#include "core/QovResources.h"
#include "core/VersionDisplay.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"

using engine::Color32;

namespace {

// Reads a whole file below the folder named by FLOPPET_ASSETS, or below "assets" in the working
// directory when that is not set. A file that cannot be opened gives an empty string, so a wrong
// folder shows up only in the caller's checks.
std::string ReadAsset(const std::string& relative) {
  const char* root = std::getenv("FLOPPET_ASSETS");
  std::ifstream in(std::string(root ? root : "assets") + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A complete record whose numbers all differ, so a label that swaps two of them cannot pass.
const char* kRecord =
    "<VersionNumber><majorVersion>1</majorVersion><minorVersion>4</minorVersion><build>2617</build>"
    "<revision>3</revision><buildDate>2026-12-01 09:30</buildDate></VersionNumber>";

// A texture one row high whose width is its pixel count. The fields are public so that a test can
// compare or reset the pixels directly, without going through the interface.
struct FakeTexture : IPackagedTexture {
  FakeTexture(std::string n, bool packed, std::vector<Color32> px) : name(std::move(n)), argb4444(packed), pixels(std::move(px)) {}
  std::string Name() const override { return name; }
  bool IsArgb4444() const override { return argb4444; }
  int Width() const override { return static_cast<int>(pixels.size()); }
  int Height() const override { return 1; }
  std::vector<Color32> GetPixels32() const override { return pixels; }
  // Copies the span, so the caller's buffer may go away afterwards; the width follows the new
  // length.
  void SetPixels32(std::span<const Color32> p) override { pixels.assign(p.begin(), p.end()); }
  void Apply(bool mips) override {
    ++applies;
    appliedWithMips = mips;
  }
  std::string name;
  bool argb4444;
  std::vector<Color32> pixels;
  int applies = 0;
  // Starts as true so that a false value later proves Apply(false) was really called.
  bool appliedWithMips = true;
};

// The picture has a name apart from its texture's, as with "Carry" and "carry_tex" below, which
// shows that the lookup goes by the picture's name and returns the texture.
struct FakePicture : IPackagedPicture {
  FakePicture(std::string n, std::shared_ptr<IPackagedTexture> t) : name(std::move(n)), texture(std::move(t)) {}
  std::string Name() const override { return name; }
  std::shared_ptr<IPackagedTexture> Texture() const override { return texture; }
  std::string name;
  std::shared_ptr<IPackagedTexture> texture;
};

struct FakeText : IPackagedText {
  FakeText(std::string n, std::string t) : name(std::move(n)), text(std::move(t)) {}
  std::string Name() const override { return name; }
  std::string Text() const override { return text; }
  std::string name, text;
};

}  // namespace

TEST(VersionDisplay, VersionStrings) {
  // Literal values: a release that changes the version or the net code has to change them here
  // too.
  EXPECT_EQ(VersionDisplay::fullVersion(), "v1.4a0 2617");
  EXPECT_EQ(VersionDisplay::netCode, 7u);
}

TEST(VersionDisplay, LabelShowsDateAndNumbers) {
  struct Case { VersionDisplay::Phone phone; const char* text; };
  const Case cases[] = {
      {VersionDisplay::Phone::PhoneA, "2026-12-01 09:30\nPhoneA 1.4.2617.3"},
      {VersionDisplay::Phone::PhoneB, "2026-12-01 09:30\nPhoneB 1.4.2617.3"},
      {VersionDisplay::Phone::None, "2026-12-01 09:30\n1.4.2617.3"},
  };
  for (const Case& c : cases) {
    VersionDisplay label;
    label.LoadBuildRecord(kRecord, c.phone);
    EXPECT_EQ(label.DisplayText(), c.text);
  }
}

TEST(VersionDisplay, BrokenRecordIsLoggedAndShowsZeros) {
  engine::Log::SetEcho(false);
  engine::LogCapture cap;
  VersionDisplay label;
  // The record breaks off after a readable major version of 1, yet the label shows 0 for it: a
  // broken record is dropped whole, with an empty date line, and logs one error.
  label.LoadBuildRecord("<VersionNumber><majorVersion>1", VersionDisplay::Phone::None);
  EXPECT_EQ(label.DisplayText(), "\n0.0.0.0");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1u);
}

TEST(VersionDisplay, PackagedRecordReads) {
  // The resource name carries no extension, so it is added here to reach the file on disk.
  std::string xml = ReadAsset(std::string(VersionDisplay::kBuildResource) + ".xml");
  auto v = VersionDisplay::ReadVersionNumber(xml);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->majorVersion, 1);
  EXPECT_EQ(v->minorVersion, 4);
  EXPECT_EQ(v->build, 2617);
  EXPECT_FALSE(v->buildDate.empty());
}

TEST(QovResources, GetNameAndCaseInsensitiveLookup) {
  // The name is whatever follows the last slash: an extension stays, a path without a slash comes
  // back whole, and a trailing slash leaves nothing.
  EXPECT_EQ(QovResources::GetName("LevelImages/Carry"), "Carry");
  EXPECT_EQ(QovResources::GetName("a/b/c.png"), "c.png");
  EXPECT_EQ(QovResources::GetName("Carry"), "Carry");
  EXPECT_EQ(QovResources::GetName("trailing/"), "");
  const std::vector<std::string> names{"Intro", "", "Carry", "carry"};
  // Entries 2 and 3 both match when case is ignored, and the first one wins. The last argument
  // limits how many entries are looked at and may exceed the list's size, as 99 does below.
  EXPECT_EQ(QovResources::FindResource(names, "CARRY", 4), 2);
  EXPECT_EQ(QovResources::FindResource(names, "carry", 2), -1);  // only the first count entries
  EXPECT_EQ(QovResources::FindResource(names, "", 4), -1);       // a missing entry has no name
  EXPECT_EQ(QovResources::FindResource(names, "intro", 99), 0);
}

TEST(QovResources, TextureFoldersMatchCaseSensitivelyNamesIgnoringCase) {
  auto levelTex = std::make_shared<FakeTexture>("carry_tex", false, std::vector<Color32>{});
  auto lobbyTex = std::make_shared<FakeTexture>("lobby_tex", false, std::vector<Color32>{});
  auto skin = std::make_shared<FakeTexture>("Floppet", false, std::vector<Color32>{});
  QovResources res;
  // The null entry stands for an empty slot; the failing lookup of "Nope" has to get past it.
  res.LevelImages = {std::make_shared<FakePicture>("Carry", levelTex), nullptr};
  res.LobbyImages = {std::make_shared<FakePicture>("Xmas", lobbyTex)};
  res.SkinTextures = {skin};
  res.VideoSrts = {std::make_shared<FakeText>("CarryTutorial", "1\n00:00:01,000 --> 00:00:02,000\nHi\n")};
  // Has no text at all but is still found below, since a track is looked up by name and not by
  // content.
  res.Music = {std::make_shared<FakeText>("Theme", "")};
  res.OnBuilt();
  EXPECT_EQ(QovResources::instance, &res);
  EXPECT_EQ(res.SkinTexturesCount(), 1);

  // A "res:" prefix in front of the folder is accepted.
  EXPECT_EQ(res.FindTextureResource("res:LevelImages/carry"), levelTex);
  EXPECT_EQ(res.FindTextureResource("LobbyImages/XMAS"), lobbyTex);
  EXPECT_EQ(res.FindTextureResource("SkinTextures/floppet"), skin);
  EXPECT_EQ(res.FindTextureResource("levelimages/Carry"), nullptr);  // folder word in lower case
  EXPECT_EQ(res.FindTextureResource("LevelImages/Nope"), nullptr);
  // Without a folder there is no list to search, even though a picture of that name exists.
  EXPECT_EQ(res.FindTextureResource("Carry"), nullptr);
  ASSERT_NE(res.GetVideoSrt("Videos/carrytutorial"), nullptr);
  EXPECT_EQ(res.GetVideoSrt("Videos/carrytutorial")->Text().substr(0, 2), "1\n");
  EXPECT_EQ(res.GetVideoThumb("CarryTutorial"), nullptr);
  EXPECT_NE(res.GetMusicTrack("Music/THEME"), nullptr);
}

TEST(QovResources, SkinMasksAreRepairedOnce) {
  std::vector<Color32> px{{10, 0, 200, 7}, {200, 100, 50, 0}, {0, 0, 0, 99}};
  // Repair needs both a mask name and the ARGB4444 format. HeadMask lacks the format and Body
  // lacks the name, so both must keep their pixels.
  auto mask = std::make_shared<FakeTexture>("BodyMask", true, px);
  auto otherFormat = std::make_shared<FakeTexture>("HeadMask", false, px);
  auto plain = std::make_shared<FakeTexture>("Body", true, px);
  QovResources res;
  res.SkinTextures = {mask, otherFormat, plain};
  res.OnBuilt();

  EXPECT_EQ(res.FindTextureResource("SkinTextures/BodyMask"), mask);
  // Nonzero colour channels become 255 and zero stays 0, while alpha becomes the sum of the old
  // colours, capped at 255; the old alpha is ignored. So 10+0+200 gives 210, 200+100+50 is capped
  // to 255, and the black pixel with alpha 99 ends fully clear.
  const std::vector<Color32> repaired{{255, 0, 255, 210}, {255, 255, 255, 255}, {0, 0, 0, 0}};
  EXPECT_EQ(mask->pixels, repaired);
  EXPECT_EQ(mask->applies, 1);
  EXPECT_FALSE(mask->appliedWithMips);
  // The record of finished masks is keyed by the requested path, folder included.
  EXPECT_TRUE(res.SkinMasksProcessed().contains("SkinTextures/BodyMask"));

  mask->pixels = px;  // a second request leaves it alone
  res.FindTextureResource("SkinTextures/BodyMask");
  EXPECT_EQ(mask->pixels, px);
  EXPECT_EQ(mask->applies, 1);

  res.FindTextureResource("SkinTextures/HeadMask");
  EXPECT_EQ(otherFormat->pixels, px);
  res.FindTextureResource("SkinTextures/Body");  // not a mask
  EXPECT_EQ(plain->pixels, px);
}

TEST(HandheldBrightness, LevelsMapToPower) {
  engine::Log::SetEcho(false);
  struct Case { int level; float power; bool logged; };
  // Levels 0 to 20 follow 0.25 + 0.075 * level, so 5 gives 0.625 and 20 gives 1.75. Levels outside
  // that range fall back to 1.0 without a log entry, and level 10 gives 1.0 silently as well.
  const Case cases[] = {{0, 0.25f, true}, {20, 1.75f, true}, {10, 1.0f, false}, {-1, 1.0f, false},
                        {21, 1.0f, false}, {5, 0.625f, true}};
  for (const Case& c : cases) {
    engine::LogCapture cap;
    // No case expects this value, so a call that leaves the power unset fails the check.
    HandheldBrightness::brightnessPower = -5.0f;
    HandheldBrightness::SetHandheldBrightness(c.level);
    EXPECT_FLOAT_EQ(HandheldBrightness::brightnessPower, c.power) << c.level;
    EXPECT_EQ(cap.Entries().size(), c.logged ? 1u : 0u) << c.level;
  }
  engine::LogCapture cap;
  HandheldBrightness::SetHandheldBrightness(0);
  ASSERT_EQ(cap.Entries().size(), 1u);
  EXPECT_EQ(cap.Entries()[0].text, "SetHandheldBrightness: 0 0.25");
}

TEST(VersionDisplay, TheLabelShowsThePackagedRecord) {
  engine::Engine engine;
  engine::Object& o = engine.CreateObject("Version");
  auto& rect = o.AddComponent<engine::RectTransform>();
  auto& text = o.AddComponent<engine::Text>();
  auto& label = o.AddComponent<VersionDisplay>();
  // One frame is enough for the label to load its record and fill the Text on the same object; all
  // the components are added before it.
  engine.Frame();
  auto record = VersionDisplay::ReadVersionNumber(*engine::Resources::LoadText("Tressel/build_version_number.xml"));
  ASSERT_TRUE(record);
  // Compared with the packaged record and not with literals, so a new build date does not break
  // the test.
  EXPECT_EQ(label.gameBuildString, record->buildDate);
  EXPECT_EQ(text.GetText(), label.DisplayText()) << "the first frame's tick already shows both lines";
  EXPECT_FLOAT_EQ(rect.SizeDelta().x, 300);
}
