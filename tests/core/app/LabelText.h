#pragma once
// The text of the label on an object, from a file that sees the widgets (the platform's Image
// and the interface's Image share a name, so the start-up test cannot include both).
#include <string>

namespace engine {
class Object;
}

namespace floppet_test {
/// The object's Text, or "<none>" when it has none.
std::string LabelText(const engine::Object* o);
}  // namespace floppet_test
