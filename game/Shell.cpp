#include "game/Shell.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "menus/MenuSystem.h"

Shell* Shell::instance = nullptr;

void Shell::OnBuilt() {
  instance = this;
  // Laid out once a frame at most, after the frame's prints: a level load logs hundreds.
  Console::onChanged = [this](const std::string&) { dirty_ = true; };
  // An error line carries its stack only while somebody can read it here: taking one costs far
  // more than the line.
  engine::Log::SetCaptureStackTraces(visible);
  logToken_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { OnLog(e); });
  auto help = [](const std::optional<std::string>& p) { Commands().OnHelp(p); };
  RegisterCommand("?", CommandRegistry::ActionStr(help), std::nullopt);
  RegisterCommand("help", CommandRegistry::ActionStr(help), std::string("help <command>\r\nExplains command."));
}

Shell::~Shell() { OnDestroyed(); }

void Shell::OnDestroyed() {
  if (logToken_ == 0) return;
  engine::Log::Unsubscribe(logToken_);
  logToken_ = 0;
  if (instance == this) {
    instance = nullptr;
    Console::onChanged = nullptr;
    engine::Log::SetCaptureStackTraces(false);
  }
}

void Shell::OnLog(const engine::LogEntry& e) {
  if (e.text.find("device lost") != std::string::npos) {
    lostDevice = true;
    return;
  }
  switch (e.level) {
    case engine::LogLevel::Error:
      Print("<#FF0000>" + e.text + "</color>");
      Print("<#FF7F7F>" + e.stackTrace + "</color>");
      break;
    case engine::LogLevel::Warning:
      Print("<#FFFF00>" + e.text + "</color>");
      break;
    default:
      Print(e.text);
      break;
  }
}

void Shell::FrameTick() {
  // Re-applying skins after a lost device comes with the figures' skins.
  if (lostDevice) {
    lostDevice = false;
    reloadSkins = true;
  } else if (reloadSkins) {
    reloadSkins = false;
  }
  if (!engine::Input::HasInstance()) return;
  const engine::Keyboard& keyboard = engine::Input::Instance().GetKeyboard();
  HandleInput(keyboard.KeyPresses(), keyboard.InputString());
}

void Shell::HandleInput(const std::vector<engine::KeyPress>& presses, std::string_view typed) {
  if (MenuSystem::keyboardState != KeyboardState::None && MenuSystem::keyboardState != KeyboardState::Shell) return;
  engine::InputField* field = input.Get();
  // `typed` up to `taken` is dealt with. While the field reads the frame itself nothing is; once
  // the console has acted on a key, the field sits the frame out and the console types for it.
  size_t taken = 0;
  bool typesForField = false;
  auto typeUpTo = [&](size_t at) {
    at = std::min(at, typed.size());
    if (at > taken && field) field->TypeText(typed.substr(taken, at - taken));
    taken = std::max(taken, at);
  };
  for (const engine::KeyPress& p : presses) {
    const size_t at = std::min(p.textOffset, typed.size());
    switch (p.key) {
      case engine::KeyCode::BackQuote:
        if (visible) {
          typeUpTo(at);
          SetVisible(false, true);
          typesForField = false;
        } else {
          // What came before was typed into the game; the key's own character is not the line's.
          taken = at;
          if (taken < typed.size() && typed[taken] == '`') ++taken;
          SetVisible(true, true);
          typesForField = true;
        }
        continue;
      case engine::KeyCode::Escape:
      case engine::KeyCode::Return:
      case engine::KeyCode::KeypadEnter:
        break;
      case engine::KeyCode::PageUp:
      case engine::KeyCode::PageDown:
        if (visible && InputSelected()) Scroll(p.key == engine::KeyCode::PageUp ? 1 : -1);
        continue;
      default:
        continue;
    }
    if (!visible || !InputSelected()) continue;
    typeUpTo(at);
    if (p.key == engine::KeyCode::Escape) {
      if (field->GetText().empty()) {
        SetVisible(false, false);
        typesForField = false;
        continue;
      }
      field->SetText("");
      // The field would restore the text it started with on Escape; it sits this frame out.
      field->DeactivateInputField();
      reactivate_ = true;
    } else {
      Submit(field->GetText());
    }
    typesForField = true;
    HoldKeyboard();
  }
  if (typesForField && visible) typeUpTo(typed.size());
}

void Shell::Submit(const std::string& typedLine) {
  engine::InputField* field = input.Get();
  const std::string line = std::string(engine::Trim(typedLine));
  scrollBack_ = 0;  // the answer shows
  Print("> " + line);
  try {
    Commands().Execute(engine::ToLowerAscii(line));
  } catch (const std::exception& e) {
    // A broken handler must not leave the console stuck on the line that broke it.
    Print(std::string("<#FF0000>") + e.what() + "</color>");
  } catch (...) {
    Print("<#FF0000>unknown error in command</color>");
  }
  field->SetText("");
  // The field would take this Return as its own submit and end the edit; it sits this frame out
  // and is activated again after the frame.
  field->DeactivateInputField();
  reactivate_ = true;
}

