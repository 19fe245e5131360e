/*
 * Matches languages to buttons purely by position: the name table, the lookup built from it and
 * the button array share one order, so a new language has to take the same place in each. On
 * focus, the current language's name becomes an index and then a button to select. A choice runs
 * the other way, from a button's handler through SetLanguage to the localisation manager, the
 * labels, the font groups, the stored setting and then the options page.
 */
#include "menus/LanguageMenu.h"

#include <algorithm>
#include <cctype>

#include "character/MenuCameraEffects.h"
#include "core/LocalizationManager.h"
#include "engine/scene/Engine.h"
#include "engine/ui/EventSystem.h"
#include "menus/AutoFontResizer.h"
#include "menus/LocalizeOnAwake.h"
#include "menus/MenuButton.h"
#include "menus/MenuSystem.h"
#include "menus/OptionsMenu.h"

const std::array<std::string_view, LanguageMenu::kLanguages>& LanguageMenu::LanguageNames() {
  // Sized by kLanguages: one name too many fails to compile, while one too few would leave an
  // empty name at the end.
  static const std::array<std::string_view, kLanguages> names = {
      "English", "French",   "Spanish", "German",     "Russian",    "Italian",
      "Chinese Simplified", "Japanese", "Korean", "Brazilian Portuguese", "Turkish", "Thai",
      "Indonesian", "Polish", "Ukrainian", "Arabic", "Portuguese", "Lithuanian"};
  return names;
}

const std::map<std::string, int, std::less<>>& LanguageMenu::Lookup() {
  // Built on first use and kept for the run.
  static const std::map<std::string, int, std::less<>> lookup = [] {
    std::map<std::string, int, std::less<>> m;
    for (int i = 0; i < kLanguages; ++i) {
      std::string key(LanguageNames()[i]);
      // Taking the character as unsigned char keeps tolower defined for bytes above 127.
      std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
      m.emplace(std::move(key), i);
    }
    return m;
  }();
  return lookup;
}

int LanguageMenu::ButtonIndex(std::string_view lowerCaseName) {
  // std::less<> lets the map search with the string_view itself, without building a std::string.
  auto it = Lookup().find(lowerCaseName);
  return it == Lookup().end() ? -1 : it->second;
}

std::array<MenuButton*, LanguageMenu::kLanguages> LanguageMenu::Buttons() const {
  return {english.Get(),   french.Get(),    spanish.Get(),   german.Get(),     russian.Get(),
          italian.Get(),   chineseSimplified.Get(), japanese.Get(), korean.Get(), brazilianPortuguese.Get(),
          turkish.Get(),   thai.Get(),      indonesian.Get(), polish.Get(),    ukrainian.Get(),
          arabic.Get(),    portuguese.Get(), lithuanian.Get()};
}

void LanguageMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  std::string current = LocalizationManager::CurrentLanguage();
  std::transform(current.begin(), current.end(), current.begin(), [](unsigned char c) { return std::tolower(c); });
  int index = ButtonIndex(current);
  // A language without a button keeps the focus the base class gave.
  if (index < 0) return;
  MenuButton* button = Buttons()[index];
  engine::EventSystem* events = engine::EventSystem::Current();
  if (button && events) events->SetSelectedGameObject(&button->GetObject());
}

void LanguageMenu::SetLanguage(const std::string& language) {
  if (!MenuSystem::CanInvoke()) return;
  // The language has to change before the labels are translated, and the labels before the font
  // groups are reset, since each step works on the result of the one before.
  LocalizationManager::SetCurrentLanguage(language);
  // Screens that are not up keep their labels too: every label is translated again.
  for (LocalizeOnAwake* l : engine::Engine::Instance().FindObjectsOfType<LocalizeOnAwake>(true)) l->Localize();
  AutoFontResizer::ResetAll();
  LocalizationManager::StoreLanguage(language);
  TransitionForward<OptionsMenu>(0.3f, 0.3f);
}

void LanguageMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<OptionsMenu>(0.3f, 0.3f);
}

void LanguageMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }
