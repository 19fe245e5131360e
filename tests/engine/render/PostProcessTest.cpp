// Post-processing profiles, volumes and layers: how a profile's overrides blend, which volumes a
// camera's layer finds (global, or touching the trigger sphere; the volume mask), their priority
// order and weights, the blend the headless device is handed each frame, the projection offset
// that survives the layer's reset, and the scene-file fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"

using namespace engine;

namespace {

// --- profiles ---------------------------------------------------------------------------------

TEST(PostProcessProfileTest, BlendsOnlyWhatItHoldsAndOverrides) {
  // Four kinds with one override each cover the ways a setting can blend: distances and colours
  // slide, while methods and switches can only flip.
  PostProcessProfile p;
  DepthOfFieldSettings& dof = p.Add<DepthOfFieldSettings>();
  dof.focusDistance.Override(2);
  dof.aperture.value = 1;  // not overridden: left alone
  p.Add<VignetteSettings>().color.Override(Color::white());
  p.Add<AmbientOcclusionSettings>().method.Override(AmbientOcclusionMethod::ScalableAmbientObscurance);
  p.Add<BloomSettings>().enabled.Override(false);

  // The expected effects after blending by t. Focus starts at the default 10 and heads for 2, so t
  // = 0.25 gives 10 + (2 - 10) * 0.25 = 8. The depth of field switch, the occlusion method and the
  // bloom switch have no halfway value: they change as soon as t is above 0.
  struct Case {
    float t;
    bool dofOn;
    float focus;
    float vignetteR;
    AmbientOcclusionMethod method;
    bool bloom;
  };
  const Case cases[] = {
      {0.0f, false, 10.0f, 0.0f, AmbientOcclusionMethod::MultiScaleVolumetricObscurance, true},
      {0.25f, true, 8.0f, 0.25f, AmbientOcclusionMethod::ScalableAmbientObscurance, false},
      {1.0f, true, 2.0f, 1.0f, AmbientOcclusionMethod::ScalableAmbientObscurance, false},
      {3.0f, true, 2.0f, 1.0f, AmbientOcclusionMethod::ScalableAmbientObscurance, false},  // clamped to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ScreenEffects fx;
    // Bloom starts on, so that the profile's override to off can be seen.
    fx.bloom = true;
    p.BlendInto(fx, c.t);
    EXPECT_EQ(fx.depthOfField, c.dofOn);
    EXPECT_FLOAT_EQ(fx.focusDistance, c.focus);
    EXPECT_FLOAT_EQ(fx.aperture, ScreenEffects{}.aperture);
    EXPECT_FLOAT_EQ(fx.vignetteColor.r, c.vignetteR);
    EXPECT_EQ(fx.ambientOcclusionMethod, c.method);
    EXPECT_EQ(fx.bloom, c.bloom);
    EXPECT_FALSE(fx.chromaticAberration) << "a kind the profile does not hold stays as it was";
  }
  EXPECT_TRUE(p.Has<BloomSettings>());
  // With the kind removed, its override is gone as well: bloom stays on even at full weight.
  p.Remove<BloomSettings>();
  EXPECT_EQ(p.TryGet<BloomSettings>(), nullptr);
  ScreenEffects fx;
  fx.bloom = true;
  p.BlendInto(fx, 1);
  EXPECT_TRUE(fx.bloom);
}

// --- volumes and layers -----------------------------------------------------------------------

class PostProcess : public testing::Test {
 protected:
  // The renderer is added to the engine as a system, so that Frame() draws through it. The layer
  // sits on the same object as the camera whose effects it blends.
  void SetUp() override {
    renderer = RenderSystem::CreateHeadless(160, 120);
    renderer->SetRecordDraws(true);
    engine.AddSystem(renderer.get());
    Object& co = engine.CreateObject("Cam");
    camera = &co.AddComponent<Camera>();
    layer = &co.AddComponent<PostProcessLayer>();
  }
  void TearDown() override { renderer.reset(); }

