/*
 * Keeps a shader's inputs in separate maps by type, each keyed by property name. The setters write
 * just their own map, while the getters for floats and ints, and those for colours and vectors,
 * fall back to each other, so a name set as one can be read as the other. Names are not checked
 * against the shader. The queue decides transparency, which in turn gives the "RenderType" tag
 * when no override is set.
 */
#include "engine/render/Material.h"

#include <stdexcept>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader, std::string_view name) : name_(name), shader_(std::move(shader)) {
  // Tests the member, as the parameter has been moved from by now.
  if (!shader_) shader_ = Shader::Find("Standard");
}

// Only the pointers to the shader and textures are copied, so both materials share those objects;
// later property changes stay separate.
Material::Material(const Material& o)
    : name_(o.name_), shader_(o.shader_), floats_(o.floats_), ints_(o.ints_), colors_(o.colors_),
      vectors_(o.vectors_), textures_(o.textures_), keywords_(o.keywords_), tags_(o.tags_), queue_(o.queue_) {}

std::shared_ptr<Material> Material::Make(std::string_view shaderName, std::string_view name) {
  return std::make_shared<Material>(Shader::Find(shaderName), name);
}

void Material::SetShader(std::shared_ptr<Shader> s) {
  if (s) shader_ = std::move(s);
}

bool Material::HasProperty(std::string_view n) const {
  return floats_.count(n) || ints_.count(n) || colors_.count(n) || vectors_.count(n) || textures_.count(n);
}

float Material::GetFloat(std::string_view n) const {
  if (auto it = floats_.find(n); it != floats_.end()) return it->second;
  if (auto it = ints_.find(n); it != ints_.end()) return static_cast<float>(it->second);
  return 0.0f;
}
void Material::SetFloat(std::string_view n, float v) { floats_[std::string(n)] = v; }

// The int map wins if both hold the name: after SetInt(n, 2) and SetFloat(n, 3.7f), GetInt gives 2
// and GetFloat 3.7. A value held only as a float is cut toward zero, 3.7 to 3.
int Material::GetInt(std::string_view n) const {
  if (auto it = ints_.find(n); it != ints_.end()) return it->second;
  if (auto it = floats_.find(n); it != floats_.end()) return static_cast<int>(it->second);
  return 0;
}
void Material::SetInt(std::string_view n, int v) { ints_[std::string(n)] = v; }

Color Material::GetColor(std::string_view n) const {
  if (auto it = colors_.find(n); it != colors_.end()) return it->second;
  if (auto it = vectors_.find(n); it != vectors_.end()) return {it->second.x, it->second.y, it->second.z, it->second.w};
  return n == "_Color" ? Color::white() : Color::black();
}
void Material::SetColor(std::string_view n, const Color& c) { colors_[std::string(n)] = c; }

Vector4 Material::GetVector(std::string_view n) const {
  if (auto it = vectors_.find(n); it != vectors_.end()) return it->second;
  if (auto it = colors_.find(n); it != colors_.end()) return {it->second.r, it->second.g, it->second.b, it->second.a};
  return {};
}
void Material::SetVector(std::string_view n, const Vector4& v) { vectors_[std::string(n)] = v; }

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
  auto it = textures_.find(n);
  // A destroyed texture reads as null although its slot stays, so HasProperty can be true while
  // this gives null.
  if (it == textures_.end() || !it->second.texture || it->second.texture->IsDestroyed()) return nullptr;
  return it->second.texture;
}
// Writes one field of the slot, so offset and scale outlive a change of texture.
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> t) { textures_[std::string(n)].texture = std::move(t); }

Vector2 Material::GetTextureOffset(std::string_view n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? Vector2{0, 0} : it->second.offset;
}
void Material::SetTextureOffset(std::string_view n, Vector2 o) { textures_[std::string(n)].offset = o; }
Vector2 Material::GetTextureScale(std::string_view n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}
void Material::SetTextureScale(std::string_view n, Vector2 s) { textures_[std::string(n)].scale = s; }

void Material::DisableKeyword(std::string_view k) {
  if (auto it = keywords_.find(k); it != keywords_.end()) keywords_.erase(it);
}
bool Material::IsKeywordEnabled(std::string_view k) const { return keywords_.find(k) != keywords_.end(); }

std::string Material::GetTag(std::string_view tag, std::string_view fallback) const {
  auto it = tags_.find(tag);
  if (it != tags_.end()) return it->second;
  // Our shaders declare their render type by their queue.
  if (tag == "RenderType") return IsTransparent() ? "Transparent" : "Opaque";
  return std::string(fallback);
}

// Any negative queue counts as unset, not just -1.
int Material::RenderQueue() const { return queue_ >= 0 ? queue_ : (shader_ ? shader_->RenderQueue() : Queue::Geometry); }

bool Material::IsTransparent() const { return RenderQueue() > Queue::GeometryLast; }

// Replaces each map instead of merging, so properties the source lacks are lost here. Name and
// shader stay; if the source has no queue of its own, this material falls back to its own shader's
// queue.
void Material::CopyPropertiesFrom(const Material& o) {
  floats_ = o.floats_;
  ints_ = o.ints_;
  colors_ = o.colors_;
  vectors_ = o.vectors_;
  textures_ = o.textures_;
  keywords_ = o.keywords_;
  tags_ = o.tags_;
  queue_ = o.queue_;
}

Color Material::EmissionColor() const {
  return IsKeywordEnabled("_EMISSION") && HasProperty("_EmissionColor") ? GetColor("_EmissionColor") : Color::black();
}

void Material::SetEmission(const Color& c) {
  SetColor("_EmissionColor", c);
  EnableKeyword("_EMISSION");
}

}  // namespace engine
