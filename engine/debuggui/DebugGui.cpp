/*
 * Turns immediate-mode widget calls into one vertex and index list per frame, using ImGui for
 * fonts and draw lists but not for hit testing. Frame derives a single mouse event, runs the
 * drawers, then flattens ImGui's draw data; widgets work only in between. Pointer state is kept
 * here: activeId_ names the widget or window holding the left press, frames_ is a stack of origin,
 * clip and window for nested scroll views and windows, and the windows of the last frame decide
 * what covers what. Screen coordinates run y down, with input flipped on arrival.
 */
#include "engine/debuggui/DebugGui.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, where plain truncation would give
// 127.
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

// ImGui makes a new context current only when there was none, so it is selected by hand here and
// the previous one put back at the end. The font atlas has to be built before the first NewFrame.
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
  // Null and repeats are dropped, as a drawer listed twice would draw twice a frame. The list does
  // not own its drawers, so each must be removed before it is destroyed.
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
  // A scripted input replaces the real one for a whole frame, one per frame. It is copied before
  // pop_front destroys the queue's element.
  const DebugGuiInput in = scripted_.empty() ? input : scripted_.front();
  if (!scripted_.empty()) scripted_.pop_front();
  BeginEvent(in);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
  // ImGui asserts on a zero time step after its first frame, so a frame without elapsed time
  // counts as 1/60 second.
  io.DeltaTime = deltaSeconds > 0.0f ? deltaSeconds : 1.0f / 60.0f;
  // Input measures y from the bottom, ImGui from the top: at height 720 a mouse at y 700 becomes
  // 20.
  io.MousePos = ImVec2(in.mousePosition.x, static_cast<float>(height_) - in.mousePosition.y);
  for (int i = 0; i < 3; ++i) io.MouseDown[i] = in.mouseDown[i];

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
    // Goes over a copy, so a drawer may add or remove drawers while it draws. One removed during
    // the pass can still be called in it and has to live until it ends.
    for (IDebugGuiDrawer* d : std::vector<IDebugGuiDrawer*>(drawers_)) d->DrawDebugGui(*this);
  } catch (...) {
    // Closes the open areas, the window and the ImGui frame, so that the next NewFrame can begin,
    // and passes the exception on. EndFrame stands in for Render, and vertices_ and indices_ still
    // hold the last complete frame.
    inFrame_ = false;
    EndEvent();
    while (areaDepth_ > 0) EndArea();
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::EndFrame();
    throw;
  }
  while (areaDepth_ > 0) EndArea();
  inFrame_ = false;
  EndEvent();
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::Render();

  vertices_.clear();
  indices_.clear();
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; data && l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    // Indices of each draw list count from its own first vertex, so they are shifted by what came
    // before: after a list of 100 vertices, index 3 of the next becomes 103.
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
  // The group keeps later labels lined up at the area's left edge; without it each new line would
  // return to the window's.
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
  // AddText only paints; the dummy item claims the space, so the next label goes below this one.
  ImGui::Dummy(ImVec2(std::max(size.x, 1.0f), size.y));
}

void DebugGui::Box(const Rect& rect, const Color& color) {
  RequireFrame();
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.width, rect.y + rect.height),
                                            Pack(color));
}

}  // namespace engine

namespace engine {

void DebugGui::BeginEvent(const DebugGuiInput& in) {
  mouse_ = Vector2(in.mousePosition.x, static_cast<float>(height_) - in.mousePosition.y);
  // Both positions are flipped with the present height, so resizing the screen does not look like
  // a drag.
  const Vector2 previousMouse(previousInput_.mousePosition.x, static_cast<float>(height_) - previousInput_.mousePosition.y);
  event_ = DebugGuiEvent{};
  event_.mousePosition = mouse_;
  // One event a frame, in fixed precedence: press, release, drag, wheel, and within a kind the
  // lowest button first. A press and a wheel turn in one frame therefore report just the press.
  for (int b = 0; b < 3 && event_.type == DebugGuiEventType::None; ++b)
    if (in.mouseDown[b] && !previousInput_.mouseDown[b]) event_ = {DebugGuiEventType::MouseDown, b, mouse_};
  for (int b = 0; b < 3 && event_.type == DebugGuiEventType::None; ++b)
    if (!in.mouseDown[b] && previousInput_.mouseDown[b]) event_ = {DebugGuiEventType::MouseUp, b, mouse_};
  for (int b = 0; b < 3 && event_.type == DebugGuiEventType::None; ++b)
    if (in.mouseDown[b] && (mouse_.x != previousMouse.x || mouse_.y != previousMouse.y))
      event_ = {DebugGuiEventType::MouseDrag, b, mouse_};
  if (event_.type == DebugGuiEventType::None && in.scroll != 0.0f) event_ = {DebugGuiEventType::ScrollWheel, -1, mouse_};
  scroll_ = in.scroll;
  previousInput_ = in;
  // The root frame: no offset, the whole screen as clip, and -1 for outside any window. It stays
  // at the bottom of the stack, which scroll views and windows read through back().
  frames_.assign(1, Frame_{Vector2(0, 0), Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)), -1});
  tint_ = Color::white();
  background_ = Color::white();
  activeSeen_ = false;
  windowsNow_.clear();
}