  // Makes a volume on an object of its own, with a profile that overrides nothing but the focus
  // distance. Giving each volume a different focus lets a test tell from one number which of them
  // acted. EditProfile supplies the profile, as a new volume is not given one here.
  PostProcessVolume& Volume(const char* name, bool global, float priority, float weight, float focus) {
    Object& o = engine.CreateObject(name);
    auto& v = o.AddComponent<PostProcessVolume>();
    v.SetIsGlobal(global);
    v.SetPriority(priority);
    v.SetWeight(weight);
    v.EditProfile().Add<DepthOfFieldSettings>().focusDistance.Override(focus);
    return v;
  }
  // Blends on the spot, without drawing a frame. It starts from the camera's own effects, so with
  // no volume acting it returns the camera's focus distance, 10 unless a test changes it.
  float Focus() const { return layer->Blend(camera->Effects()).focusDistance; }

  Engine engine;
  // Owned here; the engine is handed only a plain pointer, so the renderer has to stay alive for
  // as long as frames are run.
  std::unique_ptr<RenderSystem> renderer;
  // The camera and layer belong to the engine's object; these pointers only give the tests quick
  // access.
  Camera* camera = nullptr;
  PostProcessLayer* layer = nullptr;
};

TEST_F(PostProcess, VolumesBlendFromTheLowestPriorityUpByTheirWeights) {
  // Made highest first, so only the priority can put them in order.
  PostProcessVolume& high = Volume("High", true, 2, 0.25f, 10);
  PostProcessVolume& low = Volume("Low", true, 1, 1, 2);
  camera->Effects().focusDistance = 6;
  // Low runs first at full weight and takes 6 to 2, then High moves a quarter of the way to 10,
  // giving 4. In the opposite order Low would have the last word and the result would be 2.
  EXPECT_FLOAT_EQ(Focus(), 2 + (10 - 2) * 0.25f);
  EXPECT_FALSE(camera->Effects().depthOfField) << "the camera's own settings stay as they were";
  // Now High runs first, 6 to 7, and Low at full weight replaces that with 2.
  high.SetPriority(0);
  EXPECT_FLOAT_EQ(Focus(), 2);
  // A volume without weight, without a profile, disabled or switched off does nothing.
  low.SetWeight(0);
  EXPECT_FLOAT_EQ(Focus(), 6 + (10 - 6) * 0.25f);
  high.SetProfile(nullptr);
  EXPECT_FLOAT_EQ(Focus(), 6);
  // The weight is restored first, so that being disabled is the only reason the volume has no
  // effect.
  low.SetWeight(1);
  low.SetEnabled(false);
  EXPECT_FLOAT_EQ(Focus(), 6);
  // Enabled again for the same reason: now only the inactive object holds the volume back.
  low.SetEnabled(true);
  low.GetObject().SetActive(false);
  EXPECT_FLOAT_EQ(Focus(), 6);
  EXPECT_FLOAT_EQ(low.Weight(), 1);
  // Weights are clamped to 0..1 when they are set, so 7 is stored as 1 and -1 as 0.
  low.SetWeight(7);
  EXPECT_FLOAT_EQ(low.Weight(), 1);
  low.SetWeight(-1);
  EXPECT_FLOAT_EQ(low.Weight(), 0);
}

TEST_F(PostProcess, ALocalVolumeActsWhereTheTriggerSphereTouchesItsCollider) {
  // The volumes stand 10 units from the origin in different directions, so a probe near one cannot
  // touch another. Their focus distances of 2 to 5 tell which was hit.
  Object& box = Volume("Box", false, 0, 1, 2).GetObject();
  box.GetTransform().SetPosition({10, 0, 0});
  box.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  // After the quarter turn the box reaches 3 from its centre along x, to x = 13, and 1 along z.
  box.AddComponent<BoxCollider>().SetSize({2, 4, 6});  // turned: 6 along x, 2 along z
  Object& ball = Volume("Ball", false, 0, 1, 3).GetObject();
  ball.GetTransform().SetPosition({0, 10, 0});
  ball.GetTransform().SetLocalScale({2, 2, 2});
  ball.AddComponent<SphereCollider>().SetRadius(0.5f);  // 1 in the world
  Object& pill = Volume("Pill", false, 0, 1, 4).GetObject();
  pill.GetTransform().SetPosition({0, 0, 10});
  auto& capsule = pill.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.5f);
  // The height includes both caps: 3 - 2 * 0.5 leaves 2 for the straight part, and the tip is at y
  // = 1.5.
  capsule.SetHeight(3);  // straight part y -1..1
  capsule.SetDirection(1);
  Object& bare = Volume("NoCollider", false, 0, 1, 5).GetObject();
  bare.GetTransform().SetPosition({0, -10, 0});

