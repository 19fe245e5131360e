#pragma once
// The level kit's view of a player's figure: level code finds and reports a figure through this
// base (a fall trigger hands it to the game) without knowing the figure's own class.
#include "engine/scene/Component.h"

namespace FloppetAPI {

class FloppetBase : public engine::Component {};

}  // namespace FloppetAPI
