/*
 * Draws the overlay's sliders and reports its saves. A slider value is converted to a track
 * position, offered to the engine's slider, and converted back only if the position changed; the
 * track, the bar and the number are then painted on top. RowSlider lays such sliders side by side
 * by advancing x. Save leaves its outcome in two static members, which stay until the next save or
 * ResetStatics.
 */
#include "audio/AudioUI.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "audio/AudioUtils.h"
#include "engine/core/Log.h"

engine::DebugGuiStyle AudioUI::style;
engine::DebugGuiStyle AudioUI::buttonStyle;

namespace {
bool styled = false;
}

void AudioUI::EnsureStyle() {
  if (styled) return;
  style.fontSize = 10.0f;
  style.color = engine::Color::white();
  buttonStyle.fontSize = 10.0f;
  buttonStyle.color = engine::Color::white();
  styled = true;
}

// Linear from -24 dB upwards, exponential below, with both halves meeting at 0.5. So -12 dB gives
// 36/48 = 0.75, and -48 dB gives 0.5 * 2^-1 = 0.25.
float AudioUI::DBtoFader(float db) {
  if (db < -24.0f) return 0.5f * std::exp2((db + 24.0f) / 24.0f);
  return (db + 48.0f) / 48.0f;
}

// Inverse of DBtoFader: 0.75 gives -12 and 0.25 gives -48. A fader of 0 gives minus infinity,
// which FormatNumber prints as "-Inf".
float AudioUI::FaderToDB(float fader) {
  if (fader < 0.5f) return 24.0f * std::log2(2.0f * fader) - 24.0f;
  return 48.0f * fader - 48.0f;
}

std::string AudioUI::FormatNumber(float num, int) {
  if (std::isinf(num)) return "-Inf";
  if (std::isnan(num)) return "NaN";
  // The largest float takes 39 digits, a sign, ".0" and the terminator, 43 characters, so 48 are
  // enough.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(num));
  // "-0.0" for a small negative number reads as a fault on a slider; it is 0.
  if (std::string(buf) == "-0.0") return "0.0";
  return buf;
}

void AudioUI::DrawRect(engine::DebugGui& gui, const engine::Rect& rect, const engine::Color& colour) {
  const engine::Color before = gui.GetBackgroundColor();
  gui.SetBackgroundColor(colour);
  gui.BoxColored(rect);
  gui.SetBackgroundColor(before);
}

float AudioUI::DrawHorizontalSlider(engine::DebugGui& gui, const engine::Rect& rect, float from, float to, float def,
                                    float value, AudioSliderType type, std::string* shownOut) {
  EnsureStyle();
  gui.SetColor(engine::Color(1, 1, 1, 0));
  const engine::DebugGuiEvent& ev = gui.CurrentEvent();
  const engine::Vector2 mouse = gui.LocalMousePosition();
  const bool reset = ev.type == engine::DebugGuiEventType::MouseDown && ev.button == 1 && rect.Contains(mouse);
  const float v = reset ? def : value;
  float p0 = 0;
  // The logarithmic kinds convert the limits along with the value: for Log2, 0.25 to 4 becomes -2
  // to 2, and a value of 1 sits at 0.
  switch (type) {
    case AudioSliderType::Level:
    case AudioSliderType::Linear: p0 = v; break;
    case AudioSliderType::Volume: p0 = DBtoFader(AudioUtils::ValueToDB(v)); break;
    case AudioSliderType::Pitch: p0 = AudioUtils::RatioToCents(v); break;
    case AudioSliderType::Log2:
      p0 = std::log2(v);
      from = std::log2(from);
      to = std::log2(to);
      break;
    case AudioSliderType::Log10:
      p0 = std::log10(v);
      from = std::log10(from);
      to = std::log10(to);
      break;
    default: throw std::logic_error("AudioUI: unknown slider type");
  }
  // On a reset the engine slider is not run, so p equals p0 and the default is returned
  // unconverted.
  const float p = reset ? p0 : gui.HorizontalSlider(rect, p0, from, to);
  gui.SetColor(engine::Color::white());
  DrawRect(gui, engine::Rect(rect.x + 4, rect.y + 4, rect.width - 6, rect.height - 8), engine::Color(0.1f, 0.1f, 0.1f, 1));
  float t = to != from ? (p - from) / (to - from) : 0.0f;
  // Silence puts p at or below the left end and a value may lie outside the limits, so the bar is
  // clamped to the track.
  t = std::isnan(t) ? 0.0f : std::fmin(1.0f, std::fmax(0.0f, t));
  DrawRect(gui, engine::Rect(rect.x + 5, rect.y + 5, (rect.width - 8) * t, rect.height - 10),
           engine::Color(0.25f, 0.5f, 0.25f, 1));
  float shown = p, result = p;
  const bool moved = p != p0;
  switch (type) {
    case AudioSliderType::Volume:
      shown = FaderToDB(p);
      // The -120 dB floor is reached at fader 0.5 * 2^-4 = 0.03125; at or below that position the
      // gain is exactly 0.
      result = moved ? AudioUtils::DBToValue(shown, -120.0f) : v;
      break;
    case AudioSliderType::Pitch:
      shown = p;
      result = moved ? AudioUtils::CentsToRatio(p) : v;
      break;
    case AudioSliderType::Log2: shown = result = moved ? std::exp2(p) : v; break;
    case AudioSliderType::Log10: shown = result = moved ? std::pow(10.0f, p) : v; break;
    default: break;
  }
  const std::string text = FormatNumber(shown, 0);
  gui.LabelIn(rect, text, style, engine::DebugGuiAlign::Center);
  if (shownOut) *shownOut = text;
  return result;
}

bool AudioUI::Save(const std::string& what, const std::optional<std::filesystem::path>& target,
                   const std::function<bool()>& save) {
  // Assumed failed until save() returns true, so the early returns need not set it.
  saveFailed = true;
  if (!target) {
    saveMessage = "Cannot save " + what + ": this scene's name cannot be a file name";
    engine::Log::Error("[Audio] " + saveMessage);
    return false;
  }
  // A missing folder means the game runs from somewhere else than its assets: making one there
  // would only hide the edit from the developer, so it is reported instead.
  std::error_code ec;
  const std::filesystem::path folder = target->parent_path();
  // A bare file name has an empty parent and passes. With the error code, a folder that cannot be
  // queried counts as missing instead of throwing.
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    saveMessage = "Cannot save " + what + ": the folder " + folder.string() + " does not exist";
    engine::Log::Error("[Audio] " + saveMessage);
    return false;
  }
  try {
    if (save()) {
      saveFailed = false;
      saveMessage = "Saved " + target->string();
      return true;
    }
    saveMessage = "Could not write " + target->string();
  } catch (const std::exception& e) {
    saveMessage = "Could not save " + what + ": " + e.what();
  }
  engine::Log::Error("[Audio] " + saveMessage);
  return false;
}

void AudioUI::ResetStatics() {
  saveMessage.clear();
  saveFailed = false;
}

float AudioUI::RowSlider(engine::DebugGui& gui, float& x, float y, float height, const char* label, float width,
                         float from, float to, float def, float value, AudioSliderType type) {
  // With x = 10 and width 100, a labelled slider starts at 40 and leaves x at 140; an unlabelled
  // one starts at 10 and leaves 110. The label must not be null.
  if (*label) {
    gui.LabelIn(engine::Rect(x, y, 30, height), label, style);
    x += 30;
  }
  const float v = DrawHorizontalSlider(gui, engine::Rect(x, y, width, height), from, to, def, value, type);
  x += width;
  return v;
}
