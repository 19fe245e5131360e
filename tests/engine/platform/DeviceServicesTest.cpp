// Share sheet, clipboard, media gallery, device facts and the webcam's headless behaviour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/ImageCodec.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/MediaGallery.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/Webcam.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

class DeviceServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // Gallery answers are queued with callbacks that capture a test's locals, so whatever was not
  // polled must go before the next test polls.
  void TearDown() override { MainThreadQueue::Instance().Clear(); }
};

// A shared text goes three ways: masked into the log, and whole to the clipboard and to the Shared
// subscribers. The cases cover p and password as parameter names, in either case and at any place
// in the query.
TEST_F(DeviceServicesTest, ShareLogNeverContainsThePassword) {
  struct Case {
    std::string text;
    // Texts to hide beyond the link parameters. The last case needs it: in plain prose nothing
    // marks Hunter2 as a password, so the caller has to name it.
    std::vector<std::string> secrets;
    const char* password;
  } cases[] = {
      {"Join my lobby! https://match.floppet.test/match/?s=Lobby42&p=Hunter2", {}, "Hunter2"},
      {"floppetkeelo://connect?s=Lobby42&p=Hunter2", {}, "Hunter2"},
      {"https://h/match/?P=Hunter2&s=Lobby42#x", {}, "Hunter2"},
      {"https://h/match/?s=Lobby42&password=Hunter2&lang=en", {}, "Hunter2"},
      {"Lobby Lobby42, password Hunter2 (ask me)", {"Hunter2"}, "Hunter2"},
  };
  ShareSheet sheet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    std::string hooked;
    auto token = sheet.Shared.Subscribe([&](const std::string& t) { hooked = t; });
    sheet.ShareText(c.text, c.secrets);
    // The callback writes to hooked, which lives for one round only, so it is removed before the
    // round ends.
    sheet.Shared.Unsubscribe(token);
    // Exactly one line per share, which also makes the Entries()[0] below valid.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text.rfind("[Share] ", 0), 0u);
    EXPECT_FALSE(log.Contains(c.password)) << log.Entries()[0].text;
    EXPECT_TRUE(log.Contains("***"));
    EXPECT_TRUE(log.Contains("Lobby42")) << "only the password is hidden";
    // What the player shares is the whole text.
    EXPECT_EQ(Clipboard::GetText(), c.text);
    EXPECT_EQ(hooked, c.text);
  }
  // An empty password is masked like any other, so the log line does not show that the lobby is
  // open.
  EXPECT_EQ(ShareSheet::Mask("https://h/match/?s=abc&p="), "https://h/match/?s=abc&p=***");
  // The p= inside map= is not a parameter of its own: the name has to match whole, or ordinary
  // text would be masked.
  EXPECT_EQ(ShareSheet::Mask("nothing secret here, map=1"), "nothing secret here, map=1");
}

// The share file gets each shared text whole and unmasked, readable by this user only, in a
// fresh file: one left over (with wider permissions) or a link planted under the temporary name
// is never written through.
TEST_F(DeviceServicesTest, TheShareFileHoldsTheLastSharedTextForThisUserOnly) {
  namespace fs = std::filesystem;
  floppet_test::TempFolder dir;
  const fs::path file = dir.Path() / "shared", part = dir.Path() / "shared.part", victim = dir.Path() / "victim";
  std::ofstream(victim) << "keep";
  // Stands where the share file's temporary is going to be made. Opening that name for writing
  // without removing it first would overwrite victim.
  fs::create_symlink(victim, part);
  std::ofstream(file) << "old";
  // The old file is open to everyone. Writing into it would keep those permissions, so the check
  // for owner read and write further down needs a new file in its place.
  fs::permissions(file, fs::perms::all);
  ShareSheet sheet;
  sheet.SetShareFile(file.string());
  const std::string link = "Join: https://h/match/?s=Lobby42&p=Hunter2";
  LogCapture log;
  sheet.ShareText(link, {"Lobby42"});
  EXPECT_FALSE(log.Contains("Hunter2"));
  auto read = [](const fs::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  EXPECT_EQ(read(file), link);
  EXPECT_EQ(read(victim), "keep") << "the planted link was not followed";
  // symlink_status looks at the entry itself and does not follow it, so a leftover link would be
  // seen whatever it points to.
  EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  sheet.ShareText("second");
  EXPECT_EQ(read(file), "second") << "each share replaces the one before";
  // A folder that is not there: the share still goes to the clipboard, and the failure is logged.
  sheet.SetShareFile((dir.Path() / "missing" / "shared").string());
  sheet.ShareText("third");
  // The clipboard is filled even though the file could not be written: one failing does not hold
  // back the other.
  EXPECT_EQ(Clipboard::GetText(), "third");
  EXPECT_TRUE(log.Contains("could not write the share file"));
}

TEST_F(DeviceServicesTest, SystemLanguageFromTheLocale) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  } cases[] = {
      {"fr_FR.UTF-8", SystemLanguage::French},   {"pt_BR", SystemLanguage::Portuguese},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},           {"nl_NL@euro", SystemLanguage::Dutch},
      {"C", SystemLanguage::Unknown},            {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},             {"de-AT", SystemLanguage::German},
      {"xx_YY", SystemLanguage::Unknown},
  };
  // Codeset and modifier are ignored and a hyphen works like an underscore. The region matters for
  // Chinese: TW gives Traditional, CN Simplified, and no region plain Chinese.
  for (const Case& c : cases) EXPECT_EQ(DeviceInfo::LanguageFromLocale(c.locale), c.language) << c.locale;
  EXPECT_STREQ(DeviceInfo::LanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
  EXPECT_STREQ(DeviceInfo::LanguageName(SystemLanguage::Lithuanian), "Lithuanian");

  const char* saved = std::getenv("LC_ALL");
  // Copied, because the pointer from getenv may no longer be valid once setenv has changed the
  // variable.
  std::string keep = saved ? saved : "";
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  // LC_ALL outranks the other locale variables, so the result does not depend on how the machine
  // is set up.
  EXPECT_EQ(DeviceInfo::Language(), SystemLanguage::Japanese);
  if (saved) ::setenv("LC_ALL", keep.c_str(), 1);
  else ::unsetenv("LC_ALL");
}

