#pragma once
// What the engine learns about one concrete component class as the game runs: where each type a
// component is asked for sits inside it (its own class, a base, an interface reached through
// multiple inheritance) and which per-frame hooks it leaves empty. GetComponent and the scene-wide
// searches ask this table instead of calling dynamic_cast on every component they pass: the
// first question about a class and a type runs dynamic_cast once, every later one is an index
// into a small array. Main thread only, like the scene itself.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ComponentClass {
 public:
  /// Where a type sits in the class: unknown yet, or not there at all.
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
  static constexpr std::ptrdiff_t kAbsent = PTRDIFF_MIN + 1;

  /// Hooks a class may leave as the base's empty body; the frame loop skips them.
  enum Hook : uint8_t { kFrameTick = 1, kPhysicsTick = 2, kAfterFrameTick = 4 };

  /// The table of the component's concrete class, made on first use.
  static ComponentClass& Of(const Component& c);
  /// A fresh small number for a type components are asked for (see CastTypeId).
  static int NewTypeId();

  /// Byte offset from the Component base to the type numbered `typeId`, kAbsent, or kUnknown.
  std::ptrdiff_t Offset(int typeId) const {
    return typeId < static_cast<int>(offsets_.size()) ? offsets_[static_cast<size_t>(typeId)] : kUnknown;
  }
  void RememberOffset(int typeId, std::ptrdiff_t offset);

  /// Whether the class leaves `hook` as the base's empty body (worked out when the table is made).
  bool LeavesEmpty(Hook hook) const { return (emptyHooks_ & hook) != 0; }
  /// Whether the class overrides a contact or zone hook.
  bool HearsContacts() const { return hearsContacts_; }

 private:
  explicit ComponentClass(const Component& sample);
  std::vector<std::ptrdiff_t> offsets_;
  uint8_t emptyHooks_ = 0;
  bool hearsContacts_ = true;
};

/// The number of a type components are asked for: one per type for the whole run.
template <typename T>
int CastTypeId() {
  static const int id = ComponentClass::NewTypeId();
  return id;
}

}  // namespace engine
