// INetBehavior: the writer-taking collect of components that only write to a stream, and the
// run collect of components that collect one identity at a time.
#include "multiplayer/INetBehavior.h"

#include "multiplayer/NetStreamWriter.h"

namespace Multiplayer {

void INetBehavior::CollectStateInto(NetStreamWriter& writer) { CollectState(writer.Stream()); }

NetIdentity* const* INetBehavior::CollectStateRun(NetStreamWriter& writer, NetIdentity* const* first, NetIdentity* const*) {
  CollectStateInto(writer);
  return first + 1;
}

}  // namespace Multiplayer
