#pragma once
// Shaders by name. Each name maps onto one of our GLSL programs (lit standard surface, unlit,
// vertex colour, lines, particles, sprites) with a default render queue; game code may register
// further names (the figure's shaders, the paint shaders) onto those programs.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ShaderProgram { Standard, Unlit, VertexColor, Line, Particle, Sprite, BlitCopy };

namespace Queue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int GeometryLast = 2500;  // queues above this are sorted back to front
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace Queue

class Shader {
 public:
  Shader(std::string name, ShaderProgram program, int renderQueue)
      : name_(std::move(name)), program_(program), queue_(renderQueue) {}

  /// The shader of that name, or nullptr (logged) when none is known. Built in: "Standard",
  /// "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Unlit/VertexColor", "Legacy/Lines",
  /// "Particles/Unlit", "Sprites/Default", "Hidden/BlitCopy".
  static std::shared_ptr<Shader> Find(std::string_view name);
  /// Adds (or replaces) a named shader drawn by one of the programs.
  static std::shared_ptr<Shader> Register(std::string_view name, ShaderProgram program, int renderQueue);

  const std::string& Name() const { return name_; }
  ShaderProgram Program() const { return program_; }
  int RenderQueue() const { return queue_; }
  bool IsLit() const { return program_ == ShaderProgram::Standard; }

 private:
  std::string name_;
  ShaderProgram program_;
  int queue_;
};

}  // namespace engine
