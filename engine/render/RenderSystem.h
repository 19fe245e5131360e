#pragma once
// The renderer: an EngineSystem that draws every active camera at the end of each frame
// (Engine's Render hook) and pumps the window's events at its start. Made windowed (SDL2 window,
// OpenGL 3.3 through libepoxy) or headless (the null device: nothing is drawn, but the whole
// pipeline runs - hooks, culling, sorting, render texture clears - and the frame is recorded for
// tests). One instance per process: RenderSystem::Instance().
//
//   auto renderer = RenderSystem::CreateWindowed({.title = "Floppet"});   // or CreateHeadless()
//   engine.AddSystem(renderer.get());
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Rect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenState.h"
#include "engine/render/Window.h"
#include "engine/scene/EngineSystem.h"

namespace engine {

/// One draw of a frame, as recorded by every backend.
struct DrawRecord {
  std::string camera;
  std::string object;
  std::string material;
  std::string shader;
  int queue = 0;
  bool transparent = false;
  const Renderer* renderer = nullptr;
};

/// One camera's render of a frame.
struct CameraRecord {
  std::string camera;
  Rect pixelRect;
  bool toTexture = false;
  bool twoTargets = false;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color clearColor;
  int visible = 0;  // renderers that passed culling
  int culled = 0;   // renderers in the mask that were culled
  bool shadows = false;
  int shadowMapSize = 0;  // pixels a side of the shadow map drawn for this camera; 0: no shadow pass
  bool postProcessed = false;
  ScreenEffects effects;
  Matrix4x4 projection;
};

struct FrameRecord {
  long long frame = 0;
  std::vector<CameraRecord> cameras;
  std::vector<DrawRecord> draws;
  int Draws(std::string_view objectName) const;
};

class RenderSystem : public EngineSystem {
 public:
  /// The null renderer with a virtual screen of that size.
  static std::unique_ptr<RenderSystem> CreateHeadless(int width = 1280, int height = 720);
  /// A window and the GL renderer; throws std::runtime_error("No display: ...") without one.
  static std::unique_ptr<RenderSystem> CreateWindowed(const WindowOptions& options = {});
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  static RenderSystem& Instance();
  static RenderSystem* TryInstance();
  static bool HasInstance() { return TryInstance() != nullptr; }

  bool IsHeadless() const { return device_->IsNull(); }
  Window* GetWindow() const { return window_.get(); }
  RenderDevice& Device() { return *device_; }
  RenderSettings& Settings() { return settings_; }
  /// The size the screen is drawn at (see Screen).
  int ScreenWidth() const { return device_->ScreenWidth(); }
  int ScreenHeight() const { return device_->ScreenHeight(); }
  /// The display's DPI; 160 when it reports none, and headless.
  float ScreenDpi() const { return window_ ? window_->DisplayDpi() : 160.0f; }
  /// The display's current mode; headless, the virtual screen at 60 Hz.
  Resolution DisplayResolution() const;
  /// Draws the screen at width x height (1..8192, else std::invalid_argument("Invalid screen
  /// resolution")), scaled to fill the window, and switches full screen on or off.
  void SetResolution(int width, int height, bool fullscreen);
  bool FullScreen() const;
  void SetFullScreen(bool on);
  /// The sizes the display offers for SetResolution, largest first, each once (with its highest
  /// refresh rate). Headless: the virtual screen's mode unless SetHeadlessDisplayModes named
  /// others. A display that lists nothing gives its current mode alone.
  std::vector<Resolution> DisplayModes() const;
  void SetHeadlessDisplayModes(std::vector<Resolution> modes) { headlessModes_ = std::move(modes); }
  /// Waiting for the display's refresh before presenting (adaptive where the driver has it);
  /// switchable while the game runs. Headless the choice is kept and reported.
  bool VSync() const { return vsync_; }
  void SetVSync(bool on);
  /// Seconds, Screen::kNeverSleep (-1) or Screen::kSystemSetting (-2); other negative values
  /// throw std::invalid_argument("Invalid sleep timeout").
  void SetSleepTimeout(int seconds);
  ScreenState& GetScreenState() { return screen_; }

  /// Size of the directional light's shadow map, or no shadow pass at all (Off). High at start.
  ShadowQuality GetShadowQuality() const { return shadowQuality_; }
  void SetShadowQuality(ShadowQuality q) { shadowQuality_ = q; }
  /// Metres from the camera beyond which a renderer casts no shadow (0: no limit, at start);
  /// negative or not-a-number values are taken as 0.
  float ShadowDistance() const { return shadowDistance_; }
  void SetShadowDistance(float metres);
  /// Both at once from a level of the video settings (ShadowLevel::ForLevel).
  void SetShadowLevel(int level);
  /// Pixels a side of the shadow map of a quality level (0 for Off).
  static int ShadowMapSize(ShadowQuality q);
  /// Shadow passes drawn since the renderer was made: one per camera and frame that has a
  /// shadowing directional light, a quality above Off and shadow casters in view.
  long long ShadowPassCount() const { return shadowPasses_; }

