/*
 * Runs the frame for one renderer per process: RenderFrame orders the cameras, and RenderCamera
 * takes each through hooks, culling, sorting, lights, shadows, clear, draws and effects, while a
 * frame record notes what was done. One global pointer marks the live renderer; construction sets
 * it, destruction clears it, and resource release and the settings lookup go through it. The
 * device holds a current target, so each pass sets its own before it clears or draws. Window,
 * resolution and shadow options sit beside the frame code and take effect through the state it
 * reads. Screenshots are queued or requested first and read back inside RenderFrame, before the
 * present.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/PngCodec.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/scene/Engine.h"

namespace engine {

namespace {

RenderSystem* g_instance = nullptr;  // the documented one-per-process renderer
// Atomic, so two devices can't get the same number even when made on different threads.
std::atomic<uint64_t> g_deviceSerial{0};

// Walks a copied list of pointers, because f may add components and so invalidate an iterator over
// the object's own list. Enabled() is asked just before each call, so a component switched off by
// an earlier one in the same walk is skipped, and one added during the walk waits for the next.
// The listed components must stay alive until the walk ends.
template <typename F>
void ForEachComponent(Object& o, F&& f) {
  std::vector<Component*> comps;
  for (auto& c : o.Components()) comps.push_back(c.get());
  for (Component* c : comps)
    if (c->Enabled()) f(*c);
}

}  // namespace

// The increment comes before the read, so the first device gets serial 1 and 0 stays free to mean
// "no device" in ReleaseGpuResource.
RenderDevice::RenderDevice() : serial_(++g_deviceSerial) {}

// Frees a GPU copy only on the device that made it. Handles are plain numbers that a later device
// may hand out again: a resource stamped with serial 1 that dies while device 2 is live is just
// forgotten, since freeing its handle there could delete something else.
void ReleaseGpuResource(GpuResource& r, GpuKind kind) {
  if (r.device != 0 && g_instance && g_instance->Device().Serial() == r.device && r.handle != 0) {
    if (kind == GpuKind::Mesh)
      g_instance->Device().ReleaseMesh(r.handle);
    else
      g_instance->Device().ReleaseTexture(r.handle, kind == GpuKind::RenderTexture);
  }
  // Reset on both paths, so the owner drops the old handle even when there was no device to free
  // it on.
  r = GpuResource{};
}

RenderSettings& RenderSettings::Current() { return RenderSystem::Instance().Settings(); }

// With the default Linear range of 0 to 300, a distance of 75 gives (300 - 75) / 300 = 0.75. With
// density 0.01 both exponential modes give about 0.37 at distance 100; at 200 Exponential gives
// about 0.14 and ExponentialSquared about 0.02, so the squared form stays clearer near and closes
// faster far away.
float RenderSettings::FogFactor(float d) const {
  if (!fog) return 1.0f;
  switch (fogMode) {
    case FogMode::Linear:
      // An empty or reversed range would divide by zero or turn the ramp round, so it becomes a
      // hard step at the end distance.
      return fogEndDistance > fogStartDistance
                 ? Mathf::Clamp01((fogEndDistance - d) / (fogEndDistance - fogStartDistance))
                 : (d < fogEndDistance ? 1.0f : 0.0f);
    case FogMode::Exponential:
      return Mathf::Clamp01(std::exp(-fogDensity * d));
    case FogMode::ExponentialSquared:
    default: {
      float k = fogDensity * d;
      return Mathf::Clamp01(std::exp(-k * k));
    }
  }
}

Color RenderSettings::SkyClearColor() const {
  Color c = skyColor * skyTint;
  if (skybox && skybox->HasProperty("_Tint")) c = c * skybox->GetColor("_Tint");
  // Set after the tints, whose alpha would otherwise make the background translucent.
  c.a = 1.0f;
  return c;
}

// Counts draw records, not objects: an object drawn with two materials by two cameras counts 4,
// and objects that share a name are counted together.
int FrameRecord::Draws(std::string_view name) const {
  return static_cast<int>(std::count_if(draws.begin(), draws.end(), [&](const DrawRecord& d) { return d.object == name; }));
}

// --- creation ---

RenderSystem::RenderSystem(std::unique_ptr<Window> window, std::unique_ptr<RenderDevice> device)
    : window_(std::move(window)), device_(std::move(device)) {
  // Thrown before g_instance is touched. A constructor that throws never runs its destructor body,
  // so the first renderer stays registered.
  if (g_instance) throw std::logic_error("A renderer already exists");
  g_instance = this;
  // Window events are passed on through the renderer's own sdlEvents_, the same signal BeforeFrame
  // feeds in headless runs, so listeners subscribe in one place either way.
  if (window_) windowToken_ = window_->sdlEvents.Subscribe([this](const void* e) { sdlEvents_.Invoke(e); });
}

RenderSystem::~RenderSystem() {
  // Leaves the engine first, so it holds no pointer to a renderer that is being taken apart.
  if (Engine::HasInstance()) Engine::Instance().RemoveSystem(this);
  // Dropped while the renderer is still registered and the device alive, so the texture's GPU copy
  // can still be released.
  intermediate_.reset();
  // From here on, meshes and textures that die find no renderer and only forget their copies.
  g_instance = nullptr;
  device_.reset();  // before the window, whose GL context it uses
  window_.reset();
}

std::unique_ptr<RenderSystem> RenderSystem::CreateHeadless(int width, int height) {
  std::unique_ptr<RenderSystem> rs(new RenderSystem(nullptr, MakeNullDevice(width, height)));
  rs->headlessDisplay_ = Resolution{rs->ScreenWidth(), rs->ScreenHeight(), 60};
  return rs;
}

std::unique_ptr<RenderSystem> RenderSystem::CreateWindowed(const WindowOptions& options) {
  // The constructor checks this too, but only after a window and its device would already have
  // been made.
  if (g_instance) throw std::logic_error("A renderer already exists");
  auto window = Window::Open(options);
  auto device = MakeGlDevice(window->NativeHandle());
  device->SetVSync(options.vsync);
  std::unique_ptr<RenderSystem> rs(new RenderSystem(std::move(window), std::move(device)));
  rs->vsync_ = options.vsync;
  return rs;
}

RenderSystem& RenderSystem::Instance() {
  if (!g_instance) throw std::logic_error("No renderer");
  return *g_instance;
}

RenderSystem* RenderSystem::TryInstance() { return g_instance; }

void RenderSystem::SetActiveTarget(RenderTexture* rt) { active_ = rt; }

// --- screen ---

Resolution RenderSystem::DisplayResolution() const {
  Resolution r = headlessDisplay_;
  // On failure all three fields are replaced, so nothing the query may have half filled in
  // survives.
  if (window_ && !window_->DisplayMode(r.width, r.height, r.refreshRate))
    r = Resolution{window_->DrawableWidth(), window_->DrawableHeight(), 60};
  return r;
}

// The size is checked before anything changes, so a rejected call leaves both the full-screen
// state and the drawing size as they were. The device's 0 x 0 setting (the window's own size)
// can't be reached from here, because sizes below 1 throw.
void RenderSystem::SetResolution(int width, int height, bool fullscreen) {
  if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize)
    throw std::invalid_argument("Invalid screen resolution");
  SetFullScreen(fullscreen);
  device_->SetRenderResolution(width, height);
  Log::Info("[Render] drawing at " + std::to_string(width) + "x" + std::to_string(height) +
            (fullscreen ? ", full screen" : ""));
}

bool RenderSystem::FullScreen() const { return window_ ? window_->Fullscreen() : screen_.fullscreen; }

void RenderSystem::SetFullScreen(bool on) {
  if (window_) {
    // Asks the window only on a real change, so repeating the current setting causes no mode
    // switch.
    if (window_->Fullscreen() != on) window_->SetFullscreen(on);
  } else {
    screen_.fullscreen = on;
  }
}

// Gives one entry per size, at the highest refresh rate listed for it, largest width first and
// then largest height. For example 1280x720 at 60, 1920x1080 at 60 and 1920x1080 at 144 become
// 1920x1080 at 144, then 1280x720 at 60.
std::vector<Resolution> RenderSystem::DisplayModes() const {
  std::vector<Resolution> listed = window_ ? window_->DisplayModes() : headlessModes_;
  if (listed.empty()) listed.push_back(DisplayResolution());
  std::vector<Resolution> modes;
  for (const Resolution& r : listed) {
    if (r.width < 1 || r.height < 1) continue;
    auto same = std::find_if(modes.begin(), modes.end(),
                             [&](const Resolution& m) { return m.width == r.width && m.height == r.height; });
    if (same == modes.end()) modes.push_back(r);
    else same->refreshRate = std::max(same->refreshRate, r.refreshRate);
  }
  std::stable_sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
    return a.width != b.width ? a.width > b.width : a.height > b.height;
  });
  return modes;
}

void RenderSystem::SetVSync(bool on) {
  // The device sets the swap interval of the context it presents with; the window keeps the
  // choice it reports.
  device_->SetVSync(on);
  if (window_) window_->SetVSync(on);
  vsync_ = on;
}

// Zero, negative and NaN distances all end as 0, which RenderShadows takes as no limit.
void RenderSystem::SetShadowDistance(float metres) { shadowDistance_ = metres > 0.0f ? metres : 0.0f; }

// Overwrites both the quality and any distance set earlier. Level 0 stores distance 0, which alone
// would mean "no limit"; it is the Off quality that stops the shadows.
void RenderSystem::SetShadowLevel(int level) {
  ShadowLevel l = ShadowLevel::ForLevel(level);
  shadowQuality_ = l.quality;
  SetShadowDistance(l.distance);
}

// Levels 3 and 4 use the same map size and differ only in reach, so level 4 can spread the same
// pixels over more ground. Out-of-range levels are clamped: -3 gives level 0 and 9 gives level 4.
ShadowLevel ShadowLevel::ForLevel(int level) {
  static const ShadowLevel levels[kLevels] = {{ShadowQuality::Off, 0.0f},
                                              {ShadowQuality::Low, 20.0f},
                                              {ShadowQuality::Medium, 40.0f},
                                              {ShadowQuality::High, 80.0f},
                                              {ShadowQuality::High, 150.0f}};
  return levels[std::clamp(level, 0, kLevels - 1)];
}

// Only -1 turns the window's screen saver off; every other accepted value, 0 and -2 included,
// turns it on. The seconds themselves are stored but not passed to the window.
void RenderSystem::SetSleepTimeout(int seconds) {
  if (seconds < -2) throw std::invalid_argument("Invalid sleep timeout");
  screen_.sleepTimeout = seconds;
  if (window_) window_->SetScreenSaverEnabled(seconds != -1);
}

// Off and values outside the enum give 0, which RenderShadows takes as "no pass".
int RenderSystem::ShadowMapSize(ShadowQuality q) {
  switch (q) {
    case ShadowQuality::Low: return 512;
    case ShadowQuality::Medium: return 1024;
    case ShadowQuality::High: return 2048;
    case ShadowQuality::Off:
    default: return 0;
  }
}

// --- frame ---

void RenderSystem::BeforeFrame() {
  if (window_) {
    window_->PumpEvents();
    // Closing the window only asks the engine to quit; the renderer and its window stay up until
    // they are destroyed.
    if (window_->CloseRequested() && Engine::HasInstance()) Engine::Instance().RequestQuit();
  } else if (pumpHeadless_ && SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdlEvents_.Invoke(&e);
  }
}

void RenderSystem::RenderFrame() {
  current_ = FrameRecord{};
  current_.frame = ++frames_;
  // A copy, so sorting leaves the shared camera order alone and a hook that adds a camera doesn't
  // disturb this frame's walk.
  std::vector<Camera*> cams = Camera::AllCameras();
  // Cameras that feed render textures draw before the ones that put them on screen.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    // Equal cameras keep their AllCameras order because the sort is stable: screen A, texture B,
    // screen C draw as B, A, C.
    bool at = a->TargetTexture() != nullptr, bt = b->TargetTexture() != nullptr;
    return at != bt ? at : false;
  });
  // The camera hooks still run when nothing is drawn, so code that relies on them keeps working.
  // Queued screenshots stay queued until a frame is drawn.
  if (!DrawsFrames()) {
    for (Camera* c : cams) RunCameraHooks(*c);
    last_ = std::move(current_);
    return;
  }
  // Clears the whole screen once, so parts that no camera's viewport covers are black and don't
  // show an old frame.
  device_->SetTarget(nullptr, nullptr, 0, 0, ScreenWidth(), ScreenHeight());
  device_->Clear(true, true, Color::black());
  for (Camera* c : cams) RenderCamera(*c);
  if (Engine::HasInstance())
    for (Renderer* r : Engine::Instance().FindObjectsOfType<Renderer>(true)) {
      // RenderCamera raises the flag for whichever camera kept the renderer, so it can be read and
      // lowered only after the last camera. A renderer that a hook disabled after culling counts
      // as not seen.
      bool seen = r->seenThisFrame_ && r->IsActiveAndEnabled();
      r->seenThisFrame_ = false;
      r->SetVisible(seen);
    }
  // One read and one encoding serve every queued path. A failed write is logged and not tried
  // again, since the list is emptied afterwards.
  if (!pendingShots_.empty()) {
    auto shot = ReadScreen();
    std::vector<uint8_t> png = shot->EncodeToPNG();
    for (auto& path : pendingShots_) {
      std::ofstream f(path, std::ios::binary);
      if (!f || !f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size())))
        Log::Error("[Render] could not write screenshot " + path);
      else
        Log::Info("[Render] screenshot written to " + path);
    }
    pendingShots_.clear();
  }
  if (pendingCapture_) *pendingCapture_ = ReadScreen();
  last_ = std::move(current_);
  device_->Present();
}

// Fills frame.lights in order of importance and hands back the light that throws shadows, or
// nullptr when none of the kept lights qualifies.
void RenderSystem::CollectLights(FrameUniforms& frame, const Light** shadowLight) {
  *shadowLight = nullptr;
  if (!Engine::HasInstance()) return;
  std::vector<Light*> lights = Engine::Instance().FindObjectsOfType<Light>();
  // Lights that add nothing go before the limit is applied, or they could take a slot from one
  // that does.
  std::erase_if(lights, [](Light* l) { return !l->Enabled() || l->Intensity() <= 0.0f; });
  // Directional lights first, then by intensity, so the strongest survive the per-draw limit.
  std::stable_sort(lights.begin(), lights.end(), [](Light* a, Light* b) {
    bool ad = a->Type() == LightType::Directional, bd = b->Type() == LightType::Directional;
    if (ad != bd) return ad;
    return a->Intensity() > b->Intensity();
  });
  for (Light* l : lights) {
    if (frame.lights.size() >= static_cast<size_t>(Light::kMaxLights)) break;
    LightData d;
    d.type = static_cast<int>(l->Type());
    d.position = l->GetTransform().Position();
    d.direction = l->GetTransform().Forward();
    Color c = l->GetColor();
    d.color = Color(c.r * l->Intensity(), c.g * l->Intensity(), c.b * l->Intensity(), 1.0f);
    d.range = l->Range();
    // The spot angle is the full cone, so it is halved; the clamp keeps the half angle below 90
    // degrees. An angle of 60 gives a half of 30 and spotCos of about 0.866; the inner cone at 80
    // percent is 24 degrees, about 0.914. The inner cosine is the larger one.
    float half = Mathf::Clamp(l->SpotAngle(), 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
    d.spotCos = std::cos(half);
    d.spotInnerCos = std::cos(half * 0.8f);
    frame.lights.push_back(d);
    // The list is sorted, so the first match is the strongest directional light that casts
    // shadows.
    if (!*shadowLight && l->Type() == LightType::Directional && l->Shadows() != LightShadows::None) *shadowLight = l;
  }
}

// Fits an orthographic box along the light's direction around the bounds of every caster and draws
// their depth into the map. The shadow fields of frame are written only after the pass has run, so
// each early return leaves frame.shadows false and the camera draws without shadows. The same
// casts test must drive both loops, or something could be drawn that the box wasn't fitted to.
void RenderSystem::RenderShadows(const Light& light, const std::vector<Item>& items, FrameUniforms& frame) {
  // Far casters leave the pass: the map then spans only what is near enough to show the detail.
  auto casts = [&](const Item& it) {
    return it.renderer->CastShadows() && !it.material->IsTransparent() &&
           (shadowDistance_ <= 0.0f || it.distance <= shadowDistance_);
  };
  bool any = false;
  Bounds b;
  for (const Item& it : items) {
    if (!casts(it)) continue;
    Bounds rb = TransformBounds(it.mesh->GetBounds(), it.model);
    if (!any) b = rb; else b.Encapsulate(rb);
    any = true;
  }
  if (!any) return;
  // Half the box's diagonal is the radius of a sphere around it, so the casters fit whichever way
  // the light is turned. The minimum keeps the projection from collapsing for a tiny or flat
  // caster.
  float radius = std::max(0.5f, b.extents.Magnitude());
  Quaternion rot = light.GetTransform().Rotation();
  Vector3 dir = rot * Vector3::forward();
  // Backing off two radii puts the sphere well inside the depth range: with radius 10 the casters
  // lie 10 to 30 from the eye, between the near plane at 0.01 and the far plane at 40.
  Vector3 eye = b.center - dir * (radius * 2.0f);
  // The light looks along its local +Z while the projection expects a view down -Z, hence the flip
  // after the inverse transform.
  Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(eye, rot, Vector3::one()).Inverse();
  Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.0f);
  Matrix4x4 vp = proj * view;
  int size = ShadowMapSize(shadowQuality_);
  if (size <= 0 || !device_->BeginShadowPass(vp, size)) return;
  ++shadowPasses_;
  for (const Item& it : items) {
    if (!casts(it)) continue;
    DrawItem d{it.mesh, it.material, it.model, it.submesh};
    device_->DrawShadowCaster(d);
  }
  device_->EndShadowPass();
  frame.shadows = true;
  frame.shadowSize = size;
  frame.shadowMatrix = vp;
  frame.shadowStrength = light.ShadowStrength();
}

// One texture is shared by all cameras and remade when the size changes, so its old contents mean
// nothing to the next user and the reference holds only until a call with another size.
RenderTexture& RenderSystem::Intermediate(int w, int h) {
  if (!intermediate_ || intermediate_->Width() != w || intermediate_->Height() != h)
    intermediate_ = RenderTexture::Make(std::max(1, w), std::max(1, h), 24);
  intermediate_->Create();
  return *intermediate_;
}

// Runs the hooks in the order RenderCamera does, each kind across the whole object before the
// next, but without culling or drawing between them.
void RenderSystem::RunCameraHooks(Camera& cam) {
  Object& co = cam.GetObject();
  ForEachComponent(co, [&](Component& c) { c.OnCameraPreCull(cam); });
  ForEachComponent(co, [&](Component& c) { c.OnCameraPreRender(cam); });
  ForEachComponent(co, [&](Component& c) { c.OnCameraPostRender(cam); });
}

void RenderSystem::RenderCamera(Camera& cam) {
  Object& co = cam.GetObject();
  // Checked before the hooks, so a camera skipped here runs none of them and leaves no camera
  // record.
  if ((cam.TargetTexture() && cam.TargetTexture()->IsDestroyed()) ||
      (cam.SecondTarget() && cam.SecondTarget()->IsDestroyed())) {
    Log::Warning("[Render] camera's target texture was destroyed; nothing drawn", co.Name());
    return;
  }
  ForEachComponent(co, [&](Component& c) { c.OnCameraPreCull(cam); });
  // The post-processing layer's own cull work comes after every hook, so the projection offset it
  // keeps and the volumes it blends see the camera as the hooks left it.
  PostProcessLayer* layer = co.GetComponent<PostProcessLayer>();
  // A disabled layer counts as absent, and the camera's own effects apply.
  if (layer && !layer->Enabled()) layer = nullptr;
  if (layer) layer->PrepareCamera(cam);
  const ScreenEffects& effects = layer ? layer->Blended() : cam.Effects();

  CameraRecord rec;
  rec.camera = co.Name();
  rec.toTexture = cam.TargetTexture() != nullptr;
  rec.twoTargets = cam.SecondTarget() != nullptr;
  rec.clearFlags = cam.ClearFlags();
  rec.effects = effects;

  FrameUniforms frame;
  // Copied after the pre-cull hooks and PrepareCamera, which may still change the camera. A
  // pre-render hook that moves it comes too late for this frame's matrices.
  frame.view = cam.WorldToCameraMatrix();
  frame.projection = cam.ProjectionMatrix();
  frame.cameraPosition = cam.GetTransform().Position();
  frame.ambient = settings_.ambientLight * settings_.ambientIntensity;
  frame.fog = settings_;
  rec.projection = frame.projection;

  // --- culling ---
  std::vector<Item> items;
  // What this camera's culling kept: the frame's own flag says only that some camera saw it.
  std::vector<Renderer*> inView;
  if (Engine::HasInstance()) {
    Vector3 eye = frame.cameraPosition, fwd = cam.GetTransform().Forward();
    auto planes = cam.FrustumPlanes();
    for (Renderer* r : Engine::Instance().FindObjectsOfType<Renderer>()) {
      if (!r->Enabled()) continue;
      int layer = r->GetObject().Layer();
      if (!(cam.CullingMask() & (1u << layer))) continue;
      if (cam.UiOnly() && !r->IsUiBatch()) continue;
      Bounds b = r->WorldBounds();
      float limit = cam.LayerCullDistances()[static_cast<size_t>(layer)];
      bool culled = false;
      if (limit > 0.0f) {
        // Spherical culling measures straight distance, the other way only depth along the view.
        // An object 3 ahead and 4 to the side is at 5 or at 3, so with a limit of 4 only the
        // spherical test drops it.
        float d = cam.LayerCullSpherical() ? Vector3::Distance(eye, b.center) : Vector3::Dot(b.center - eye, fwd);
        culled = d > limit;
      }
      if (!culled)
        for (const Vector4& p : planes) {
          Vector3 n{p.x, p.y, p.z};
          // Half the box's size along the plane's normal. The box is dropped only when all of it
          // lies behind one plane: with normal (1, 0, 0), w = 0 and centre x = -2, a half width of
          // 1 gives -1 and is culled, while 3 gives 1 and stays. A box just off a frustum corner
          // may pass, which costs a draw but loses nothing visible.
          float rad = b.extents.x * std::fabs(n.x) + b.extents.y * std::fabs(n.y) + b.extents.z * std::fabs(n.z);
          if (Vector3::Dot(n, b.center) + p.w + rad < 0.0f) {
            culled = true;
            break;
          }
        }
      if (culled) {
        // Counts only distance and frustum rejections; disabled renderers and those on masked-out
        // layers were skipped before.
        ++rec.culled;
        continue;
      }
      ++rec.visible;
      r->seenThisFrame_ = true;
      inView.push_back(r);
    }
  }

  ForEachComponent(co, [&](Component& c) { c.OnCameraPreRender(cam); });

  // --- draw list (after the pre-render hooks, which may swap materials) ---
  if (Engine::HasInstance()) {
    Vector3 eye = frame.cameraPosition;
    for (Renderer* r : inView) {
      // Asked again, because a pre-render hook may have disabled it since culling.
      if (!r->Enabled()) continue;
      Matrix4x4 model;
      const Mesh* mesh = r->PrepareDraw(cam, model);
      if (!mesh || mesh->VertexCount() == 0) continue;
      const auto& mats = r->SharedMaterials();
      int subs = mesh->SubMeshCount();
      float dist = Vector3::Distance(eye, model.MultiplyPoint3x4(mesh->GetBounds().center));
      for (size_t i = 0; i < mats.size(); ++i) {
        if (!mats[i]) continue;
        if (cam.ReplacementShader() && !cam.ReplacementTag().empty() && mats[i]->GetTag(cam.ReplacementTag()).empty())
          continue;  // replacement by tag draws only the materials that carry the tag
        // With a single submesh every material draws the whole mesh. Otherwise material i takes
        // submesh i and surplus materials repeat the last: three materials on two submeshes draw
        // 0, 1, 1. Submeshes beyond the material count aren't drawn.
        int sub = subs <= 1 ? -1 : std::min(static_cast<int>(i), subs - 1);
        items.push_back({r, mesh, model, mats[i].get(), sub, mats[i]->RenderQueue(), dist});
      }
    }
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Queue comes first, so past that test both items are on the same side of GeometryLast and
    // `at` speaks for both. Transparent items follow sorting order, then go far to near so that
    // blending layers correctly; opaque ones go near to far, so the depth test can reject hidden
    // pixels early.
    bool at = a.queue > Queue::GeometryLast, bt = b.queue > Queue::GeometryLast;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (at && bt && a.renderer->SortingOrder() != b.renderer->SortingOrder())
      return a.renderer->SortingOrder() < b.renderer->SortingOrder();
    return at ? a.distance > b.distance : a.distance < b.distance;
  });

  const Light* shadowLight = nullptr;
  CollectLights(frame, &shadowLight);
  // Headless there is no depth to draw; with shadows off there is no map to draw it into.
  if (shadowLight && !device_->IsNull() && shadowQuality_ != ShadowQuality::Off) RenderShadows(*shadowLight, items, frame);
  rec.shadows = frame.shadows;
  rec.shadowMapSize = frame.shadows ? frame.shadowSize : 0;

  // --- target and clear ---
  RenderTexture* rt = cam.TargetTexture().get();
  RenderTexture* rt2 = cam.SecondTarget().get();
  if (rt) rt->Create();
  if (rt2) rt2->Create();
  Rect px = cam.PixelRect();
  rec.pixelRect = px;
  int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
  int w = static_cast<int>(std::lround(px.width)), h = static_cast<int>(std::lround(px.height));
  // The effects pass writes to a single target, so a camera with a second one draws straight to
  // its targets without effects. An empty viewport has nothing to process.
  bool post = effects.AnyDrawn() && !device_->IsNull() && !rt2 && w > 0 && h > 0;
  rec.postProcessed = post;
  RenderTexture* scene = post ? &Intermediate(w, h) : nullptr;
  bool keepsColor = cam.ClearFlags() == CameraClearFlags::Depth || cam.ClearFlags() == CameraClearFlags::Nothing;
  // A camera that keeps the picture below (an overlay, say) starts its effects pass from that
  // picture: the pass covers the whole viewport, so an empty start would wipe the cameras before.
  if (post && keepsColor) device_->CopyTargetColor(rt, x, y, w, h, *scene);
  if (post)
    device_->SetTarget(scene, nullptr, 0, 0, w, h);
  else
    device_->SetTarget(rt, rt2, x, y, w, h);
  Color clear = cam.BackgroundColor();
  switch (cam.ClearFlags()) {
    case CameraClearFlags::Skybox:
      clear = settings_.SkyClearColor();
      device_->Clear(true, true, clear);
      break;
    case CameraClearFlags::SolidColor:
      device_->Clear(true, true, clear);
      break;
    case CameraClearFlags::Depth:
      device_->Clear(false, true, clear);
      break;
    case CameraClearFlags::Nothing:
      // The intermediate's depth belongs to no earlier camera: start it empty.
      if (post) device_->Clear(false, true, clear);
      break;
  }
  // Noted even for flags that leave the colour alone, where it is simply the camera's background
  // colour.
  rec.clearColor = clear;

  for (const Item& it : items) {
    DrawItem d{it.mesh, it.material, it.model, it.submesh, it.renderer->MainTextureOverride(), it.renderer->ReceiveShadows(),
               cam.ReplacementShader().get()};
    device_->Draw(d, frame);
    DrawRecord dr;
    dr.camera = co.Name();
    dr.object = it.renderer->GetObject().Name();
    dr.material = it.material->Name();
    // Records the shader really used: the camera's replacement when there is one, else the
    // material's own.
    const Shader* drawn = d.shader ? d.shader : it.material->GetShader().get();
    dr.shader = drawn ? drawn->Name() : std::string();
    dr.queue = it.queue;
    dr.transparent = it.queue > Queue::GeometryLast;
    dr.renderer = it.renderer;
    current_.draws.push_back(std::move(dr));
  }

  if (post) {
    // The scene was drawn at the intermediate's origin; this aims the result at the camera's real
    // target and viewport.
    device_->SetTarget(rt, nullptr, x, y, w, h);
    device_->PostProcess(scene, effects, frame.projection);
  } else if (device_->IsNull() && effects.AnyOn() && w > 0 && h > 0) {
    // Headless nothing is drawn, but the device is told what it would have drawn.
    device_->PostProcess(nullptr, effects, frame.projection);
  }
  current_.cameras.push_back(rec);
  ForEachComponent(co, [&](Component& c) { c.OnCameraPostRender(cam); });
}

// --- blits, copies, screenshots ---

void RenderSystem::Blit(Texture* src, RenderTexture* dst, const Material* material) {
  if (dst) dst->Create();
  int w = dst ? dst->Width() : ScreenWidth(), h = dst ? dst->Height() : ScreenHeight();
  device_->SetTarget(dst, nullptr, 0, 0, w, h);
  device_->DrawFullscreen(src, material);
}

void RenderSystem::CopyTexture(Texture& src, Texture& dst) {
  if (src.Width() != dst.Width() || src.Height() != dst.Height())
    throw std::invalid_argument("CopyTexture needs textures of the same size");
  auto* s2 = dynamic_cast<Texture2D*>(&src);
  auto* d2 = dynamic_cast<Texture2D*>(&dst);
  if (s2 && d2 && s2->IsReadable() && d2->IsReadable()) {
    // Both have readable pixels: copy those, so the copy reads back the same on the CPU too.
    d2->SetPixels(s2->GetPixels());
    d2->Apply(d2->MipmapsRequested());
    return;
  }
  // Render textures on either side need their GPU storage before the device can copy.
  if (auto* rt = dynamic_cast<RenderTexture*>(&dst)) rt->Create();
  if (auto* rt = dynamic_cast<RenderTexture*>(&src)) rt->Create();
  device_->CopyTexture(src, dst);
}

// Nothing is cleared, so the draw adds to what the target already holds. The viewport comes from
// the first target's size. Only ambient light is passed: the fresh frame has no lights, fog or
// shadows.
void RenderSystem::DrawMeshInUVSpace(const Mesh& mesh, const Material& material, RenderTexture& target,
                                     RenderTexture* second, const Matrix4x4& model, int submesh) {
  if (target.IsDestroyed() || (second && second->IsDestroyed())) {
    Log::Warning("[Render] UV-space draw into a destroyed texture; nothing drawn");
    return;
  }
  target.Create();
  if (second) second->Create();
  device_->SetTarget(&target, second, 0, 0, target.Width(), target.Height());
  FrameUniforms frame;  // identity view and projection: the vertex shader places vertices by UV
  frame.ambient = settings_.ambientLight * settings_.ambientIntensity;
  DrawItem d{&mesh, &material, model, submesh};
  d.uvSpace = true;
  device_->Draw(d, frame);
}

// Only queues the path; the file is written at the end of the next drawn frame.
void RenderSystem::CaptureScreenshot(const std::string& path) { pendingShots_.push_back(path); }

std::shared_ptr<Texture2D> RenderSystem::ReadScreen() {
  int w = ScreenWidth(), h = ScreenHeight();
  std::vector<uint8_t> rgba;
  device_->ReadPixels(nullptr, 0, 0, w, h, rgba);
  auto t = Texture2D::Create(w, h, TextureFormat::RGBA32, false);
  t->LoadRawData(rgba);
  return t;
}

// Runs a complete frame, hooks, frame count and present included, so it isn't a passive read. The
// result is nullptr when DrawsFrames() is false, since that path returns before the capture.
std::shared_ptr<Texture2D> RenderSystem::RenderAndCapture() {
  std::shared_ptr<Texture2D> shot;
  // Read the back buffer between drawing and presenting, where its contents are defined.
  pendingCapture_ = &shot;
  RenderFrame();
  // It points at a local variable, so it must be cleared before returning, or the next frame would
  // write through a dead pointer.
  pendingCapture_ = nullptr;
  return shot;
}

}  // namespace engine
