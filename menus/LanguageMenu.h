#pragma once
// The language page of the options: one button per language of the translation table. Opening
// it focuses the current language's button; choosing one switches every text of the game to it
// (inactive screens too), lets the auto-sized label groups measure again, keeps the choice for
// the next start and goes on to the hub. Main thread only.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "menus/MenuTransition.h"

class MenuButton;

class LanguageMenu : public MenuTransition {
 public:
  static constexpr int kLanguages = 18;
  /// The language names the buttons set, in button order.
  static const std::array<std::string_view, kLanguages>& LanguageNames();
  /// The button position of a lower-case language name ("chinese simplified"), -1 when none.
  static int ButtonIndex(std::string_view lowerCaseName);

  engine::Ref<MenuButton> english, french, spanish, german, russian, italian, chineseSimplified, japanese, korean,
      brazilianPortuguese, turkish, thai, indonesian, polish, ukrainian, arabic, portuguese, lithuanian;
  /// The buttons in the order of LanguageNames.
  std::array<MenuButton*, kLanguages> Buttons() const;

  /// The base focus, then the current language's button when it has one.
  void OnGotFocus() override;
  void OnBack() override { BackClick(); }
  void ApplyMenuEffects() override;

  void English() { SetLanguage("English"); }
  void French() { SetLanguage("French"); }
  void Spanish() { SetLanguage("Spanish"); }
  void German() { SetLanguage("German"); }
  void Russian() { SetLanguage("Russian"); }
  void Italian() { SetLanguage("Italian"); }
  void ChineseSimplified() { SetLanguage("Chinese Simplified"); }
  void Japanese() { SetLanguage("Japanese"); }
  void Korean() { SetLanguage("Korean"); }
  void BrazilianPortuguese() { SetLanguage("Brazilian Portuguese"); }
  void Turkish() { SetLanguage("Turkish"); }
  void Thai() { SetLanguage("Thai"); }
  void Indonesian() { SetLanguage("Indonesian"); }
  void Polish() { SetLanguage("Polish"); }
  void Ukrainian() { SetLanguage("Ukrainian"); }
  void Arabic() { SetLanguage("Arabic"); }
  void Portuguese() { SetLanguage("Portuguese"); }
  void Lithuanian() { SetLanguage("Lithuanian"); }

  /// Switches the game to `language`, translates every text again, re-measures the auto-sized
  /// labels, stores the choice and goes forward to the hub.
  void SetLanguage(const std::string& language);
  void BackClick();

 private:
  static const std::map<std::string, int, std::less<>>& Lookup();
};
