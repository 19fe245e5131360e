/*
 * Registers DebugGuiLayer under the string name by which scene files refer to it.
 */
#include "engine/debuggui/DebugGuiTypes.h"

#include "engine/debuggui/DebugGuiLayer.h"
#include "engine/scene/Reflection.h"

namespace engine {

void RegisterDebugGuiTypes() { TypeRegistry::Instance().Register<DebugGuiLayer>("engine::DebugGuiLayer"); }

}  // namespace engine
