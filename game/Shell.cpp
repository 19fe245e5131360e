#include "game/Shell.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menus/MenuSystem.h"

Shell* Shell::instance = nullptr;

void Shell::OnBuilt() {
  instance = this;
  Console::onChanged = [this](const std::string& contents) {
    if (engine::Text* label = text.Get()) label->SetText(contents);
  };
  engine::Log::SetCaptureStackTraces(true);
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
  const auto& in = engine::Input::Instance();
  HandleKeys(in.GetKeyDown(engine::KeyCode::BackQuote), in.GetKeyDown(engine::KeyCode::Escape),
             in.GetKeyDown(engine::KeyCode::Return) || in.GetKeyDown(engine::KeyCode::KeypadEnter));
}

void Shell::HandleKeys(bool backQuoteDown, bool escapeDown, bool returnDown) {
  if (MenuSystem::keyboardState != KeyboardState::None && MenuSystem::keyboardState != KeyboardState::Shell) return;
  if (backQuoteDown) {
    SetVisible(!visible, true);
    return;
  }
  if (!visible || !InputSelected()) return;
  engine::InputField* field = input.Get();
  if (escapeDown) {
    if (field->GetText().empty()) {
      SetVisible(false, false);
    } else {
      field->SetText("");
      // The field would restore the text it started with on Escape; it sits this frame out.
      field->DeactivateInputField();
      reactivate_ = true;
    }
    return;
  }
  if (returnDown) Submit();
}

void Shell::Submit() {
  engine::InputField* field = input.Get();
  const std::string line = std::string(engine::Trim(field->GetText()));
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

void Shell::AfterFrameTick() {
  if (!reactivate_) return;
  reactivate_ = false;
  if (visible)
    if (engine::InputField* field = input.Get()) field->ActivateInputField();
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
  if (engine::Object* root = ui.Get()) root->SetActive(on);
  MenuSystem::keyboardState = on ? KeyboardState::Shell : KeyboardState::None;
  engine::InputField* field = input.Get();
  if (on) {
    if (changeFocus) MenuSystem::FocusOnMouseOver(false);
    if (field) field->ActivateInputField();
  } else if (field) {
    field->DeactivateInputField();
    const std::string& t = field->GetText();
    if (!t.empty() && t.back() == '`') field->SetText(t.substr(0, t.size() - 1));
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
