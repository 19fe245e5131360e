#pragma once
// Shaders by name. Each name maps onto one of our GLSL programs (lit standard surface, unlit,
// vertex colour, lines, particles, sprites) with a default render queue, or onto a custom GLSL
// vertex + fragment pair that game code registers (the figure's masked-colour look, the paint
// shaders). A material uses either kind by name.
//
// A custom pair is written without a `#version` line: the GL device puts this prelude first.
//   vertex:   #version 330 core
//             layout(location = 0) in vec3 aPosition;  1 aNormal (vec3), 2 aUV (vec2),
//             3 aUV2 (vec2), 4 aColor (vec4), 5 aTangent (vec4)
//             uniform mat4 uModel, uView, uProj; uniform vec3 uCameraPos;
//             vec4 ObjectToClip();  // the vertex on screen, or at its first UV in UV-space draws
//   fragment: #version 330 core
//             layout(location = 0) out vec4 oColor;  layout(location = 1) out vec4 oColor1;
//             uniform vec3 uCameraPos;
// The declared uniforms are fed from the material's properties of the same name (defaults where
// the material has none); a texture uniform is a sampler2D, white when the material has none.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector4.h"

namespace engine {

enum class ShaderProgram { Standard, Unlit, VertexColor, Line, Particle, Sprite, BlitCopy, Custom };

namespace Queue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int GeometryLast = 2500;  // queues above this are sorted back to front
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace Queue

/// What a custom shader's uniform holds: float, vec4, vec4 (colour) or sampler2D.
enum class ShaderUniformType { Float, Vector, Color, Texture };

struct ShaderUniform {
  ShaderUniform(std::string n, ShaderUniformType t, Vector4 d = {}) : name(std::move(n)), type(t), defaultValue(d) {}
  std::string name;  // the GLSL uniform and the material property it is read from
  ShaderUniformType type = ShaderUniformType::Float;
  Vector4 defaultValue;  // used when the material has no such property (x for floats)
};

/// A custom GLSL pair and its uniforms.
struct ShaderSource {
  std::string vertex;
  std::string fragment;
  std::vector<ShaderUniform> uniforms;
};

class Shader {
 public:
  Shader(std::string name, ShaderProgram program, int renderQueue);
  Shader(std::string name, ShaderSource source, int renderQueue);

  /// The shader of that name, or nullptr (logged) when none is known. Built in: "Standard",
  /// "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Unlit/VertexColor", "Legacy/Lines",
  /// "Particles/Unlit", "Sprites/Default", "Hidden/BlitCopy".
  static std::shared_ptr<Shader> Find(std::string_view name);
  /// Adds (or replaces) a named shader drawn by one of the built-in programs.
  static std::shared_ptr<Shader> Register(std::string_view name, ShaderProgram program, int renderQueue);
  /// Adds (or replaces) a named custom shader. The sources are compiled by the GL device when a
  /// draw first uses the shader; a source that does not compile is logged once and its draws are
  /// skipped. Throws std::invalid_argument("Custom shader needs a vertex and a fragment source")
  /// for an empty source and ("Shader uniform declared twice: NAME") for a repeated name.
  /// Materials that hold the replaced shader keep drawing with it.
  static std::shared_ptr<Shader> RegisterCustom(std::string_view name, ShaderSource source,
                                                int renderQueue = Queue::Geometry);

  const std::string& Name() const { return name_; }
  ShaderProgram Program() const { return program_; }
  int RenderQueue() const { return queue_; }
  bool IsLit() const { return program_ == ShaderProgram::Standard; }
  bool IsCustom() const { return program_ == ShaderProgram::Custom; }
  /// The custom pair (empty sources for built-in shaders).
  const ShaderSource& Source() const { return source_; }
  /// Unique for the process: devices key their compiled programs by it.
  uint64_t Id() const { return id_; }

 private:
  std::string name_;
  ShaderProgram program_;
  int queue_;
  ShaderSource source_;
  uint64_t id_;
};

}  // namespace engine
