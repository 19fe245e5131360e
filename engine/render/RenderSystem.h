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
  int ScreenWidth() const { return device_->ScreenWidth(); }
  int ScreenHeight() const { return device_->ScreenHeight(); }
  /// The display's DPI; headless, a desktop's 96.
  float ScreenDpi() const { return window_ ? window_->DisplayDpi() : 96.0f; }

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
  const FrameRecord& LastFrame() const { return last_; }

  /// Draws `src` into `dst` (nullptr: the screen) through `material` (nullptr: a plain copy).
  void Blit(Texture* src, RenderTexture* dst, const Material* material = nullptr);
  /// Copies the pixels of one texture into another of the same size.
  void CopyTexture(Texture& src, Texture& dst);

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
};

}  // namespace engine
