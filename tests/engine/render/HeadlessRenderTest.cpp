// The whole pipeline on the null renderer: the sample scene's draws, camera hooks, culling,
// visibility notifications, several cameras, render textures and screenshots, all headless.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/render/SampleScene.h"
#include "tests/support/SdlEvents.h"

using namespace engine;

namespace {

// Runs engine frames through a 320 by 240 headless renderer and checks what LastFrame() recorded:
// the cameras that ran, the objects they drew or culled, and the settings they carried. The
// fixture turns recording on, without which engine.Frame() leaves that record empty. Pixels are
// checked by capturing the screen or by copying a render texture into a readable one; as no
// geometry is drawn, they show only clears, blits and copies. Callbacks are followed through
// HookRecorder, which appends them to the shared g_hooks list.
class Headless : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    renderer = RenderSystem::CreateHeadless(320, 240);
    renderer->SetRecordDraws(true);
    engine.AddSystem(renderer.get());
  }
  // Runs before the members are destroyed, so the renderer goes while the engine and its objects
  // still exist. A renderer left alive would make the next CreateHeadless() throw.
  void TearDown() override { renderer.reset(); }
  Engine engine;
  std::unique_ptr<RenderSystem> renderer;
};

// One list for all recorders, so that it also shows the order between them. Nothing empties it
// between tests, so each test that reads it clears it first.
std::vector<std::string> g_hooks;

// Camera hooks are written as tag, event and camera name, such as "cam.cull:Cam", and visibility
// notices as tag and event, such as "box.hidden". The camera hooks reach the components on the
// camera's own object: a recorder on a box gets only the notices.
struct HookRecorder : Component {
  std::string tag;
  explicit HookRecorder(std::string t) : tag(std::move(t)) {}
  void OnCameraPreCull(Camera& c) override { g_hooks.push_back(tag + ".cull:" + c.GetObject().Name()); }
  void OnCameraPreRender(Camera& c) override { g_hooks.push_back(tag + ".pre:" + c.GetObject().Name()); }
  void OnCameraPostRender(Camera& c) override { g_hooks.push_back(tag + ".post:" + c.GetObject().Name()); }
  void OnRendererVisible() override { g_hooks.push_back(tag + ".visible"); }
  void OnRendererHidden() override { g_hooks.push_back(tag + ".hidden"); }
};

TEST_F(Headless, SampleSceneRunsAndIsRecorded) {
  EXPECT_TRUE(renderer->IsHeadless());
  sample::Scene scene = sample::Build(engine, renderer->Settings());
  for (int i = 0; i < 3; ++i) engine.Frame();
  const FrameRecord& f = renderer->LastFrame();
  ASSERT_EQ(f.cameras.size(), 1u);
  EXPECT_EQ(f.cameras[0].camera, "Main Camera");
  EXPECT_EQ(f.cameras[0].clearColor, Color(0.1f, 0.2f, 0.3f));
  for (const char* n : {"Box", "Sphere", "FarWall", "Line", "Sparks"}) EXPECT_EQ(f.Draws(n), 1) << n;
  // Opaque first, then the transparent line and particles.
  ASSERT_EQ(f.draws.size(), 5u);
  EXPECT_FALSE(f.draws[0].transparent);
  EXPECT_FALSE(f.draws[2].transparent);
  EXPECT_TRUE(f.draws[3].transparent);
  EXPECT_TRUE(f.draws[4].transparent);
  EXPECT_EQ(f.draws[0].object, "Box");  // nearest opaque first
  EXPECT_EQ(scene.particles->ParticleCount(), 20);
  EXPECT_EQ(Camera::Main(), scene.camera);
  // The screen holds the sky (nothing is drawn headless) and its size is the virtual screen's.
  auto shot = renderer->RenderAndCapture();
  EXPECT_EQ(shot->Width(), 320);
  // 0.1 is 25.5 of 255 and has no exact byte, so both sides are reduced to Color32 before they are
  // compared. Pure colours, with channels of 0 and 1, are compared directly in the other tests.
  EXPECT_EQ(Color32::FromColor(shot->GetPixel(5, 5)), Color32::FromColor(Color(0.1f, 0.2f, 0.3f)));
}

