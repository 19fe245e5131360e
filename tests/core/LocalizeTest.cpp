// The Localize text component: shows its term on the widget and follows language changes,
// inactive objects included.
#include <gtest/gtest.h>

#include "core/Localize.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"

using namespace engine;
using LM = LocalizationManager;

namespace {

const char* kTable =
    "Key,Type,Description,English,Spanish\n"
    "MENU/Play,Text,,Play,Jugar\n"
    "MENU/Quit,Text,,Quit,Salir\n";

class LocalizeTest : public testing::Test {
 protected:
  void SetUp() override {
    Localize::Install();
    LM::SetLanguageStore({[this] { return stored; }, [this](const std::string& v) { stored = v; }, [] { return std::string("English"); }});
    LM::StartupLanguage(kTable);
  }
  void TearDown() override { LM::SetLanguageStore({}); }

  Localize& Label(const char* name, const char* term) {
    Object& o = engine.CreateObject(name);
    o.AddComponent<Text>();
    auto& l = o.AddComponent<Localize>();
    l.SetTerm(term);
    return l;
  }
  static const std::string& Shown(Localize& l) { return l.GetObject().GetComponent<Text>()->GetText(); }

  std::string stored;
  Engine engine;
};

}  // namespace

TEST_F(LocalizeTest, ShowsItsTermAndFollowsTheLanguage) {
  Localize& play = Label("Play", "MENU/Play");
  Localize& quit = Label("Quit", "MENU/Quit");
  EXPECT_EQ(Shown(play), "Play");
  EXPECT_EQ(Shown(quit), "Quit");
  quit.GetObject().SetActive(false);

  LM::SetCurrentLanguage("Spanish");
  EXPECT_EQ(Shown(play), "Jugar");
  EXPECT_EQ(Shown(quit), "Salir") << "a language change reaches inactive labels too";
  EXPECT_EQ(play.LastLocalizedLanguage, "Spanish");

  play.SetTerm("MENU/Quit");
  EXPECT_EQ(Shown(play), "Salir");
}

TEST_F(LocalizeTest, BuiltFromDataFindsItsWidgetAndLogsAMissingOne) {
  Object& o = engine.CreateObject("Title");
  o.SetActive(false);
  o.AddComponent<Text>();
  auto& l = o.AddComponent<Localize>();
  l.mTerm = "MENU/Play";
  o.SetActive(true);  // built now: finds the Text on its object and shows the term
  EXPECT_EQ(o.GetComponent<Text>()->GetText(), "Play");

  LogCapture cap;
  Object& bare = engine.CreateObject("Bare");
  Object& other = engine.CreateObject("NoText");
  auto& lb = bare.AddComponent<Localize>();
  lb.mTarget = &other;
  lb.SetTerm("MENU/Quit");
  EXPECT_TRUE(cap.Contains("text box wrong type: Bare MENU/Quit"));
}

TEST_F(LocalizeTest, AnUnforcedRefreshSkipsInactiveAndDisabledLabels) {
  Localize& shown = Label("Shown", "MENU/Play");
  Localize& hidden = Label("Hidden", "MENU/Play");
  Localize& disabled = Label("Disabled", "MENU/Play");
  hidden.GetObject().SetActive(false);
  disabled.SetEnabled(false);
  // Another language selected without refreshing, then the unforced refresh of all labels (as the
  // start-up does): only the label that is active and enabled follows.
  LM::SetLanguageAndCode("Spanish", "Spanish", false, false);
  LM::LocalizeAll(false);
  EXPECT_EQ(Shown(shown), "Jugar");
  EXPECT_EQ(Shown(hidden), "Play");
  EXPECT_EQ(Shown(disabled), "Play");
  EXPECT_EQ(hidden.LastLocalizedLanguage, "English") << "a skipped label still needs the new language";
  // Once active again, its own unforced refresh shows it.
  hidden.GetObject().SetActive(true);
  hidden.OnLocalize(false);
  EXPECT_EQ(Shown(hidden), "Jugar");
  // A forced refresh reaches the disabled one as well.
  LM::LocalizeAll(true);
  EXPECT_EQ(Shown(disabled), "Jugar");
}

TEST_F(LocalizeTest, BuildingADisabledLabelLeavesItsTextAlone) {
  // A disabled Localize does not drive its widget: code may be writing that text itself. Its
  // build-time refresh is an unforced one, like every refresh that is not a language change.
  Object& o = engine.CreateObject("Score");
  o.SetActive(false);
  o.AddComponent<Text>().SetText("42");
  auto& l = o.AddComponent<Localize>();
  l.mTerm = "MENU/Play";
  l.SetEnabled(false);
  o.SetActive(true);
  EXPECT_EQ(o.GetComponent<Text>()->GetText(), "42");
  EXPECT_TRUE(l.LastLocalizedLanguage.empty());
}
