/*
 * Pushes the translation of a term into a label and to listeners, from OnBuilt until OnDestroyed
 * drops the subscription.
 */
#include "menus/LocalizeOnAwake.h"

#include "core/LocalizationManager.h"
#include "engine/ui/Text.h"

void LocalizeOnAwake::Localize() {
  const std::string text = ScriptLocalization::Get(term);
  if (auto* label = dynamic_cast<engine::Text*>(target.Get())) label->SetText(text);
  onLocalize(text);
}

void LocalizeOnAwake::OnBuilt() {
  Localize();
  token = LocalizationManager::OnLocalisation().Subscribe([this] { Localize(); });
}

void LocalizeOnAwake::OnDestroyed() {
  if (token) LocalizationManager::OnLocalisation().Unsubscribe(token);
  // Zeroing the token makes the destructor's second call harmless.
  token = 0;
}
