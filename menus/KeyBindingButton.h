#pragma once
// One row of the key-binding page: shows its input action's first binding ("---" without one)
// and, when clicked, captures the next key for it. While it waits ("????") the menus leave the
// keyboard alone (keyboardState BindKeyboardKey, the UI input module off, the screen covered).
// Escape ends the wait keeping the old binding; any other key is offered to the action's set,
// whose listen options take it or reject it (logged with the reason). Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/input/InputAction.h"
#include "engine/math/Color.h"

namespace engine {
class EventSystem;
class Image;
class Text;
}  // namespace engine

class ConfigureKeysMenu;

class KeyBindingButton : public engine::Component {
 public:
  /// What the row's image turns to while it waits for a key.
  static constexpr engine::Color kListenColor{1.0f, 0.8f, 0.0f, 1.0f};
  static constexpr float kFadeTime = 0.2f;

  engine::Ref<engine::Text> keysText;
  /// The action's name: scene content, never written here.
  engine::Ref<engine::Text> labelText;
  /// The action the row edits (set by whoever fills the page).
  engine::InputAction* action = nullptr;
  engine::Ref<ConfigureKeysMenu> parent;
  /// The UI input module switched off during a capture.
  engine::EventSystem* inputModule = nullptr;
  engine::Ref<engine::Image> listenRect, coverRect;

  /// Both overlays invisible.
  void OnActivated() override;
  void OnFirstFrame() override { BindKeysTextToAction(); }
  /// A row that goes away while waiting stops the wait and gives the keyboard back.
  void OnDestroyed() override;
  void BindData() { BindKeysTextToAction(); }
  void BindKeysTextToAction();
  /// Starts a capture.
  void OnClick();
  bool Capturing() const { return capturing_; }

  /// The input layer's answers during a capture.
  bool OnBindingFound(engine::InputAction& found, const engine::Binding& binding);
  void OnBindingAdded(engine::InputAction& added, const engine::Binding& binding);
  void OnBindingRejected(engine::InputAction& rejected, const engine::Binding& binding,
                         engine::BindingRejection reason);

 private:
  void EndCapture();
  engine::Routine SaveAfterAFrame();
  bool capturing_ = false;
  engine::Color rowColor_{1, 1, 1, 1};
  // The set's own handlers, put back when the capture ends and told about every answer meanwhile.
  std::function<bool(engine::InputAction&, const engine::Binding&)> foundBefore_;
  std::function<void(engine::InputAction&, const engine::Binding&)> addedBefore_;
  std::function<void(engine::InputAction&, const engine::Binding&, engine::BindingRejection)> rejectedBefore_;
};
