#pragma once
namespace FloppetAPI {
/// Registers the tutorial blocks, their repository and the narration blocks for scenes.
void RegisterLevelTypes();
}  // namespace FloppetAPI
