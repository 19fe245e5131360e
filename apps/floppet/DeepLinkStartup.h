#pragma once
// Deep links at start-up. `floppet "floppetkeelo://connect?s=...&p=..."` while a game of this user
// already runs hands the link to that game and ends; otherwise this game takes the links of its
// own command line and listens for those of later launches. A link that matches the connect form
// becomes the pending invitation, which the joining flow takes (one frame after another) with
// `TakePendingInvitation`. Only the search token is ever logged; the password never is.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "GameOptions.h"
#include "engine/platform/DeepLinks.h"
#include "engine/scene/EngineSystem.h"

/// Call once at start-up, before the engine is built. False when the links on the command line
/// went to a game that already runs: this launch is done then and exits. True otherwise (this game
/// listens for later links unless another game already does).
bool StartDeepLinks(const GameOptions& options);

/// Handles one received link on the main thread: a link of the connect form is logged as
/// "[MobileDeepLink] Searchtoken: <token>" and replaces any invitation not yet taken; any other
/// text is logged as an error (without the text) and dropped.
void ReceiveDeepLink(const std::string& link);

/// The invitation of the last matching link, once: the slot is empty after this until the next
/// link arrives. Main thread.
std::optional<engine::ConnectLink> TakePendingInvitation();
/// True while an invitation waits to be taken. Main thread.
bool HasPendingInvitation();

/// Accepts the pending invitation once the game root exists: whatever runs is left (a hosted or
/// joined session, customisation); while a level or the lobby loads the invitation waits. In
/// the menu or a level played alone the pair goes to the middleware transport (a launch with a
/// link skips the title sequence that way) and the join starts: the lobbies with that search
/// token are listed and the first one is joined with the password; none listed within the
/// wait (kJoinWaitSeconds) ends in the connection-failed dialog. Main thread (the frame loop).
class InvitationJoin : public engine::EngineSystem {
 public:
  static constexpr double kJoinWaitSeconds = 10.0;
  void BeforeFrame() override;

 private:
  std::optional<engine::ConnectLink> invitation_;
  bool joinSent_ = false, waiting_ = false;
  uint64_t attempt_ = 0;
  std::chrono::steady_clock::time_point joinStart_;
};
