/*
 * Recolours a texture through a mask whose red, green and blue channels each blend in one tint,
 * and registers that program as a custom shader on the first Get call.
 */
#include "engine/render/MaskedColorShader.h"

namespace engine {

namespace {

const char* const kVertex = R"(
out vec2 vUV;
void main() {
  vUV = aUV;
  gl_Position = ObjectToClip();
}
)";

// Blend weight is mask channel times tint alpha times strength: 0.5 * 0.8 * 1 moves the colour 40%
// toward the tint. The blends run in sequence, so where channels overlap a later tint covers an
// earlier one. Output alpha comes from the main texture alone.
const char* const kFragment = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _Color1;
uniform vec4 _Color2;
uniform vec4 _Color3;
uniform float _Mask1;
uniform float _Mask2;
uniform float _Mask3;
void main() {
  vec4 base = texture(_MainTex, vUV);
  vec3 m = texture(_MaskTex, vUV).rgb;
  vec3 c = base.rgb;
  c = mix(c, _Color1.rgb, clamp(m.r * _Color1.a * _Mask1, 0.0, 1.0));
  c = mix(c, _Color2.rgb, clamp(m.g * _Color2.a * _Mask2, 0.0, 1.0));
  c = mix(c, _Color3.rgb, clamp(m.b * _Color3.a * _Mask3, 0.0, 1.0));
  oColor = vec4(c, base.a);
}
)";

}  // namespace

// Tint alphas default to 0 and strengths to 1, so the base texture shows unchanged until a
// material gives a tint some alpha.
std::shared_ptr<Shader> MaskedColorShader::Get() {
  // Registered once: a later registration under the name would leave older materials drawing
  // with the first one, which is the same program anyway.
  static const std::shared_ptr<Shader> shader = Shader::RegisterCustom(
      kName, ShaderSource{kVertex, kFragment,
                          {{"_MainTex", ShaderUniformType::Texture},
                           {"_MaskTex", ShaderUniformType::Texture},
                           {"_Color1", ShaderUniformType::Color, {0, 0, 0, 0}},
                           {"_Color2", ShaderUniformType::Color, {0, 0, 0, 0}},
                           {"_Color3", ShaderUniformType::Color, {0, 0, 0, 0}},
                           {"_Mask1", ShaderUniformType::Float, {1, 0, 0, 0}},
                           {"_Mask2", ShaderUniformType::Float, {1, 0, 0, 0}},
                           {"_Mask3", ShaderUniformType::Float, {1, 0, 0, 0}}}});
  return shader;
}

}  // namespace engine
