#pragma once
// Two-dimensional gradient noise with values in [0, 1]: smooth, the same at the same point on
// every peer and every run (a fixed permutation, no global state), 0.5 on every integer lattice
// point. The lightning strokes read rows of it to shape their lines.
namespace engine::Perlin {

/// Noise at (x, y), in [0, 1].
float Noise(float x, float y);

}  // namespace engine::Perlin
