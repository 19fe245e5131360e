#pragma once
// Plain classes of other platforms' builds that scenes and code still name; they hold nothing
// and do nothing here.
namespace TresselManager {
class Player {};
}  // namespace TresselManager

class HandheldDLL {};
