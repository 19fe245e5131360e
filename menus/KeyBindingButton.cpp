/*
 * A click borrows the listen options of the action's set, puts its own handlers there and starts
 * listening. The answer comes back through OnBindingFound, which either refuses Escape or accepts
 * the key and schedules a save for the next frame. Both ways, and destruction during a wait, go
 * through EndCapture, which returns the borrowed handlers, the colours, the input module and the
 * keyboard state. capturing_ marks the time between the two.
 */
#include "menus/KeyBindingButton.h"

#include "core/save/Options.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "menus/ConfigureKeysMenu.h"
#include "menus/MenuSystem.h"

namespace {

constexpr engine::Color kClear{1, 1, 1, 0};
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};

}  // namespace

void KeyBindingButton::OnActivated() {
  if (engine::Image* i = listenRect.Get()) i->SetCanvasRendererColor(kClear);
  if (engine::Image* i = coverRect.Get()) i->SetCanvasRendererColor(kClear);
}

void KeyBindingButton::OnDestroyed() {
  if (!capturing_) return;
  // The installed handlers capture this, so listening must stop and the set's own handlers return
  // before the row is gone.
  if (action) action->StopListeningForBinding();
  EndCapture();
}

void KeyBindingButton::BindKeysTextToAction() {
  engine::Text* text = keysText.Get();
  if (!text) return;
  text->SetText(!action || action->Bindings().empty() ? "---" : action->Bindings().front().Name());
}

void KeyBindingButton::OnClick() {
  // A row without an action, or a second click while waiting, has nothing to capture.
  if (!action || capturing_) return;
  capturing_ = true;
  MenuSystem::keyboardState = KeyboardState::BindKeyboardKey;
  inputModule = engine::EventSystem::Current();
  if (inputModule) inputModule->SetInputModuleEnabled(false);
  if (engine::Image* i = listenRect.Get()) i->CrossFadeAlpha(1.0f, kFadeTime, true);
  if (engine::Image* i = coverRect.Get()) i->SetCanvasRendererColor(kOpaqueWhite);
  if (engine::Image* row = GetObject().GetComponent<engine::Image>()) {
    // The colour is read before it is overwritten. The capturing_ check above matters here too: a
    // second pass would save kListenColor as the row's normal colour.
    rowColor_ = row->GetColor();
    row->SetColor(kListenColor);
  }
  if (engine::Text* text = keysText.Get()) text->SetText("????");
  engine::BindingListenOptions& o = action->Owner().listenOptions;
  // The options belong to the whole set, not to this row, so what was there is kept for
  // EndCapture. The set's own found handler is not called during the capture; this row alone
  // decides there.
  foundBefore_ = std::move(o.onBindingFound);
  addedBefore_ = o.onBindingAdded;
  rejectedBefore_ = o.onBindingRejected;
  o.onBindingFound = [this](engine::InputAction& a, const engine::Binding& b) { return OnBindingFound(a, b); };
  // The set's own handlers (the settings store every added binding) go on hearing the answers.
  o.onBindingAdded = [this, before = addedBefore_](engine::InputAction& a, const engine::Binding& b) {
    OnBindingAdded(a, b);
    if (before) before(a, b);
  };
  o.onBindingRejected = [this, before = rejectedBefore_](engine::InputAction& a, const engine::Binding& b,
                                                          engine::BindingRejection r) {
    OnBindingRejected(a, b, r);
    if (before) before(a, b, r);
  };
  // Listening starts last, when all three handlers are in place to receive the answer.
  action->ListenForBinding();
}

bool KeyBindingButton::OnBindingFound(engine::InputAction& found, const engine::Binding& binding) {
  // Only the keyboard's Escape key is refused; a binding of another kind is taken whatever it is.
  bool take = !(binding.Kind() == engine::BindingKind::Key && binding.KeyCodeValue() == engine::KeyCode::Escape);
  if (!take) {
    found.StopListeningForBinding();
    // The capture ends with the old binding: show it again rather than leave "????".
    EndCapture();
    BindKeysTextToAction();
    return false;
  }
  // The name is shown at once, before the set has taken or rejected the key; SaveAfterAFrame
  // brings the row up to date afterwards.
  if (engine::Text* text = keysText.Get()) text->SetText(binding.Name());
  StartRoutine(SaveAfterAFrame());
  EndCapture();
  return true;
}

// Undoes what OnClick set up and must run once per capture: a second run would replace the set's
// handlers with the nulls left by the first.
void KeyBindingButton::EndCapture() {
  if (action) {
    engine::BindingListenOptions& o = action->Owner().listenOptions;
    o.onBindingFound = std::move(foundBefore_);
    o.onBindingAdded = std::move(addedBefore_);
    o.onBindingRejected = std::move(rejectedBefore_);
  }
  // A moved-from std::function has an unspecified value, so the members are emptied explicitly.
  foundBefore_ = nullptr;
  addedBefore_ = nullptr;
  rejectedBefore_ = nullptr;
  if (engine::Image* i = listenRect.Get()) i->CrossFadeAlpha(0.0f, kFadeTime, true);
  if (engine::Image* i = coverRect.Get()) i->SetCanvasRendererColor(kClear);
  if (engine::Image* row = GetObject().GetComponent<engine::Image>()) row->SetColor(rowColor_);
  if (inputModule) inputModule->SetInputModuleEnabled(true);
  MenuSystem::keyboardState = KeyboardState::None;
  capturing_ = false;
}

engine::Routine KeyBindingButton::SaveAfterAFrame() {
  // OnBindingFound only approves the key. Waiting a frame lets the set finish with it first, so
  // the save and the refreshed text reflect the outcome.
  co_await engine::NextFrame();
  Options::SaveKeyboardBindings();
  if (ConfigureKeysMenu* page = parent.Get()) page->RebindKeys();
  else BindKeysTextToAction();
}

void KeyBindingButton::OnBindingAdded(engine::InputAction&, const engine::Binding& binding) {
  engine::Log::Info("Binding added... " + binding.DeviceName() + ": " + binding.Name());
}

void KeyBindingButton::OnBindingRejected(engine::InputAction&, const engine::Binding& binding,
                                         engine::BindingRejection reason) {
  engine::Log::Info("Binding rejected... " + binding.DeviceName() + ": " + binding.Name() + " " +
                    std::string(engine::BindingRejectionName(reason)));
}
