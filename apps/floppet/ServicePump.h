#pragma once
// Delivers what the platform services finished on worker threads (HTTP replies, prepared videos,
// deep links, stand-in answers) to the main thread at the start of every frame.
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/EngineSystem.h"

class ServicePump : public engine::EngineSystem {
 public:
  void BeforeFrame() override { engine::MainThreadQueue::Instance().Poll(); }
};
