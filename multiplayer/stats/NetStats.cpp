#include "multiplayer/stats/NetStats.h"

#include <algorithm>
#include <cstdio>

#include "core/app/Shell.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetGraph.h"

namespace Multiplayer {

engine::Object* NetStats::Overlay() const {
  engine::Object* p = GetObject().Parent();
  return p ? p : &GetObject();
}

void NetStats::OnFirstFrame() {
  Shell::RegisterCommand(kCommand, CommandRegistry::Action([this] { OnNetStats(); }), std::string(kHelp));
  Overlay()->SetActive(false);
}

void NetStats::OnNetStats() {
  engine::Object* o = Overlay();
  o->SetActive(!o->ActiveSelf());
  Shell::Print(o->ActiveSelf() ? "netstats on" : "netstats off");
}

std::string NetStats::RateText(const char* what, float current, float max) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s \t%.1fkbps \t%.1fkbps", what, static_cast<double>(current), static_cast<double>(max));
  return buf;
}

std::string NetStats::LatencyText(float bufferFrames, float lagSteps, float stepSeconds) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "buf \t %.1fframes \tlag \t%.1fms", static_cast<double>(bufferFrames),
                static_cast<double>(lagSteps * 1000.0f * stepSeconds));
  return buf;
}

void NetStats::FrameTick() {
  NetGame* game = NetGame::instance;
  if (!game) return;
  ++frames;
  sendSum = game->sendBps.kbps();
  recvSum = game->recvBps.kbps();
  if (frames < 4) return;
  NetGraph* recv = recvGraph.Get();
  NetGraph* send = sendGraph.Get();
  if (recv) recv->PushValue(recvSum);
  if (send) send->PushValue(sendSum);
  const float recvMax = recv ? recv->GetMax() : 0.0f;
  const float sendMax = send ? send->GetMax() : 0.0f;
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

}  // namespace Multiplayer
