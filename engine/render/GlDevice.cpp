// The OpenGL 3.3 core device (through libepoxy) on the window's context.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

GLuint Compile(GLenum kind, const std::string& src) {
  GLuint s = glCreateShader(kind);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "GLSL vertex compile error: " : "GLSL fragment compile error: ") + log);
  }
  return s;
}

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  /// Compiles and links; throws std::runtime_error with the driver's log, leaving nothing behind.
  void Build(const std::string& vs, const std::string& fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs);
    GLuint f = 0;
    try {
      f = Compile(GL_FRAGMENT_SHADER, fs);
    } catch (...) {
      glDeleteShader(v);
      throw;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, v);
    glAttachShader(prog, f);
    glLinkProgram(prog);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(prog, sizeof log, nullptr, log);
      glDeleteProgram(prog);
      throw std::runtime_error(std::string("GLSL link error: ") + log);
    }
    id = prog;
  }
  GLint Loc(const std::string& name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name.c_str());
    locations.emplace(name, l);
    return l;
  }
  void Int(const std::string& n, int v) { glUniform1i(Loc(n), v); }
  void Float(const std::string& n, float v) { glUniform1f(Loc(n), v); }
  void Vec2(const std::string& n, float x, float y) { glUniform2f(Loc(n), x, y); }
  void Vec3(const std::string& n, const Vector3& v) { glUniform3f(Loc(n), v.x, v.y, v.z); }
  void Rgb(const std::string& n, const Color& c) { glUniform3f(Loc(n), c.r, c.g, c.b); }
  void Vec4(const std::string& n, float x, float y, float z, float w) { glUniform4f(Loc(n), x, y, z, w); }
  void Mat4(const std::string& n, const Matrix4x4& m) { glUniformMatrix4fv(Loc(n), 1, GL_FALSE, m.m.data()); }
};

struct GlMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  std::vector<std::pair<size_t, size_t>> submeshes;  // (first index, count)
  size_t indexCount = 0;
};

/// A custom shader's program; `failed` when its sources did not build (its draws are skipped).
struct CustomProgram {
  Program program;
  bool failed = false;
};

struct GlTexture {
  GLuint tex = 0;
  GLuint fbo = 0;    // render textures
  GLuint depth = 0;  // render textures: depth texture
  int w = 0, h = 0;
};