TEST_F(Headless, WithoutRecordingOnlyTheCameraHooksRun) {
  g_hooks.clear();
  renderer->SetRecordDraws(false);
  Object& co = engine.CreateObject("Cam");
  co.AddComponent<Camera>();
  co.AddComponent<HookRecorder>("cam");
  Object& box = sample::AddBox(engine, "Box", {0, 0, 10}, "Standard", Color::white());
  box.AddComponent<HookRecorder>("box");
  engine.Frame();
  engine.Frame();
  // Nobody looks: no culling, no draws, no visibility notices; the camera's own hooks still run.
  std::vector<std::string> cam{"cam.cull:Cam", "cam.pre:Cam", "cam.post:Cam"};
  std::vector<std::string> twice = cam;
  twice.insert(twice.end(), cam.begin(), cam.end());
  // Two frames of three hooks each. Comparing the whole list also proves that the box's recorder
  // wrote nothing.
  EXPECT_EQ(g_hooks, twice);
  EXPECT_TRUE(renderer->LastFrame().cameras.empty());
  EXPECT_TRUE(renderer->LastFrame().draws.empty());
  // A capture still draws the frame it reads back.
  g_hooks.clear();
  auto shot = renderer->RenderAndCapture();
  EXPECT_EQ(shot->Width(), 320);
  EXPECT_EQ(renderer->LastFrame().Draws("Box"), 1);
  // The notice is last because visibility is reported after the camera's three hooks.
  EXPECT_EQ(g_hooks.back(), "box.visible");
  // Turned on, every frame is walked again and the draw list is the scene's.
  renderer->SetRecordDraws(true);
  box.GetTransform().SetPosition({0, 0, -10});  // behind the camera
  engine.Frame();
  ASSERT_EQ(renderer->LastFrame().cameras.size(), 1u);
  EXPECT_EQ(renderer->LastFrame().Draws("Box"), 0);
  // Depends on the capture above, which made the box visible: a hidden notice marks a change from
  // visible, not merely being out of view.
  EXPECT_EQ(g_hooks.back(), "box.hidden");
}

TEST_F(Headless, CameraHooksAndVisibilityNotifications) {
  g_hooks.clear();
  Object& co = engine.CreateObject("Cam");
  Camera& cam = co.AddComponent<Camera>();
  co.AddComponent<HookRecorder>("cam");
  Object& box = sample::AddBox(engine, "Box", {0, 0, 10}, "Standard", Color::white());
  box.AddComponent<HookRecorder>("box");
  engine.Frame();
  std::vector<std::string> want{"cam.cull:Cam", "cam.pre:Cam", "cam.post:Cam", "box.visible"};
  // The exact order matters: the camera finishes its cull, pre and post hooks before the box hears
  // that it was seen.
  EXPECT_EQ(g_hooks, want);
  g_hooks.clear();
  engine.Frame();
  EXPECT_EQ(g_hooks.size(), 3u);  // no repeated visible notice
  g_hooks.clear();
  box.GetTransform().SetPosition({0, 0, -10});  // behind the camera
  engine.Frame();
  EXPECT_EQ(g_hooks.back(), "box.hidden");
  // A disabled camera draws nothing, but Render() draws it on demand.
  g_hooks.clear();
  cam.SetEnabled(false);
  engine.Frame();
  EXPECT_TRUE(g_hooks.empty());
  cam.Render();
  // Just the camera's three hooks. The box is still behind the camera and was already reported
  // hidden, so it adds no notice.
  EXPECT_EQ(g_hooks.size(), 3u);
  // Deactivating a visible renderer's object reports it hidden.
  cam.SetEnabled(true);
  box.GetTransform().SetPosition({0, 0, 10});
  engine.Frame();
  g_hooks.clear();
  // Reported within the call itself; no further frame is run before the list is checked. The frame
  // above was needed to make the box visible again first.
  box.SetActive(false);
  EXPECT_EQ(g_hooks, std::vector<std::string>{"box.hidden"});
}

