#pragma once
// Where the templates of built-in model parts come from: a factory registered under the part's
// template name, else the scene template "templates/Models/<name>.json".
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

class RagdollModelTemplates {
 public:
  using Factory = std::function<engine::Object*()>;
  static void Register(const std::string& name, Factory factory);
  static void Clear();
  /// A new instance of the template, or null (logged) when there is none.
  static engine::Object* Instantiate(std::string_view name);
};
