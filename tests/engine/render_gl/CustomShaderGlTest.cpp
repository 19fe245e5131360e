// Custom GLSL shaders on the GL renderer: a masked-colour look drawn in a mesh's UV space into
// one and two render textures, a custom shader used by a material on screen, and a source that
// does not build.
#include <gtest/gtest.h>

#include "engine/render/MaskedColorShader.h"
#include "engine/render/Shader.h"
#include "tests/support/GlFixture.h"

using namespace engine;

namespace {

using namespace gltest;

// The figure's customisation look in small: the mask's red channel blends toward one colour, its
// green channel toward another, scaled by a strength the material may leave at its default.
const char* const kMaskedVertex = R"(
out vec2 vUV;
void main() {
  vUV = aUV;
  gl_Position = ObjectToClip();
}
)";
const char* const kMaskedFragment = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _ColorR;
uniform vec4 _ColorG;
uniform float _Strength;
void main() {
  vec4 m = texture(_MaskTex, vUV);
  vec3 c = texture(_MainTex, vUV).rgb;
  c = mix(c, _ColorR.rgb, m.r * _Strength);
  c = mix(c, _ColorG.rgb, m.g * _Strength);
  oColor = vec4(c, 1.0);
  oColor1 = vec4(m.rgb, 1.0);
}
)";

std::shared_ptr<Shader> MaskedColorShader() {
  ShaderSource src{kMaskedVertex, kMaskedFragment,
                   {{"_MainTex", ShaderUniformType::Texture},
                    {"_MaskTex", ShaderUniformType::Texture},
                    {"_ColorR", ShaderUniformType::Color},
                    {"_ColorG", ShaderUniformType::Vector},
                    {"_Strength", ShaderUniformType::Float, {1, 0, 0, 0}}}};
  return Shader::RegisterCustom("Test/MaskedColor", std::move(src));
}

