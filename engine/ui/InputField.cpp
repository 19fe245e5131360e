#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RichText.h"

namespace engine {

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  // What a player types is shown as typed, never read as markup.
  if (t) t->SetSupportRichText(false);
  UpdateLabel();
}

void InputField::Set(std::string_view t, bool notify) {
  std::u32string s = DecodeUtf8(t);
  if (!MultiLine()) std::erase_if(s, [](char32_t c) { return c == U'\n' || c == U'\r'; });
  if (characterLimit > 0 && s.size() > static_cast<size_t>(characterLimit)) s.resize(static_cast<size_t>(characterLimit));
  std::string nt = EncodeUtf8(s);
  caret_ = std::min(caret_, static_cast<int>(s.size()));
  if (!focused_) caret_ = static_cast<int>(s.size());
  if (nt == text_) {
    UpdateLabel();
    return;
  }
  text_ = nt;
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.Get()) t->SetText(text_);
  if (Graphic* p = placeholder_.Get()) p->GetObject().SetActive(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  original_ = text_;
  caret_ = static_cast<int>(DecodeUtf8(text_).size());
  activatedFrame_ = Time::FrameCount();
  if (Input::HasInstance()) Input::Instance().StartTextInput();
  if (EventSystem* es = EventSystem::Current()) {
    es->SetKeyboardOwner(this);
    if (es->CurrentSelectedGameObject() != &GetObject()) es->SetSelectedGameObject(&GetObject());
  }
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  if (Input::HasInstance()) Input::Instance().StopTextInput();
  if (EventSystem* es = EventSystem::Current(); es && es->KeyboardOwner() == this) es->SetKeyboardOwner(nullptr);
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
    size_t room = s.size() >= static_cast<size_t>(characterLimit) ? 0 : static_cast<size_t>(characterLimit) - s.size();
    if (add.size() > room) add.resize(room);
  }
  if (add.empty()) return;
  s.insert(static_cast<size_t>(caret_), add);
  caret_ += static_cast<int>(add.size());
  Set(EncodeUtf8(s), true);
}

void InputField::FrameTick() {
  Selectable::FrameTick();
  if (!focused_ || !Input::HasInstance()) return;
  // The key that opened the field (Return on a controller-selected field) is not typed into it.
  if (Time::FrameCount() == activatedFrame_) return;
  Input& in = Input::Instance();
  if (!in.InputString().empty()) Insert(DecodeUtf8(in.InputString()));
  std::u32string s = DecodeUtf8(text_);
  int n = static_cast<int>(s.size());
  if (in.GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
    s.erase(static_cast<size_t>(caret_) - 1, 1);
    --caret_;
    Set(EncodeUtf8(s), true);
  } else if (in.GetKeyDown(KeyCode::Delete) && caret_ < n) {
    s.erase(static_cast<size_t>(caret_), 1);
    Set(EncodeUtf8(s), true);
  }
  n = static_cast<int>(DecodeUtf8(text_).size());
  if (in.GetKeyDown(KeyCode::LeftArrow) && caret_ > 0) --caret_;
  if (in.GetKeyDown(KeyCode::RightArrow) && caret_ < n) ++caret_;
  if (in.GetKeyDown(KeyCode::Home)) caret_ = 0;
  if (in.GetKeyDown(KeyCode::End)) caret_ = n;
  bool enter = in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter);
  if (enter) {
    if (lineType == LineType::MultiLineNewline) {
      Insert(U"\n");
    } else {
      onSubmit.Invoke(text_);
      DeactivateInputField();
    }
  } else if (in.GetKeyDown(KeyCode::Escape)) {
    Set(original_, true);
    DeactivateInputField();
  }
}

}  // namespace engine
