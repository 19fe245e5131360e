#include "engine/scene/ComponentClass.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {
namespace {

std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>>& Classes() {
  static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
  return classes;
}

}  // namespace

ComponentClass& ComponentClass::Of(const Component& c) {
  auto& slot = Classes()[std::type_index(typeid(c))];
  if (!slot) slot = std::make_unique<ComponentClass>();
  return *slot;
}

int ComponentClass::NewTypeId() {
  static int next = 0;
  return next++;
}

void ComponentClass::RememberOffset(int typeId, std::ptrdiff_t offset) {
  if (typeId >= static_cast<int>(offsets_.size())) offsets_.resize(static_cast<size_t>(typeId) + 1, kUnknown);
  offsets_[static_cast<size_t>(typeId)] = offset;
}

}  // namespace engine
