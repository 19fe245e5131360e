/*
 * Turns a stored term into widget text: SetTerm, OnBuilt and the refresher that Install hands to
 * LocalizationManager all lead to OnLocalize, which decides whether to work, fetches the
 * translation and writes it. Language changes reach the components through that refresher, so
 * Install has to run first.
 */
#include "core/Localize.h"

#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Text.h"

void Localize::SetTerm(const std::string& primary, const std::string& secondary) {
  if (!primary.empty()) mTerm = primary;
  if (!secondary.empty()) mTermSecondary = secondary;
  OnLocalize(true);
}

void Localize::OnBuilt() {
  // Without a text widget on its own object the target stays null, and OnLocalize then returns at
  // once.
  if (!mTarget && GetObject().GetComponent<engine::Text>()) mTarget = &GetObject();
  if (LocalizeOnAwake) OnLocalize(false);
}

engine::Text* Localize::Widget() const {
  engine::Object* target = mTarget.Get();
  return target ? target->GetComponent<engine::Text>() : nullptr;
}

void Localize::OnLocalize(bool force) {
  if (mTerm.empty() || !mTarget) return;
  if (!force && !IsActiveAndEnabled()) return;
  const std::string& language = LocalizationManager::CurrentLanguage();
  if (language.empty() || (!force && language == LastLocalizedLanguage)) return;
  // Recorded before the widget lookup, so unforced refreshes log a missing widget once per
  // language change, not every time.
  LastLocalizedLanguage = language;
  std::string translated = LocalizationManager::GetTermTranslation(mTerm);
  engine::Text* widget = Widget();
  if (!widget) {
    engine::Log::Warning("text box wrong type: " + GetObject().Name() + " " + mTerm, GetObject().Name());
    return;
  }
  if (widget->GetText() != translated) widget->SetText(translated);
}

void Localize::Install() {
  engine::TypeRegistry::Instance()
      .Register<Localize>("Localize")
      .Field("LastLocalizedLanguage", &Localize::LastLocalizedLanguage)
      .Field("mTerm", &Localize::mTerm)
      .Field("mTermSecondary", &Localize::mTermSecondary)
      .Field("LocalizeOnAwake", &Localize::LocalizeOnAwake)
      .Field("mTarget", &Localize::mTarget);
  LocalizationManager::SetComponentRefresher([](bool force) {
    if (!engine::Engine::HasInstance()) return;
    // Passing true also finds inactive objects; OnLocalize still skips those unless forced.
    for (Localize* l : engine::Engine::Instance().FindObjectsOfType<Localize>(true)) l->OnLocalize(force);
  });
}
