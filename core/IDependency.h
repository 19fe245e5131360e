#pragma once
// A service that starts in a fixed order through `Dependencies`. Its Initialize first asks the
// registry for the services it needs, then registers itself with Dependencies::OnInitialized.
// A destroyed service leaves the registry (Dependencies::Forget), so nothing hands out a dangling
// pointer and a new game root can start its own services.
class IDependency {
 public:
  virtual ~IDependency();
  virtual void Initialize() = 0;
};
