#pragma once
// A material: a shader and named properties (floats, ints, colours, vectors, textures with
// offset and scale), keywords, tags and a render queue. Renderers share materials; a renderer's
// Material() gives it a private copy made on first use.
//
// Properties the programs read: "_Color", "_MainTex" (with its offset/scale), "_EmissionColor"
// (drawn only while the keyword "_EMISSION" is on, so a material glows by choice),
// "_Glossiness", "_Cutoff" with keyword "_ALPHATEST_ON", "_SrcBlend"/"_DstBlend"/"_ZWrite" (ints,
// blend factors numbered 0 Zero, 1 One, 2 DstColor, 3 SrcColor, 4 OneMinusDstColor, 5 SrcAlpha,
// 6 OneMinusSrcColor, 7 DstAlpha, 8 OneMinusDstAlpha, 10 OneMinusSrcAlpha), "_Cull" (0 off,
// 1 front, 2 back). Without blend properties, queues above GeometryLast blend by alpha.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader, std::string_view name = "Material");
  /// A copy with every property, keyword, tag and the queue of the source.
  Material(const Material& source);
  Material& operator=(const Material&) = delete;
  static std::shared_ptr<Material> Make(std::string_view shaderName, std::string_view name = "Material");

  const std::string& Name() const { return name_; }
  void SetName(std::string_view n) { name_ = n; }
  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  /// A null shader is ignored (the material keeps the one it has).
  void SetShader(std::shared_ptr<Shader> s);

  bool HasProperty(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  int GetInt(std::string_view name) const;
  void SetInt(std::string_view name, int v);
  /// Unset colours read white for "_Color" and black otherwise.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& c);
  Vector4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& v);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);

  Color GetMainColor() const { return GetColor("_Color"); }
  void SetMainColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  /// The colour added to lit surfaces: "_EmissionColor" while "_EMISSION" is on, else black.
  /// Components are not clamped, so values above 1 glow brighter (bloom).
  Color EmissionColor() const;
  /// Sets "_EmissionColor" and switches "_EMISSION" on.
  void SetEmission(const Color& c);

  void EnableKeyword(std::string_view k) { keywords_.insert(std::string(k)); }
  void DisableKeyword(std::string_view k);
  bool IsKeywordEnabled(std::string_view k) const;
  const std::set<std::string, std::less<>>& Keywords() const { return keywords_; }

  void SetOverrideTag(std::string_view tag, std::string_view value) { tags_[std::string(tag)] = std::string(value); }
  /// An override tag, else the shader's: "RenderType" is "Opaque" or "Transparent" by the queue.
  std::string GetTag(std::string_view tag, std::string_view fallback = {}) const;

  /// The queue set on the material, or the shader's when none is set (-1).
  int RenderQueue() const;
  void SetRenderQueue(int q) { queue_ = q; }
  bool IsTransparent() const;

  void CopyPropertiesFrom(const Material& other);

 private:
  struct TexSlot {
    std::shared_ptr<Texture> texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };
  std::string name_;
  std::shared_ptr<Shader> shader_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, TexSlot, std::less<>> textures_;
  std::set<std::string, std::less<>> keywords_;
  std::map<std::string, std::string, std::less<>> tags_;
  int queue_ = -1;
};

}  // namespace engine
