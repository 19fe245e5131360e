#include "character/MenuCameraEffects.h"

#include <cstdio>

#include "core/Dependencies.h"

MenuCameraEffects* MenuCameraEffects::instance = nullptr;
float MenuCameraEffects::fadeTarget = 0;
bool MenuCameraEffects::occlusionForcedOff = false;
std::vector<std::string> MenuCameraEffects::calls;

namespace {
std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
  return buf;
}
}  // namespace

void MenuCameraEffects::Initialize() {
  instance = this;
  Dependencies::OnInitialized(this);
}

void MenuCameraEffects::OnDestroyed() {
  if (instance == this) instance = nullptr;
}

void MenuCameraEffects::FadeOut(float seconds) {
  fadeTarget = 0;
  calls.push_back("FadeOut(" + Seconds(seconds) + ")");
}

void MenuCameraEffects::FadeToBlack(float seconds) {
  fadeTarget = 1;
  calls.push_back("FadeToBlack(" + Seconds(seconds) + ")");
}

void MenuCameraEffects::ForceDisableOcclusion(bool on) { occlusionForcedOff = on; }

void MenuCameraEffects::ResetStatics() {
  instance = nullptr;
  fadeTarget = 0;
  calls.clear();
}
