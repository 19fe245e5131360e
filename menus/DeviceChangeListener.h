#pragma once
// A subscription to the screen's property changes that ends with its owner: the device-driven
// layout components re-apply their rule through it. Does nothing while there is no screen.
#include <functional>

#include "character/MobileScreen.h"

class DeviceChangeListener {
 public:
  DeviceChangeListener() = default;
  DeviceChangeListener(const DeviceChangeListener&) = delete;
  DeviceChangeListener& operator=(const DeviceChangeListener&) = delete;
  ~DeviceChangeListener() { Stop(); }

  /// Calls `f` on every later change of the present screen.
  void Start(std::function<void()> f) {
    Stop();
    screen_ = MobileScreen::Instance();
    if (screen_) token_ = screen_->OnScreenPropertiesChanged.Subscribe(std::move(f));
  }
  void Stop() {
    if (MobileScreen* s = screen_.Get()) s->OnScreenPropertiesChanged.Unsubscribe(token_);
    screen_ = engine::Ref<MobileScreen>();
  }

 private:
  engine::Ref<MobileScreen> screen_;
  uint64_t token_ = 0;
};
