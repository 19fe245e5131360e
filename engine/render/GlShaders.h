#pragma once
// Our GLSL 3.30 programs, as source text. Internal to the GL device.
namespace engine::glsl {

/// What goes before the surface program's and a custom shader's own vertex and fragment sources
/// (the attributes, matrices, ObjectToClip and the two colour outputs; see Shader.h). `#line 1`
/// at their end keeps the driver's error lines those of the source that follows.
extern const char* const kVertexPrelude;
extern const char* const kFragmentPrelude;
/// The surface program, after the preludes: lit standard (directional, point and spot lights,
/// one shadow map), unlit, vertex-colour, line, particle and sprite looks, chosen by uniforms;
/// linear and exponential fog. Writes its colour to both colour outputs (two render targets).
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
/// Depth-only draws from the shadow light.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// A fullscreen triangle from gl_VertexID, for blits and screen effects.
extern const char* const kFullscreenVertex;
extern const char* const kBlitFragment;
/// The effects pass's final step: the depth-of-field blend, chromatic aberration, the bloom glow,
/// colour grading (exposure and gamma), vignette, dim and fade in one pass over the viewport.
extern const char* const kPostFragment;
/// Depth of field at half size: each pixel gathered over a disc as wide as its circle of
/// confusion, from the scene's colour and depth; blended in by the final step.
extern const char* const kDepthOfFieldFragment;
/// One direction of a separable Gaussian blur (the menus' blur and the bloom glow).
extern const char* const kBlurFragment;
/// The bloom's bright parts at half size (blurred to a quarter-size glow).
extern const char* const kBloomPrefilterFragment;

}  // namespace engine::glsl
