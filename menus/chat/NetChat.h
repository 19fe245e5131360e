#pragma once
// The chat overlay of a networked game: a text panel of chat lines and system notes that fades in
// when a line arrives, a typing field, and the two tables of typed chat commands (the host's and
// the clients'). The session game hands it every chat line (its own when it sends, every received
// one) through NetSessionHooks::chatReceive, which the active NetChat installs; other parts of
// the game print notes into it with Print. It also announces peers connected through the relay
// (NetSessionHooks::onRelayConnection).
//
// Player numbers in commands: 1 is the host, 2, 3, ... the ready clients in NetGame's order.
// Muting is local: it hides that peer's lines on this device only. Kicking is the host's alone.
//
// Text from other machines is shown as plain text: angle brackets in the text and the sender's
// name become U+3008 / U+3009 (so no markup takes effect), control characters become blanks (no
// forged second line), and both are cut to a length (kMaxNickChars, kMaxTextChars). The panel
// keeps what fits its rectangle and drops the oldest rows first.
//
// Main thread only. The panel's text, the tables and the visibility are static: they last the run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommandRegistry.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class InputField;
class Text;
}  // namespace engine

namespace Multiplayer {

class NetHost;

class NetChat : public engine::Component {
 public:
  /// Seconds a print keeps the panel up (kept for the fade the overlay may get).
  static constexpr float kDismissChatWindowTime = 3.0f;
  /// Characters (code points) of a sender's name and of one chat text that are shown.
  static constexpr size_t kMaxNickChars = 32;
  static constexpr size_t kMaxTextChars = 256;
  /// The note of a peer connected through the relay, {0} its name.
  static constexpr const char* kRelayedKey = "MULTIPLAYER/Relayed";
  /// The note on the host when it kicked a player, {0} its name.
  static constexpr const char* kKickedKey = "MULTIPLAYER/VOICECHAT/PLAYERKICKEDMP";
  /// The note shown when an invitation was handed to the share sheet (on the desktop: the
  /// clipboard), so the player sees that it happened.
  static constexpr const char* kInviteSharedKey = "MULTIPLAYER/INVITE.Shared";
  /// The colour tag that opens every help line of the two tables.
  static constexpr const char* kHelpColor = "<#FFFF7F>";

  // --- settings (scene fields) ---
  /// Sender colours, chosen by host id (at least one).
  std::vector<engine::Color> colors;
  /// The typing field, the panel's text, the message panel and the typing panel.
  engine::Ref<engine::InputField> input;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Object> receivedUI;
  engine::Ref<engine::Object> typeUI;
  /// The overlay's group: its opacity follows `phase`.
  engine::Ref<engine::CanvasGroup> group;

  // --- run-time state ---
  /// The overlay is shown / the typing panel is shown.
  static bool visible;
  static bool typing;
  static NetChat* instance;
  /// Current opacity 0..1 and its change per second (10 while shown, -2 while hidden).
  float phase = 0.0f;
  float speed = -2.0f;
  float dismissIn = 0.0f;

  /// The command tables of the host and of clients (Print as output, help expanded).
  static CommandRegistry& ServerCommands();
  static CommandRegistry& ClientCommands();
  /// The panel's text: lines joined by "\r\n".
  static const std::string& Contents() { return contents; }
  /// The chat lines this device's panel showed, in order, as "sender: text" (both as shown,
  /// without the colour), the newest kShownChatKept of them: the panel itself keeps only what
  /// fits.
  static const std::vector<std::string>& ShownChat() { return shownChat; }
  static constexpr size_t kShownChatKept = 64;

  /// Adds one line to the panel and shows it; "<#" becomes the renderer's "<color=#".
  static void Print(const std::string& str);
  /// One chat line, received or sent by this device: dropped when the peer is not a ready one or
  /// is muted; else printed as "<#COLOUR>nick</color> text" with nick and text as plain text.
  static void OnReceive(uint32_t clientId, const std::string& nick, const std::string& text);
  /// Sends a chat line while a network game is started (nothing otherwise).
  static void Send(const std::string& msg);
  /// A typed line: "/command args" runs in the host's table on the host and the clients' table
  /// elsewhere; anything else not blank is sent.
  static void Submit(const std::string& line);
  static void RegisterCommand(bool server, bool client, const std::string& command, CommandRegistry::Action onCommand,
                              std::optional<std::string> help);
  static void RegisterCommand(bool server, bool client, const std::string& command,
                              CommandRegistry::ActionStr onCommand, std::optional<std::string> help);
  /// Shows or hides the overlay and the typing panel.
  void Show(bool showMessages, bool showType);
  /// A player number as typed: the host for 1, ready client n - 2 for 2 .. clients + 1; null for
  /// nothing, more than one word, or (with a printed note and the list) any other number.
  static NetHost* GetClient(const std::string& txt);
  static void OnList();
  static void OnMute(const std::optional<std::string>& txt);
  static void OnKick(const std::optional<std::string>& txt);
  static void PrintHelp() {}

  /// Text from another machine as plain text of at most `maxChars` characters (see above).
  static std::string PlainText(std::string_view text, size_t maxChars);
  /// The translation of `key` with {0} replaced by the peer's name as plain text (appended when
  /// the text has no {0}).
  static std::string NameNote(const char* key, const NetHost& peer);
  /// The colour of host id `clientId` as hex text ("RRGGBB", or "AARRGGBB" when not opaque).
  std::string ColorHexOf(uint32_t clientId) const;

  void OnActivated() override;
  void OnDeactivated() override;
  void FrameTick() override;
  /// One frame's keys: Return opens the typing panel in a session (nobody else has the
  /// keyboard; no menu is up, or the screen up lets Return chat) and submits the typed line;
  /// Escape closes it.
  void HandleKeys(bool returnDown, bool escapeDown);
  /// Clears the text, the visibility and the tables (tests).
  static void ResetStatics();

  static void RegisterType();

 private:
  void CropContents();
  engine::Routine ReleaseKeyboard();
  static std::string contents;
  static std::vector<std::string> shownChat;
  uint64_t shareToken_ = 0;
};

}  // namespace Multiplayer