TEST_F(Headless, LayerMaskAndCullDistances) {
  Object& co = engine.CreateObject("Cam");
  Camera& cam = co.AddComponent<Camera>();
  Object& near = sample::AddBox(engine, "Near", {0, 0, 10}, "Standard", Color::white());
  Object& far = sample::AddBox(engine, "Far", {0, 0, 80}, "Standard", Color::white());
  Object& ui = sample::AddBox(engine, "OnLayer5", {0, 0, 10}, "Standard", Color::white());
  ui.SetLayer(5);
  far.SetLayer(24);
  // Zero means no limit for that layer, so the empty braces matter: only layer 24 gets a distance
  // of its own.
  std::array<float, 32> dist{};
  dist[24] = 60;  // layer 24 culled beyond 60 units
  cam.SetLayerCullDistances(dist);
  cam.SetCullingMask(~(1u << 5));
  engine.Frame();
  const FrameRecord& f = renderer->LastFrame();
  EXPECT_EQ(f.Draws("Near"), 1);
  EXPECT_EQ(f.Draws("Far"), 0);
  EXPECT_EQ(f.Draws("OnLayer5"), 0);
  // Only "Far" counts as culled, at 80 units against its layer's 60. "OnLayer5" is left out by the
  // mask before culling and isn't counted.
  EXPECT_EQ(f.cameras[0].culled, 1);
  far.SetLayer(0);  // no limit on layer 0: the far plane holds
  cam.SetFarClipPlane(70);
  engine.Frame();
  EXPECT_EQ(renderer->LastFrame().Draws("Far"), 0);
  // With the far plane back beyond 80 the box is drawn, which shows that leaving layer 24 did lift
  // the limit of 60.
  cam.SetFarClipPlane(1000);
  engine.Frame();
  EXPECT_EQ(renderer->LastFrame().Draws("Far"), 1);
  near.GetComponent<MeshRenderer>()->SetEnabled(false);
  engine.Frame();
  EXPECT_EQ(renderer->LastFrame().Draws("Near"), 0);
}

TEST_F(Headless, SplitScreenAndRenderTextureCameras) {
  Object& a = engine.CreateObject("Left");
  Camera& left = a.AddComponent<Camera>();
  left.SetRect(Rect(0, 0, 0.5f, 1));
  left.SetClearFlags(CameraClearFlags::SolidColor);
  left.SetBackgroundColor(Color::red());
  Object& b = engine.CreateObject("Right");
  Camera& right = b.AddComponent<Camera>();
  right.SetRect(Rect(0.5f, 0, 0.5f, 1));
  right.SetClearFlags(CameraClearFlags::SolidColor);
  right.SetBackgroundColor(Color::green());
  right.SetDepth(1);
  Object& c = engine.CreateObject("Thumb");
  Camera& thumb = c.AddComponent<Camera>();
  auto rt = RenderTexture::Make(16, 16);
  thumb.SetTargetTexture(rt);
  thumb.SetClearFlags(CameraClearFlags::SolidColor);
  thumb.SetBackgroundColor(Color::blue());
  // The highest depth of the three, yet this camera is recorded first: having a target texture
  // outranks depth. Depth then orders the two screen cameras, Left before Right.
  thumb.SetDepth(5);
  thumb.SetDepthTextureMode(static_cast<uint32_t>(DepthTextureMode::Depth));
  auto shot = renderer->RenderAndCapture();
  const FrameRecord& f = renderer->LastFrame();
  ASSERT_EQ(f.cameras.size(), 3u);
  EXPECT_EQ(f.cameras[0].camera, "Thumb");  // render-texture cameras first
  EXPECT_TRUE(f.cameras[0].toTexture);
  EXPECT_EQ(f.cameras[1].camera, "Left");
  // The right half of a 320 by 240 screen: x starts at 0.5 * 320 = 160 and the width is 160.
  EXPECT_EQ(f.cameras[2].pixelRect, Rect(160, 0, 160, 240));
  EXPECT_EQ(left.Aspect(), 160.0f / 240.0f);
  // x = 10 lies in the left camera's columns 0 to 159 and x = 300 in the right one's 160 to 319,
  // so each clear must have stayed inside its own rectangle.
  EXPECT_EQ(shot->GetPixel(10, 100), Color::red());
  EXPECT_EQ(shot->GetPixel(300, 100), Color::green());
  EXPECT_EQ(thumb.GetDepthTextureMode(), 1u);
  // The render texture holds its camera's clear colour.
  RenderTexture::SetActive(rt.get());
  auto back = Texture2D::Create(16, 16);
  // ReadPixels takes its pixels from the active render texture, so the texture must be set active
  // before this call. It is unset afterwards so that it doesn't stay the active one.
  back->ReadPixels(Rect(0, 0, 16, 16), 0, 0);
  RenderTexture::SetActive(nullptr);
  EXPECT_EQ(back->GetPixel(8, 8), Color::blue());
  // Blits and copies move pixels between textures here too.
  auto src = Texture2D::Create(2, 2);
  src->SetPixels(std::vector<Color>(4, Color::yellow()));
  src->Apply();
  // A blit scales: the 2 by 2 source fills the whole 16 by 16 target. CopyTexture doesn't, and
  // throws below when the sizes are 16 and 4.
  renderer->Blit(src.get(), rt.get());
  auto copy = RenderTexture::Make(16, 16);
  renderer->CopyTexture(*rt, *copy);
  auto readable = Texture2D::Create(16, 16);
  renderer->CopyTexture(*copy, *readable);
  EXPECT_EQ(Color32::FromColor(readable->GetPixel(3, 3)), Color32::FromColor(Color::yellow()));
  EXPECT_THROW(renderer->CopyTexture(*rt, *Texture2D::Create(4, 4)), std::invalid_argument);
  // Released is not destroyed: the texture loses its created state but can be created again. After
  // Destroy(), Create() returns false.
  rt->Release();
  EXPECT_FALSE(rt->IsCreated());
  EXPECT_TRUE(rt->Create());
}

