#pragma once
// Internal to engine/scene: the checks on a parsed scene document that the scene loader and the
// asset bundle reader share. Not for use outside this folder (it shows the JSON library's type).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::scene_document {

/// The rigid bodies the document's objects hold, at any depth (counted without recursion, so a
/// deeply nested document costs no stack). For both JSON flavours the engine parses into, so the
/// document is read where it lies: converting one flavour into the other copies it recursively.
size_t CountBodies(const nlohmann::json& doc);
size_t CountBodies(const nlohmann::ordered_json& doc);
/// Empty when the document stays within SceneLimits::Current(); otherwise the reason to refuse
/// it, naming `what` (the file or entry) and the limit.
std::string LimitRefusal(const nlohmann::json& doc, std::string_view what);
std::string LimitRefusal(const nlohmann::ordered_json& doc, std::string_view what);

}  // namespace engine::scene_document
