#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> byName;
  Registry() {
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

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  Registry& r = Shaders();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(name);
  if (it == r.byName.end()) {
    Log::Warning("[Render] shader not found: " + std::string(name));
    return nullptr;
  }
  return it->second;
}

std::shared_ptr<Shader> Shader::Register(std::string_view name, ShaderProgram program, int renderQueue) {
  Registry& r = Shaders();
  std::lock_guard lock(r.mutex);
  auto s = std::make_shared<Shader>(std::string(name), program, renderQueue);
  r.byName[std::string(name)] = s;
  return s;
}

}  // namespace engine