TEST_F(Headless, ScreenshotAndEffectSwitchesAreKept) {
  Object& co = engine.CreateObject("Cam");
  Camera& cam = co.AddComponent<Camera>();
  cam.SetClearFlags(CameraClearFlags::SolidColor);
  cam.SetBackgroundColor(Color::green());
  // Must be a reference. The switches are set on the camera's own effects, and the frame record is
  // expected to show them; a copy would lose them.
  ScreenEffects& fx = cam.Effects();
  fx.depthOfField = true;
  fx.antialiasing = AntialiasingMode::Temporal;
  fx.chromaticAberration = true;
  fx.ambientOcclusion = true;
  fx.offset = {0.1f, -0.2f};
  std::string path = testing::TempDir() + "/headless-shot.png";
  // The request comes before the frame, and the file is read only after that frame has run.
  renderer->CaptureScreenshot(path);
  engine.Frame();
  const CameraRecord& rec = renderer->LastFrame().cameras.at(0);
  EXPECT_TRUE(rec.effects.depthOfField);
  EXPECT_EQ(rec.effects.antialiasing, AntialiasingMode::Temporal);
  EXPECT_EQ(rec.effects.offset, Vector2(0.1f, -0.2f));
  std::ifstream f(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as the declaration
  // of a function named bytes.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto img = Texture2D::Create(1, 1);
  // Loading replaces the 1 by 1 size given above with the image's own, hence the width of 320
  // below.
  ASSERT_TRUE(img->LoadImage(bytes));
  EXPECT_EQ(img->Width(), 320);
  EXPECT_EQ(img->GetPixel(7, 7), Color::green());
  // An unwritable path is logged, not thrown.
  LogCapture log;
  renderer->CaptureScreenshot("/nonexistent-dir/x.png");
  engine.Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not write screenshot"));
}

TEST_F(Headless, OneRendererAtATime) {
  // The fixture's renderer is already alive, so a second one is refused.
  EXPECT_THROW(RenderSystem::CreateHeadless(), std::logic_error);
  EXPECT_EQ(&RenderSystem::Instance(), renderer.get());
  renderer.reset();
  EXPECT_FALSE(RenderSystem::HasInstance());
  EXPECT_THROW(RenderSettings::Current(), std::logic_error);
  // Render textures made under one renderer are not "created" under the next.
  auto rt = RenderTexture::Make(4, 4);
  renderer = RenderSystem::CreateHeadless();
  EXPECT_TRUE(rt->Create());
  // The old renderer has to go in a step of its own. In a plain assignment the right side runs
  // first, so CreateHeadless() would still find the old one alive and throw.
  renderer = nullptr;
  renderer = RenderSystem::CreateHeadless();
  EXPECT_FALSE(rt->IsCreated());
}

}  // namespace

