#pragma once
// AudioUI: what every page of the developer audio overlay draws with: the fader law of the level
// sliders, the number format, solid boxes and the one slider kind (volume, pitch, level, linear,
// logarithmic) drawn over an invisible but live engine slider, so that the track and the number
// are ours while the mouse works as usual. A right click on a slider resets it to its default.
//
// Also the overlay's save report: each save button goes through Save(), which refuses a missing
// folder, catches what the file system throws and keeps one line for the overlay to show.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/debuggui/DebugGui.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

enum class AudioSliderType : int { Level = 0, Volume = 1, Pitch = 2, Linear = 3, Log2 = 4, Log10 = 5 };

class AudioUI {
 public:
  /// The labels' style (font size 10, white, centred) and the buttons' (font size 10).
  static engine::DebugGuiStyle style;
  static engine::DebugGuiStyle buttonStyle;
  static void EnsureStyle();

  /// Fader position of a level: -24 dB sits at 0.5, 0 dB at 1, silence at 0.
  static float DBtoFader(float db);
  static float FaderToDB(float fader);
  /// "-Inf" for an infinite number, else one decimal ("0.0"); `len` plays no part.
  static std::string FormatNumber(float num, int len = 0);

  /// A solid box in `colour`.
  static void DrawRect(engine::DebugGui& gui, const engine::Rect& rect, const engine::Color& colour);
  /// The slider over `rect` from `from` to `to` (in the type's own units: cents for Pitch, the
  /// fader for Volume, plain values for the logarithmic kinds); returns the new value, exactly
  /// `value` while untouched, `def` on a right click over it. `shown` receives the number drawn.
  static float DrawHorizontalSlider(engine::DebugGui& gui, const engine::Rect& rect, float from, float to, float def,
                                    float value, AudioSliderType type, std::string* shown = nullptr);
  /// One slider of a page's row, `height` high, at `x` (moved past it): a 30-pixel label first
  /// unless `label` is empty, then the slider `width` wide. Returns the slider's value.
  static float RowSlider(engine::DebugGui& gui, float& x, float y, float height, const char* label, float width,
                         float from, float to, float def, float value, AudioSliderType type);

  /// The last save's line ("Saved <file>" or what went wrong) and whether it failed.
  static inline std::string saveMessage;
  static inline bool saveFailed = false;
  /// Runs a save button's `save` for the file `target`: a missing file name or folder is
  /// reported without writing; a thrown error is caught. Returns whether it was saved.
  static bool Save(const std::string& what, const std::optional<std::filesystem::path>& target,
                   const std::function<bool()>& save);
  static void ResetStatics();
};
