/*
 * Gives static access to the shaders of the most recently built component, falling back to engine
 * shaders found by name, so the lookups also work when no such component exists.
 */
#include "customization/Shaders.h"

#include "engine/render/MaskedColorShader.h"

Shaders* Shaders::instance = nullptr;

void Shaders::OnBuilt() {
  instance = this;
  if (!applyMaskedColors) applyMaskedColors = engine::MaskedColorShader::Get();
}

void Shaders::OnDestroyed() {
  // Destroying an older component must not unregister a newer one.
  if (instance == this) instance = nullptr;
}

std::shared_ptr<engine::Shader> Shaders::Opaque() {
  if (instance && instance->opaqueFloppetShader) return instance->opaqueFloppetShader;
  return engine::Shader::Find("Standard");
}

std::shared_ptr<engine::Shader> Shaders::ShowMask() {
  if (instance && instance->showMaskShader) return instance->showMaskShader;
  return engine::Shader::Find("Unlit/Texture");
}