namespace {

TEST_F(Headless, DestroyedTexturesAreSkippedNotUsed) {
  LogCapture log;
  Object& co = engine.CreateObject("Cam");
  Camera& cam = co.AddComponent<Camera>();
  auto rt = RenderTexture::Make(8, 8);
  cam.SetTargetTexture(rt);
  // The camera still holds the texture, so the next frame meets a target that is set but
  // destroyed.
  rt->Destroy();
  EXPECT_FALSE(rt->Create());
  engine.Frame();
  // The camera is skipped entirely; it doesn't fall back to drawing on the screen.
  EXPECT_TRUE(renderer->LastFrame().cameras.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "target texture was destroyed"));
  // Blitting a destroyed texture leaves the target as it was.
  auto target = RenderTexture::Make(4, 4);
  target->Clear(true, true, Color::red());
  auto gone = Texture2D::Create(4, 4);
  gone->Destroy();
  renderer->Blit(gone.get(), target.get());
  auto back = Texture2D::Create(4, 4);
  renderer->CopyTexture(*target, *back);
  EXPECT_EQ(back->GetPixel(1, 1), Color::red());
}

}  // namespace

namespace {

TEST_F(Headless, SkyMaterialTintsTheSkyClear) {
  Object& co = engine.CreateObject("Cam");
  co.AddComponent<Camera>();  // clears to the sky by default
  RenderSettings& rs = renderer->Settings();
  rs.skyColor = Color(0.8f, 0.6f, 0.4f);
  engine.Frame();
  EXPECT_EQ(renderer->LastFrame().cameras[0].clearColor, Color(0.8f, 0.6f, 0.4f));
  auto sky = Material::Make("Unlit/Color", "Sky");
  rs.skybox = sky;
  engine.Frame();  // no "_Tint" yet: unchanged
  EXPECT_EQ(renderer->LastFrame().cameras[0].clearColor, Color(0.8f, 0.6f, 0.4f));
  sky->SetColor("_Tint", Color(0.5f, 0.5f, 0.5f, 0.3f));
  engine.Frame();
  // Sky colour times tint, channel by channel: 0.8 * 0.5 = 0.4, 0.6 * 0.5 = 0.3, 0.4 * 0.5 = 0.2.
  // The tint's alpha of 0.3 is not used; the result stays opaque. Halving a float is exact, so the
  // values can be compared for equality.
  EXPECT_EQ(renderer->LastFrame().cameras[0].clearColor, Color(0.4f, 0.3f, 0.2f, 1.0f));
}

}  // namespace

namespace {

TEST_F(Headless, ReplacementShaderDrawsEveryTaggedMaterial) {
  Object& co = engine.CreateObject("Picker");
  Camera& cam = co.AddComponent<Camera>();
  sample::AddBox(engine, "Lit", {0, 0, 10}, "Standard", Color::white());
  Object& marked = sample::AddBox(engine, "Marked", {1, 0, 10}, "Standard", Color::white());
  // The tag is set on the shared material, so the test relies on each box having a material of its
  // own. If they shared one, "Lit" would carry "Paint" too and be drawn below.
  marked.GetComponent<MeshRenderer>()->SharedMaterial()->SetOverrideTag("Paint", "Yes");
  cam.SetReplacementShader(Shader::Find("Unlit/Color"), "RenderType");
  engine.Frame();
  const FrameRecord& f = renderer->LastFrame();
  ASSERT_EQ(f.draws.size(), 2u);
  for (auto& d : f.draws) EXPECT_EQ(d.shader, "Unlit/Color");
  EXPECT_EQ(f.draws[0].material, "Lit");  // the material itself is kept
  // Having the tag is what selects a material. "Lit" has no "Paint" and is left out altogether,
  // not drawn with its own shader.
  cam.SetReplacementShader(Shader::Find("Unlit/Color"), "Paint");
  engine.Frame();
  ASSERT_EQ(renderer->LastFrame().draws.size(), 1u);
  EXPECT_EQ(renderer->LastFrame().draws[0].object, "Marked");
  cam.ResetReplacementShader();
  engine.Frame();
  EXPECT_EQ(renderer->LastFrame().draws[0].shader, "Standard");
}

}  // namespace