/// A quad in the xy plane whose UVs span [u0, u1] x [v0, v1].
std::shared_ptr<Mesh> UvQuad(float u0, float v0, float u1, float v1) {
  auto m = Mesh::Make("UvQuad");
  m->SetVertices(std::vector<Vector3>{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  m->SetUV(std::vector<Vector2>{{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
  m->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
  return m;
}

Color Texel(RenderTexture& rt, int x, int y) {
  RenderTexture::SetActive(&rt);
  auto back = Texture2D::Create(rt.Width(), rt.Height(), TextureFormat::RGBA32, false);
  back->ReadPixels(Rect(0, 0, static_cast<float>(rt.Width()), static_cast<float>(rt.Height())), 0, 0);
  RenderTexture::SetActive(nullptr);
  return back->GetPixel(x, y);
}

class CustomShader : public GlScene {
 protected:
  void SetUp() override {
    GlScene::SetUp();
    if (IsSkipped()) return;
    MaskedColorShader();
    // Mask texels, bottom row first: red only, green only; nothing, half red.
    mask = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
    mask->SetPixel(0, 0, Color(1, 0, 0, 1));
    mask->SetPixel(1, 0, Color(0, 1, 0, 1));
    mask->SetPixel(0, 1, Color(0, 0, 0, 1));
    mask->SetPixel(1, 1, Color(0.5f, 0, 0, 1));
    mask->SetFilterMode(FilterMode::Point);
    mask->SetWrapMode(TextureWrapMode::Clamp);
    mask->Apply(false);
    material = Material::Make("Test/MaskedColor", "Figure");
    material->SetTexture("_MainTex", Texture2D::Solid(Color(0.5f, 0.5f, 0.5f)));
    material->SetTexture("_MaskTex", mask);
    material->SetColor("_ColorR", Color::red());
    material->SetVector("_ColorG", Vector4(0, 1, 0, 1));
  }
  std::shared_ptr<Texture2D> mask;
  std::shared_ptr<Material> material;
};

TEST_F(CustomShader, MaskedColourInUvSpaceFillsTheRenderTexture) {
  ASSERT_TRUE(material->GetShader()->IsCustom());
  auto rt = RenderTexture::Make(64, 64, 0);
  rt->Clear(false, true, Color::black());
  // Where the object stands does not matter in UV space.
  renderer->DrawMeshInUVSpace(*UvQuad(0, 0, 1, 1), *material, *rt, nullptr, Matrix4x4::Translate({500, -40, 90}));
  struct Probe {
    int x, y;
    Color want;
  } probes[] = {
      {16, 16, Color::red()},                        // mask red: the first colour
      {48, 16, Color::green()},                      // mask green: the second colour
      {16, 48, Color(0.5f, 0.5f, 0.5f)},             // no mask: the base texture
      {48, 48, Color(0.75f, 0.25f, 0.25f)},          // half red: halfway
      {1, 1, Color::red()},                          // the corners are covered too
      {62, 62, Color(0.75f, 0.25f, 0.25f)},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "texel " << p.x << "," << p.y);
    ExpectColor(Texel(*rt, p.x, p.y), p.want, 0.02f);
  }
  // The strength comes from the material once it sets one.
  material->SetFloat("_Strength", 0.0f);
  renderer->DrawMeshInUVSpace(*UvQuad(0, 0, 1, 1), *material, *rt);
  ExpectColor(Texel(*rt, 16, 16), Color(0.5f, 0.5f, 0.5f), 0.02f);
}

TEST_F(CustomShader, PartOfTheUvSquareIntoTwoTargets) {
  auto look = RenderTexture::Make(64, 64, 0);
  auto maskOut = RenderTexture::Make(64, 64, 0);
  look->Clear(false, true, Color::blue());
  maskOut->Clear(false, true, Color::blue());
  // A quad that covers the upper-right quarter of UV space and samples the whole mask there.
  auto quad = UvQuad(0.5f, 0.5f, 1, 1);
  renderer->DrawMeshInUVSpace(*quad, *material, *look, maskOut.get());
  // The mask is sampled at the mesh's UVs, (0.5..1, 0.5..1): its upper-right texel, half red.
  ExpectColor(Texel(*look, 48, 48), Color(0.75f, 0.25f, 0.25f), 0.02f);
  ExpectColor(Texel(*maskOut, 48, 48), Color(0.5f, 0, 0), 0.02f);
  // Outside the quad both targets keep what they held.
  for (RenderTexture* rt : {look.get(), maskOut.get()}) {
    ExpectColor(Texel(*rt, 16, 16), Color::blue(), 0.02f);
    ExpectColor(Texel(*rt, 16, 48), Color::blue(), 0.02f);
    ExpectColor(Texel(*rt, 48, 16), Color::blue(), 0.02f);
  }
}

TEST_F(CustomShader, MaterialUsesACustomShaderByNameOnScreen) {
  Shader::RegisterCustom("Test/Flat", {R"(
void main() { gl_Position = ObjectToClip(); }
)",
                                       R"(
uniform vec4 _Tint;
void main() { oColor = _Tint; oColor1 = _Tint; }
)",
                                       {{"_Tint", ShaderUniformType::Color, {1, 0, 1, 1}}}});
  Object& box = Box("Box", {0, 0, 0}, "Test/Flat", Color::white());
  auto shot = renderer->RenderAndCapture();
  ExpectColor(shot->GetPixel(kW / 2, kH / 2), Color(1, 0, 1));  // the declared default
  ExpectColor(shot->GetPixel(3, 3), kSky);
  box.GetComponent<MeshRenderer>()->SharedMaterial()->SetColor("_Tint", Color(0, 1, 1));
  shot = renderer->RenderAndCapture();
  ExpectColor(shot->GetPixel(kW / 2, kH / 2), Color(0, 1, 1));
  EXPECT_EQ(renderer->LastFrame().draws.at(0).shader, "Test/Flat");
}

TEST_F(CustomShader, SourceThatDoesNotBuildIsLoggedOnceAndSkipped) {
  LogCapture log;
  Shader::RegisterCustom("Test/Broken", {"void main() { gl_Position = vec4(undeclared); }", "void main() {}", {}});
  Box("Broken", {-3, 0, 0}, "Test/Broken", Color::white());
  Box("Fine", {3, 0, 0}, "Unlit/Color", Color::red());
  renderer->RenderAndCapture();
  auto shot = renderer->RenderAndCapture();
  ExpectColor(shot->GetPixel(kW / 4 - 10, kH / 2), kSky);        // nothing drawn for it
  ExpectColor(shot->GetPixel(kW * 3 / 4 + 10, kH / 2), Color::red());  // the rest of the frame is
  int errors = 0;
  for (const auto& e : log.Entries())
    if (e.level == LogLevel::Error && e.text.find("Test/Broken does not build") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

// The figure's own colour combine, with its mask in a 16-bit ARGB4444 texture (uploaded by the
// device in its own channel order): each mask channel selects one colour, a channel whose colour
// is transparent black or whose "_MaskN" is 0 keeps the base.
TEST_F(CustomShader, FigureColourCombineFollowsTheMaskChannels) {
  auto packed = Texture2D::Create(2, 2, TextureFormat::ARGB4444, false);
  packed->SetPixel(0, 0, Color(1, 0, 0, 1));  // channel 1
  packed->SetPixel(1, 0, Color(0, 1, 0, 1));  // channel 2
  packed->SetPixel(0, 1, Color(0, 0, 1, 1));  // channel 3
  packed->SetPixel(1, 1, Color(0, 0, 0, 1));  // none
  packed->SetFilterMode(FilterMode::Point);
  packed->SetWrapMode(TextureWrapMode::Clamp);
  packed->Apply(false);
  auto combine = std::make_shared<Material>(MaskedColorShader::Get(), "Combine");
  combine->SetTexture("_MainTex", Texture2D::Solid(Color(0.5f, 0.5f, 0.5f)));
  combine->SetTexture("_MaskTex", packed);
  combine->SetColor("_Color1", Color(1, 1, 0, 1));
  combine->SetColor("_Color2", Color(0, 0, 1, 1));
  combine->SetColor("_Color3", Color(0, 0, 0, 0));
  auto rt = RenderTexture::Make(64, 64, 0);
  rt->Clear(false, true, Color::black());
  renderer->DrawMeshInUVSpace(*UvQuad(0, 0, 1, 1), *combine, *rt);
  ExpectColor(Texel(*rt, 16, 16), Color(1, 1, 0), 0.02f);
  ExpectColor(Texel(*rt, 48, 16), Color(0, 0, 1), 0.02f);
  ExpectColor(Texel(*rt, 16, 48), Color(0.5f, 0.5f, 0.5f), 0.02f);  // colour 3 is transparent black
  ExpectColor(Texel(*rt, 48, 48), Color(0.5f, 0.5f, 0.5f), 0.02f);
  combine->SetFloat("_Mask1", 0.0f);
  renderer->DrawMeshInUVSpace(*UvQuad(0, 0, 1, 1), *combine, *rt);
  ExpectColor(Texel(*rt, 16, 16), Color(0.5f, 0.5f, 0.5f), 0.02f);
  ExpectColor(Texel(*rt, 48, 16), Color(0, 0, 1), 0.02f);
}

}  // namespace
