#pragma once
// The service registry: starts long-lived services in their fixed order and hands them out by
// type, so level objects reach the running game (as IGame) without holding it.
//
// C++ cannot list a class's bases, so a service names the base types and interfaces it may be
// fetched as in a member alias, e.g. `using DependencyBases = std::tuple<IGame>;`. Listed types
// that name their own DependencyBases are walked too. Every service is also registered under
// itself and under IDependency.
//
// Services are found among the components on active objects of the loaded scenes (the active
// scene first, then the objects that survive scene loads, each in hierarchy order); a test may
// plug in its own list instead (SetServiceSource). Main thread only.
#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/IDependency.h"

class Dependencies {
 public:
  /// Lists the active service components, in scene order.
  using ServiceSource = std::function<std::vector<IDependency*>()>;
  /// Replaces the running game's scenes as the place services are found; an empty source goes
  /// back to them.
  static void SetServiceSource(ServiceSource source);

  /// Initialises service T unless it has registered already. Throws std::logic_error
  /// "Loop of initialization" when T's initialisation was requested before and T has not
  /// registered (a cycle, a missing service asked for again, or a service that never
  /// registers); logs and throws "Dependency {T} not found" when no active T exists.
  template <typename T>
  static void Initialize() {
    static_assert(std::is_base_of_v<IDependency, T>, "a service implements IDependency");
    if (Initialized().contains(std::type_index(typeid(T)))) return;
    BeginInitializing(std::type_index(typeid(T)));
    T* found = nullptr;
    for (IDependency* d : ActiveServices()) {
      if (auto* t = dynamic_cast<T*>(d)) {
        found = t;
        break;
      }
    }
    if (!found) ReportNotFound(TypeName<T>());
    found->Initialize();
  }

  /// Registers `dependency` under T, the types T lists in DependencyBases (and theirs), and
  /// IDependency. A key registered before is overwritten: the last service wins.
  template <typename T>
  static void OnInitialized(T* dependency) {
    RecordRegistration(TypeName<T>());
    const IDependency* owner = static_cast<IDependency*>(dependency);
    Register<T>(dependency, owner);
    Register<IDependency>(static_cast<IDependency*>(dependency), owner);
    RegisterBases<T>(dependency, owner);
  }

  /// The service registered under T (null when the key holds none). Throws std::logic_error
  /// "Dependency {T} not found" when nothing was registered under T.
  template <typename T>
  static T* Get() {
    auto it = Initialized().find(std::type_index(typeid(T)));
    if (it == Initialized().end()) throw std::logic_error(NotFoundMessage(TypeName<T>()));
    return std::any_cast<T*>(it->second);
  }

  template <typename T>
  static bool IsInitialized() {
    auto it = Initialized().find(std::type_index(typeid(T)));
    return it != Initialized().end() && std::any_cast<T*>(it->second) != nullptr;
  }

  /// The full (namespace-qualified) name of T as messages show it.
  template <typename T>
  static std::string TypeName() {
    return Demangle(typeid(T).name());
  }
  static std::string NotFoundMessage(const std::string& typeName);
  /// Drops every key `service` registered under, so `Initialize` starts a new one of those types
  /// and `Get` fails instead of handing out a destroyed object. Called by ~IDependency.
  static void Forget(const IDependency* service);
  /// The services' type names in the order they registered (each under its own type only).
  static const std::vector<std::string>& RegistrationOrder();

 private:
  template <typename T, typename = void>
  struct HasBases : std::false_type {};
  template <typename T>
  struct HasBases<T, std::void_t<typename T::DependencyBases>> : std::true_type {};

  template <typename T>
  static void Register(T* p, const IDependency* owner) {
    Initialized()[std::type_index(typeid(T))] = std::any(p);
    SetOwner(std::type_index(typeid(T)), owner);
  }

  template <typename T>
  static void RegisterBases(T* p, const IDependency* owner) {
    if constexpr (HasBases<T>::value) {
      RegisterEach<T>(p, owner, static_cast<typename T::DependencyBases*>(nullptr));
    }
  }

  template <typename T, typename... B>
  static void RegisterEach(T* p, const IDependency* owner, std::tuple<B...>*) {
    (RegisterBase<T, B>(p, owner), ...);
  }

  template <typename T, typename B>
  static void RegisterBase(T* p, const IDependency* owner) {
    static_assert(std::is_base_of_v<B, T>, "DependencyBases lists bases of the service only");
    B* b = static_cast<B*>(p);
    Register<B>(b, owner);
    RegisterBases<B>(b, owner);  // a base that lists bases of its own: walk on up
  }

  static std::unordered_map<std::type_index, std::any>& Initialized();
  static void SetOwner(std::type_index type, const IDependency* owner);
  static std::vector<IDependency*> ActiveServices();
  static void BeginInitializing(std::type_index type);
  static void RecordRegistration(std::string typeName);
  [[noreturn]] static void ReportNotFound(const std::string& typeName);
  static std::string Demangle(const char* name);
};
