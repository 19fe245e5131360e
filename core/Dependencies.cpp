/*
 * Holds the registry's shared state and the steps that need no template. The header's Initialize
 * marks a type through BeginInitializing, searches ActiveServices and starts the match;
 * OnInitialized then stores the pointers and their owners here. Destroying a service runs Forget,
 * which clears its entries.
 */
#include "core/Dependencies.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace {

struct RegistryState {
  std::vector<std::type_index> initializing;  // shrinks only when a service is forgotten
  std::unordered_map<std::type_index, std::any> initialized;
  std::unordered_map<std::type_index, const IDependency*> owners;
  Dependencies::ServiceSource source;
  std::vector<std::string> order;
};

RegistryState& State() {
  static RegistryState s;
  return s;
}

}  // namespace

void Dependencies::SetServiceSource(ServiceSource source) { State().source = std::move(source); }

std::unordered_map<std::type_index, std::any>& Dependencies::Initialized() { return State().initialized; }

// The derived part is already gone here, which is fine because Forget only compares the address.
IDependency::~IDependency() { Dependencies::Forget(this); }

void Dependencies::SetOwner(std::type_index type, const IDependency* owner) { State().owners[type] = owner; }

// Goes by the owner recorded for each key, not by type. If A and then B registered under
// IDependency, the key belongs to B, so forgetting A leaves it in place. The recorded registration
// order is not changed.
void Dependencies::Forget(const IDependency* service) {
  auto& s = State();
  for (auto it = s.owners.begin(); it != s.owners.end();) {
    if (it->second != service) {
      ++it;
      continue;
    }
    s.initialized.erase(it->first);
    std::erase(s.initializing, it->first);
    it = s.owners.erase(it);
  }
}

std::vector<IDependency*> Dependencies::ActiveServices() {
  auto& s = State();
  // A plugged-in source wins even while an engine exists; with neither, the empty list makes
  // Initialize report the service as not found.
  if (s.source) return s.source();
  if (!engine::Engine::HasInstance()) return {};
  // The running game: service components on active objects of the loaded scenes, the active
  // scene first, then the objects that survive scene loads.
  return engine::Engine::Instance().FindObjectsOfType<IDependency>();
}

void Dependencies::BeginInitializing(std::type_index type) {
  auto& list = State().initializing;
  if (std::find(list.begin(), list.end(), type) != list.end()) throw std::logic_error("Loop of initialization");
  list.push_back(type);
}

void Dependencies::RecordRegistration(std::string typeName) { State().order.push_back(std::move(typeName)); }

const std::vector<std::string>& Dependencies::RegistrationOrder() { return State().order; }

std::string Dependencies::NotFoundMessage(const std::string& typeName) {
  return "Dependency " + typeName + " not found";
}

void Dependencies::ReportNotFound(const std::string& typeName) {
  std::string msg = NotFoundMessage(typeName);
  engine::Log::Error(msg);
  throw std::runtime_error(msg);
}

std::string Dependencies::Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so it must be released with free; on failure the raw
  // name is used.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}
