#pragma once
// What the game asks of the network transport. The session layer implements it over the
// networking middleware; the offline game runs without one.
#include <string>

namespace Multiplayer {

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  /// The search token of the invitation the game was launched with (a deep link), once; empty
  /// when there is none.
  virtual std::string FetchLaunchInvitation() = 0;
  /// While true the menus accept nothing but a cancel (a transport busy with a modal step).
  virtual bool ShouldInhibitUIExceptCancel() const { return false; }
};

}  // namespace Multiplayer
