#pragma once
// Ref<T>: a handle to an object or component that reads as null once its target is destroyed.
// Keep these, never raw pointers, to anything you do not own past the current call.
#include <memory>
#include <type_traits>

namespace engine {

/// Base of everything a Ref can point at: holds the life token the handles watch.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() = default;

  /// False from the moment the target is destroyed (also for handles made earlier).
  bool Alive() const { return static_cast<bool>(life_); }

 protected:
  /// Called by the engine when the target is destroyed; every Ref to it reads null from now on.
  void EndLife() { life_.reset(); }

 private:
  template <typename T>
  friend class Ref;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    if (target) {
      const Lifetime* l = static_cast<const Lifetime*>(target);
      life_ = l->life_;
    } else {
      life_.reset();
    }
  }

  T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