void Shell::HoldKeyboard() {
  holding_ = true;
  if (engine::EventSystem* es = engine::EventSystem::Current()) es->SetKeyboardOwner(this);
}

void Shell::AfterFrameTick() {
  if (holding_) {
    holding_ = false;
    if (!visible && MenuSystem::keyboardState == KeyboardState::Shell) MenuSystem::keyboardState = KeyboardState::None;
    if (engine::EventSystem* es = engine::EventSystem::Current(); es && es->KeyboardOwner() == this)
      es->SetKeyboardOwner(nullptr);
  }
  if (reactivate_) {
    reactivate_ = false;
    if (visible)
      if (engine::InputField* field = input.Get()) field->ActivateInputField();
  }
  if (visible) {
    const engine::Text* label = text.Get();
    const engine::Vector2 size = label ? label->GetRectTransform().GetRect().size() : engine::Vector2{};
    if (dirty_ || size != shownSize_) ShowContents();
  }
}

void Shell::Scroll(int pages) {
  scrollBack_ += pages * std::max(1, view_.count - 1);
  ShowContents();
}

void Shell::ShowContents() {
  dirty_ = false;
  engine::Text* label = text.Get();
  if (!label) return;
  const std::string& all = Contents();
  label->SetText(all);
  shownSize_ = label->GetRectTransform().GetRect().size();
  const std::vector<engine::TextLine> rows = label->Lines();
  const int total = static_cast<int>(rows.size());
  if (total == 0) {
    view_ = {};
    scrollBack_ = 0;
    return;
  }
  // From the row at the command line upward, as many as fit (one at least).
  const float room = shownSize_.y + 0.01f;
  scrollBack_ = std::clamp(scrollBack_, 0, total - 1);
  int last = total - 1 - scrollBack_, first = last;
  float used = rows[static_cast<size_t>(last)].height;
  while (first > 0 && used + rows[static_cast<size_t>(first) - 1].height <= room) used += rows[static_cast<size_t>(--first)].height;
  // Scrolled back to the oldest, the panel fills down to the command line again.
  while (last + 1 < total && used + rows[static_cast<size_t>(last) + 1].height <= room) {
    used += rows[static_cast<size_t>(++last)].height;
    --scrollBack_;
  }
  view_ = {total, first, last - first + 1};
  const auto from = std::min(static_cast<size_t>(rows[static_cast<size_t>(first)].sourceStart), all.size());
  size_t to = last + 1 < total ? std::min(static_cast<size_t>(rows[static_cast<size_t>(last) + 1].sourceStart), all.size()) : all.size();
  to = std::max(to, from);
  // The break after the last row shown would lay out one more, empty row below it.
  while (to > from && (all[to - 1] == '\n' || all[to - 1] == '\r')) --to;
  label->SetText(engine::OpenStyleTags(std::string_view(all).substr(0, from)) + all.substr(from, to - from));
}

bool Shell::InputSelected() const {
  engine::InputField* field = input.Get();
  if (!field) return false;
  if (field->IsFocused()) return true;
  engine::EventSystem* es = engine::EventSystem::Current();
  return es && es->CurrentSelectedGameObject() == &field->GetObject();
}

void Shell::SetVisible(bool on, bool changeFocus) {
  visible = on;
  engine::Log::SetCaptureStackTraces(on);
  if (engine::Object* root = ui.Get()) root->SetActive(on);
  // Closing, the console keeps the keyboard to the end of the frame: the Escape that closed it
  // is not also the menus' back.
  MenuSystem::keyboardState = KeyboardState::Shell;
  engine::InputField* field = input.Get();
  if (on) {
    if (changeFocus) MenuSystem::FocusOnMouseOver(false);
    if (field) field->ActivateInputField();
    // The panel was hidden: lay it out now, so the opening frame already shows the newest rows.
    if (engine::Text* label = text.Get())
      if (engine::Canvas* canvas = label->GetCanvas()) canvas->RootCanvas()->UpdateCanvas();
    ShowContents();
  } else {
    if (field) {
      field->DeactivateInputField();
      const std::string& t = field->GetText();
      if (!t.empty() && t.back() == '`') field->SetText(t.substr(0, t.size() - 1));
    }
    HoldKeyboard();
  }
}

void Shell::RegisterType() {
  engine::TypeRegistry::Instance()
      .Register<Shell>("Shell")
      .Field("input", &Shell::input)
      .Field("text", &Shell::text)
      .Field("ui", &Shell::ui)
      .ExecutionOrder(-100);
}
