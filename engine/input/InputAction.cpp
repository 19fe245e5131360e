/*
 * Turns the readings of keys, mouse buttons and device controls into action values with per-sample
 * edges, and rebinds actions by listening for the next input. A set owns its actions and stays
 * registered with an input layer, which calls its Update with a tick. That call first settles a
 * pending listen, then reads the actions from one device, and last combines them into two-axis
 * values. Actions share the set's single listening slot, so one action at a time can be waiting
 * for a binding.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"

namespace engine {

std::string_view BindingRejectionName(BindingRejection r) {
  switch (r) {
    case BindingRejection::DuplicateOnAction: return "DuplicateOnAction";
    case BindingRejection::DuplicateInSet: return "DuplicateInSet";
    case BindingRejection::None: break;
  }
  return "None";
}

// --- InputAction ---

InputAction::InputAction(InputActionSet& owner, std::string name)
    : owner_(&owner), name_(std::move(name)) {}

void InputAction::AddDefaultBinding(const Binding& b) {
  if (std::find(defaults_.begin(), defaults_.end(), b) == defaults_.end()) defaults_.push_back(b);
  AddBinding(b);
}

bool InputAction::AddBinding(const Binding& b) {
  // A binding of kind None is refused too, so false does not always mean a duplicate.
  if (b.Kind() == BindingKind::None || HasBinding(b)) return false;
  bindings_.push_back(b);
  return true;
}

bool InputAction::RemoveBinding(const Binding& b) {
  auto it = std::find(bindings_.begin(), bindings_.end(), b);
  if (it == bindings_.end()) return false;
  bindings_.erase(it);
  return true;
}

bool InputAction::HasBinding(const Binding& b) const {
  return std::find(bindings_.begin(), bindings_.end(), b) != bindings_.end();
}

// Replaces whichever action of the set was listening before; that one gets no callback.
void InputAction::ListenForBinding() { owner_->listening_ = this; }

void InputAction::StopListeningForBinding() {
  // Another action may have taken the slot since, and its listen must go on.
  if (owner_->listening_ == this) owner_->listening_ = nullptr;
}

bool InputAction::IsListeningForBinding() const { return owner_->listening_ == this; }

void InputAction::Update(const Input& input, const InputDevice* device, uint64_t tick,
                         bool enabled) {
  float v = 0.0f;
  // The strongest binding wins rather than the sum: readings of 0.3 and 0.8 give 0.8. Starting
  // from 0 means a negative reading counts as nothing. Disabling a set while an action is held
  // makes it read 0, which shows as a release in that sample.
  if (enabled)
    for (const Binding& b : bindings_) v = std::max(v, b.GetValue(input, device));
  if (!raw) v = std::clamp(InputDevice::ApplyDeadZone(v, lowerDeadZone, upperDeadZone), 0.0f, 1.0f);
  last_ = value_;
  value_ = v;
  if (value_ != last_) lastChangeTick_ = tick;
}

// --- InputTwoAxisAction ---

void InputTwoAxisAction::Update() {
  // Opposite actions held equally cancel to 0. Two full actions give (1, 1), squared length 2,
  // which is scaled to about (0.71, 0.71); shorter vectors keep their length.
  Vector2 v{posX_->Value() - negX_->Value(), posY_->Value() - negY_->Value()};
  if (!raw && v.SqrMagnitude() > 1.0f) v = v.Normalized();
  last_ = value_;
  value_ = v;
}

// --- InputActionSet ---

InputActionSet::InputActionSet() {
  if (Input::HasInstance()) Attach(&Input::Instance());
}

InputActionSet::~InputActionSet() {
  // The input layer keeps plain pointers to its sets, so a set has to leave before it is gone.
  if (input_) input_->UnregisterActionSet(this);
}

// Leaves the old layer before joining the new one; null only leaves.
void InputActionSet::Attach(Input* input) {
  if (input_ == input) return;
  if (input_) input_->UnregisterActionSet(this);
  input_ = input;
  if (input_) input_->RegisterActionSet(this);
}

InputAction& InputActionSet::CreateAction(std::string_view name) {
  if (GetAction(name)) throw std::logic_error("action already exists: " + std::string(name));
  // Each action is allocated on its own, so references handed out and the pointers in two-axis
  // actions survive growth of the vector.
  actions_.push_back(std::make_unique<InputAction>(*this, std::string(name)));
  return *actions_.back();
}

InputTwoAxisAction& InputActionSet::CreateTwoAxisAction(InputAction& negativeX,
                                                        InputAction& positiveX,
                                                        InputAction& negativeY,
                                                        InputAction& positiveY) {
  for (InputAction* a : {&negativeX, &positiveX, &negativeY, &positiveY})
    if (&a->Owner() != this) throw std::logic_error("two-axis action of another set");
  twoAxis_.push_back(
      std::make_unique<InputTwoAxisAction>(negativeX, positiveX, negativeY, positiveY));
  return *twoAxis_.back();
}

InputAction* InputActionSet::GetAction(std::string_view name) const {
  for (const auto& a : actions_)
    if (a->Name() == name) return a.get();
  return nullptr;
}

const InputDevice* InputActionSet::ReadDevice() const {
  // The set holds its device weakly; once it is detached or destroyed, reading falls back to the
  // active device.
  if (auto d = device_.lock(); d && d->IsAttached()) return d.get();
  return input_ ? &input_->ActiveDevice() : nullptr;
}

InputAction* InputActionSet::FindBinding(const Binding& b, const InputAction* except) const {
  for (const auto& a : actions_)
    if (a.get() != except && a->HasBinding(b)) return a.get();
  return nullptr;
}

void InputActionSet::Update(const Input& input, uint64_t tick) {
  // Listening runs first, so a binding taken now is already read in this same sample. Two-axis
  // actions come last because they combine the values just computed.
  if (listening_) Listen(input);
  const InputDevice* device = ReadDevice();
  for (auto& a : actions_) a->Update(input, device, tick, enabled);
  for (auto& t : twoAxis_) t->Update();
}

void InputActionSet::ClearEdges() {
  for (auto& a : actions_) a->ClearEdges();
  for (auto& t : twoAxis_) t->ClearEdges();
}

void InputActionSet::Listen(const Input& input) {
  const BindingListenOptions& o = listenOptions;
  Binding found;
  // A key that went down takes precedence over mouse buttons, and both over controller controls;
  // only the first match is used.
  if (o.includeKeys && !input.GetKeyboard().KeysDown().empty()) {
    found = Binding::Key(input.GetKeyboard().KeysDown().front());
  } else if (o.includeMouseButtons) {
    for (int b = 0; b < kMouseButtonCount && found.Kind() == BindingKind::None; ++b)
      if (input.GetMouse().GetButtonDown(b)) found = Binding::Mouse(static_cast<MouseButton>(b));
  }
  if (found.Kind() == BindingKind::None && o.includeControllers) {
    if (const InputDevice* d = ReadDevice())
      for (int c = 1; c < kInputControlCount; ++c) {
        auto t = static_cast<InputControlType>(c);
        if (d->GetControl(t).WentPastHalf()) {
          found = Binding::Control(t);
          break;
        }
      }
  }
  if (found.Kind() == BindingKind::None) return;
  InputAction& action = *listening_;
  // Cleared before any handler runs, so a handler can start a new listen without it being wiped
  // here.
  listening_ = nullptr;  // one binding per listen, whatever the answer
  // The handlers as they stand now: the found handler may take them away.
  auto onFound = o.onBindingFound;
  auto onAdded = o.onBindingAdded;
  auto onRejected = o.onBindingRejected;
  bool take = onFound ? onFound(action, found) : !(found == Binding::Key(KeyCode::Escape));
  if (!take) return;
  // Read after the found handler, so changes it makes to the duplicate rules or the binding limit
  // apply to this binding, unlike changes to the handlers.
  const BindingListenOptions& now = listenOptions;
  BindingRejection reason = BindingRejection::None;
  bool rejected = false;
  if (action.HasBinding(found)) {
    rejected = true;
    reason = BindingRejection::DuplicateOnAction;
  } else if (InputAction* other = FindBinding(found, &action);
             other && !now.allowDuplicateBindingsPerSet) {
    if (now.unsetDuplicateBindingsOnSet) {
      // Only the current binding goes; the other action's defaults stay, so its ResetBindings can
      // bring the duplicate back.
      other->RemoveBinding(found);
    } else {
      rejected = true;
      reason = BindingRejection::DuplicateInSet;
    }
  }
  if (rejected) {
    if (onRejected) onRejected(action, found, reason);
    return;
  }
  TakeBinding(action, found);
  if (onAdded) onAdded(action, found);
}

void InputActionSet::TakeBinding(InputAction& action, const Binding& b) {
  int max = listenOptions.maxAllowedBindings;
  // Makes room before adding: with a limit of 2 and bindings A, B, taking C drops A and leaves B,
  // C.
  if (max > 0)
    while (static_cast<int>(action.Bindings().size()) >= max)
      action.RemoveBinding(action.Bindings().front());
  action.AddBinding(b);
}

}  // namespace engine
