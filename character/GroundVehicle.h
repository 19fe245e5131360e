#pragma once
// Marks a land vehicle: a figure standing on it or anything inside it books the ride for the
// drive statistic (GroundManager). No fields, no behaviour.
#include "engine/scene/Component.h"

class GroundVehicle : public engine::Component {};
