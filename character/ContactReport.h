#pragma once
// The physics layer's contact report as the collision helpers read it (points, normals, the two
// colliders' materials, relative velocity, impulse). The figure's sensors and its hip ball turn
// every report through here before they ask the helpers for an impulse or speeds.
#include "core/CollisionReport.h"

namespace engine {
struct Contact;
}

/// A copy of `contact` in the helpers' terms; pointers stay valid for the current call only.
CollisionReport ToCollisionReport(const engine::Contact& contact);
