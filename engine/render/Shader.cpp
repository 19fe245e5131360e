/*
 * Keeps one process-wide table from shader names to shared Shader objects. The table fills itself
 * with the built-in names on first use. Register and RegisterCustom construct a shader, whose
 * constructor checks its input, and hand it to Store, while Find looks names up; one mutex guards
 * lookups and replacements.
 */
#include "engine/render/Shader.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Raised before use, so the first id is 1. It is atomic because shaders are constructed outside
// the registry's lock.
std::atomic<uint64_t> g_lastShaderId{0};

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> byName;
  Registry() {
    // Writes byName directly: calling Register here would re-enter Shaders() while its static is
    // still being initialised.
    auto add = [&](const char* n, ShaderProgram p, int q) { byName[n] = std::make_shared<Shader>(n, p, q); };
    add("Standard", ShaderProgram::Standard, Queue::Geometry);
    add("Unlit/Color", ShaderProgram::Unlit, Queue::Geometry);
    add("Unlit/Texture", ShaderProgram::Unlit, Queue::Geometry);
    add("Unlit/Transparent", ShaderProgram::Unlit, Queue::Transparent);
    add("Unlit/VertexColor", ShaderProgram::VertexColor, Queue::Geometry);
    add("Legacy/Lines", ShaderProgram::Line, Queue::Transparent);
    add("Particles/Unlit", ShaderProgram::Particle, Queue::Transparent);
    add("Sprites/Default", ShaderProgram::Sprite, Queue::Transparent);
    add("Hidden/BlitCopy", ShaderProgram::BlitCopy, Queue::Overlay);
  }
};

Registry& Shaders() {
  // The table of shader names, made on first use; it lives for the process like the GLSL sources.
  static Registry r;
  return r;
}

std::shared_ptr<Shader> Store(std::shared_ptr<Shader> s) {
  Registry& r = Shaders();
  std::lock_guard lock(r.mutex);
  // Replacing an entry drops only the table's reference; other holders keep the old shader, whose
  // id differs from the new one's.
  r.byName[s->Name()] = s;
  return s;
}

}  // namespace

Shader::Shader(std::string name, ShaderProgram program, int renderQueue)
    : name_(std::move(name)), program_(program), queue_(renderQueue), id_(++g_lastShaderId) {
  if (program_ == ShaderProgram::Custom) throw std::invalid_argument("Custom shader needs a vertex and a fragment source");
}

Shader::Shader(std::string name, ShaderSource source, int renderQueue)
    : name_(std::move(name)), program_(ShaderProgram::Custom), queue_(renderQueue), source_(std::move(source)),
      id_(++g_lastShaderId) {
  if (source_.vertex.empty() || source_.fragment.empty())
    throw std::invalid_argument("Custom shader needs a vertex and a fragment source");
  // The views point into source_.uniforms, which does not change during the loop. Names "a", "b",
  // "a" throw at the third.
  std::set<std::string_view> seen;
  for (const ShaderUniform& u : source_.uniforms)
    if (!seen.insert(u.name).second) throw std::invalid_argument("Shader uniform declared twice: " + u.name);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  Registry& r = Shaders();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(name);
  if (it == r.byName.end()) {
    Log::Warning("[Render] shader not found: " + std::string(name));
    return nullptr;
  }
  // The shared_ptr is copied before the lock is released, so a concurrent replacement cannot free
  // the shader first.
  return it->second;
}

std::shared_ptr<Shader> Shader::Register(std::string_view name, ShaderProgram program, int renderQueue) {
  return Store(std::make_shared<Shader>(std::string(name), program, renderQueue));
}

// A bad source throws during construction, before Store runs, so the table keeps its earlier
// entry.
std::shared_ptr<Shader> Shader::RegisterCustom(std::string_view name, ShaderSource source, int renderQueue) {
  return Store(std::make_shared<Shader>(std::string(name), std::move(source), renderQueue));
}

}  // namespace engine
