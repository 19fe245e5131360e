#pragma once
// A text localised when its object is built, and again whenever the language changes (also on
// inactive objects): onLocalize is raised with the translation of term, and a scene binds it to
// a label's text.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class LocalizeOnAwake : public engine::Component {
 public:
  std::string term;
  engine::Event<const std::string&> onLocalize;
  /// The label that onLocalize fills (set in the scene; may be none).
  engine::Ref<engine::Component> target;

  /// Raises onLocalize with the translation of term.
  void Localize();

  void OnBuilt() override;
  void OnDestroyed() override;
  /// Also when the engine goes away with its objects, no OnDestroyed running: the language
  /// event outlives every engine and must not call into a freed label.
  ~LocalizeOnAwake() override { OnDestroyed(); }

 private:
  engine::Event<>::Token token = 0;
};
