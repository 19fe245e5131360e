// Materials, shaders by name and per-renderer material copies.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"

using namespace engine;

namespace {

// Checks that a material answers from its own values first and falls back to its shader or a
// built-in default when it has none. Names are plain strings, so properties, keywords and tags can
// be set without the shader declaring them first. Shaders are found by name in a registry that can
// be added to at run time. A renderer hands out the shared material until its own is asked for,
// and then makes one copy for each slot and keeps it. Emission takes both a colour and a keyword.
TEST(Materials, NamedPropertiesKeywordsTagsAndQueues) {
  auto m = Material::Make("Standard", "Skin");
  ASSERT_TRUE(m->GetShader());
  EXPECT_EQ(m->GetShader()->Name(), "Standard");
  EXPECT_EQ(m->GetMainColor(), Color::white());  // unset "_Color" reads white, others black
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color::black());
  EXPECT_FALSE(m->HasProperty("_Mode"));
  m->SetFloat("_Mode", 3);
  m->SetInt("_SrcBlend", 1);
  m->SetColor("_Color1", Color::red());
  m->SetVector("_PointPos", {1, 2, 3, 4});
  auto tex = Texture2D::Create(2, 2);
  m->SetTexture("_MaskTex", tex);
  m->SetTextureOffset("_MaskTex", {0.5f, 0});
  m->SetTextureScale("_MaskTex", {2, 2});
  EXPECT_TRUE(m->HasProperty("_Mode"));
  EXPECT_EQ(m->GetFloat("_Mode"), 3.0f);
  EXPECT_EQ(m->GetInt("_SrcBlend"), 1);
  // Integers and floats share one store: the 1 written by SetInt also reads back as 1.0f.
  EXPECT_EQ(m->GetFloat("_SrcBlend"), 1.0f);
  EXPECT_EQ(m->GetColor("_Color1"), Color::red());
  EXPECT_EQ(m->GetVector("_PointPos").w, 4.0f);
  EXPECT_EQ(m->GetTexture("_MaskTex"), tex);
  EXPECT_EQ(m->GetTextureOffset("_MaskTex"), Vector2(0.5f, 0));
  EXPECT_EQ(m->GetTextureScale("_MaskTex"), Vector2(2, 2));
  // Tiling for a texture that was never set reads as 1, 1 rather than zero.
  EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(1, 1));
  tex->Destroy();
  EXPECT_EQ(m->GetTexture("_MaskTex"), nullptr);  // a destroyed texture reads as none

  m->EnableKeyword("_ALPHAPREMULTIPLY_ON");
  m->EnableKeyword("_ALPHABLEND_ON");
  m->DisableKeyword("_ALPHABLEND_ON");
  // Switching off a keyword that was never on has to be accepted without effect.
  m->DisableKeyword("NEVER_SET");
  EXPECT_TRUE(m->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_FALSE(m->IsKeywordEnabled("_ALPHABLEND_ON"));
  m->SetOverrideTag("RenderType", "Transparent");
  EXPECT_EQ(m->GetTag("RenderType"), "Transparent");
  EXPECT_EQ(m->GetTag("Missing", "x"), "x");
  EXPECT_EQ(Material::Make("Standard")->GetTag("RenderType"), "Opaque");
  EXPECT_EQ(Material::Make("Particles/Unlit")->GetTag("RenderType"), "Transparent");

  // The "RenderType" tag set above is only a label: it does not move the material to another queue
  // or make it transparent.
  EXPECT_EQ(m->RenderQueue(), Queue::Geometry);
  EXPECT_FALSE(m->IsTransparent());
  m->SetRenderQueue(3000);
  EXPECT_TRUE(m->IsTransparent());
  m->SetRenderQueue(-1);  // back to the shader's queue
  EXPECT_EQ(m->RenderQueue(), Queue::Geometry);
  EXPECT_TRUE(Material::Make("Particles/Unlit")->IsTransparent());

  // The copy takes keywords and tags along, but its properties are separate: blue in the copy
  // leaves red in the source.
  Material copy(*m);
  copy.SetColor("_Color1", Color::blue());
  EXPECT_EQ(m->GetColor("_Color1"), Color::red());
  EXPECT_TRUE(copy.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
  EXPECT_EQ(copy.GetTag("RenderType"), "Transparent");
}

TEST(Materials, ShadersByName) {
  // The capture has to exist before the failing lookup below, or its warning would not be
  // recorded.
  LogCapture log;
  Log::SetEcho(false);
  for (const char* n : {"Standard", "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Unlit/VertexColor",
                        "Legacy/Lines", "Particles/Unlit", "Sprites/Default", "Hidden/BlitCopy"})
    EXPECT_TRUE(Shader::Find(n)) << n;
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "shader not found: No/Such"));
  auto s = Shader::Register("Floppet/Transparent", ShaderProgram::Standard, Queue::Transparent);
  EXPECT_EQ(Shader::Find("Floppet/Transparent"), s);
  auto m = Material::Make("Standard");
  m->SetShader(nullptr);  // ignored
  EXPECT_EQ(m->GetShader()->Name(), "Standard");
  // The material has no queue of its own, so the new shader's transparent queue applies at once.
  m->SetShader(s);
  EXPECT_TRUE(m->IsTransparent());
}

TEST(Materials, RendererCopiesAreItsOwn) {
  Engine engine;
  auto shared = Material::Make("Standard", "Body");
  Object& a = engine.CreateObject("A");
  Object& b = engine.CreateObject("B");
  auto& ra = a.AddComponent<MeshRenderer>();
  auto& rb = b.AddComponent<MeshRenderer>();
  // The same material fills both slots, to show below that each slot gets a separate copy.
  ra.SetSharedMaterials({shared, shared});
  rb.SetSharedMaterial(shared);
  auto own = ra.GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->Name(), "Body (Instance)");
  EXPECT_EQ(ra.GetMaterial(), own);  // made once
  own->SetMainColor(Color::red());
  EXPECT_EQ(shared->GetMainColor(), Color::white());
  EXPECT_EQ(rb.SharedMaterial(), shared);
  auto all = ra.GetMaterials();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NE(all[1], shared);
  EXPECT_NE(all[1], all[0]);
  // Setting a shared material again drops the copy.
  ra.SetSharedMaterial(shared);
  EXPECT_EQ(ra.SharedMaterial(), shared);
}

}  // namespace

TEST(Materials, EmissionGlowsOnlyWithItsKeyword) {
  auto m = Material::Make("Standard", "Lamp");
  EXPECT_EQ(m->EmissionColor(), Color::black()) << "a fresh material does not glow";
  m->SetColor("_EmissionColor", Color::red());
  EXPECT_EQ(m->EmissionColor(), Color::black()) << "the colour alone does not switch the glow on";
  // SetEmission writes the colour and turns the keyword on together. White times 2 doubles alpha
  // too, hence four twos.
  m->SetEmission(Color::white() * 2);
  EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m->EmissionColor(), Color(2, 2, 2, 2)) << "not clamped: bright values bloom";
  m->DisableKeyword("_EMISSION");
  EXPECT_EQ(m->EmissionColor(), Color::black());
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color(2, 2, 2, 2)) << "switching off keeps the colour";
}
