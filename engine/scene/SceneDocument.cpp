/*
 * Counts the rigid bodies in a parsed scene document and words the refusal when there are more
 * than SceneLimits allows. The overloads for the two JSON flavours share one template, which walks
 * the object lists with its own stack. Malformed parts are passed over without a message, since
 * the scene loader reports them when it builds the objects.
 */
#include "engine/scene/SceneDocument.h"

#include <vector>

#include "engine/scene/SceneLimits.h"

namespace engine::scene_document {

namespace {
constexpr const char* kBodyType = "engine::RigidBody";

template <class Json>
size_t CountBodiesOf(const Json& doc) {
  if (!doc.is_object()) return 0;
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) return 0;
  size_t bodies = 0;
  // Lists still to visit; the pointers hold because the document does not change during the walk.
  // Lists come off last-in first-out, which does not matter to a sum.
  std::vector<const Json*> lists = {&*objects};
  while (!lists.empty()) {
    const Json* list = lists.back();
    lists.pop_back();
    for (const Json& o : *list) {
      if (!o.is_object()) continue;
      if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
        for (const Json& c : *comps)
          if (c.is_object())
            if (auto type = c.find("type"); type != c.end() && type->is_string() && type->template get_ref<const std::string&>() == kBodyType)
              ++bodies;
      if (auto children = o.find("children"); children != o.end() && children->is_array()) lists.push_back(&*children);
    }
  }
  return bodies;
}

std::string Refusal(size_t bodies, std::string_view what) {
  const size_t limit = SceneLimits::Current().maxBodies;
  // A count equal to the limit still passes.
  if (bodies <= limit) return {};
  return std::string(what) + " holds " + std::to_string(bodies) + " rigid bodies, more than the " + std::to_string(limit) +
         " a level may hold (SceneLimits::maxBodies); refused";
}

}  // namespace

size_t CountBodies(const nlohmann::json& doc) { return CountBodiesOf(doc); }
size_t CountBodies(const nlohmann::ordered_json& doc) { return CountBodiesOf(doc); }

std::string LimitRefusal(const nlohmann::json& doc, std::string_view what) { return Refusal(CountBodies(doc), what); }
std::string LimitRefusal(const nlohmann::ordered_json& doc, std::string_view what) { return Refusal(CountBodies(doc), what); }

}  // namespace engine::scene_document
