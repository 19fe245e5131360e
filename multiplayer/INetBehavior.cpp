// INetBehavior: the writer-taking collect of components that only write to a stream.
#include "multiplayer/INetBehavior.h"

#include "multiplayer/NetStreamWriter.h"

namespace Multiplayer {

void INetBehavior::CollectStateInto(NetStreamWriter& writer) { CollectState(writer.Stream()); }

}  // namespace Multiplayer
