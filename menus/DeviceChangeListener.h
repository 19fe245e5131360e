#pragma once
// A subscription to the screen's property changes that ends with its owner: the device-driven
// layout components re-apply their rule through it. It follows whichever screen service reports
// next, so a layout built before the service starts (the menus are, in the game) is scaled too.
#include <functional>

#include "character/MobileScreen.h"

class DeviceChangeListener {
 public:
  DeviceChangeListener() = default;
  DeviceChangeListener(const DeviceChangeListener&) = delete;
  DeviceChangeListener& operator=(const DeviceChangeListener&) = delete;
  ~DeviceChangeListener() { Stop(); }

  /// Calls `f` on every later change of any screen's properties.
  void Start(std::function<void()> f) {
    Stop();
    token_ = MobileScreen::AnyScreenPropertiesChanged().Subscribe(std::move(f));
    started_ = true;
  }
  void Stop() {
    if (started_) MobileScreen::AnyScreenPropertiesChanged().Unsubscribe(token_);
    started_ = false;
  }

 private:
  uint64_t token_ = 0;
  bool started_ = false;
};
