#pragma once
// Marks a pop-up box of the menus' canvases; it carries no data and does nothing of its own.
#include "engine/scene/Component.h"

class PopUpBox : public engine::Component {};
