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
#include <deque>
#include <functional>
#include <map>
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
  /// Wheel travel this frame, y positive away from the user.
  float scroll = 0.0f;
};

/// What the mouse did in the current GUI frame, told from the input of this frame and the last.
enum class DebugGuiEventType { None = 0, MouseDown = 1, MouseUp = 2, MouseDrag = 3, ScrollWheel = 4 };
struct DebugGuiEvent {
  DebugGuiEventType type = DebugGuiEventType::None;
  /// 0 left, 1 right, 2 middle; -1 for an event without a button.
  int button = -1;
  /// Screen pixels, y down, like the widgets' rectangles.
  Vector2 mousePosition;
};

/// How a widget's text sits in its rectangle.
enum class DebugGuiAlign { Left = 0, Center = 1 };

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

  // ---- Interactive widgets --------------------------------------------------------------------
  // Their rectangles are screen pixels, or inside a scroll view or window relative to its
  // content's top-left corner. A widget is told from another by its text and rectangle, so two
  // buttons "C" on two rows are two widgets. A press belongs to the widget it began on: a button
  // or toggle clicks when the left button is released over the widget it was pressed on.

  /// The current frame's mouse event.
  const DebugGuiEvent& CurrentEvent() const { return event_; }
  /// The mouse in the coordinates widgets are placed in at this point (scroll view, window).
  Vector2 LocalMousePosition() const;
  /// Multiplies every colour the widgets draw (a transparent colour draws them invisibly; they
  /// still take the mouse). White at the start of each frame.
  void SetColor(const Color& c) { tint_ = c; }
  const Color& GetColor() const { return tint_; }
  /// The colour button and toggle backgrounds (and Box through BoxColored) are painted in.
  void SetBackgroundColor(const Color& c) { background_ = c; }
  const Color& GetBackgroundColor() const { return background_; }

  /// A line of text placed in a rectangle (not moving the layout position).
  void LabelIn(const Rect& rect, std::string_view text, const DebugGuiStyle& style,
               DebugGuiAlign align = DebugGuiAlign::Left);
  /// A box painted in the background colour (tinted), at a widget rectangle.
  void BoxColored(const Rect& rect);
  /// True in the frame the button is clicked.
  bool Button(const Rect& rect, std::string_view text, const DebugGuiStyle& style);
  /// The toggle's new state: `on` flipped in the frame it is clicked, else `on`.
  bool Toggle(const Rect& rect, bool on, std::string_view text, const DebugGuiStyle& style);
  /// A horizontal slider from `from` to `to` (either order): pressing the left button on it
  /// takes the value under the mouse, dragging follows it until the release. Returns the value,
  /// unchanged while untouched.
  float HorizontalSlider(const Rect& rect, float value, float from, float to);
  /// A clipped view of `contentSize` scrolled by `scroll`; the wheel over it scrolls. Returns
  /// the scroll position clamped to the content. Widgets until EndScrollView are placed
  /// relative to the content.
  Vector2 BeginScrollView(const Rect& view, Vector2 scroll, Vector2 contentSize);
  void EndScrollView();
  /// A movable window: frame and title, then `contents` with widgets placed relative to the
  /// area below the title. Pressing the left button anywhere in the window that no widget took
  /// drags it. Returns its rectangle after this frame's drag. Widgets drawn before it, under
  /// it, do not take the mouse while it is there.
  Rect Window(int id, const Rect& rect, std::string_view title, const std::function<void(int id)>& contents);
  static constexpr float kWindowTitleHeight = 18.0f;

  // ---- Scripted input ---------------------------------------------------------------------------

  /// The next frames take these inputs, one each, instead of the one they are given: scripted
  /// GUI sessions headless and in a running game.
  void QueueInput(const DebugGuiInput& input) { scripted_.push_back(input); }
  size_t QueuedInputs() const { return scripted_.size(); }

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
  void BeginEvent(const DebugGuiInput& input);
  void EndEvent();
  /// A widget's id from its text and rectangle (in screen pixels) and the window it lies in.
  uint64_t WidgetId(std::string_view text, const Rect& screen) const;
  Rect ToScreen(const Rect& local) const;
  /// The mouse is over the rectangle, inside the clip and not under a window drawn later.
  bool Hovered(const Rect& screen) const;
  /// Press/release of one widget; true on a click.
  bool ClickBehaviour(uint64_t id, const Rect& screen);
  void FillRect(const Rect& screen, const Color& color);
  void TextAt(const Rect& screen, std::string_view text, const DebugGuiStyle& style, DebugGuiAlign align);

  struct Frame_ {
    Vector2 origin;
    Rect clip;
    int window = -1;
  };
  std::vector<Frame_> frames_;
  DebugGuiEvent event_;
  DebugGuiInput previousInput_;
  Vector2 mouse_;  // screen, y down
  float scroll_ = 0.0f;
  Color tint_ = Color::white();
  Color background_ = Color::white();
  uint64_t activeId_ = 0;
  bool activeSeen_ = false;
  /// Windows of the last frame by id, in drawing order (later ones on top).
  std::vector<std::pair<int, Rect>> windowsLast_, windowsNow_;
  std::map<int, Vector2> dragOffset_;
  int draggingWindow_ = -1;
  std::deque<DebugGuiInput> scripted_;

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
