/*
 * Hands its own object to the engine's DontDestroyOnLoad when activated.
 */
#include "core/DontDestroy.h"

#include "engine/scene/Engine.h"

void DontDestroy::OnActivated() { engine::Engine::Instance().DontDestroyOnLoad(GetObject()); }
