#pragma once
// DebugGui: the immediate-mode developer overlay (network statistics, audio pages) on Dear ImGui.
// Once per rendered frame the layer (DebugGuiLayer) starts a GUI frame, calls DrawDebugGui on
// every registered drawer, and turns what they drew into triangles that an ordinary UI graphic
// hands to our renderer, so the overlay draws on the GL backend and on the null one alike. Input
// comes from our input layer's mouse. The library stays inside this folder: callers see only
// these types.
//
// Coordinates of the widgets are pixels from the top-left corner of the screen, y down.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class DebugGui;
class Texture2D;

/// Implemented by whatever draws into the overlay; called inside a GUI frame.
class IDebugGuiDrawer {
 public:
  virtual ~IDebugGuiDrawer() = default;
  virtual void DrawDebugGui(DebugGui& gui) = 0;
};

/// How a label is drawn. Copy the default and change what you need.
struct DebugGuiStyle {
  float fontSize = 13.0f;
  Color color = Color::white();
};

/// One vertex of the overlay's triangles (screen pixels, y down; atlas uv; colour).
struct DebugGuiVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

struct DebugGuiInput {
  /// Pixels from the lower-left corner, y up (as our input layer reports it).
  Vector2 mousePosition;
  bool mouseDown[3] = {false, false, false};
};

class DebugGui {
 public:
  DebugGui();
  ~DebugGui();
  DebugGui(const DebugGui&) = delete;
  DebugGui& operator=(const DebugGui&) = delete;

  /// The process's overlay (made on first use; main thread only).
  static DebugGui& Instance();

  void AddDrawer(IDebugGuiDrawer* drawer);
  void RemoveDrawer(IDebugGuiDrawer* drawer);

  /// One GUI frame of a screen of that size: every drawer draws, then the triangles are built.
  /// `deltaSeconds` of 0 or less counts as a 60th of a second.
  void Frame(int screenWidth, int screenHeight, float deltaSeconds, const DebugGuiInput& input);
  /// Frames run so far; each one is one repaint of the overlay.
  long long RepaintCount() const { return repaints_; }
  /// True while a frame's drawers run.
  bool InFrame() const { return inFrame_; }

  // ---- Widgets (inside DrawDebugGui only; otherwise they throw std::logic_error) -------------

  /// The label style every overlay starts from (copy it to change the size or colour).
  static DebugGuiStyle DefaultLabelStyle() { return DebugGuiStyle{}; }
  /// Where overlays draw unless they ask for another place: a column at the top left.
  Rect DefaultArea() const;
  /// Lays the following widgets out from the area's top-left corner, one under the other.
  void BeginArea(const Rect& area);
  void EndArea();
  /// One line of text at the layout position; the position moves below it.
  void Label(std::string_view text, const DebugGuiStyle& style);
  /// A filled rectangle (screen pixels); the layout position is not moved.
  void Box(const Rect& rect, const Color& color);
  /// Width and height of a text at that size.
  Vector2 MeasureText(std::string_view text, float fontSize) const;

  // ---- Output -------------------------------------------------------------------------------

  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  /// The last frame's triangles: vertices and index triples, in drawing order.
  const std::vector<DebugGuiVertex>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  /// The font atlas every triangle samples (its white texel for solid boxes).
  const std::shared_ptr<Texture2D>& Atlas() const { return atlas_; }

 private:
  void RequireFrame() const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<IDebugGuiDrawer*> drawers_;
  std::vector<DebugGuiVertex> vertices_;
  std::vector<int> indices_;
  std::shared_ptr<Texture2D> atlas_;
  int width_ = 0, height_ = 0;
  long long repaints_ = 0;
  bool inFrame_ = false;
  int areaDepth_ = 0;
};

}  // namespace engine
