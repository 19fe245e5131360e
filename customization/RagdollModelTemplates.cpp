/*
 * Creates model parts by name, asking the registered factories first and the scene files second.
 */
#include "customization/RagdollModelTemplates.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"

namespace {

// Built on first use, so a factory can be registered even during static initialization. The
// transparent comparison lets find take a string_view without making a string.
std::map<std::string, RagdollModelTemplates::Factory, std::less<>>& Factories() {
  static std::map<std::string, RagdollModelTemplates::Factory, std::less<>> f;
  return f;
}

}  // namespace

// Registering a name again replaces its earlier factory.
void RagdollModelTemplates::Register(const std::string& name, Factory factory) { Factories()[name] = std::move(factory); }

void RagdollModelTemplates::Clear() { Factories().clear(); }

engine::Object* RagdollModelTemplates::Instantiate(std::string_view name) {
  auto it = Factories().find(name);
  if (it != Factories().end()) return it->second();
  engine::Object* o = engine::SceneFile::Instantiate("Models/" + std::string(name));
  if (!o) engine::Log::Error("[Customization] no template for model part " + std::string(name));
  return o;
}
