#pragma once
// A label: text in any of the menus' languages, laid out in its rectangle (see TextLayout for
// wrapping, alignment, truncation, ellipsis and best fit) and drawn from the shared glyph atlas.
// With rich text off, markup is shown as typed: turn it off for untrusted text (player names,
// error codes, item titles). Its preferred width is the unwrapped text's, its preferred height
// the text's wrapped at the present width, so groups and size fitters can size labels to fit.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
 public:
  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string_view t) { text_ = t; }
  int FontSize() const { return settings_.fontSize; }
  void SetFontSize(int s) { settings_.fontSize = s; }
  TextAnchor Alignment() const { return settings_.alignment; }
  void SetAlignment(TextAnchor a) { settings_.alignment = a; }
  bool SupportRichText() const { return settings_.richText; }
  void SetSupportRichText(bool on) { settings_.richText = on; }
  HorizontalWrapMode HorizontalOverflow() const { return settings_.horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { settings_.horizontalOverflow = m; }
  VerticalWrapMode VerticalOverflow() const { return settings_.verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode m) { settings_.verticalOverflow = m; }
  bool Ellipsis() const { return settings_.ellipsis; }
  void SetEllipsis(bool on) { settings_.ellipsis = on; }
  float LineSpacing() const { return settings_.lineSpacing; }
  void SetLineSpacing(float s) { settings_.lineSpacing = s; }
  bool ResizeTextForBestFit() const { return settings_.bestFit; }
  void SetResizeTextForBestFit(bool on) { settings_.bestFit = on; }
  int ResizeTextMinSize() const { return settings_.minSize; }
  void SetResizeTextMinSize(int s) { settings_.minSize = s; }
  int ResizeTextMaxSize() const { return settings_.maxSize; }
  void SetResizeTextMaxSize(int s) { settings_.maxSize = s; }
  bool Bold() const { return settings_.bold; }
  void SetBold(bool on) { settings_.bold = on; }
  bool Italic() const { return settings_.italic; }
  void SetItalic(bool on) { settings_.italic = on; }
  bool MirrorForRightToLeft() const { return settings_.mirrorForRightToLeft; }
  void SetMirrorForRightToLeft(bool on) { settings_.mirrorForRightToLeft = on; }

  /// The layout for the present text, settings and rectangle (recomputed when one changed).
  const TextLayoutResult& Layout();
  /// The size best fit chose (the font size without best fit).
  int CachedFontSize() { return Layout().fontSize; }
  /// Rectangles (in the label's space) of the drawn glyph images, in the order laid out.
  std::vector<engine::Rect> GlyphRects();
  /// Screen pixels per unit of the label's space: a screen canvas's scale factor, 1 in the world.
  float PixelsPerUnit() const;

  /// The laid-out lines of the whole text at the rectangle's present width (none dropped for
  /// height): their count, heights and where each begins in the text (TextLine::sourceStart).
  /// Callers crop a text that overflows its rectangle from the top with it.
  std::vector<TextLine> Lines() const;

  float PreferredWidth() const override;
  float PreferredHeight() const override;
  float MinWidth() const override { return 0; }
  float MinHeight() const override { return 0; }
  int LayoutPriority() const override { return 0; }

  std::shared_ptr<Texture> MainTextureShared() const override;
  void PopulateMesh(VertexHelper& vh) override;

 private:
  TextSettings Effective() const;
  void ForEachGlyphQuad(const std::function<void(const engine::Rect&, const GlyphImage&, const PlacedGlyph&)>& f);
  std::string text_;
  TextSettings settings_;
  // The last layout and what it was made from.
  TextLayoutResult layout_;
  std::string layoutText_;
  TextSettings layoutSettings_;
  engine::Rect layoutRect_{-1, -1, -1, -1};
  bool hasLayout_ = false;
  // Preferred sizes, asked for by every layout pass: kept until the text or settings change.
  struct Preferred {
    std::string text;
    TextSettings settings;
    float width = -1;  // the width the height was measured at
    float value = 0;
    bool valid = false;
  };
  mutable Preferred preferredWidth_, preferredHeight_;
};

}  // namespace engine
