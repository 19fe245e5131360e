/*
 * Forwards click subscriptions and label changes to the widgets, tolerating an object without a
 * Button and a null label.
 */
#include "core/app/UiHooks.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

bool SubscribeButtonClick(engine::Object& o, std::function<void()> action) {
  auto* button = o.GetComponent<engine::Button>();
  if (!button) return false;
  button->onClick.Subscribe(std::move(action));
  return true;
}

void SetLabelText(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}
