// Custom shaders headless: registration and its refusals, materials that use them by name, and
// the null device taking the same draws (UV-space included) without running any GLSL.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/SampleScene.h"

using namespace engine;

namespace {

// Registers shaders from source text and follows them from the registry by name into materials and
// on into recorded draws. Flat() supplies the one valid source used here, with a default for _Tint
// and none for _Amount. The plain tests need no renderer; HeadlessCustom adds a recording one and
// registers the name again before its test, so it doesn't depend on the others having run.
ShaderSource Flat() {
  return {"void main() { gl_Position = ObjectToClip(); }", "uniform vec4 _Tint; void main() { oColor = _Tint; }",
          {{"_Tint", ShaderUniformType::Color, {1, 0, 1, 1}}, {"_Amount", ShaderUniformType::Float}}};
}

TEST(CustomShaders, RegisteredByNameAndUsedByMaterials) {
  auto s = Shader::RegisterCustom("Test/HeadlessFlat", Flat(), Queue::Transparent);
  EXPECT_TRUE(s->IsCustom());
  EXPECT_FALSE(s->IsLit());
  EXPECT_EQ(Shader::Find("Test/HeadlessFlat"), s);
  // Uniforms keep their order of declaration, so index 0 is _Tint.
  ASSERT_EQ(s->Source().uniforms.size(), 2u);
  EXPECT_EQ(s->Source().uniforms[0].defaultValue, Vector4(1, 0, 1, 1));
  auto m = Material::Make("Test/HeadlessFlat", "Look");
  EXPECT_EQ(m->GetShader(), s);
  EXPECT_TRUE(m->IsTransparent());  // the shader's queue
  // Registering the name again replaces it for new materials; old ones keep theirs.
  auto again = Shader::RegisterCustom("Test/HeadlessFlat", Flat());
  EXPECT_NE(again->Id(), s->Id());
  EXPECT_EQ(Material::Make("Test/HeadlessFlat")->GetShader(), again);
  EXPECT_EQ(m->GetShader(), s);
}

TEST(CustomShaders, IncompleteDeclarationsAreRefused) {
  struct Case {
    const char* name;
    ShaderSource source;
    const char* message;
  };
  const char* kSources = "Custom shader needs a vertex and a fragment source";
  // Each case breaks a single rule, so the message tells which check fired. The last has both
  // sources, and its two _A differ in type: the name alone makes them a repeat.
  Case cases[] = {
      {"no vertex", {"", "void main() {}", {}}, kSources},
      {"no fragment", {"void main() {}", "", {}}, kSources},
      {"repeated uniform",
       {"void main() {}", "void main() {}", {{"_A", ShaderUniformType::Float}, {"_A", ShaderUniformType::Color}}},
       "Shader uniform declared twice: _A"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Shader::RegisterCustom("Test/Refused", c.source);
      // Reached only if nothing was thrown; it marks the test failed and lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_THROW(Shader::Register("Test/NoSource", ShaderProgram::Custom, Queue::Geometry), std::invalid_argument);
  Log::SetEcho(false);
  // A refused registration must leave nothing behind under its name.
  EXPECT_EQ(Shader::Find("Test/Refused"), nullptr);
}

class HeadlessCustom : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    renderer = RenderSystem::CreateHeadless(64, 64);
    renderer->SetRecordDraws(true);
    engine.AddSystem(renderer.get());
    Shader::RegisterCustom("Test/HeadlessFlat", Flat());
  }
  Engine engine;
  // Declared after the engine, so it is destroyed first, while the engine it was added to still
  // exists.
  std::unique_ptr<RenderSystem> renderer;
};

TEST_F(HeadlessCustom, NullDeviceTakesTheDrawsWithoutRunningThem) {
  Object& co = engine.CreateObject("Cam");
  co.AddComponent<Camera>();
  sample::AddBox(engine, "Look", {0, 0, 10}, "Test/HeadlessFlat", Color::white());
  engine.Frame();
  ASSERT_EQ(renderer->LastFrame().draws.size(), 1u);
  EXPECT_EQ(renderer->LastFrame().draws[0].shader, "Test/HeadlessFlat");
  // Into one or two targets in UV space: accepted, the targets keep what they held.
  auto material = Material::Make("Test/HeadlessFlat");
  auto a = RenderTexture::Make(16, 16), b = RenderTexture::Make(16, 16);
  // Red is the mark to look for afterwards. The shader would write _Tint, magenta by default, so a
  // pixel it had really drawn would not read back as red.
  a->Clear(true, true, Color::red());
  renderer->DrawMeshInUVSpace(*Mesh::CreateQuad(), *material, *a);
  renderer->DrawMeshInUVSpace(*Mesh::CreateQuad(), *material, *a, b.get(), Matrix4x4::Translate({1, 2, 3}), 0);
  auto back = Texture2D::Create(16, 16);
  renderer->CopyTexture(*a, *back);
  EXPECT_EQ(back->GetPixel(8, 8), Color::red());
  EXPECT_TRUE(b->IsCreated());
  // A destroyed target is reported and left alone.
  LogCapture log;
  // Only the second target is destroyed; the first is still good, so this covers the check on the
  // optional one.
  b->Destroy();
  renderer->DrawMeshInUVSpace(*Mesh::CreateQuad(), *material, *a, b.get());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "UV-space draw into a destroyed texture"));
}

}  // namespace
