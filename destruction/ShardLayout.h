#pragma once
// How a flat plate is cut into shards, as plain functions of the shatter record: how many sites,
// where they lie, each cell's outline, its prism mesh and its area. Host and clients run exactly
// this on the same seed and contact point, so every step's order is part of the result.
#include <cstdint>
#include <span>
#include <vector>

#include "destruction/ShatterPlane.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ShardLayout {

/// Sites per square metre of face, and the bounds of their number.
constexpr float kPiecesPerSquareMeter = 2;
constexpr float kPiecesMinCount = 5;
constexpr float kPiecesMaxCount = 15;
/// Candidates drawn for one site near the impact before the shatter gives up.
constexpr int kMaxNearDraws = 1001;

/// clamp(sx * sy * 2, 5, 15) truncated; halved (integer division) in a networked game, where
/// fewer bodies have to be replicated.
int SiteCount(float sx, float sy, bool networked);

/// The n sites for a face sx x sy with the contact at `c` (plane coordinates): the first n / 2
/// anywhere on the face (x then y), the rest in a disc of radius min(sx, sy) / 4 around c,
/// redrawn while outside the face. False (and no sites) when a near site is still outside after
/// kMaxNearDraws candidates. Draws from `rng` as it stands (the caller seeds and restores it).
bool PlaceSites(engine::Random& rng, float sx, float sy, engine::Vector2 c, int n, std::vector<float>& xs,
                std::vector<float>& ys);

/// Each outline point pulled in by `inset` along the unit vector of (prev - p) + (next - p); the
/// directions are all taken from the uninset outline. Nothing happens for inset <= 0.
void Inset(std::vector<engine::Vector2>& outline, float inset);

/// Half the shoelace sum over the outline in its order (positive for a falling-angle outline).
float Area(std::span<const engine::Vector2> outline);

/// The prism of one cell: 6k vertices (three copies of each corner on each face, so every side
/// and face is flat shaded) and 12k - 12 indices: the sides, then the fan of the -t/2 face, then
/// the fan of the +t/2 face. Vertices are local to the cell's centre.
struct Prism {
  std::vector<engine::Vector3> vertices;
  std::vector<int> triangles;
};
Prism BuildPrism(std::span<const engine::Vector2> outline, float thickness, const ShatterPlane& plane);

/// Shard mass: max(4, density x area), the area taken at 0.6 in a networked game.
float ShardMass(float density, float area, bool networked);
/// The shard's sound pitch: light shards ring higher, within 0.9 .. 1.1.
float ShardPitch(float mass);

}  // namespace ShardLayout