/// Filtering both ways and clamping at the edges, for the bound texture.
void ClampedSampler(GLint filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLenum BlendFactor(int f) {
  switch (f) {
    case 0: return GL_ZERO;
    case 1: return GL_ONE;
    case 2: return GL_DST_COLOR;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_DST_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_COLOR;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_SRC_ALPHA_SATURATE;
    case 10: return GL_ONE_MINUS_SRC_ALPHA;
    default: return GL_ONE;
  }
}

class GlDevice final : public RenderDevice {
 public:
  explicit GlDevice(SDL_Window* w) : window_(w) {
    if (epoxy_gl_version() < 33) throw std::runtime_error("No display: OpenGL 3.3 is not available");
    surface_.Build(std::string(glsl::kVertexPrelude) + glsl::kSurfaceVertex,
                   std::string(glsl::kFragmentPrelude) + glsl::kSurfaceFragment);
    shadow_.Build(glsl::kShadowVertex, glsl::kShadowFragment);
    blit_.Build(glsl::kFullscreenVertex, glsl::kBlitFragment);
    for (int v = 0; v < kPostVariants; ++v) {
      std::string defines = "#version 330 core\n";
      if (v & kPostDepthOfField) defines += "#define DEPTH_OF_FIELD\n";
      if (v & kPostChromatic) defines += "#define CHROMATIC\n";
      if (v & kPostBloom) defines += "#define BLOOM\n";
      post_[v].Build(glsl::kFullscreenVertex, defines + glsl::kPostFragment);
    }
    dof_.Build(glsl::kFullscreenVertex, glsl::kDepthOfFieldFragment);
    blur_.Build(glsl::kFullscreenVertex, glsl::kBlurFragment);
    bloom_.Build(glsl::kFullscreenVertex, glsl::kBloomPrefilterFragment);
    glGenVertexArrays(1, &emptyVao_);
    glFrontFace(GL_CW);  // our triangles wind clockwise seen from the front
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    Log::Info(std::string("[Render] OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  }

  ~GlDevice() override {
    for (auto& [h, m] : meshes_) FreeMesh(m);
    for (auto& [h, t] : textures_) FreeTexture(t);
    for (auto& [k, f] : pairFbos_) glDeleteFramebuffers(1, &f);
    for (auto& [id, c] : customs_)
      if (c.program.id) glDeleteProgram(c.program.id);
    FreeScreenTarget();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (white_) glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &emptyVao_);
    for (Scratch* s : {&focus_, &glowA_, &glowB_, &glowC_, &blurA_, &blurB_}) FreeScratch(*s);
    for (Program* p : {&surface_, &shadow_, &blit_, &dof_, &blur_, &bloom_}) glDeleteProgram(p->id);
    for (Program& p : post_) glDeleteProgram(p.id);
  }

  bool IsNull() const override { return false; }
  int ScreenWidth() const override { return renderW_ > 0 ? renderW_ : DrawableWidth(); }
  int ScreenHeight() const override { return renderH_ > 0 ? renderH_ : DrawableHeight(); }
  void SetRenderResolution(int w, int h) override {
    renderW_ = w > 0 && h > 0 ? w : 0;
    renderH_ = w > 0 && h > 0 ? h : 0;
  }

  void SetTarget(RenderTexture* c0, RenderTexture* c1, int x, int y, int w, int h) override {
    GLuint fbo = 0;
    if (c0 && c1) {
      GlTexture& a = Rt(*c0);
      GlTexture& b = Rt(*c1);
      auto key = std::make_pair(c0->Gpu().handle, c1->Gpu().handle);
      auto it = pairFbos_.find(key);
      if (it == pairFbos_.end()) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, a.tex, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, b.tex, 0);
        if (a.depth) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, a.depth, 0);
        pairFbos_[key] = fbo;
      } else {
        fbo = it->second;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      const GLenum bufs[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
      glDrawBuffers(2, bufs);
    } else if (c0) {
      glBindFramebuffer(GL_FRAMEBUFFER, Rt(*c0).fbo);
      const GLenum buf = GL_COLOR_ATTACHMENT0;
      glDrawBuffers(1, &buf);
    } else if (GLuint screen = ScreenTarget()) {
      glBindFramebuffer(GL_FRAMEBUFFER, screen);
      const GLenum buf = GL_COLOR_ATTACHMENT0;
      glDrawBuffers(1, &buf);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDrawBuffer(GL_BACK);
    }
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
  }

  void Clear(bool color, bool depth, const Color& c) override {
    GLbitfield bits = 0;
    if (color) {
      glClearColor(c.r, c.g, c.b, c.a);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
      glDepthMask(GL_TRUE);
      glClearDepth(1.0);
      bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
  }

  void Draw(const DrawItem& item, const FrameUniforms& f) override {
    GlMesh* m = Upload(*item.mesh);
    if (!m || m->indexCount == 0) return;
    const Material& mat = *item.material;
    const Shader* shader = item.shader ? item.shader : mat.GetShader().get();
    ShaderProgram kind = shader ? shader->Program() : ShaderProgram::Standard;
    if (kind == ShaderProgram::Custom) {
      if (!UseCustom(*shader, item, f)) return;
    } else {
      UseSurface(kind, item, f);
    }
    ApplyMaterialState(mat, kind, item.uvSpace);
    DrawIndices(*m, item.submesh);
  }

  /// Our surface program with the material's properties, the lights, shadows and fog.
  void UseSurface(ShaderProgram kind, const DrawItem& item, const FrameUniforms& f) {
    const Material& mat = *item.material;
    Program& p = surface_;
    glUseProgram(p.id);
    p.Mat4("uModel", item.model);
    p.Mat4("uView", f.view);
    p.Mat4("uProj", f.projection);
    p.Vec3("uCameraPos", f.cameraPosition);
    p.Int("uUVSpace", item.uvSpace ? 1 : 0);
    bool lit = kind == ShaderProgram::Standard;
    p.Int("uLit", lit ? 1 : 0);
    bool vcol = kind == ShaderProgram::VertexColor || kind == ShaderProgram::Line || kind == ShaderProgram::Particle ||
                kind == ShaderProgram::Sprite;
    p.Int("uUseVertexColor", vcol && !item.mesh->Colors().empty() ? 1 : 0);
    Color col = mat.GetColor("_Color");
    glUniform4f(p.Loc("uColor"), col.r, col.g, col.b, col.a);
    p.Rgb("uEmission", mat.EmissionColor());
    p.Float("uGloss", mat.GetFloat("_Glossiness"));
    p.Int("uAlphaTest", mat.IsKeywordEnabled("_ALPHATEST_ON") ? 1 : 0);
    p.Float("uCutoff", mat.HasProperty("_Cutoff") ? mat.GetFloat("_Cutoff") : 0.5f);
    Texture* tex = item.mainTexture ? item.mainTexture : mat.GetTexture("_MainTex").get();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? TextureId(*tex) : White());
    p.Int("uMainTex", 0);
    p.Int("uUseTexture", tex ? 1 : 0);
    Vector2 sc = mat.GetTextureScale("_MainTex"), of = mat.GetTextureOffset("_MainTex");
    p.Vec4("uMainTexST", sc.x, sc.y, of.x, of.y);
    // Lights.
    int n = lit ? static_cast<int>(f.lights.size()) : 0;
    p.Int("uLightCount", n);
    for (int i = 0; i < n; ++i) {
      const LightData& l = f.lights[static_cast<size_t>(i)];
      std::string k = "[" + std::to_string(i) + "]";
      p.Int("uLightType" + k, l.type);
      p.Vec3("uLightPos" + k, l.position);
      p.Vec3("uLightDir" + k, l.direction);
      p.Rgb("uLightColor" + k, l.color);
      p.Float("uLightRange" + k, l.range);
      p.Vec2("uLightSpot" + k, l.spotCos, l.spotInnerCos);
    }
    p.Rgb("uAmbient", f.ambient);
    bool shadows = lit && f.shadows && item.receiveShadows;
    p.Int("uShadowOn", shadows ? 1 : 0);
    if (shadows) {
      int idx = 0;
      for (int i = 0; i < n; ++i)
        if (f.lights[static_cast<size_t>(i)].type == 0) { idx = i; break; }
      p.Int("uShadowLight", idx);
      p.Mat4("uShadowMatrix", f.shadowMatrix);
      p.Float("uShadowStrength", f.shadowStrength);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadowTex_);
      p.Int("uShadowMap", 1);
      glActiveTexture(GL_TEXTURE0);
    }
    int fog = f.fog.fog ? static_cast<int>(f.fog.fogMode) : 0;
    p.Int("uFogMode", fog);
    p.Rgb("uFogColor", f.fog.fogColor);
    glUniform3f(p.Loc("uFogParams"), f.fog.fogDensity, f.fog.fogStartDistance, f.fog.fogEndDistance);
  }

  /// A custom shader's program with its declared uniforms read from the material; false when its
  /// sources do not build.
  bool UseCustom(const Shader& shader, const DrawItem& item, const FrameUniforms& f) {
    Program* p = Custom(shader);
    if (!p) return false;
    const Material& mat = *item.material;
    glUseProgram(p->id);
    p->Mat4("uModel", item.model);
    p->Mat4("uView", f.view);
    p->Mat4("uProj", f.projection);
    p->Vec3("uCameraPos", f.cameraPosition);
    p->Int("uUVSpace", item.uvSpace ? 1 : 0);
    GLint unit = 0;
    for (const ShaderUniform& u : shader.Source().uniforms) {
      GLint loc = p->Loc(u.name);
      if (loc < 0) continue;  // declared but unused: the compiler dropped it
      const bool has = mat.HasProperty(u.name);
      const Vector4& d = u.defaultValue;
      switch (u.type) {
        case ShaderUniformType::Float:
          glUniform1f(loc, has ? mat.GetFloat(u.name) : d.x);
          break;
        case ShaderUniformType::Vector: {
          Vector4 v = has ? mat.GetVector(u.name) : d;
          glUniform4f(loc, v.x, v.y, v.z, v.w);
          break;
        }
        case ShaderUniformType::Color: {
          Color c = has ? mat.GetColor(u.name) : Color(d.x, d.y, d.z, d.w);
          glUniform4f(loc, c.r, c.g, c.b, c.a);
          break;
        }
        case ShaderUniformType::Texture: {
          Texture* t = u.name == "_MainTex" && item.mainTexture ? item.mainTexture : mat.GetTexture(u.name).get();
          glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
          glBindTexture(GL_TEXTURE_2D, t ? TextureId(*t) : White());
          glUniform1i(loc, unit++);
          break;
        }
      }
    }
    glActiveTexture(GL_TEXTURE0);
    return true;
  }

  /// The compiled program of a custom shader, built on first use; nullptr (logged once) when its
  /// sources do not compile or link.
  Program* Custom(const Shader& shader) {
    auto [it, added] = customs_.try_emplace(shader.Id());
    CustomProgram& c = it->second;
    if (added) {
      try {
        c.program.Build(std::string(glsl::kVertexPrelude) + shader.Source().vertex,
                        std::string(glsl::kFragmentPrelude) + shader.Source().fragment);
      } catch (const std::exception& e) {
        c.failed = true;
        Log::Error("[Render] shader " + shader.Name() + " does not build; its draws are skipped: " + e.what());
      }
    }
    return c.failed ? nullptr : &c.program;
  }

  /// Blending, depth and culling from the material. Draws in UV space test no depth and cull
  /// nothing: their triangles land where the unwrapped mesh puts them, facing either way.
  void ApplyMaterialState(const Material& mat, ShaderProgram kind, bool uvSpace) {
    bool transparent = mat.IsTransparent();
    if (mat.HasProperty("_SrcBlend") || mat.HasProperty("_DstBlend")) {
      int src = mat.HasProperty("_SrcBlend") ? mat.GetInt("_SrcBlend") : 1;
      int dst = mat.HasProperty("_DstBlend") ? mat.GetInt("_DstBlend") : 0;
      if (src == 1 && dst == 0) {
        glDisable(GL_BLEND);
      } else {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(src), BlendFactor(dst));
      }
    } else if (transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    if (uvSpace) {
      glDepthMask(GL_FALSE);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      return;
    }
    bool zwrite = mat.HasProperty("_ZWrite") ? mat.GetInt("_ZWrite") != 0 : !transparent;
    glDepthMask(zwrite ? GL_TRUE : GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    int cull = mat.HasProperty("_Cull") ? mat.GetInt("_Cull")
                                         : (kind == ShaderProgram::Standard || kind == ShaderProgram::Unlit ||
                                            kind == ShaderProgram::VertexColor || kind == ShaderProgram::Custom ? 2 : 0);
    if (cull == 0) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    }
  }

  bool BeginShadowPass(const Matrix4x4& vp, int size) override {
    if (size <= 0 || shadowFailed_) return false;
    if (!shadowFbo_) {
      glGenTextures(1, &shadowTex_);
      glGenFramebuffers(1, &shadowFbo_);
    }
    if (shadowSize_ != size) {
      // The map is (re)made at the size the quality setting asks for, so a lower setting also
      // frees the memory of a larger map.
      glBindTexture(GL_TEXTURE_2D, shadowTex_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
      ClampedSampler(GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("[Render] shadow map unavailable");
        shadowFailed_ = true;
        shadowSize_ = 0;
        return false;
      }
      shadowSize_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadow_.id);
    shadowVp_ = vp;
    return true;
  }

  void DrawShadowCaster(const DrawItem& item) override {
    GlMesh* m = Upload(*item.mesh);
    if (!m) return;
    shadow_.Mat4("uMVP", shadowVp_ * item.model);
    DrawIndices(*m, item.submesh);
  }

  void EndShadowPass() override { glDisable(GL_POLYGON_OFFSET_FILL); }
  int ShadowMapSize() const override { return shadowSize_; }

  void PostProcess(RenderTexture* source, const ScreenEffects& fx, const Matrix4x4& projection) override {
    NoteEffectsPass(fx);
    if (!source) return;
    GlTexture& scene = Rt(*source);
    // Each effect draws its own pass and buffer only while it shows: a pass of bloom at zero
    // intensity or of a blur of no size would cost time and change nothing.
    const bool bloom = fx.bloom && fx.bloomIntensity > 0.0f;
    const bool blur = fx.blur && fx.blurSize > 0.0f;
    const bool depthOfField = fx.depthOfField && scene.depth && !blur;  // under the menus' blur it would not show
    const float chromatic = fx.chromaticAberration ? std::clamp(fx.chromaticAberrationIntensity, 0.0f, 1.0f) : 0.0f;
    DofLens lens;
    if (depthOfField) lens = Lens(fx, scene.h);
    if (bloom || blur || depthOfField) {
      SavedTarget saved = SaveTarget();
      const int hw = std::max(1, (scene.w + 1) / 2), hh = std::max(1, (scene.h + 1) / 2);
      if (depthOfField) DrawDepthOfField(scene, lens, projection, hw, hh);
      if (bloom) DrawGlow(scene, fx.bloomThreshold, hw, hh);
      if (blur) DrawBlur(scene, fx.blurSize, std::max(1, fx.blurDownsample));
      RestoreTarget(saved);
    }
    const int variant = (depthOfField ? kPostDepthOfField : 0) | (chromatic > 0.0f ? kPostChromatic : 0) |
                        (bloom ? kPostBloom : 0);
    Program& p = post_[variant];
    glUseProgram(p.id);
    BindTexture(0, blur ? blurB_.tex : scene.tex);
    p.Int("uScene", 0);
    if (depthOfField) {
      BindTexture(1, scene.depth);
      BindTexture(2, focus_.tex);
      p.Int("uDepth", 1);
      p.Int("uFocus", 2);
      p.Mat4("uInvProj", projection.Inverse());
      p.Float("uFocusDistance", lens.focus);
      p.Float("uCocScale", lens.cocScale);
      p.Float("uMaxCoc", lens.maxCoc);
    }
    if (bloom) {
      BindTexture(3, glowC_.tex);
      p.Int("uGlow", 3);
      p.Float("uBloom", fx.bloomIntensity);
    }
    glActiveTexture(GL_TEXTURE0);
    p.Float("uChromatic", chromatic);
    p.Float("uExposureScale", fx.colorGrading ? std::exp2(fx.postExposure) : 1.0f);
    p.Float("uGamma", fx.colorGrading ? fx.gamma : 0.0f);
    p.Float("uVignette", fx.vignette ? fx.vignetteIntensity : 0.0f);
    p.Rgb("uVignetteColor", fx.vignetteColor);
    // The dim toward the vignette colour, then the fade, as one scale and offset:
    // mix(mix(c, v, a), f, b) = c (1 - a)(1 - b) + v a (1 - b) + f b.
    const float dim = fx.vignette ? std::clamp(fx.vignetteOpacity, 0.0f, 1.0f) : 0.0f;
    const float fade = std::clamp(fx.fade, 0.0f, 1.0f);
    const Color& v = fx.vignetteColor;
    const Color& f = fx.fadeColor;
    p.Float("uKeep", (1.0f - dim) * (1.0f - fade));
    p.Rgb("uTint", Color(v.r * dim * (1.0f - fade) + f.r * fade, v.g * dim * (1.0f - fade) + f.g * fade,
                         v.b * dim * (1.0f - fade) + f.b * fade));
    FullscreenState(false);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  long long EffectsBufferPasses() const override { return passesDrawn_; }

 private:
  /// A colour buffer of the effects pass (half-size depth of field, the glow, the menus' blur).
  struct Scratch {
    GLuint tex = 0, fbo = 0;
    int w = 0, h = 0;
  };
  struct SavedTarget {
    GLint fbo = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint scissor[4] = {0, 0, 0, 0};
  };
  /// The thin lens of the depth of field: the circle of confusion of a point at distance d is
  /// f² / (N (s - f)) * |d - s| / d on a film 24 mm high, here in pixels of the picture's height.
  struct DofLens {
    float focus = 0, cocScale = 0, maxCoc = 0;
  };
  static DofLens Lens(const ScreenEffects& fx, int height) {
    const float f = std::max(fx.focalLength, 1.0f) / 1000.0f;
    DofLens l;
    l.focus = std::max(fx.focusDistance, f + 0.01f);
    const float n = std::max(fx.aperture, 0.1f);
    l.cocScale = f * f / (n * (l.focus - f)) / 0.024f * static_cast<float>(height);
    l.maxCoc = std::max(2.0f, 0.05f * static_cast<float>(height));
    return l;
  }

  SavedTarget SaveTarget() const {
    SavedTarget t;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &t.fbo);
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    glGetIntegerv(GL_SCISSOR_BOX, t.scissor);
    return t;
  }
  void RestoreTarget(const SavedTarget& t) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(t.fbo));
    // The default framebuffer draws to its back buffer, a framebuffer object to its colour 0.
    const GLenum buf = t.fbo ? GL_COLOR_ATTACHMENT0 : GL_BACK;
    glDrawBuffers(1, &buf);
    glViewport(t.viewport[0], t.viewport[1], t.viewport[2], t.viewport[3]);
    glScissor(t.scissor[0], t.scissor[1], t.scissor[2], t.scissor[3]);
  }

  /// Makes (or resizes) the buffer and draws into all of it.
  void DrawInto(Scratch& s, int w, int h) {
    if (!s.fbo || s.w != w || s.h != h) {
      if (!s.fbo) {
        glGenTextures(1, &s.tex);
        glGenFramebuffers(1, &s.fbo);
      }
      glBindTexture(GL_TEXTURE_2D, s.tex);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      ClampedSampler(GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.tex, 0);
      s.w = w;
      s.h = h;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fbo);
    const GLenum buf = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buf);
    glViewport(0, 0, w, h);
    glScissor(0, 0, w, h);
  }
  void FreeScratch(Scratch& s) {
    if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
    if (s.tex) glDeleteTextures(1, &s.tex);
    s = Scratch{};
  }
  static void BindTexture(int unit, GLuint tex) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, tex);
  }
  void DrawPass() {
    ++passesDrawn_;
    FullscreenState(false);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  /// One direction of the separable blur of `src` into `dst`: seven taps `spacingX` or
  /// `spacingY` apart (in texture coordinates) along x or y, weighted exp(-i² * falloff).
  void BlurPass(GLuint src, Scratch& dst, int w, int h, bool horizontal, float spacingX, float spacingY,
                float falloff) {
    DrawInto(dst, w, h);
    Program& p = blur_;
    glUseProgram(p.id);
    BindTexture(0, src);
    p.Int("uSource", 0);
    p.Vec2("uStep", horizontal ? spacingX : 0.0f, horizontal ? 0.0f : spacingY);
    float weights[4], sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
      weights[i] = std::exp(-static_cast<float>(i * i) * falloff);
      sum += i == 0 ? weights[i] : 2.0f * weights[i];
    }
    for (float& weight : weights) weight /= sum;
    glUniform1fv(p.Loc("uWeight"), 4, weights);
    DrawPass();
  }

  void DrawDepthOfField(const GlTexture& scene, const DofLens& lens, const Matrix4x4& projection, int w, int h) {
    DrawInto(focus_, w, h);
    Program& p = dof_;
    glUseProgram(p.id);
    BindTexture(0, scene.tex);
    BindTexture(1, scene.depth);
    p.Int("uScene", 0);
    p.Int("uDepth", 1);
    p.Mat4("uInvProj", projection.Inverse());
    p.Float("uFocus", lens.focus);
    p.Float("uCocScale", lens.cocScale);
    p.Float("uMaxCoc", lens.maxCoc);
    DrawPass();
    glActiveTexture(GL_TEXTURE0);
  }

  /// The bloom glow: the bright parts at half size (each scene pixel thresholded on its own, so
  /// a small bright spot keeps its glow), blurred by a Gaussian of 3 scene pixels per tap over
  /// seven taps each way (the spread of the glow a 7 x 7 gather had at full size) into a quarter
  /// size picture: a glow that wide (about 5 scene pixels of deviation) holds nothing a quarter
  /// size picture scaled back up would lose. The result is glowC_.
  void DrawGlow(const GlTexture& scene, float threshold, int w, int h) {
    DrawInto(glowA_, w, h);
    Program& p = bloom_;
    glUseProgram(p.id);
    BindTexture(0, scene.tex);
    p.Int("uScene", 0);
    p.Float("uThreshold", threshold);
    DrawPass();
    const float sx = 3.0f / static_cast<float>(scene.w), sy = 3.0f / static_cast<float>(scene.h);
    const int qw = std::max(1, (w + 1) / 2), qh = std::max(1, (h + 1) / 2);
    BlurPass(glowA_.tex, glowB_, qw, qh, true, sx, sy, 1.0f / 6.0f);
    BlurPass(glowB_.tex, glowC_, qw, qh, false, sx, sy, 1.0f / 6.0f);
  }

  /// The menus' blur: seven taps each way, `size` / 3 scene pixels apart, weighted exp(-i² / 8),
  /// at the picture's size divided by `downsample`; the result is blurB_.
  void DrawBlur(const GlTexture& scene, float size, int downsample) {
    const int w = std::max(1, scene.w / downsample), h = std::max(1, scene.h / downsample);
    const float sx = size / 3.0f / static_cast<float>(scene.w), sy = size / 3.0f / static_cast<float>(scene.h);
    BlurPass(scene.tex, blurA_, w, h, true, sx, sy, 1.0f / 8.0f);
    BlurPass(blurA_.tex, blurB_, w, h, false, sx, sy, 1.0f / 8.0f);
  }

 public:
  void DrawFullscreen(Texture* src, const Material* material) override {
    Program& p = blit_;
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src ? TextureId(*src) : White());
    p.Int("uMainTex", 0);
    p.Int("uUseTexture", src ? 1 : 0);
    Color c = material ? material->GetColor("_Color") : Color::white();
    glUniform4f(p.Loc("uColor"), c.r, c.g, c.b, c.a);
    Vector2 sc = material ? material->GetTextureScale("_MainTex") : Vector2{1, 1};
    Vector2 of = material ? material->GetTextureOffset("_MainTex") : Vector2{0, 0};
    p.Vec4("uMainTexST", sc.x, sc.y, of.x, of.y);
    FullscreenState(material && material->IsTransparent());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  void ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::vector<uint8_t>& rgba) override {
    rgba.assign(static_cast<size_t>(std::max(0, w)) * std::max(0, h) * 4, 0);
    if (w <= 0 || h <= 0) return;
    if (src) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, Rt(*src).fbo);
      glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else if (GLuint screen = ScreenTarget()) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, screen);
      glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glReadBuffer(GL_BACK);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }

  void ReadWindowPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) override {
    rgba.assign(static_cast<size_t>(std::max(0, w)) * std::max(0, h) * 4, 0);
    if (w <= 0 || h <= 0) return;
    ComposeWindow();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }

  void CopyTexture(Texture& src, Texture& dst) override {
    auto* srt = dynamic_cast<RenderTexture*>(&src);
    auto* drt = dynamic_cast<RenderTexture*>(&dst);
    if (srt && drt) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, Rt(*srt).fbo);
      glReadBuffer(GL_COLOR_ATTACHMENT0);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Rt(*drt).fbo);
      glDisable(GL_SCISSOR_TEST);
      glBlitFramebuffer(0, 0, src.Width(), src.Height(), 0, 0, dst.Width(), dst.Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else if (drt) {
      SetTarget(drt, nullptr, 0, 0, dst.Width(), dst.Height());
      DrawFullscreen(&src, nullptr);
    } else if (srt) {
      GLuint id = TextureId(dst);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, Rt(*srt).fbo);
      glReadBuffer(GL_COLOR_ATTACHMENT0);
      glBindTexture(GL_TEXTURE_2D, id);
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, dst.Width(), dst.Height());
    } else {
      // Texture to texture without readable pixels: draw through a temporary target.
      auto tmp = RenderTexture::Make(dst.Width(), dst.Height(), 0);
      CreateRenderTexture(*tmp);
      SetTarget(tmp.get(), nullptr, 0, 0, dst.Width(), dst.Height());
      DrawFullscreen(&src, nullptr);
      CopyTexture(*tmp, dst);
    }
  }

  void CopyTargetColor(RenderTexture* src, int x, int y, int w, int h, RenderTexture& dst) override {
    GLuint from = src ? Rt(*src).fbo : ScreenTarget();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glReadBuffer(from ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Rt(dst).fbo);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  void CreateRenderTexture(RenderTexture& rt) override {
    uint32_t handle = ++lastHandle_;
    GlTexture t;
    t.w = rt.Width();
    t.h = rt.Height();
    glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    GLenum internal = rt.Format() == RenderTextureFormat::ARGBHalf ? GL_RGBA16F : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampler(rt, false);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    if (rt.DepthBits() > 0) {
      // A depth texture, so cameras that ask for one can sample it.
      glGenTextures(1, &t.depth);
      glBindTexture(GL_TEXTURE_2D, t.depth);
      GLenum df = rt.DepthBits() <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
      glTexImage2D(GL_TEXTURE_2D, 0, df, t.w, t.h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Warning("[Render] render texture incomplete: " + rt.Name());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    textures_[handle] = t;
    rt.Gpu() = GpuResource{Serial(), handle, rt.Version()};
  }

  void UploadTexture(Texture2D& t) override { TextureId(t); }

  void ReleaseTexture(uint32_t handle, bool) override {
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    FreeTexture(it->second);
    textures_.erase(it);
    for (auto p = pairFbos_.begin(); p != pairFbos_.end();) {
      if (p->first.first == handle || p->first.second == handle) {
        glDeleteFramebuffers(1, &p->second);
        p = pairFbos_.erase(p);
      } else {
        ++p;
      }
    }
  }

  void ReleaseMesh(uint32_t handle) override {
    auto it = meshes_.find(handle);
    if (it == meshes_.end()) return;
    FreeMesh(it->second);
    meshes_.erase(it);
  }

  void Present() override {
    ComposeWindow();
    SDL_GL_SwapWindow(window_);
  }
  void SetVSync(bool on) override {
    if (on) {
      if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
      SDL_GL_SetSwapInterval(0);
    }
  }

 private:
  /// With a render resolution of its own, the screen's picture scaled to fill the window's back
  /// buffer; drawn directly, the back buffer already holds it.
  void ComposeWindow() {
    GLuint screen = ScreenTarget();
    if (!screen) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, DrawableWidth(), DrawableHeight(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }

  int DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(1, w);
  }
  int DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(1, h);
  }

  /// The framebuffer that stands for the screen while the render resolution differs from the
  /// window's drawable size (made or resized on demand); 0 while the window is drawn directly.
  GLuint ScreenTarget() {
    if (renderW_ <= 0 || (renderW_ == DrawableWidth() && renderH_ == DrawableHeight())) {
      FreeScreenTarget();
      return 0;
    }
    if (screenFbo_ && screenW_ == renderW_ && screenH_ == renderH_) return screenFbo_;
    FreeScreenTarget();
    glGenRenderbuffers(1, &screenColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, renderW_, renderH_);
    glGenRenderbuffers(1, &screenDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, renderW_, renderH_);
    glGenFramebuffers(1, &screenFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("[Render] render resolution unavailable; drawing at the window's size");
      FreeScreenTarget();
      renderW_ = renderH_ = 0;
      return 0;
    }
    screenW_ = renderW_;
    screenH_ = renderH_;
    return screenFbo_;
  }
  void FreeScreenTarget() {
    if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
    if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
    if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
    screenFbo_ = screenColor_ = screenDepth_ = 0;
    screenW_ = screenH_ = 0;
  }

  void FullscreenState(bool blend) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (blend) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
  }

  void DrawIndices(const GlMesh& m, int submesh) {
    glBindVertexArray(m.vao);
    size_t first = 0, count = m.indexCount;
    if (submesh >= 0 && static_cast<size_t>(submesh) < m.submeshes.size()) {
      first = m.submeshes[static_cast<size_t>(submesh)].first;
      count = m.submeshes[static_cast<size_t>(submesh)].second;
    }
    if (count == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(uint32_t)));
  }

  GlMesh* Upload(const Mesh& mesh) {
    GpuResource& g = mesh.Gpu();
    if (g.device != Serial() || g.handle == 0) {
      g = GpuResource{Serial(), ++lastHandle_, 0};
      GlMesh m;
      glGenVertexArrays(1, &m.vao);
      glGenBuffers(1, &m.vbo);
      glGenBuffers(1, &m.ebo);
      meshes_[g.handle] = m;
    }
    GlMesh& m = meshes_[g.handle];
    if (g.uploaded == mesh.Version()) return &m;
    // Interleaved: position 3, normal 3, uv 2, uv2 2, colour 4, tangent 4 floats.
    const size_t stride = 18;
    size_t n = mesh.VertexCount();
    std::vector<float> data(n * stride, 0.0f);
    const auto& v = mesh.Vertices();
    const auto& nn = mesh.Normals();
    const auto& uv = mesh.UV();
    const auto& uv2 = mesh.UV2();
    const auto& col = mesh.Colors();
    const auto& tan = mesh.Tangents();
    for (size_t i = 0; i < n; ++i) {
      float* d = data.data() + i * stride;
      d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
      if (nn.size() == n) d[3] = nn[i].x, d[4] = nn[i].y, d[5] = nn[i].z;
      if (uv.size() == n) d[6] = uv[i].x, d[7] = uv[i].y;
      if (uv2.size() == n) d[8] = uv2[i].x, d[9] = uv2[i].y;
      if (col.size() == n)
        d[10] = col[i].r, d[11] = col[i].g, d[12] = col[i].b, d[13] = col[i].a;
      else
        d[10] = d[11] = d[12] = d[13] = 1.0f;
      if (tan.size() == n) d[14] = tan[i].x, d[15] = tan[i].y, d[16] = tan[i].z, d[17] = tan[i].w;
    }
    std::vector<uint32_t> idx;
    m.submeshes.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
      const auto& t = mesh.GetTriangles(s);
      size_t first = idx.size();
      for (int i : t)
        if (i >= 0 && static_cast<size_t>(i) < n) idx.push_back(static_cast<uint32_t>(i));
      idx.resize(first + (idx.size() - first) / 3 * 3);
      m.submeshes.emplace_back(first, idx.size() - first);
    }
    m.indexCount = idx.size();
    GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), usage);
    const int sizes[6] = {3, 3, 2, 2, 4, 4};
    size_t offset = 0;
    for (int a = 0; a < 6; ++a) {
      glEnableVertexAttribArray(static_cast<GLuint>(a));
      glVertexAttribPointer(static_cast<GLuint>(a), sizes[a], GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride * sizeof(float)),
                            reinterpret_cast<const void*>(offset * sizeof(float)));
      offset += static_cast<size_t>(sizes[a]);
    }
    g.uploaded = mesh.Version();
    return &m;
  }

  void ApplySampler(const Texture& t, bool mips) {
    GLint wrap = t.WrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                 : t.WrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                           : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = t.GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (mips)
      min = t.GetFilterMode() == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
            : t.GetFilterMode() == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                        : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  }

  GlTexture& Rt(RenderTexture& rt) {
    if (rt.Gpu().device != Serial() || !textures_.count(rt.Gpu().handle)) CreateRenderTexture(rt);
    GlTexture& t = textures_[rt.Gpu().handle];
    if (rt.Gpu().uploaded != rt.Version()) {
      glBindTexture(GL_TEXTURE_2D, t.tex);
      ApplySampler(rt, false);
      rt.Gpu().uploaded = rt.Version();
    }
    return t;
  }

  GLuint TextureId(Texture& tex) {
    if (tex.IsDestroyed()) return White();
    if (auto* rt = dynamic_cast<RenderTexture*>(&tex)) return Rt(*rt).tex;
    auto& t = static_cast<Texture2D&>(tex);
    GpuResource& g = t.Gpu();
    if (g.device != Serial() || !textures_.count(g.handle)) {
      g = GpuResource{Serial(), ++lastHandle_, 0};
      GlTexture gt;
      glGenTextures(1, &gt.tex);
      textures_[g.handle] = gt;
    }
    GlTexture& gt = textures_[g.handle];
    if (g.uploaded != t.Version() && t.IsReadable()) {
      glBindTexture(GL_TEXTURE_2D, gt.tex);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      GLint internal = GL_RGBA8;
      GLenum format = GL_RGBA;
      if (t.Format() == TextureFormat::RGB24) internal = GL_RGB8, format = GL_RGB;
      if (t.Format() == TextureFormat::Alpha8) internal = GL_R8, format = GL_RED;
      if (t.Format() == TextureFormat::ARGB4444) {
        // The packed words are A R G B from the high nibble down; GL's 4_4_4_4 reads R G B A, so
        // the channels are rearranged on upload rather than swizzled per sample.
        std::vector<uint16_t> rgba4(static_cast<size_t>(t.Width()) * t.Height());
        std::span<const uint8_t> raw = t.RawData();
        for (size_t i = 0; i < rgba4.size(); ++i) {
          const unsigned w = raw[2 * i] | (raw[2 * i + 1] << 8);
          rgba4[i] = static_cast<uint16_t>((w & 0x0fff) << 4 | (w >> 12));
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA4, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, rgba4.data());
      } else {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, t.Width(), t.Height(), 0, format, GL_UNSIGNED_BYTE, t.RawData().data());
      }
      if (t.Format() == TextureFormat::Alpha8) {
        const GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
      }
      bool mips = t.HasMipmaps() && t.MipmapsRequested();
      if (mips) glGenerateMipmap(GL_TEXTURE_2D);
      ApplySampler(t, mips);
      gt.w = t.Width();
      gt.h = t.Height();
      g.uploaded = t.Version();
    }
    return gt.tex;
  }

  GLuint White() {
    if (!white_) {
      const uint8_t px[4] = {255, 255, 255, 255};
      glGenTextures(1, &white_);
      glBindTexture(GL_TEXTURE_2D, white_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
  }

  void FreeMesh(GlMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
  }
  void FreeTexture(GlTexture& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteTextures(1, &t.depth);
    if (t.tex) glDeleteTextures(1, &t.tex);
  }

  SDL_Window* window_;
  // The final step of the effects pass, one program for each set of texture-reading effects.
  static constexpr int kPostDepthOfField = 1, kPostChromatic = 2, kPostBloom = 4, kPostVariants = 8;
  Program post_[kPostVariants];
  Program surface_, shadow_, blit_, dof_, blur_, bloom_;
  // The effects pass's buffers, made when an effect first needs them.
  Scratch focus_, glowA_, glowB_, glowC_, blurA_, blurB_;
  long long passesDrawn_ = 0;
  GLuint emptyVao_ = 0;
  GLuint white_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  bool shadowFailed_ = false;
  int renderW_ = 0, renderH_ = 0;  // the render resolution; 0: the window's drawable size
  GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
  int screenW_ = 0, screenH_ = 0;
  std::unordered_map<uint64_t, CustomProgram> customs_;
  Matrix4x4 shadowVp_;
  std::unordered_map<uint32_t, GlMesh> meshes_;
  std::unordered_map<uint32_t, GlTexture> textures_;
  std::map<std::pair<uint32_t, uint32_t>, GLuint> pairFbos_;
  uint32_t lastHandle_ = 0;
};

}  // namespace

std::unique_ptr<RenderDevice> MakeGlDevice(void* sdlWindow) {
  return std::make_unique<GlDevice>(static_cast<SDL_Window*>(sdlWindow));
}

}  // namespace engine
