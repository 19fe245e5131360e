#pragma once
// The figure's colour combine: a part's base texture recoloured by the three channels of its mask
// texture. Drawn over a whole render target (a blit) to make the part's colour texture.
// Properties: "_MainTex" (base), "_MaskTex" (red, green and blue select channels 1, 2 and 3),
// "_Color1".."_Color3" (the channel colours, their alpha the strength: transparent black leaves
// the base as it is), "_Mask1".."_Mask3" (1 or 0: whether the channel is used, default 1).
#include <memory>
#include <string_view>

#include "engine/render/Shader.h"

namespace engine {

class MaskedColorShader {
 public:
  static constexpr std::string_view kName = "Floppet/ApplyMaskedColors";
  /// The shader by kName, registered on first use.
  static std::shared_ptr<Shader> Get();
};

}  // namespace engine
