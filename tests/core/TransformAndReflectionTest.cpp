// Finding a descendant by name, and the fields of a registered type that carry an attribute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ReflectionUtility.h"
#include "core/TransformExtensions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"

namespace {

// Children are searched in the order they were created, so the CreateObject calls below are part
// of the expected results: moving the second "target" ahead of "first" would change which one is
// found.
TEST(TransformExtensions, FindRecursiveSearchesDepthFirstInChildOrder) {
  engine::Engine engine;
  // root
  //   first
  //     inner
  //       target      <- found before the second child of the same name
  //       first       <- a namesake below never hides the object itself
  //   target
  //   last (inactive)
  //     hidden
  engine::Object& root = engine.CreateObject("root");
  engine::Object& first = engine.CreateObject("first", &root);
  engine::Object& inner = engine.CreateObject("inner", &first);
  engine::Object& deep = engine.CreateObject("target", &inner);
  // No reference is kept to this namesake. Looking up "first" has to stop at the outer object,
  // which is visited before its own descendants.
  engine.CreateObject("first", &inner);
  engine.CreateObject("target", &root);
  engine::Object& last = engine.CreateObject("last", &root);
  engine::Object& hidden = engine.CreateObject("hidden", &last);
  // With its parent inactive, "hidden" must still be found, so the search does not skip inactive
  // branches.
  last.SetActive(false);

  struct Case { const char* name; engine::Object* found; };
  // "Target" misses because names compare case-sensitively, and the empty name matches no object
  // instead of matching the root.
  const Case cases[] = {{"root", &root}, {"target", &deep}, {"inner", &inner}, {"first", &first}, {"hidden", &hidden},
                        {"Target", nullptr}, {"", nullptr}, {"missing", nullptr}};
  for (const Case& c : cases) {
    engine::Transform* t = TransformExtensions::FindRecursive(root.GetTransform(), c.name);
    // A miss returns a null transform, so it is tested before GetObject is called on it.
    EXPECT_EQ(t ? &t->GetObject() : nullptr, c.found) << c.name;
  }
  EXPECT_EQ(TransformExtensions::FindRecursive(first.GetTransform(), "last"), nullptr) << "only below the start";
  EXPECT_EQ(TransformExtensions::FindRecursive(first.GetTransform(), "first"), &first.GetTransform()) << "the start itself first";
}

// Empty tags, used only for their type. Replicated2 derives from Replicated to show that a query
// for the base tag passes over fields marked with the derived one.
struct Replicated {};
struct Replicated2 : Replicated {};

class BaseThing : public engine::Component {
 public:
  float speed = 0, mass = 0;
};
class Thing : public BaseThing {
 public:
  float angle = 0, size = 0;
  int count = 0;
};

TEST(ReflectionUtility, FieldsWithAnAttributeOfExactlyThatType) {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<BaseThing>("test::BaseThing").Field("speed", &BaseThing::speed).Field("mass", &BaseThing::mass);
  // The order of these Field calls is the order in which results come back, whatever order the
  // attributes are added in below.
  r.Register<Thing>("test::Thing").Base<BaseThing>().Field("angle", &Thing::angle).Field("size", &Thing::size).Field("count", &Thing::count);
  // Attributes are held statically, so they are cleared before and after the test; leftovers would
  // upset the exact lists expected here.
  ReflectionUtility::ClearAttributes();
  // Added ahead of "angle" on purpose: the result still lists "angle" first.
  ReflectionUtility::AddAttribute<Replicated>(typeid(Thing), "count");
  ReflectionUtility::AddAttribute<Replicated>(typeid(Thing), "angle");
  ReflectionUtility::AddAttribute<Replicated>(typeid(Thing), "angle");  // once only
  ReflectionUtility::AddAttribute<Replicated2>(typeid(Thing), "size");
  ReflectionUtility::AddAttribute<Replicated>(typeid(BaseThing), "mass");
  ReflectionUtility::AddAttribute<Replicated>(typeid(Thing), "speed");  // declared by the base, not here

  auto names = [](const std::vector<const engine::FieldInfo*>& fields) {
    std::vector<std::string> out;
    for (const auto* f : fields) out.push_back(f->name);
    return out;
  };
  using V = std::vector<std::string>;
  // Thing's own table gives angle and count, size is left out because it carries only Replicated2,
  // and then mass follows from the base. The "speed" entry was added under Thing, whose own table
  // has no such field, so it appears in no result.
  EXPECT_EQ(names(ReflectionUtility::GetFieldsWithAttributeFromType<Replicated>(typeid(Thing))), (V{"angle", "count", "mass"}))
      << "table order, the base's fields included; a derived attribute type does not count";
  EXPECT_EQ(names(ReflectionUtility::GetFieldsWithAttributeFromType<Replicated>(typeid(Thing), FieldFlags::DeclaredOnly)),
            (V{"angle", "count"}));
  EXPECT_EQ(names(ReflectionUtility::GetFieldsWithAttributeFromType<Replicated2>(typeid(Thing))), (V{"size"}));
  EXPECT_EQ(names(ReflectionUtility::GetFieldsWithAttributeFromType<Replicated>(typeid(BaseThing))), (V{"mass"}));
  EXPECT_TRUE(ReflectionUtility::GetFieldsWithAttributeFromType<Replicated>(typeid(int)).empty()) << "not registered";
  // The entry's address call gives an untyped pointer into the object passed in, so the cast has
  // to match the declared type of size, a float.
  const auto* field = ReflectionUtility::GetFieldsWithAttributeFromType<Replicated2>(typeid(Thing))[0];
  Thing thing;
  thing.size = 3.5f;
  EXPECT_EQ(*static_cast<float*>(field->address(thing)), 3.5f) << "the field of the engine's table";
  ReflectionUtility::ClearAttributes();
}

}  // namespace