  /// Every SDL event of the window's pump (an opaque SDL_Event*), for the input layer:
  ///   renderer->SdlEvents().Subscribe([&](const void* e) { input.ProcessEvent(e); });
  /// Add the renderer to the engine before the input system, so a frame's events arrive before
  /// input samples them. Headless there is no window and nothing is pumped unless
  /// SetPumpEventsWhenHeadless(true) (then SDL's queue is drained here, if SDL's events run).
  Event<const void*>& SdlEvents() { return sdlEvents_; }
  void SetPumpEventsWhenHeadless(bool on) { pumpHeadless_ = on; }

  // --- EngineSystem ---
  void BeforeFrame() override;
  void Render() override { RenderFrame(); }

  /// Renders every active camera (render-texture cameras first, then by depth), sends the
  /// renderers' visible/hidden notifications, writes pending screenshots and presents.
  void RenderFrame();
  /// One camera's render: pre-cull hooks, culling, pre-render hooks, shadows, opaque then
  /// transparent draws, screen effects, post-render hooks.
  void RenderCamera(Camera& camera);
  /// A camera's hooks alone, for a headless frame nobody looks at.
  void RunCameraHooks(Camera& camera);
  const FrameRecord& LastFrame() const { return last_; }
  /// Headless, a frame walks the scene for drawing (culling, sorting, draws, the renderers'
  /// visible/hidden notifications, LastFrame's cameras and draws) only while this is on or a
  /// screenshot or capture is pending: a dedicated host has no one to draw for. The cameras'
  /// hooks run either way. Windowed, every frame is drawn. Off by default; tests that read
  /// LastFrame turn it on.
  void SetRecordDraws(bool on) { recordDraws_ = on; }
  bool RecordDraws() const { return recordDraws_; }
  /// Whether the coming frame is drawn (windowed, recording, or a screenshot or capture pending):
  /// what only feeds the drawing (a canvas's layout and batch) need not be made otherwise.
  bool DrawsFrames() const { return !IsHeadless() || recordDraws_ || !pendingShots_.empty() || pendingCapture_; }

  /// Draws `src` into `dst` (nullptr: the screen) through `material` (nullptr: a plain copy).
  void Blit(Texture* src, RenderTexture* dst, const Material* material = nullptr);
  /// Copies the pixels of one texture into another of the same size.
  void CopyTexture(Texture& src, Texture& dst);
  /// Draws `mesh` with `material` into `target` (and `second`, which receives the shader's
  /// second output) with each vertex placed at its first UV coordinate, (0, 0) the target's
  /// lower-left and (1, 1) its upper-right corner: painting into a mesh's texture, or baking a
  /// look into it. The targets keep what they hold (nothing is cleared); there is no depth test
  /// and no culling; blending follows the material. `model` is the object-to-world matrix the
  /// shader sees (uModel), `submesh` -1 draws every triangle. A destroyed target draws nothing
  /// (logged). Headless the call is accepted and draws nothing.
  void DrawMeshInUVSpace(const Mesh& mesh, const Material& material, RenderTexture& target,
                         RenderTexture* second = nullptr, const Matrix4x4& model = Matrix4x4::identity(),
                         int submesh = -1);

  /// Writes the next rendered frame to a PNG file at `path`.
  void CaptureScreenshot(const std::string& path);
  /// Renders a frame and returns what it put on the screen (before presenting).
  std::shared_ptr<Texture2D> RenderAndCapture();

  RenderTexture* ActiveTarget() const { return active_; }
  void SetActiveTarget(RenderTexture* rt);
  void UploadTexture(Texture2D& t) { device_->UploadTexture(t); }

 private:
  RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<RenderDevice> device);
  struct Item {
    Renderer* renderer;
    const Mesh* mesh;
    Matrix4x4 model;
    const Material* material;
    int submesh;
    int queue;
    float distance;
  };
  void CollectLights(FrameUniforms& frame, const Light** shadowLight);
  void RenderShadows(const Light& light, const std::vector<Item>& items, FrameUniforms& frame);
  std::shared_ptr<Texture2D> ReadScreen();
  RenderTexture& Intermediate(int w, int h);

  std::unique_ptr<Window> window_;
  std::unique_ptr<RenderDevice> device_;
  RenderSettings settings_;
  Event<const void*> sdlEvents_;
  Event<const void*>::Token windowToken_ = 0;
  FrameRecord last_, current_;
  std::vector<std::string> pendingShots_;
  std::shared_ptr<RenderTexture> intermediate_;
  RenderTexture* active_ = nullptr;  // cleared by the texture when it is released
  std::shared_ptr<Texture2D>* pendingCapture_ = nullptr;
  long long frames_ = 0;
  bool pumpHeadless_ = false;
  bool recordDraws_ = false;
  ScreenState screen_;
  Resolution headlessDisplay_;
  ShadowQuality shadowQuality_ = ShadowQuality::High;
  float shadowDistance_ = 0.0f;
  std::vector<Resolution> headlessModes_;
  bool vsync_ = true;
  long long shadowPasses_ = 0;
};

}  // namespace engine
