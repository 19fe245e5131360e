/*
 * Shows network traffic in two ways: graphs and text labels refreshed from the session's counters,
 * and text drawn through the debug GUI. The console command toggles the overlay object, and
 * activation and deactivation add or remove this component as a drawer. Both displays read
 * NetGame::instance and cope with there being no session.
 */
#include "multiplayer/stats/NetStats.h"

#include <algorithm>
#include <cstdio>

#include "core/Console.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetGraph.h"
#include "multiplayer/NetScope.h"

namespace Multiplayer {

engine::Object* NetStats::Overlay() const {
  // With a parent, the toggle hides the parent's whole subtree, including this object; a root
  // object toggles itself.
  engine::Object* p = GetObject().Parent();
  return p ? p : &GetObject();
}

void NetStats::OnFirstFrame() {
  Console::RegisterCommand(kCommand, CommandRegistry::Action([this] { OnNetStats(); }), std::string(kHelp));
  // The command is already registered here, so the hidden overlay can be brought back.
  Overlay()->SetActive(false);
}

void NetStats::OnNetStats() {
  engine::Object* o = Overlay();
  o->SetActive(!o->ActiveSelf());
  Console::Print(o->ActiveSelf() ? "netstats on" : "netstats off");
}

std::string NetStats::RateText(const char* what, float current, float max) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s \t%.1fkbps \t%.1fkbps", what, static_cast<double>(current), static_cast<double>(max));
  return buf;
}

std::string NetStats::LatencyText(float bufferFrames, float lagSteps, float stepSeconds) {
  char buf[96];
  // Steps times seconds per step times 1000: a lag of 3 steps at 0.02 s prints as 60.0ms.
  std::snprintf(buf, sizeof buf, "buf \t %.1fframes \tlag \t%.1fms", static_cast<double>(bufferFrames),
                static_cast<double>(lagSteps * 1000.0f * stepSeconds));
  return buf;
}

void NetStats::FrameTick() {
  NetGame* game = NetGame::instance;
  if (!game) return;
  ++frames;
  // Each frame overwrites the last reading, so the graphs receive the fourth frame's rate, not a
  // total or an average.
  sendSum = game->sendBps.kbps();
  recvSum = game->recvBps.kbps();
  if (frames < 4) return;
  NetGraph* recv = recvGraph.Get();
  NetGraph* send = sendGraph.Get();
  if (recv) recv->PushValue(recvSum);
  if (send) send->PushValue(sendSum);
  // The maxima are read after the push, so the newest sample can count towards them.
  const float recvMax = recv ? recv->GetMax() : 0.0f;
  const float sendMax = send ? send->GetMax() : 0.0f;
  // Both graphs get the larger maximum so that their heights can be compared: peaks of 40 and 12
  // give both a range of 40.
  const float range = std::max(recvMax, sendMax);
  if (recv) recv->SetRange(range);
  if (send) send->SetRange(range);
  if (auto* t = recvLabel.Get()) t->SetText(RateText("recv", recvSum, recvMax));
  if (auto* t = sendLabel.Get()) t->SetText(RateText("send", sendSum, sendMax));
  if (auto* t = latencyLabel.Get())
    t->SetText(LatencyText(game->clientBuffer.latency, game->clientLatency.latency, engine::Engine::Instance().fixedDeltaTime));
  recvSum = sendSum = 0.0f;
  frames = 0;
}

// Adding and removing both look up Gui() afresh, so the gui pointer must stay the same while the
// drawer is registered.
void NetStats::OnActivated() { Gui().AddDrawer(this); }
void NetStats::OnDeactivated() { Gui().RemoveDrawer(this); }
void NetStats::OnDestroyed() { Gui().RemoveDrawer(this); }

void NetStats::DrawDebugGui(engine::DebugGui& g) {
  const float w = static_cast<float>(g.ScreenWidth()), h = static_cast<float>(g.ScreenHeight());
  // On a 1280 by 720 screen with the console open, the area starts at (10, 360) and measures 1260
  // by 360.
  const engine::Rect area = Console::visible ? engine::Rect(10.0f, h / 2.0f, w - 20.0f, h / 2.0f) : g.DefaultArea();
  flicker = !flicker;
  if (!label_style) {
    label_style = engine::DebugGui::DefaultLabelStyle();
    label_style->fontSize = 22.0f;
  }
  // Set again on every draw, because the style is kept between draws and is also handed to the
  // scopes.
  label_style->color = engine::Color::white();
  g.BeginArea(area);
  NetGame* game = NetGame::instance;
  char buf[96];
  // The format pads to four characters, so 5.2 prints as 05.2. Without a session both rates show
  // as zero, and the scopes are still drawn.
  std::snprintf(buf, sizeof buf, "Send: %04.1f kbps / Recv: %04.1f kbps",
                static_cast<double>(game ? game->sendBps.kbps() : 0.0f), static_cast<double>(game ? game->recvBps.kbps() : 0.0f));
  g.Label(buf, *label_style);
  for (NetScope* s : NetScope::all) s->RenderGUI(g, *label_style);
  g.EndArea();
}

}  // namespace Multiplayer
