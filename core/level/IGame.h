#pragma once
// How the objects of a level scene report to the running game without knowing it: fetched with
// Dependencies::Get<IGame>(). The level runner is its only implementer.
#include "core/IDependency.h"

class Level;
namespace FloppetAPI {
class FloppetBase;
}

class IGame : public IDependency {
 public:
  /// A level scene became active; true when this instance is a network client.
  virtual bool LevelLoaded(Level& level) = 0;
  /// A player reached checkpoint `number`.
  virtual void EnterCheckpoint(int number) = 0;
  /// A player reached the level's pass zone.
  virtual void EnterPassZone() = 0;
  /// A figure fell out of the level (or drowned).
  virtual void Fall(FloppetAPI::FloppetBase* floppet, bool drown) = 0;
};
