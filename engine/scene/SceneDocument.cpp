#include "engine/scene/SceneDocument.h"

#include <vector>

#include "engine/scene/SceneLimits.h"

namespace engine::scene_document {

namespace {
constexpr const char* kBodyType = "engine::RigidBody";
}

size_t CountBodies(const nlohmann::json& doc) {
  if (!doc.is_object()) return 0;
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) return 0;
  size_t bodies = 0;
  std::vector<const nlohmann::json*> lists = {&*objects};
  while (!lists.empty()) {
    const nlohmann::json* list = lists.back();
    lists.pop_back();
    for (const nlohmann::json& o : *list) {
      if (!o.is_object()) continue;
      if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
        for (const nlohmann::json& c : *comps)
          if (c.is_object())
            if (auto type = c.find("type"); type != c.end() && type->is_string() && type->get_ref<const std::string&>() == kBodyType)
              ++bodies;
      if (auto children = o.find("children"); children != o.end() && children->is_array()) lists.push_back(&*children);
    }
  }
  return bodies;
}

std::string LimitRefusal(const nlohmann::json& doc, std::string_view what) {
  const size_t limit = SceneLimits::Current().maxBodies;
  const size_t bodies = CountBodies(doc);
  if (bodies <= limit) return {};
  return std::string(what) + " holds " + std::to_string(bodies) + " rigid bodies, more than the " + std::to_string(limit) +
         " a level may hold (SceneLimits::maxBodies); refused";
}

}  // namespace engine::scene_document
