#pragma once
// Marks the camera of a phone's safe area in the touch scenes; it carries no data and does
// nothing of its own.
#include "engine/scene/Component.h"

class SafeAreaCameraSize : public engine::Component {};
