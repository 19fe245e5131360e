#pragma once
// The graphics device behind the renderer: the OpenGL backend or the null backend of headless
// runs. The pipeline (RenderSystem) decides what is drawn, where and in which order; a device only
// executes those calls. Internal to engine/render.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenEffects.h"

namespace engine {

class Mesh;
class Material;
class Shader;
class Texture;
class Texture2D;
class RenderTexture;

/// One light as the shaders see it (world space).
struct LightData {
  int type = 0;  // 0 directional, 1 point, 2 spot
  Vector3 position;
  Vector3 direction;  // where the light shines
  Color color;        // colour times intensity
  float range = 10.0f;
  float spotCos = 0.0f;      // cosine of half the spot angle
  float spotInnerCos = 0.0f;
};

/// Everything a draw needs besides the mesh and material.
struct FrameUniforms {
  Matrix4x4 view;
  Matrix4x4 projection;
  Vector3 cameraPosition;
  std::vector<LightData> lights;
  Color ambient;
  RenderSettings fog;  // fog fields only
  bool shadows = false;
  Matrix4x4 shadowMatrix;  // world to shadow-map clip space
  int shadowSize = 0;      // pixels a side of the shadow map
  float shadowStrength = 1.0f;
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model;
  int submesh = -1;  // -1: every triangle
  Texture* mainTexture = nullptr;  // in place of the material's "_MainTex" when set
  bool receiveShadows = true;
  const Shader* shader = nullptr;  // in place of the material's shader when set (replacement)
  bool uvSpace = false;  // each vertex lands at its first UV coordinate of the target, no depth test
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual bool IsNull() const = 0;
  uint64_t Serial() const { return serial_; }

  /// Size of the default target (the window's drawable, or the headless screen).
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  /// The size the screen is drawn at; a size that differs from the window's is drawn off-screen
  /// and scaled to fill the window when presented. 0 x 0: the window's own size (headless: the
  /// size the device was made with).
  virtual void SetRenderResolution(int width, int height) = 0;

  /// Targets: colour 0 (nullptr: the screen), an optional second colour target, and the
  /// viewport in pixels of the target.
  virtual void SetTarget(RenderTexture* color0, RenderTexture* color1, int x, int y, int w, int h) = 0;
  virtual void Clear(bool color, bool depth, const Color& c) = 0;
  virtual void Draw(const DrawItem& item, const FrameUniforms& frame) = 0;
  /// Depth-only draws from the shadow light into a square map of `size` pixels a side; Begin
  /// returns false when shadows are unsupported (the null device).
  virtual bool BeginShadowPass(const Matrix4x4& lightViewProj, int size) = 0;
  virtual void DrawShadowCaster(const DrawItem& item) = 0;
  virtual void EndShadowPass() = 0;
  /// Pixels a side of the shadow map the device holds (0: none made yet).
  virtual int ShadowMapSize() const = 0;
  /// Screen effects over the current target's viewport: `source` holds the scene picture and
  /// its depth (nullptr: the effects are only recorded, as the headless device does), drawn with
  /// `projection` (depth of field turns depth back into distance through it).
  virtual void PostProcess(RenderTexture* source, const ScreenEffects& fx, const Matrix4x4& projection) = 0;
  /// Effects passes since the device was made, and the effects of the last one as it received them.
  long long EffectsPassCount() const { return effectsPasses_; }
  const ScreenEffects& LastEffectsPass() const { return lastEffects_; }
  /// Passes the effects passes drew into buffers of their own before their final step (depth of
  /// field, the bloom glow, the menus' blur), since the device was made; an effect at zero weight
  /// draws none. The null device draws none.
  virtual long long EffectsBufferPasses() const { return 0; }
  /// Fullscreen draw of `material` (or a plain copy) with `src` as "_MainTex" into the current target.
  virtual void DrawFullscreen(Texture* src, const Material* material) = 0;
  /// RGBA8 pixels, rows bottom-up, of a rectangle of a render target (nullptr: the screen).
  virtual void ReadPixels(RenderTexture* src, int x, int y, int w, int h, std::vector<uint8_t>& rgba) = 0;
  /// RGBA8 pixels, rows bottom-up, of the window as presenting the screen fills it: the screen
  /// scaled to the window's pixels while a render resolution of its own is set, else the screen
  /// itself (which a present may have swapped away). Headless, the screen.
  virtual void ReadWindowPixels(int x, int y, int w, int h, std::vector<uint8_t>& rgba) = 0;
  virtual void CopyTexture(Texture& src, Texture& dst) = 0;
  /// Copies the colour of the rectangle (x, y, w, h) of a render target (nullptr: the screen)
  /// to the lower-left corner of `dst`, so a pass drawn into `dst` starts from that picture.
  virtual void CopyTargetColor(RenderTexture* src, int x, int y, int w, int h, RenderTexture& dst) = 0;
  virtual void CreateRenderTexture(RenderTexture& rt) = 0;
  virtual void UploadTexture(Texture2D& t) = 0;
  virtual void ReleaseTexture(uint32_t handle, bool renderTexture) = 0;
  virtual void ReleaseMesh(uint32_t handle) = 0;
  virtual void Present() = 0;
  virtual void SetVSync(bool on) = 0;

 protected:
  RenderDevice();
  /// Every device's PostProcess calls this first.
  void NoteEffectsPass(const ScreenEffects& fx) {
    ++effectsPasses_;
    lastEffects_ = fx;
  }

 private:
  uint64_t serial_;
  long long effectsPasses_ = 0;
  ScreenEffects lastEffects_;
};

std::unique_ptr<RenderDevice> MakeNullDevice(int width, int height);
/// The OpenGL device on a window's context (an SDL_Window* passed opaquely).
std::unique_ptr<RenderDevice> MakeGlDevice(void* sdlWindow);

}  // namespace engine
