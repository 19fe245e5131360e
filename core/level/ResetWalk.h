#pragma once
// The reset walk of a level or a part of it: every IReset under an object (inactive objects
// included) gets ResetState, then every IPostReset gets PostResetState, both depth first in
// hierarchy order (an object's components before its children).
namespace engine {
class Object;
}

void ResetUnder(engine::Object& root, int checkpoint);