void DebugGui::EndEvent() {
  // A widget that was not drawn this frame lets go of the mouse, and so does every widget once
  // the left button is up: nothing stays pressed.
  if (!activeSeen_ || !previousInput_.mouseDown[0]) activeId_ = 0;
  // This frame's windows are complete only now, so hit tests during drawing use the previous
  // frame's.
  windowsLast_ = windowsNow_;
  frames_.assign(1, Frame_{});
}

Rect DebugGui::ToScreen(const Rect& local) const {
  const Vector2 o = frames_.empty() ? Vector2(0, 0) : frames_.back().origin;
  return Rect(local.x + o.x, local.y + o.y, local.width, local.height);
}

Vector2 DebugGui::LocalMousePosition() const {
  const Vector2 o = frames_.empty() ? Vector2(0, 0) : frames_.back().origin;
  return Vector2(mouse_.x - o.x, mouse_.y - o.y);
}

// An id is built from what the widget shows and where, not from call order, so it survives other
// widgets coming and going. A widget that moves between press and release gets a new id and loses
// the press.
uint64_t DebugGui::WidgetId(std::string_view text, const Rect& screen) const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  for (char c : text) mix(static_cast<unsigned char>(c));
  for (float f : {screen.x, screen.y, screen.width, screen.height}) mix(static_cast<uint64_t>(static_cast<int64_t>(std::lround(f * 4.0f))));
  mix(static_cast<uint64_t>(static_cast<int64_t>(frames_.empty() ? -1 : frames_.back().window)));
  // 0 means no active widget, so no id may take it.
  return h == 0 ? 1 : h;
}

bool DebugGui::Hovered(const Rect& screen) const {
  if (!screen.Contains(mouse_)) return false;
  // A widget scrolled out of its view must not react where it would have been.
  if (!frames_.empty() && !frames_.back().clip.Contains(mouse_)) return false;
  const int window = frames_.empty() ? -1 : frames_.back().window;
  // Windows lie over everything drawn outside them, and later windows over earlier ones.
  size_t first = 0;
  // Only windows after the widget's own can cover it: with 1, 2, 3 drawn last frame, a widget in 2
  // starts at index 2 and tests window 3 alone. A window not listed yet starts at the end, so
  // nothing covers it.
  if (window >= 0) {
    first = windowsLast_.size();
    for (size_t i = 0; i < windowsLast_.size(); ++i)
      if (windowsLast_[i].first == window) first = i + 1;
  }
  for (size_t i = first; i < windowsLast_.size(); ++i)
    if (windowsLast_[i].first != window && windowsLast_[i].second.Contains(mouse_)) return false;
  return true;
}

// A click is a press and a release on the same widget. The press goes to the first widget that
// asks while activeId_ is 0; a release elsewhere frees it but returns false.
bool DebugGui::ClickBehaviour(uint64_t id, const Rect& screen) {
  const bool hovered = Hovered(screen);
  // Marks the widget as still drawn, or EndEvent would drop the press.
  if (activeId_ == id) activeSeen_ = true;
  if (event_.type == DebugGuiEventType::MouseDown && event_.button == 0 && hovered && activeId_ == 0) {
    activeId_ = id;
    activeSeen_ = true;
  } else if (event_.type == DebugGuiEventType::MouseUp && event_.button == 0 && activeId_ == id) {
    activeId_ = 0;
    return hovered;
  }
  return false;
}

static Color Times(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

// The frame's triangles carry no clip rectangles to the canvas, so what a scroll view or window
// must not show is cut here, on the vertices: boxes to their visible part, text glyph by glyph.
static Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give a size of 0, which FillRect and TextAt take as nothing to
  // draw.
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

void DebugGui::FillRect(const Rect& screen, const Color& color) {
  if (color.a <= 0.0f) return;
  const Rect r = frames_.empty() ? screen : Intersect(screen, frames_.back().clip);
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), Pack(color));
}

