#pragma once
// A service that starts in a fixed order through `Dependencies`. Its Initialize first asks the
// registry for the services it needs, then registers itself with Dependencies::OnInitialized.
class IDependency {
 public:
  virtual ~IDependency() = default;
  virtual void Initialize() = 0;
};
