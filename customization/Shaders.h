#pragma once
// The shaders the figure's colouring and painting use, set in the scene. Missing ones are found
// by name when first asked for (the masked-colour combine is the engine's own).
#include <memory>

#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

class Shaders : public engine::Component {
 public:
  static Shaders* instance;
  std::shared_ptr<engine::Shader> opaqueFloppetShader, transparentFloppetShader, transparentFloppetShaderMetal,
      applyMaskedColors, paintShader, webcamShader, showMaskShader, customizeUnlitShader;

  void OnBuilt() override;
  void OnDestroyed() override;
  /// The figure's opaque look ("Standard" when the scene sets none) and its mask display.
  static std::shared_ptr<engine::Shader> Opaque();
  static std::shared_ptr<engine::Shader> ShowMask();
};
