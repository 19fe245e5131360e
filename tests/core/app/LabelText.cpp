#include "tests/core/app/LabelText.h"

#include "engine/ui/Text.h"

namespace floppet_test {
std::string LabelText(const engine::Object* o) {
  const auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->GetText() : "<none>";
}
}  // namespace floppet_test