TEST_F(DeviceServicesTest, ReachabilityCanBePinned) {
  DeviceInfo::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(DeviceInfo::Reachability(), NetworkReachability::NotReachable);
  // The override is static and would outlast this test, so it is lifted here, which also lets the
  // real lookup run.
  DeviceInfo::SetReachabilityOverride(std::nullopt);
  auto r = DeviceInfo::Reachability();  // whatever this machine has; must not fail
  EXPECT_TRUE(r == NetworkReachability::NotReachable || r == NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(DeviceServicesTest, PermissionIsGrantedUnlessScripted) {
  MediaGallery gallery;
  EXPECT_EQ(gallery.CheckPermission(), StoragePermission::Granted);
  gallery.SetPermission(StoragePermission::NotYetAsked);
  gallery.SetRequestAnswer(StoragePermission::Refused);
  std::optional<StoragePermission> answer;
  gallery.RequestPermission([&](StoragePermission p) { answer = p; });
  // The answer is queued and not given inside the call: callers can rely on RequestPermission
  // returning before their callback runs.
  EXPECT_FALSE(answer.has_value());
  MainThreadQueue::Instance().Poll();
  EXPECT_EQ(answer, StoragePermission::Refused);
  EXPECT_EQ(gallery.CheckPermission(), StoragePermission::Refused);
  EXPECT_FALSE(gallery.PickImage("", "image/*", [](auto) {})) << "refused: the picker does not open";
}

TEST_F(DeviceServicesTest, GalleryPickAndLoad) {
  floppet_test::TempFolder dir;
  Picture img(10, 6, PixelFormat::RGB24);
  img.pixels.assign(img.pixels.size(), 77);
  // PNG is lossless, so the pixels loaded further down can be compared byte for byte.
  auto photo = dir.Path() / "photo.png";
  ASSERT_TRUE(FileStorage::WriteAllBytes(photo, ImageCodec::EncodePng(img)));

  MediaGallery gallery;
  ::unsetenv("FLOPPET_GALLERY_IMAGE");
  // Starts with a value, so that finding it empty after the poll proves the callback ran and
  // reported a cancel.
  std::optional<std::filesystem::path> picked = std::filesystem::path("unset");
  ASSERT_TRUE(gallery.PickImage("", "image/*", [&](auto p) { picked = p; }));
  MainThreadQueue::Instance().Poll();
  EXPECT_FALSE(picked.has_value()) << "no setting and no dialog: cancelled";

  gallery.SetFileDialog([&](const std::string&) { return std::optional(photo); });
  ASSERT_TRUE(gallery.PickImage("", "image/*", [&](auto p) { picked = p; }));
  MainThreadQueue::Instance().Poll();
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(*picked, photo);

  auto loaded = MediaGallery::LoadImageAtPath(*picked);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->pixels, img.pixels);
  // The picture is 10 by 6, so a cap of 8 refuses it, while the call without a cap loaded the same
  // file.
  EXPECT_FALSE(MediaGallery::LoadImageAtPath(*picked, 8).has_value()) << "over the caller's size cap";
  EXPECT_FALSE(MediaGallery::LoadImageAtPath(dir.Path() / "missing.png").has_value());
}

TEST_F(DeviceServicesTest, WebcamWithoutDeviceSaysSo) {
  if (!Webcam::Devices().empty()) GTEST_SKIP() << "this machine has a camera";
  Webcam cam;
  LogCapture log;
  EXPECT_FALSE(cam.Open(0, "Some Camera"));
  EXPECT_FALSE(cam.IsOpen());
  EXPECT_TRUE(log.Contains("no device"));
  // A camera that failed to open can still be asked each frame: it reports no new picture and an
  // empty one.
  EXPECT_FALSE(cam.Update());
  EXPECT_TRUE(cam.CurrentFrame().Empty());
}

TEST_F(DeviceServicesTest, YuyvConversion) {
  // Two pixels per 4 bytes: white/black pair, then a saturated red pair.
  const uint8_t yuyv[] = {235, 128, 16, 128, 81, 90, 81, 240};
  Picture out;
  // Four pixels in one row of 8 bytes. Each group of four bytes holds brightness, U, brightness,
  // V, so two neighbours share their colour.
  Webcam::YuyvToRgb(yuyv, 4, 1, sizeof yuyv, out);
  ASSERT_EQ(out.format, PixelFormat::RGB24);
  ASSERT_EQ(out.width, 4);
  // Allows for rounding. Brightness runs from 16 to 235 and is stretched to 0 to 255; the red
  // pixel gives about 1.164 * (81 - 16) + 1.596 * (240 - 128) = 254 for its red part.
  auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
  const uint8_t* p = out.pixels.data();
  EXPECT_TRUE(near(p[0], 255) && near(p[1], 255) && near(p[2], 255));
  EXPECT_TRUE(near(p[3], 0) && near(p[4], 0) && near(p[5], 0));
  EXPECT_TRUE(near(p[6], 255) && near(p[7], 0) && near(p[8], 0)) << int(p[6]) << "," << int(p[7]) << "," << int(p[8]);
}

}  // namespace
