#pragma once
// Shows one term of the translation table on a text widget in the current language, and shows it
// again when the language changes (LocalizationManager refreshes every Localize, inactive ones
// included).
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class Localize : public engine::Component {
 public:
  // Settings, in their stored order.
  std::string LastLocalizedLanguage;  ///< the language last shown
  std::string mTerm;
  std::string mTermSecondary;  ///< kept, shown nowhere
  bool LocalizeOnAwake = true;
  engine::Ref<engine::Object> mTarget;  ///< the object carrying the text widget

  const std::string& Term() const { return mTerm; }
  void SetTerm(const std::string& value) { SetTerm(value, {}); }
  const std::string& SecondaryTerm() const { return mTermSecondary; }
  void SetSecondaryTerm(const std::string& value) { SetTerm({}, value); }
  /// Non-empty values replace the terms; then the text is shown again at once.
  void SetTerm(const std::string& primary, const std::string& secondary);

  void OnBuilt() override;
  void OnLocalize(bool force);

  /// Registers the component for scene files and hands LocalizationManager the refresh of every
  /// Localize in the loaded scenes. Called once at start-up.
  static void Install();

 private:
  engine::Text* Widget() const;
};
