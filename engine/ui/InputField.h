#pragma once
// A text entry box: single line or multi line, typed through the platform's text input. While it
// is being edited it owns the keyboard (the event system sends no navigation) and shows its text
// in plain mode, so typed markup stays as typed. Return submits (single line and multi line with
// submit) or breaks the line; Escape gives up the edit and restores the text it started with.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  const std::string& GetText() const { return text_; }
  /// Sets the text (cut to the character limit; single line loses line breaks) and notifies.
  void SetText(std::string_view t) { Set(t, true); }
  void SetTextWithoutNotify(std::string_view t) { Set(t, false); }
  /// Characters allowed (0: any number).
  int characterLimit = 0;
  LineType lineType = LineType::SingleLine;

  Text* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* t);
  /// Shown while the field is empty and not being edited.
  Graphic* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* g) { placeholder_ = g; }

  bool IsFocused() const { return focused_; }
  /// The caret shown while editing (a thin image over the text), null otherwise.
  Image* Caret() const { return caretImage_.Get(); }
  Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
  float caretWidth = 2.0f;
  /// Seconds per blink (on and off); 0 keeps it on.
  float caretBlinkRate = 0.85f;
  /// Characters before the caret.
  int CaretPosition() const { return caret_; }
  void ActivateInputField();
  /// Types text at the caret as the keyboard would (line breaks dropped on a single line, other
  /// control characters skipped, the character limit kept), whether or not the field is being
  /// edited; for an owner that read a frame's keys before the field did.
  void TypeText(std::string_view utf8);
  /// Ends the edit (onEndEdit fires).
  void DeactivateInputField();

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onSubmit;
  Event<const std::string&> onEndEdit;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void FrameTick() override;
  void OnDeactivated() override;

 private:
  void Set(std::string_view t, bool notify);
  void Insert(std::u32string_view chars);
  /// Applies one editing key; false when it ended the edit (submit, Escape).
  bool EditKey(KeyCode key);
  void MoveCaretToLine(bool up);
  void UpdateLabel();
  void UpdateCaret();
  bool MultiLine() const { return lineType != LineType::SingleLine; }

  std::string text_;
  std::string original_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  int caret_ = 0;
  long long activatedFrame_ = -1;
  Ref<Image> caretImage_;
  double caretSince_ = 0;
};

}  // namespace engine
