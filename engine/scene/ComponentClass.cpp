#include "engine/scene/ComponentClass.h"

#include <cstring>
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

// Whether a component's class overrides one of Component's hooks. The compilers we build with
// follow the Itanium C++ ABI: a pointer to a virtual member function holds its slot's byte offset
// in the class's virtual table (plus one; on ARM the flag is in the adjustment instead), and a
// polymorphic object starts with its table's address. Elsewhere every hook counts as overridden.
template <typename... A>
bool Overrides(const Component& c, void (Component::*hook)(A...)) {
#if defined(__GNUC__)
  struct Rep {
    uintptr_t ptr;
    ptrdiff_t adj;
  };
  static_assert(sizeof(hook) == sizeof(Rep));
  Rep rep;
  std::memcpy(&rep, &hook, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
  if (!(rep.adj & 1)) return true;
  uintptr_t offset = rep.ptr;
#else
  if (!(rep.ptr & 1)) return true;
  uintptr_t offset = rep.ptr - 1;
#endif
  auto slot = [offset](const Component& x) {
    const char* table;
    std::memcpy(&table, static_cast<const void*>(&x), sizeof table);
    const void* f;
    std::memcpy(&f, table + offset, sizeof f);
    return f;
  };
  static const Component plain;
  return slot(c) != slot(plain);
#else
  (void)c;
  (void)hook;
  return true;
#endif
}

}  // namespace

ComponentClass::ComponentClass(const Component& sample) {
  if (!Overrides(sample, &Component::FrameTick)) emptyHooks_ |= kFrameTick;
  if (!Overrides(sample, &Component::PhysicsTick)) emptyHooks_ |= kPhysicsTick;
  if (!Overrides(sample, &Component::AfterFrameTick)) emptyHooks_ |= kAfterFrameTick;
  hearsContacts_ = Overrides(sample, &Component::OnContactEnter) || Overrides(sample, &Component::OnContactStay) ||
                   Overrides(sample, &Component::OnContactExit) || Overrides(sample, &Component::OnZoneEnter) ||
                   Overrides(sample, &Component::OnZoneStay) || Overrides(sample, &Component::OnZoneExit);
}

ComponentClass& ComponentClass::Of(const Component& c) {
  auto& slot = Classes()[std::type_index(typeid(c))];
  if (!slot) slot.reset(new ComponentClass(c));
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