void DebugGui::TextAt(const Rect& screen, std::string_view text, const DebugGuiStyle& style, DebugGuiAlign align) {
  const Color c = Times(style.color, tint_);
  if (text.empty() || c.a <= 0.0f) return;
  ImFont* font = ImGui::GetFont();
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const ImVec2 size = font->CalcTextSizeA(style.fontSize, FLT_MAX, 0.0f, begin, end);
  // Centred text 40 wide in a box 100 wide starts 30 in; text wider than the box starts left of it
  // and is cut on both sides by the clip.
  const float x = align == DebugGuiAlign::Center ? screen.x + (screen.width - size.x) * 0.5f : screen.x + 2.0f;
  const float y = screen.y + (screen.height - size.y) * 0.5f;
  const Rect clip = frames_.empty() ? screen : Intersect(screen, frames_.back().clip);
  if (clip.width <= 0.0f || clip.height <= 0.0f) return;
  const ImVec4 fine(clip.x, clip.y, clip.x + clip.width, clip.y + clip.height);
  ImGui::GetWindowDrawList()->AddText(font, style.fontSize, ImVec2(std::floor(x), std::floor(y)), Pack(c), begin, end, 0.0f,
                                      &fine);
}

void DebugGui::LabelIn(const Rect& rect, std::string_view text, const DebugGuiStyle& style, DebugGuiAlign align) {
  RequireFrame();
  TextAt(ToScreen(rect), text, style, align);
}

void DebugGui::BoxColored(const Rect& rect) {
  RequireFrame();
  FillRect(ToScreen(rect), Times(background_, tint_));
}

bool DebugGui::Button(const Rect& rect, std::string_view text, const DebugGuiStyle& style) {
  RequireFrame();
  const Rect screen = ToScreen(rect);
  const uint64_t id = WidgetId(text, screen);
  const bool clicked = ClickBehaviour(id, screen);
  const float shade = activeId_ == id ? 0.55f : Hovered(screen) ? 0.45f : 0.35f;
  FillRect(screen, Times(Times(Color(shade, shade, shade, 0.9f), background_), tint_));
  TextAt(screen, text, style, DebugGuiAlign::Center);
  return clicked;
}

bool DebugGui::Toggle(const Rect& rect, bool on, std::string_view text, const DebugGuiStyle& style) {
  RequireFrame();
  const Rect screen = ToScreen(rect);
  // Tells a toggle from a button with the same text and rectangle.
  const uint64_t id = WidgetId(text, screen) ^ 0x9E3779B97F4A7C15ull;
  const bool clicked = ClickBehaviour(id, screen);
  const float shade = on ? 0.8f : Hovered(screen) ? 0.5f : 0.4f;
  FillRect(screen, Times(Times(Color(shade, shade, shade, 0.9f), background_), tint_));
  TextAt(screen, text, style, DebugGuiAlign::Left);
  return clicked ? !on : on;
}

float DebugGui::HorizontalSlider(const Rect& rect, float value, float from, float to) {
  RequireFrame();
  const Rect screen = ToScreen(rect);
  const uint64_t id = WidgetId("##slider", screen);
  const bool hovered = Hovered(screen);
  if (activeId_ == id) activeSeen_ = true;
  if (event_.type == DebugGuiEventType::MouseDown && event_.button == 0 && hovered && activeId_ == 0) {
    activeId_ = id;
    activeSeen_ = true;
  }
  if (activeId_ == id && event_.button == 0 &&
      (event_.type == DebugGuiEventType::MouseDown || event_.type == DebugGuiEventType::MouseDrag ||
       event_.type == DebugGuiEventType::MouseUp)) {
    // The value follows the mouse from the press on: with x 100, width 200 and range 0 to 10, a
    // mouse at 150 gives t 0.25 and 2.5. Leaving the track sideways clamps to an end, and a
    // reversed range works too.
    const float t = screen.width > 0.0f ? std::clamp((mouse_.x - screen.x) / screen.width, 0.0f, 1.0f) : 0.0f;
    value = from + (to - from) * t;
    if (event_.type == DebugGuiEventType::MouseUp) activeId_ = 0;
  }
  // Track and thumb, in the GUI colour (invisible when it is transparent).
  FillRect(screen, Times(Color(0.2f, 0.2f, 0.2f, 0.8f), tint_));
  // Only the thumb is clamped; a value outside the range goes back to the caller unchanged until
  // the mouse sets it. An empty range puts the thumb at the left instead of dividing by zero.
  const float span = to - from;
  const float t = span != 0.0f ? std::clamp((value - from) / span, 0.0f, 1.0f) : 0.0f;
  FillRect(Rect(screen.x + t * std::max(0.0f, screen.width - 8.0f), screen.y, 8.0f, screen.height),
           Times(Color(0.7f, 0.7f, 0.7f, 1.0f), tint_));
  return value;
}

