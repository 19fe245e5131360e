#include "engine/render/GlShaders.h"

namespace engine::glsl {

const char* const kSurfaceVertex = R"(
uniform vec4 uMainTexST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = transpose(inverse(mat3(uModel))) * aNormal;
  vUV = aUV * uMainTexST.xy + uMainTexST.zw;
  vColor = aColor;
  gl_Position = ObjectToClip();
}
)";

const char* const kVertexPrelude = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec2 aUV2;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aTangent;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec3 uCameraPos;
uniform int uUVSpace;
vec4 ObjectToClip() {
  if (uUVSpace == 1) return vec4(aUV * 2.0 - 1.0, 0.0, 1.0);
  return uProj * uView * (uModel * vec4(aPosition, 1.0));
}
#line 1
)";

const char* const kFragmentPrelude = R"(#version 330 core
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oColor1;
uniform vec3 uCameraPos;
#line 1
)";

const char* const kSurfaceFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform int uLit;
uniform int uUseVertexColor;
uniform int uUseTexture;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform int uAlphaTest;
uniform float uCutoff;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec3 uLightPos[8];
uniform vec3 uLightDir[8];
uniform vec3 uLightColor[8];
uniform float uLightRange[8];
uniform vec2 uLightSpot[8];
uniform int uShadowOn;
uniform int uShadowLight;
uniform mat4 uShadowMatrix;
uniform sampler2D uShadowMap;
uniform float uShadowStrength;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end

float ShadowFactor() {
  vec4 c = uShadowMatrix * vec4(vWorldPos, 1.0);
  vec3 p = c.xyz / c.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) {
      float d = texture(uShadowMap, p.xy + vec2(x, y) * texel).r;
      lit += (p.z - 0.002 > d) ? 0.0 : 1.0;
    }
  lit /= 9.0;
  return mix(1.0, lit, uShadowStrength);
}

void main() {
  vec4 base = uColor;
  if (uUseTexture == 1) base *= texture(uMainTex, vUV);
  if (uUseVertexColor == 1) base *= vColor;
  if (uAlphaTest == 1 && base.a < uCutoff) discard;
  vec3 color = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 light = uAmbient;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 l;
      float atten = 1.0;
      if (uLightType[i] == 0) {
        l = -normalize(uLightDir[i]);
        if (uShadowOn == 1 && uShadowLight == i) atten *= ShadowFactor();
      } else {
        vec3 d = uLightPos[i] - vWorldPos;
        float dist = length(d);
        l = d / max(dist, 1e-5);
        float r = clamp(dist / max(uLightRange[i], 1e-4), 0.0, 1.0);
        atten = (1.0 - r * r) * (1.0 - r * r);
        if (uLightType[i] == 2) {
          float c = dot(-l, normalize(uLightDir[i]));
          atten *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, c);
        }
      }
      float ndl = max(dot(n, l), 0.0);
      vec3 h = normalize(l + v);
      float highlight = uGloss > 0.0 ? pow(max(dot(n, h), 0.0), 8.0 + uGloss * 120.0) * uGloss : 0.0;
      light += uLightColor[i] * atten * ndl;
      light += uLightColor[i] * atten * highlight * step(0.0, ndl);
    }
    color = base.rgb * light;
  }
  color += uEmission;
  if (uFogMode != 0) {
    float dist = length(vWorldPos - uCameraPos);
    float f = 1.0;
    if (uFogMode == 1) f = (uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-5);
    else if (uFogMode == 2) f = exp(-uFogParams.x * dist);
    else { float k = uFogParams.x * dist; f = exp(-k * k); }
    color = mix(uFogColor, color, clamp(f, 0.0, 1.0));
  }
  oColor = vec4(color, base.a);
  oColor1 = oColor;
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMVP;
void main() { gl_Position = uMVP * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBlitFragment = R"(#version 330 core
in vec2 vUV;
layout(location = 0) out vec4 oColor;
uniform sampler2D uMainTex;
uniform int uUseTexture;
uniform vec4 uColor;
uniform vec4 uMainTexST;
void main() {
  vec4 c = uColor;
  if (uUseTexture == 1) c *= texture(uMainTex, vUV * uMainTexST.xy + uMainTexST.zw);
  oColor = c;
}
)";