  struct Case {
    Vector3 at;
    float focus;  // 10: no volume acts
  };
  // Probes stand 0.9 and 1.1 radii from a surface, just inside and just outside reach, so the rows
  // stay valid if the radius changes.
  const float r = PostProcessLayer::kTriggerRadius;
  const Case cases[] = {
      {{10, 0, 0}, 2},                     // inside the box
      {{13 + r * 0.9f, 0, 0}, 2},          // just within reach of its end face
      {{13 + r * 1.1f, 0, 0}, 10},         // just out of reach
      {{10, 0, 1 + r * 1.1f}, 10},         // its thin side is 1 from the centre
      {{0, 11 + r * 0.9f, 0}, 3},          // the ball takes the object's scale
      {{0, 11 + r * 1.1f, 0}, 10},
      {{0, 1.5f + r * 0.9f, 10}, 4},       // the capsule's cap
      {{0, 1.5f + r * 1.1f, 10}, 10},
      {{0.5f + r * 0.9f, -0.9f, 10}, 4},   // its side
      {{0.5f + r * 1.1f, 0, 10}, 10},
      {{0, -10, 0}, 10},                   // a local volume without colliders never acts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
    // No trigger is set on the layer, so the sphere is centred on the camera and moves with it.
    camera->GetTransform().SetPosition(c.at);
    EXPECT_FLOAT_EQ(Focus(), c.focus);
  }
  // A disabled collider does not count.
  camera->GetTransform().SetPosition({10, 0, 0});
  // The same spot gave 2 in the first row, so only the collider's state can make the difference.
  box.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FLOAT_EQ(Focus(), 10);
}

