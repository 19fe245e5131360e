#pragma once
// Widget calls for the start-up screens, in a file of their own: the interface's Image and the
// platform's decoded Image share a name, so a file that talks to the media gallery cannot also
// see the widgets.
#include <functional>
#include <string>

namespace engine {
class Object;
class Text;
}  // namespace engine

/// Runs `action` on every click of the object's Button; false when the object has none.
bool SubscribeButtonClick(engine::Object& o, std::function<void()> action);
/// Shows `text` on the label (nothing for a null label).
void SetLabelText(engine::Text* label, const std::string& text);
