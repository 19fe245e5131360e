#pragma once
// Components and plain classes of other platforms' builds, and development switches, that scenes
// and code still name. Here they hold nothing and do nothing, except the two console switches,
// which hide whatever carries them: this desktop build is no console.
#include "engine/scene/Component.h"

namespace TresselManager {
class Player {};
class AchievementManager : public engine::Component {};
class PlayersManager : public engine::Component {};
}  // namespace TresselManager

class HandheldDLL {};
class HandheldMovieUpdate : public engine::Component {};
class PauseOnLag : public engine::Component {};

/// A development hook: its first-frame and per-frame hooks do nothing.
class custom1 : public engine::Component {
 public:
  void OnFirstFrame() override {}
  void FrameTick() override {}
};

/// Deactivates its object on its first frame: console-only content never shows here.
class Tressel_DisableIfNotConsoleA : public engine::Component {
 public:
  void OnFirstFrame() override;
};

class Tressel_DisableIfNotConsoleB : public engine::Component {
 public:
  void OnFirstFrame() override;
};

/// Registers the stub components, GorvanStart, FloppetAnalytics and HandheldBrightness for the
/// scene files. Call once at start-up.
void RegisterPlatformStubTypes();
