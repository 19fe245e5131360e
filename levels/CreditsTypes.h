#pragma once
namespace FloppetAPI {
/// Registers the credits' components (letters, blocks, the experience, its ground, fade and
/// pause page) for scenes.
void RegisterCreditsTypes();
}  // namespace FloppetAPI
