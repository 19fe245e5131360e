/*
 * Edits a line or block of text with the keyboard while the field has focus. ActivateInputField
 * takes the focus and the keyboard, FrameTick then replays the frame's typing and editing keys,
 * and DeactivateInputField gives both back and reports the end of the edit. Changes to the text
 * pass through Set, which applies the limits, refreshes the label and notifies. The text is stored
 * as UTF-8 but the caret counts decoded characters, so code that uses the caret as an index must
 * decode first.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine {

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  // What a player types is shown as typed, never read as markup.
  if (t) t->SetSupportRichText(false);
  UpdateLabel();
}

// Drops line breaks from a single-line field and cuts the text to characterLimit, counted in
// characters, not bytes; a limit of 0 or less means none. The event fires only if the result
// differs from the present text.
void InputField::Set(std::string_view t, bool notify) {
  std::u32string s = DecodeUtf8(t);
  if (!MultiLine()) std::erase_if(s, [](char32_t c) { return c == U'\n' || c == U'\r'; });
  if (characterLimit > 0 && s.size() > static_cast<size_t>(characterLimit))
    s.resize(static_cast<size_t>(characterLimit));
  std::string nt = EncodeUtf8(s);
  // Keeps the caret inside the new text while editing; without focus it goes to the end instead.
  caret_ = std::min(caret_, static_cast<int>(s.size()));
  if (!focused_) caret_ = static_cast<int>(s.size());
  if (nt == text_) {
    // Refreshed even when the text is the same, because the placeholder also depends on the focus.
    UpdateLabel();
    return;
  }
  text_ = nt;
  UpdateLabel();
  // Invoked last, so a listener already finds the new text in the field and the label.
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.Get()) t->SetText(text_);
  if (Graphic* p = placeholder_.Get()) p->GetObject().SetActive(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // Set before the selection changes below, so a call that leads back here returns at once.
  focused_ = true;
  // Kept for Escape, which puts this text back.
  original_ = text_;
  caret_ = static_cast<int>(DecodeUtf8(text_).size());
  activatedFrame_ = Time::FrameCount();
  caretSince_ = Time::UnscaledTime();
  if (Input::HasInstance()) Input::Instance().StartTextInput();
  if (EventSystem* es = EventSystem::Current()) {
    es->SetKeyboardOwner(this);
    if (es->CurrentSelectedGameObject() != &GetObject()) es->SetSelectedGameObject(&GetObject());
  }
  UpdateLabel();
}

// Ends an edit, whether by key, deselection or deactivation. The focus flag is cleared first, so
// when one way of ending leads to another the second call does nothing and onEndEdit fires once
// per edit.
void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (Input::HasInstance()) Input::Instance().StopTextInput();
  // Another field may have taken the keyboard already; only our own claim is withdrawn.
  if (EventSystem* es = EventSystem::Current(); es && es->KeyboardOwner() == this) es->SetKeyboardOwner(nullptr);
  if (caretImage_ && Engine::HasInstance()) Engine::Instance().Destroy(caretImage_->GetObject());
  caretImage_ = nullptr;
  UpdateLabel();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
  if (!focused_) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

void InputField::OnDeactivated() {
  DeactivateInputField();
  Selectable::OnDeactivated();
}

// Filters the characters, puts them in at the caret and moves it past them. Carriage returns
// become newlines, and control characters other than newline and tab are dropped.
void InputField::Insert(std::u32string_view chars) {
  std::u32string s = DecodeUtf8(text_);
  std::u32string add;
  for (char32_t c : chars) {
    if (c == U'\r') c = U'\n';
    if (c == U'\n' && !MultiLine()) continue;
    if (c < 0x20 && c != U'\n' && c != U'\t') continue;
    add.push_back(c);
  }
  if (characterLimit > 0) {
    // The limit cuts the added characters here; left to Set, it would cut the end of the existing
    // text. With a limit of 5 and "abc" present, adding "xyz" inserts only "xy".
    size_t room = s.size() >= static_cast<size_t>(characterLimit) ? 0 : static_cast<size_t>(characterLimit) - s.size();
    if (add.size() > room) add.resize(room);
  }
  if (add.empty()) return;
  s.insert(static_cast<size_t>(caret_), add);
  caret_ += static_cast<int>(add.size());
  Set(EncodeUtf8(s), true);
}

void InputField::TypeText(std::string_view utf8) {
  if (!utf8.empty()) Insert(DecodeUtf8(utf8));
}

// Applies one key press. False means the key ended the edit and the rest of the frame's input must
// not be typed; keys without a meaning here return true.
bool InputField::EditKey(KeyCode key) {
  std::u32string s = DecodeUtf8(text_);
  const int n = static_cast<int>(s.size());
  switch (key) {
    case KeyCode::Backspace:
      if (caret_ > 0) {
        s.erase(static_cast<size_t>(caret_) - 1, 1);
        // Moved before Set, which clamps the caret to the shorter text: at the end of "abc" it
        // goes from 3 to 2. Decrementing afterwards would take it on to 1.
        --caret_;
        Set(EncodeUtf8(s), true);
      }
      return true;
    case KeyCode::Delete:
      if (caret_ < n) {
        s.erase(static_cast<size_t>(caret_), 1);
        Set(EncodeUtf8(s), true);
      }
      return true;
    case KeyCode::LeftArrow:
      if (caret_ > 0) --caret_;
      return true;
    case KeyCode::RightArrow:
      if (caret_ < n) ++caret_;
      return true;
    case KeyCode::Home: caret_ = 0; return true;
    case KeyCode::End: caret_ = n; return true;
    case KeyCode::UpArrow:
    case KeyCode::DownArrow:
      if (MultiLine() && textComponent_) MoveCaretToLine(key == KeyCode::UpArrow);
      return true;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      // Other line types submit on Return: onSubmit fires first, then onEndEdit from the
      // deactivation.
      if (lineType == LineType::MultiLineNewline) {
        Insert(U"\n");
        return true;
      }
      onSubmit.Invoke(text_);
      DeactivateInputField();
      return false;
    case KeyCode::Escape:
      // Listeners hear of the restored text like any other change, and onEndEdit then carries it.
      Set(original_, true);
      DeactivateInputField();
      return false;
    default: return true;
  }
}

void InputField::MoveCaretToLine(bool up) {
  // To the same place in the line above or below (or that line's end when it is shorter).
  const auto& lines = textComponent_->Layout().lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    bool last = i + 1 == lines.size();
    // Finds the first line that holds the caret, so a position that ends one line and starts the
    // next counts as the earlier. The last line also takes a caret beyond its end.
    if (caret_ < lines[i].start || (caret_ > lines[i].end && !last)) continue;
    size_t to = up ? (i == 0 ? i : i - 1) : (last ? i : i + 1);
    int column = caret_ - lines[i].start;
    // The column counts characters, not pixels. From caret 8 in a line starting at 3 the column is
    // 5; if the line above runs from 0 to 2, the caret lands on 2. On the first line going up, or
    // the last going down, it stays put.
    caret_ = std::min(lines[to].start + column, lines[to].end);
    break;
  }
}

void InputField::FrameTick() {
  Selectable::FrameTick();
  if (!focused_ || !Input::HasInstance()) return;
  // The key that opened the field (Return on a controller-selected field) is not typed into it.
  if (Time::FrameCount() == activatedFrame_) return;
  const Input& in = Input::Instance();
  const Keyboard& keyboard = in.GetKeyboard();
  const std::string& typed = keyboard.InputString();
  // Text and editing keys in the order they came: at a low frame rate "hel", Backspace, "p"
  // arrive in one frame and mean "hep". A key that ends the edit ends the frame's typing too.
  size_t at = 0;
  bool editing = true;
  for (const KeyPress& p : keyboard.KeyPresses()) {
    // textOffset says how much of the typed string came before this key; it is held to the
    // string's length so that substr stays in range. Keys with the same offset follow each other
    // with no text between.
    const size_t upTo = std::min(p.textOffset, typed.size());
    if (upTo > at) {
      TypeText(std::string_view(typed).substr(at, upTo - at));
      at = upTo;
    }
    if (!EditKey(p.key)) {
      editing = false;
      break;
    }
  }
  if (editing && at < typed.size()) TypeText(std::string_view(typed).substr(at));
  // The edit may have ended above, by a key or by a listener, and the caret image went with it.
  if (!focused_) return;
  if (in.AnyKeyDown() || !typed.empty()) caretSince_ = Time::UnscaledTime();  // steady while typing
  UpdateCaret();
}

void InputField::UpdateCaret() {
  Text* t = textComponent_.Get();
  if (!focused_ || !t || !Engine::HasInstance()) return;
  // Created on first need as a child of the text object; ending the edit destroys it, so each edit
  // makes its own.
  if (!caretImage_) {
    Object& o = Engine::Instance().CreateObject("Caret", &t->GetObject());
    Image& img = o.AddComponent<Image>();
    img.SetRaycastTarget(false);
    caretImage_ = &img;
  }
  Image& img = *caretImage_;
  img.SetColor(caretColor);
  double since = Time::UnscaledTime() - caretSince_;
  // The rate is the length of a full blink in seconds: at 1 the caret shows for half a second and
  // hides for the next half. Zero or less keeps it steady.
  img.SetEnabled(caretBlinkRate <= 0 || std::fmod(since, caretBlinkRate) < caretBlinkRate * 0.5);
  // Where the caret stands: before the first glyph at or after it, or after the line's last.
  const TextLayoutResult& l = t->Layout();
  if (l.lines.empty()) return;
  const TextLine* line = &l.lines.back();
  for (const TextLine& ln : l.lines)
    if (caret_ >= ln.start && caret_ <= ln.end) {
      line = &ln;
      break;
    }
  // Starts at the end of the line in reading order, which stands if no glyph qualifies below.
  float x = line->rightToLeft ? line->left : line->left + line->width;
  int best = -1;
  for (const PlacedGlyph& g : l.glyphs) {
    if (g.cluster < line->start || g.cluster >= line->end) continue;
    // A cluster is the index of the character a glyph came from. The nearest one at or after the
    // caret wins, since a character may have no glyph of its own: with clusters 0, 1 and 3, caret
    // 2 stands before 3.
    if (!line->rightToLeft && g.cluster >= caret_ && (best < 0 || g.cluster < best)) {
      best = g.cluster;
      x = g.x;
    }
    // Right to left: just left of the character before the caret.
    if (line->rightToLeft && g.cluster < caret_ && g.cluster > best) {
      best = g.cluster;
      x = g.x;
    }
  }
  // No character comes before the caret here, so it goes to the right edge, where the line begins.
  if (line->rightToLeft && caret_ == line->start) x = line->left + line->width;
  FontMetrics m = FontLibrary::Instance().Metrics(l.fontSize);
  engine::Rect r = t->GetRectTransform().GetRect();
  RectTransform& cr = img.GetRectTransform();
  cr.SetSizeDelta({caretWidth, m.ascender + m.descender});
  // The layout's coordinates are turned into an offset from the rectangle's centre. With ascender
  // 18 and descender 6 the caret is 24 high and centred 6 above the baseline, so it spans from 6
  // below to 18 above.
  cr.SetAnchoredPosition({x - r.center().x, line->baseline + (m.ascender - m.descender) * 0.5f - r.center().y});
}

}  // namespace engine
