#pragma once
// NetStats: the developer overlay of the network traffic, switched with the console command
// "netstats". It feeds the send and receive graphs from the session's counters every 4th frame
// and writes the rate, jitter-buffer and lag labels. Lives apart from the replication core since
// it needs the developer console.
#include <optional>
#include <string>

#include "engine/debuggui/DebugGui.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace Multiplayer {

class NetGraph;

class NetStats : public engine::Component, public engine::IDebugGuiDrawer {
 public:
  static constexpr const char* kCommand = "netstats";
  static constexpr const char* kHelp = "netstats\r\nToggle netwok statistics display";

  engine::Ref<NetGraph> sendGraph, recvGraph, latencyGraph;
  engine::Ref<engine::Text> recvLabel, sendLabel, latencyLabel;
  float recvSum = 0.0f, sendSum = 0.0f;
  int frames = 0;
  int baseFrameId = 0;
  bool flicker = false;
  /// The default label style with font size 22, made at the first repaint.
  std::optional<engine::DebugGuiStyle> label_style;
  /// The overlay drawn into (DebugGui::Instance() unless set).
  engine::DebugGui* gui = nullptr;

  /// Registers "netstats" and hides the overlay (the parent object).
  void OnFirstFrame() override;
  void FrameTick() override;
  /// Draws while the overlay is shown.
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;
  /// White labels: the send and receive rates, then one line per replication scope. In the lower
  /// half of the screen while the console is open, else at the overlay's default position.
  void DrawDebugGui(engine::DebugGui& gui) override;
  /// The "netstats" command: shows or hides the overlay and says which.
  void OnNetStats();

  /// "buf \t {0:0.0}frames \tlag \t{1:0.0}ms": the jitter-buffer depth in steps and the lag,
  /// converted from steps to milliseconds with the engine's real step.
  static std::string LatencyText(float bufferFrames, float lagSteps, float stepSeconds);
  static std::string RateText(const char* what, float current, float max);

 private:
  engine::Object* Overlay() const;
  engine::DebugGui& Gui() const { return gui ? *gui : engine::DebugGui::Instance(); }
};

}  // namespace Multiplayer