namespace {

TEST_F(Headless, PumpsSdlEventsOnlyWhenAsked) {
  ASSERT_TRUE(floppet_test::InitSdlEvents()) << floppet_test::SdlError();
  const uint32_t user = floppet_test::EventType(floppet_test::EventKind::User);
  int seen = 0;
  // Events arrive as untyped pointers, so the type is read through the helper. The comparison is
  // done before the addition and adds 1 for a user event and 0 for anything else.
  renderer->SdlEvents().Subscribe([&](const void* e) { seen += floppet_test::TypeOf(e) == user; });
  ASSERT_TRUE(floppet_test::Push(floppet_test::UserEvent())) << floppet_test::SdlError();
  engine.Frame();
  EXPECT_EQ(seen, 0);  // left in the queue for whoever polls headless (the input system)
  renderer->SetPumpEventsWhenHeadless(true);
  // No second event is pushed: this frame delivers the one that the first frame left in the queue.
  engine.Frame();
  EXPECT_EQ(seen, 1);
  floppet_test::QuitSdlEvents();
}

}  // namespace

namespace {

TEST_F(Headless, RenderersOutsideACamerasMaskAreNotVisibleToIt) {
  g_hooks.clear();
  Object& a = engine.CreateObject("Masking");
  Camera& masking = a.AddComponent<Camera>();
  masking.SetCullingMask(~(1u << 5));
  Object& hidden = sample::AddBox(engine, "OnLayer5", {0, 0, 10}, "Standard", Color::white());
  hidden.SetLayer(5);
  hidden.AddComponent<HookRecorder>("hidden");
  sample::AddBox(engine, "Seen", {2, 0, 10}, "Standard", Color::white());
  engine.Frame();
  const CameraRecord& rec = renderer->LastFrame().cameras.at(0);
  EXPECT_EQ(rec.visible, 1);  // only "Seen", though both stand in view
  EXPECT_EQ(rec.culled, 0);   // the masked one is not even tried
  EXPECT_FALSE(hidden.GetComponent<MeshRenderer>()->IsVisible());
  EXPECT_TRUE(g_hooks.empty());
  // A second camera that takes layer 5 sees it; the first still does not count it.
  Object& b = engine.CreateObject("Open");
  // Depth 1 puts this camera after "Masking", so index 0 in the record below is still the masking
  // one.
  b.AddComponent<Camera>().SetDepth(1);
  engine.Frame();
  const FrameRecord& f = renderer->LastFrame();
  ASSERT_EQ(f.cameras.size(), 2u);
  EXPECT_EQ(f.cameras[0].visible, 1);
  EXPECT_EQ(f.cameras[1].visible, 2);
  // Visibility is kept per renderer, not per camera: one camera that sees it is enough, though the
  // other masks it out.
  EXPECT_TRUE(hidden.GetComponent<MeshRenderer>()->IsVisible());
  EXPECT_EQ(g_hooks, std::vector<std::string>{"hidden.visible"});
  // With the open camera gone, it goes hidden again.
  b.SetActive(false);
  // Here the notice takes a frame, since only the next round of cameras finds that nobody sees the
  // box. Deactivating the box itself would report it at once.
  engine.Frame();
  EXPECT_FALSE(hidden.GetComponent<MeshRenderer>()->IsVisible());
  EXPECT_EQ(g_hooks.back(), "hidden.hidden");
}

TEST_F(Headless, ShadowQualityLevelsAndNoShadowPassHeadless) {
  const std::pair<ShadowQuality, int> sizes[] = {
      {ShadowQuality::Off, 0}, {ShadowQuality::Low, 512}, {ShadowQuality::Medium, 1024}, {ShadowQuality::High, 2048}};
  for (auto [q, size] : sizes) EXPECT_EQ(RenderSystem::ShadowMapSize(q), size);
  // High without having been set, so the zero pass count below isn't the result of shadows being
  // switched off: the quality and the light both ask for them.
  EXPECT_EQ(renderer->GetShadowQuality(), ShadowQuality::High);
  // Nothing is drawn headless, so a shadowing light costs no pass there.
  sample::Scene scene = sample::Build(engine, renderer->Settings());
  scene.sun->SetShadows(LightShadows::Soft);
  engine.Frame();
  EXPECT_EQ(renderer->ShadowPassCount(), 0);
  EXPECT_FALSE(renderer->LastFrame().cameras.at(0).shadows);
  // No shadow map is held either, although the High level stands for 2048.
  EXPECT_EQ(renderer->Device().ShadowMapSize(), 0);
}

}  // namespace