// The effects pass's last step, over the camera's viewport: the scene picture (or its blurred
// copy while the menus blur it), sharpened back where depth of field leaves it in focus, with its
// colour fringes, the bloom glow added, then grading, vignette, dim and fade. The device builds one
// program per set of the texture-reading effects (DEPTH_OF_FIELD, CHROMATIC, BLOOM defined before
// this text): a software rasteriser pays for every texture read and function a shader holds, even
// in a branch no pixel takes, so an effect that is off must not be in the program at all. What
// depends on uniforms alone (the exposure's scale, the dim and fade folded into one scale and
// offset) is worked out once on the CPU.
const char* const kPostFragment = R"(
in vec2 vUV;
layout(location = 0) out vec4 oColor;
uniform sampler2D uScene;   // the scene picture, or the blurred one while the menus blur it
uniform sampler2D uDepth;   // the scene's depth (depth of field only)
uniform sampler2D uFocus;   // the out-of-focus picture at half size (depth of field only)
uniform sampler2D uGlow;    // the bloom glow (bloom only)
uniform mat4 uInvProj;
uniform float uFocusDistance;
uniform float uCocScale;
uniform float uMaxCoc;
uniform float uBloom;       // intensity
uniform float uExposureScale;  // 2^stops (1 while colour grading is off)
uniform float uGamma;       // -0.5..0.5 (0 while colour grading is off)
uniform float uVignette;    // edge darkening
uniform vec3 uVignetteColor;
uniform float uKeep;        // dim and fade: c * uKeep + uTint
uniform vec3 uTint;
uniform float uChromatic;   // 0..1
#ifdef DEPTH_OF_FIELD
float Distance(vec2 uv) {
  float z = texture(uDepth, uv).r * 2.0 - 1.0;
  vec4 v = uInvProj * vec4(uv * 2.0 - 1.0, z, 1.0);
  return -v.z / v.w;
}
#endif
vec3 Picture(vec2 uv) {
  vec3 c = texture(uScene, uv).rgb;
#ifdef DEPTH_OF_FIELD
  float d = Distance(uv);
  float coc = min(uCocScale * abs(d - uFocusDistance) / max(d, 1e-4), uMaxCoc);
  // Under a pixel's width the blur would not show; from there the blurred picture takes over.
  c = mix(c, texture(uFocus, uv).rgb, smoothstep(0.5, 1.5, coc));
#endif
  return c;
}
void main() {
#ifdef CHROMATIC
  // The picture with its red and blue split apart toward the edges (a lens's colour fringes).
  vec2 d = (vUV - 0.5) * uChromatic * 0.03;
  vec3 c = vec3(Picture(vUV - d).r, Picture(vUV).g, Picture(vUV + d).b);
#else
  vec3 c = Picture(vUV);
#endif
#ifdef BLOOM
  c += texture(uGlow, vUV).rgb * uBloom;
#endif
  c *= uExposureScale;
  if (uGamma != 0.0) c = pow(max(c, vec3(0.0)), vec3(1.0 / (1.0 + uGamma)));
  if (uVignette > 0.0) {
    float e = length(vUV - 0.5) * 1.41421356;
    c = mix(c, uVignetteColor, clamp(uVignette * smoothstep(0.3, 1.0, e) * 1.5, 0.0, 1.0));
  }
  oColor = vec4(c * uKeep + uTint, 1.0);
}
)";

// One direction of a separable Gaussian blur: seven taps uStep apart (in the source's texture
// coordinates), weighted uWeight[|i|] (worked out once on the CPU, summing to one). The target may
// be smaller than the source (a downsampled blur): each tap is a bilinear read. The fixed count
// lets the compiler unroll the taps: a software rasteriser runs a loop of uniform length slower.
const char* const kBlurFragment = R"(#version 330 core
in vec2 vUV;
layout(location = 0) out vec4 oColor;
uniform sampler2D uSource;
uniform vec2 uStep;
uniform float uWeight[4];
void main() {
  vec3 sum = texture(uSource, vUV).rgb * uWeight[0];
  for (int i = 1; i <= 3; ++i)
    sum += (texture(uSource, vUV + uStep * float(i)).rgb + texture(uSource, vUV - uStep * float(i)).rgb) * uWeight[i];
  oColor = vec4(sum, 1.0);
}
)";

// What glows, at half size: each of the four scene pixels under a target pixel above the threshold
// by what it exceeds it, averaged (a small bright spot keeps its glow).
const char* const kBloomPrefilterFragment = R"(#version 330 core
layout(location = 0) out vec4 oColor;
uniform sampler2D uScene;
uniform float uThreshold;
void main() {
  ivec2 size = textureSize(uScene, 0) - 1;
  ivec2 p = ivec2(gl_FragCoord.xy) * 2;
  vec3 sum = vec3(0.0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      sum += max(texelFetch(uScene, min(p + ivec2(x, y), size), 0).rgb - vec3(uThreshold), vec3(0.0));
  oColor = vec4(sum * 0.25, 1.0);
}
)";

// The out-of-focus picture at half size: each pixel gathers the scene over its circle of confusion
// (in pixels of the full picture), about half a tap per full pixel of the disc's area.
const char* const kDepthOfFieldFragment = R"(#version 330 core
in vec2 vUV;
layout(location = 0) out vec4 oColor;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform mat4 uInvProj;      // clip to view space of the camera that drew the scene
uniform float uFocus;       // metres in front of the camera that stay sharp
uniform float uCocScale;    // pixels of blur per unit of |d - focus| / d
uniform float uMaxCoc;      // pixels
const int kMaxTaps = 32;
float Distance(vec2 uv) {
  float z = texture(uDepth, uv).r * 2.0 - 1.0;
  vec4 v = uInvProj * vec4(uv * 2.0 - 1.0, z, 1.0);
  return -v.z / v.w;
}
float Coc(float d) { return min(uCocScale * abs(d - uFocus) / max(d, 1e-4), uMaxCoc); }
void main() {
  vec2 texel = 1.0 / vec2(textureSize(uScene, 0));
  float d0 = Distance(vUV);
  float c0 = Coc(d0);
  vec3 sum = texture(uScene, vUV).rgb;
  float wsum = 1.0;
  if (c0 >= 0.5) {  // the last pass shows this picture only where the blur is wide enough to see
    int taps = clamp(int(0.5 * c0 * c0), 6, kMaxTaps);
    for (int i = 0; i < taps; ++i) {
      // Taps spread evenly over the disc (a sunflower spiral).
      float r = sqrt((float(i) + 0.5) / float(taps)) * c0;
      float a = float(i) * 2.39996323;
      vec2 uv = vUV + vec2(cos(a), sin(a)) * r * texel;
      float dt = Distance(uv);
      // Something nearer than this pixel reaches it only as far as its own blur spreads it, so a
      // sharp object does not smear into the blurred background behind it.
      float w = dt < d0 ? clamp(Coc(dt) - r + 1.0, 0.0, 1.0) : 1.0;
      sum += texture(uScene, uv).rgb * w;
      wsum += w;
    }
  }
  oColor = vec4(sum / wsum, 1.0);
}
)";

}  // namespace engine::glsl