TEST_F(PostProcess, TheTriggerAndTheVolumeMaskChooseWhichVolumesCount) {
  // A player's own focus volume: a small sphere on layer 30 that travels with the figure.
  Object& figure = engine.CreateObject("Figure");
  figure.GetTransform().SetPosition({5, 0, 0});
  PostProcessVolume& focus = Volume("Quick Volume", false, 2, 1, 3);
  Object& fo = focus.GetObject();
  fo.SetParent(&figure);
  // Zeroed after parenting, so the volume sits exactly on the figure.
  fo.GetTransform().SetLocalPosition(Vector3::zero());
  fo.SetLayer(30);
  auto& sphere = fo.AddComponent<SphereCollider>();
  sphere.SetRadius(0.1f);
  // A collider marked as a trigger still gives the volume its shape.
  sphere.SetIsTrigger(true);
  EXPECT_FLOAT_EQ(Focus(), 10) << "the camera is far from the figure";
  // The sphere is now centred on the figure instead of the camera, and so lies inside the volume
  // that the figure carries.
  layer->SetVolumeTrigger(&figure);
  EXPECT_FLOAT_EQ(Focus(), 3);
  figure.GetTransform().SetPosition({-40, 2, 7});
  EXPECT_FLOAT_EQ(Focus(), 3) << "the volume moves with the figure";
  // Bit n of the mask admits volumes on layer n. This mask clears bit 30 alone, which shuts out
  // the figure's volume.
  layer->SetVolumeLayer(~(1u << 30));
  EXPECT_FLOAT_EQ(Focus(), 10);
  layer->SetVolumeLayer(1u << 30);
  EXPECT_FLOAT_EQ(Focus(), 3);
  Volume("Everywhere", true, 0, 1, 7);  // on layer 0, outside the mask
  EXPECT_FLOAT_EQ(Focus(), 3);
  // Both volumes now pass: the global one sets 7 first, then the figure's, with the higher
  // priority and full weight, replaces it with 3.
  layer->SetVolumeLayer(0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(Focus(), 3) << "priority 2 over priority 0";
  // Without a trigger the camera's position counts again. It is far from the figure, so only the
  // global volume acts.
  layer->SetVolumeTrigger(nullptr);
  EXPECT_FLOAT_EQ(Focus(), 7);
}

TEST_F(PostProcess, TheFrameDrawsAndRecordsTheBlendAndTheHeadlessDeviceSeesIt) {
  // Passes are counted relative to this value, so the test does not depend on what the device did
  // earlier.
  const long long before = renderer->Device().EffectsPassCount();
  engine.Frame();
  EXPECT_EQ(renderer->Device().EffectsPassCount(), before) << "nothing on: no effects pass at all";

  // At weight 0.5 each number goes halfway from its default: focus 10 + (4 - 10) * 0.5 = 7,
  // aberration 0.6 * 0.5 = 0.3, exposure 0.5.
  PostProcessVolume& v = Volume("Look", true, 0, 0.5f, 4);
  PostProcessProfile& p = v.EditProfile();
  p.Add<ChromaticAberrationSettings>().intensity.Override(0.6f);
  p.Add<AmbientOcclusionSettings>().method.Override(AmbientOcclusionMethod::ScalableAmbientObscurance);
  p.Add<ColorGradingSettings>().postExposure.Override(1);
  // Set on the camera and not in the profile, to show that the blend passes on the settings no
  // volume touches.
  camera->Effects().antialiasing = AntialiasingMode::SubpixelMorphological;
  engine.Frame();
  // However many effects are on, the frame adds one pass.
  EXPECT_EQ(renderer->Device().EffectsPassCount(), before + 1);
  const ScreenEffects& seen = renderer->Device().LastEffectsPass();
  EXPECT_TRUE(seen.depthOfField);
  EXPECT_FLOAT_EQ(seen.focusDistance, 7);
  EXPECT_TRUE(seen.chromaticAberration);
  EXPECT_FLOAT_EQ(seen.chromaticAberrationIntensity, 0.3f);
  EXPECT_TRUE(seen.ambientOcclusion);
  EXPECT_EQ(seen.ambientOcclusionMethod, AmbientOcclusionMethod::ScalableAmbientObscurance);
  EXPECT_EQ(seen.antialiasing, AntialiasingMode::SubpixelMorphological);
  EXPECT_FLOAT_EQ(seen.postExposure, 0.5f);
  const CameraRecord& rec = renderer->LastFrame().cameras.at(0);
  EXPECT_FLOAT_EQ(rec.effects.focusDistance, 7);
  EXPECT_FALSE(rec.postProcessed) << "headless nothing is drawn";
  // The layer keeps the blend of the last frame for reading, while the camera's own settings stay
  // unblended.
  EXPECT_FLOAT_EQ(layer->Blended().focusDistance, 7);
  EXPECT_FALSE(camera->Effects().depthOfField);

  // Switched off, the layer blends nothing in: the camera's own effects are drawn.
  layer->SetEnabled(false);
  engine.Frame();
  // The pass still runs, because the camera's own antialiasing is on; only what the volume added
  // is gone.
  EXPECT_FALSE(renderer->Device().LastEffectsPass().depthOfField);
  EXPECT_EQ(renderer->Device().LastEffectsPass().antialiasing, AntialiasingMode::SubpixelMorphological);
}

// Stands in for the game's camera component: shifts the projection centre before the cull and
// hands the same shift to the layer.
struct CentreShift : Component {
  Vector2 shift;
  // When false, only the camera's matrix is shifted and the layer is not told, which shows what
  // its reset does.
  bool tellLayer = true;
  // Runs in every frame before culling. It starts from the standard projection, so the shift is
  // set anew and does not add up over frames. The layer resets the matrix after this, which is why
  // it needs the shift as well.
  void OnCameraPreCull(Camera& cam) override {
    Matrix4x4 m = cam.StandardProjectionMatrix();
    // The third column is multiplied by the view depth, so after the divide by depth these two
    // entries move the whole picture by a constant amount.
    m(0, 2) = shift.x;
    m(1, 2) = shift.y;
    cam.SetProjectionMatrix(m);
    if (tellLayer) cam.GetObject().GetComponent<PostProcessLayer>()->SetProjectionOffset(shift);
  }
};

TEST_F(PostProcess, TheProjectionOffsetSurvivesTheLayersReset) {
  auto& shifter = camera->GetObject().AddComponent<CentreShift>();
  shifter.shift = {-0.23f, 0.23f};
  engine.Frame();
  const Matrix4x4 p = renderer->LastFrame().cameras.at(0).projection;
  EXPECT_FLOAT_EQ(p(0, 2), -0.23f);
  EXPECT_FLOAT_EQ(p(1, 2), 0.23f);
  // The matrix without jitter has to carry the shift too, since the shift is part of the view.
  EXPECT_FLOAT_EQ(camera->NonJitteredProjectionMatrix()(0, 2), -0.23f);
  // A point straight ahead is drawn off the middle by the shift.
  Vector3 ahead = camera->WorldToViewportPoint(camera->GetTransform().Position() + Vector3(0, 0, 5));
  // View space looks along -z, so the divide flips the sign: an entry of -0.23 moves the point by
  // +0.23. The factor 2 and the -1 turn viewport 0..1 into -1..1.
  EXPECT_NEAR(ahead.x * 2 - 1, 0.23f, 1e-4f);
  EXPECT_NEAR(ahead.y * 2 - 1, -0.23f, 1e-4f);

  // Shifted without telling the layer, the layer's reset takes the shift away.
  shifter.tellLayer = false;
  // The layer still holds the offset from the earlier frame and would apply it again, so it is
  // cleared by hand.
  layer->SetProjectionOffset(Vector2::zero());
  engine.Frame();
  const Matrix4x4 reset = renderer->LastFrame().cameras.at(0).projection;
  EXPECT_FLOAT_EQ(reset(0, 2), camera->StandardProjectionMatrix()(0, 2));
  // The reset removes the custom matrix altogether, so the camera is back on its standard
  // projection.
  EXPECT_FALSE(camera->HasCustomProjection());
}

TEST_F(PostProcess, SceneFilesSetVolumesAndLayersThroughTheirSetters) {
  // The file names its components by type, so the render types are registered before it is loaded.
  RegisterRenderTypes();
  auto roots = SceneFile::Load(R"({"objects": [
    {"name": "Focus", "layer": 30, "components": [{"type": "engine::PostProcessVolume", "fields": {"isGlobal": true,
      "weight": 4, "priority": 2, "profile": {"depthOfField": {"active": true,
        "focusDistance": {"override": true, "value": 1.5}}}}}]},
    {"name": "View", "components": [{"type": "engine::Camera"},
      {"type": "engine::PostProcessLayer", "fields": {"volumeLayer": 1073741824, "projectionOffset": [0.1, -0.2]}}]}
  ]})", "volumes.json");
  ASSERT_EQ(roots.size(), 2u);
  auto* v = roots[0]->GetComponent<PostProcessVolume>();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->IsGlobal());
  EXPECT_FLOAT_EQ(v->Weight(), 1) << "through the setter, which clamps";
  EXPECT_FLOAT_EQ(v->Priority(), 2);
  ASSERT_NE(v->Profile(), nullptr);
  EXPECT_TRUE(v->Profile()->Has<DepthOfFieldSettings>());
  // The profile holds only the kinds the file lists.
  EXPECT_FALSE(v->Profile()->Has<BloomSettings>());
  auto* l = roots[1]->GetComponent<PostProcessLayer>();
  ASSERT_NE(l, nullptr);
  // 1073741824 in the file is bit 30, the layer the "Focus" object is on.
  EXPECT_EQ(l->VolumeLayer(), 1u << 30);
  EXPECT_EQ(l->ProjectionOffset(), Vector2(0.1f, -0.2f));
  // The loaded volume is global and its weight was clamped from 4 to 1, so the blend reaches the
  // file's 1.5 exactly.
  ScreenEffects fx = l->Blend(ScreenEffects{});
  EXPECT_TRUE(fx.depthOfField);
  EXPECT_FLOAT_EQ(fx.focusDistance, 1.5f);
  // Saving has to write the nested profile as well, not just the volume's plain fields.
  const std::string saved = SceneFile::Save(roots);
  EXPECT_NE(saved.find("focusDistance"), std::string::npos);
}

}  // namespace