Vector2 DebugGui::BeginScrollView(const Rect& view, Vector2 scroll, Vector2 contentSize) {
  RequireFrame();
  const Rect screen = ToScreen(view);
  // A wheel value of 1 takes 20 off scroll.y, then the clamp keeps it in range: content 500 high
  // in a view of 200 allows 0 to 300, and content that fits allows just 0. The caller has to pass
  // the returned scroll in next time.
  if (event_.type == DebugGuiEventType::ScrollWheel && Hovered(screen)) scroll.y -= scroll_ * 20.0f;
  scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, contentSize.x - view.width));
  scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, contentSize.y - view.height));
  const Rect clip = Intersect(screen, frames_.back().clip);
  // Moving the origin by the scroll is what scrolls the contents: at scroll.y 30, a widget at
  // local y 50 lands 20 below the view's top.
  frames_.push_back(Frame_{Vector2(screen.x - scroll.x, screen.y - scroll.y), clip, frames_.back().window});
  ImGui::GetWindowDrawList()->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.width, clip.y + clip.height), true);
  return scroll;
}

void DebugGui::EndScrollView() {
  if (frames_.size() <= 1) throw std::logic_error("DebugGui EndScrollView without BeginScrollView");
  frames_.pop_back();
  ImGui::GetWindowDrawList()->PopClipRect();
}

Rect DebugGui::Window(int id, const Rect& rect, std::string_view title, const std::function<void(int)>& contents) {
  RequireFrame();
  const Rect screen = ToScreen(rect);
  // Recorded in call order, which is the stacking order Hovered relies on next frame.
  windowsNow_.emplace_back(id, screen);
  FillRect(screen, Times(Color(0.12f, 0.12f, 0.12f, 0.92f), tint_));
  FillRect(Rect(screen.x, screen.y, screen.width, kWindowTitleHeight), Times(Color(0.25f, 0.25f, 0.3f, 1.0f), tint_));
  DebugGuiStyle titleStyle;
  titleStyle.fontSize = 13.0f;
  TextAt(Rect(screen.x, screen.y, screen.width, kWindowTitleHeight), title, titleStyle, DebugGuiAlign::Center);
  const Rect clip = Intersect(screen, frames_.back().clip);
  frames_.push_back(Frame_{Vector2(screen.x, screen.y + kWindowTitleHeight), clip, id});
  ImGui::GetWindowDrawList()->PushClipRect(ImVec2(clip.x, clip.y), ImVec2(clip.x + clip.width, clip.y + clip.height), true);
  try {
    if (contents) contents(id);
  } catch (...) {
    ImGui::GetWindowDrawList()->PopClipRect();
    frames_.pop_back();
    throw;
  }
  // The window drags from wherever no widget of its own took the press.
  Rect moved = rect;
  const uint64_t windowKey = 0xC0FFEE0000000000ull ^ static_cast<uint64_t>(static_cast<uint32_t>(id));
  if (activeId_ == windowKey) activeSeen_ = true;
  // Tested after the contents, which get first claim on the press, and before the window's frame
  // is popped: from the outer frame the window's own entry in windowsLast_ would cover it.
  if (event_.type == DebugGuiEventType::MouseDown && event_.button == 0 && activeId_ == 0 && Hovered(screen)) {
    activeId_ = windowKey;
    activeSeen_ = true;
    dragOffset_[id] = Vector2(mouse_.x - screen.x, mouse_.y - screen.y);
  } else if (activeId_ == windowKey && event_.button == 0 &&
             (event_.type == DebugGuiEventType::MouseDrag || event_.type == DebugGuiEventType::MouseUp)) {
    // Grabbed at 110 in a window at 100, the offset is 10; with the mouse at 150 the window moves
    // by 150 - 10 - 100 = 40. The difference is added to rect, which is in the parent's
    // coordinates, and the caller must pass the result in next frame for the window to move.
    const Vector2 off = dragOffset_[id];
    moved.x += (mouse_.x - off.x) - screen.x;
    moved.y += (mouse_.y - off.y) - screen.y;
    if (event_.type == DebugGuiEventType::MouseUp) activeId_ = 0;
  }
  ImGui::GetWindowDrawList()->PopClipRect();
  frames_.pop_back();
  return moved;
}

}  // namespace engine
