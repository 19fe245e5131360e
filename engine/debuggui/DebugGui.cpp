#include "engine/debuggui/DebugGui.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <stdexcept>

#include "engine/render/Texture.h"

namespace engine {
namespace {

ImU32 Pack(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

Color Unpack(ImU32 c) {
  return Color(static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f,
               static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
               static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f,
               static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f);
}

/// Makes the context current for the duration of a call and restores the previous one.
struct ContextScope {
  ImGuiContext* previous;
  explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
  ~ContextScope() { ImGui::SetCurrentContext(previous); }
};

}  // namespace

struct DebugGui::Impl {
  ImGuiContext* context = nullptr;
};

DebugGui::DebugGui() : impl_(std::make_unique<Impl>()) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  impl_->context = ImGui::CreateContext();
  ImGui::SetCurrentContext(impl_->context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the overlay keeps no settings file
  io.LogFilename = nullptr;
  io.Fonts->AddFontDefault();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  atlas_ = Texture2D::Create(w, h);
  std::vector<Color32> texels(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The atlas rows run top-down; our textures bottom-up, so v is flipped where vertices are made.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = pixels + 4 * (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x));
      texels[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = Color32{p[0], p[1], p[2], p[3]};
    }
  atlas_->SetPixels32(texels);
  atlas_->Apply(false);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
  ImGui::SetCurrentContext(previous);
}

DebugGui::~DebugGui() {
  if (ImGui::GetCurrentContext() == impl_->context) ImGui::SetCurrentContext(nullptr);
  ImGui::DestroyContext(impl_->context);
}

DebugGui& DebugGui::Instance() {
  static DebugGui gui;
  return gui;
}

void DebugGui::AddDrawer(IDebugGuiDrawer* drawer) {
  if (drawer && std::find(drawers_.begin(), drawers_.end(), drawer) == drawers_.end()) drawers_.push_back(drawer);
}

void DebugGui::RemoveDrawer(IDebugGuiDrawer* drawer) { std::erase(drawers_, drawer); }

void DebugGui::RequireFrame() const {
  if (!inFrame_) throw std::logic_error("DebugGui widget outside DrawDebugGui");
}

Rect DebugGui::DefaultArea() const {
  return Rect(10.0f, 10.0f, std::max(0.0f, static_cast<float>(width_) - 20.0f),
              std::max(0.0f, static_cast<float>(height_) - 20.0f));
}

void DebugGui::Frame(int screenWidth, int screenHeight, float deltaSeconds, const DebugGuiInput& input) {
  ContextScope scope(impl_->context);
  width_ = std::max(1, screenWidth);
  height_ = std::max(1, screenHeight);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
  io.DeltaTime = deltaSeconds > 0.0f ? deltaSeconds : 1.0f / 60.0f;
  io.MousePos = ImVec2(input.mousePosition.x, static_cast<float>(height_) - input.mousePosition.y);
  for (int i = 0; i < 3; ++i) io.MouseDown[i] = input.mouseDown[i];

  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##debuggui", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav);
  inFrame_ = true;
  ++repaints_;
  try {
    for (IDebugGuiDrawer* d : std::vector<IDebugGuiDrawer*>(drawers_)) d->DrawDebugGui(*this);
  } catch (...) {
    inFrame_ = false;
    while (areaDepth_ > 0) EndArea();
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::EndFrame();
    throw;
  }
  while (areaDepth_ > 0) EndArea();
  inFrame_ = false;
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::Render();

  vertices_.clear();
  indices_.clear();
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; data && l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    const int base = static_cast<int>(vertices_.size());
    for (const ImDrawVert& v : list->VtxBuffer)
      vertices_.push_back(DebugGuiVertex{Vector2(v.pos.x, v.pos.y), Vector2(v.uv.x, 1.0f - v.uv.y), Unpack(v.col)});
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;
      // ImGui winds clockwise in its y-down space; flipped to y up on the way to the canvas that
      // is the toolkit's own winding, so the order is kept.
      for (unsigned int i = 0; i < cmd.ElemCount; ++i)
        indices_.push_back(base + static_cast<int>(cmd.VtxOffset) + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]);
    }
  }
}

void DebugGui::BeginArea(const Rect& area) {
  RequireFrame();
  ImGui::SetCursorScreenPos(ImVec2(area.x, area.y));
  ImGui::BeginGroup();
  ImGui::PushClipRect(ImVec2(area.x, area.y), ImVec2(area.x + area.width, area.y + area.height), true);
  ++areaDepth_;
}

void DebugGui::EndArea() {
  if (areaDepth_ == 0) throw std::logic_error("DebugGui EndArea without BeginArea");
  ImGui::PopClipRect();
  ImGui::EndGroup();
  --areaDepth_;
}

Vector2 DebugGui::MeasureText(std::string_view text, float fontSize) const {
  ContextScope scope(impl_->context);
  ImVec2 s = ImGui::GetIO().Fonts->Fonts[0]->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
  return Vector2(s.x, s.y);
}

void DebugGui::Label(std::string_view text, const DebugGuiStyle& style) {
  RequireFrame();
  ImFont* font = ImGui::GetFont();
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  ImGui::GetWindowDrawList()->AddText(font, style.fontSize, pos, Pack(style.color), begin, end);
  ImVec2 size = font->CalcTextSizeA(style.fontSize, FLT_MAX, 0.0f, begin, end);
  ImGui::Dummy(ImVec2(std::max(size.x, 1.0f), size.y));
}

void DebugGui::Box(const Rect& rect, const Color& color) {
  RequireFrame();
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height),
                                            Pack(color));
}

}  // namespace engine
