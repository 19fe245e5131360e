/*
 * Keeps one chat transcript in static `contents` and shows it in an overlay that fades in and out.
 * Print appends a line and CropContents drops the oldest rows until the text fits its box. Typed
 * text goes from FrameTick through HandleKeys to Submit, which sends it to the peers or runs it as
 * a command from the host's or the client's table. Received text arrives through a session hook in
 * OnReceive, which cleans it before printing. Show switches the overlay, the input field and the
 * keyboard ownership together, and OnActivated and OnDeactivated install and remove the hooks.
 */
#include "menus/chat/NetChat.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "core/HexConverter.h"
#include "core/LocalizationManager.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/ShareSheet.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "menus/MenuSystem.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetSessionHooks.h"

namespace Multiplayer {

bool NetChat::visible = false;
bool NetChat::typing = false;
NetChat* NetChat::instance = nullptr;
// Static, so the transcript outlives a chat component and Print can store lines while none is
// active.
std::string NetChat::contents;
std::vector<std::string> NetChat::shownChat;

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search goes on after the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty, since an empty match would never run out.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

bool NetStarted() {
  // The flag is read under its lock, but the answer may already be out of date when the caller
  // uses it.
  std::lock_guard lock(NetGame::stateLock);
  return NetGame::isNetStarted;
}

}  // namespace

CommandRegistry& NetChat::ServerCommands() {
  // Built on first use, so commands can be registered before any chat is active, and the table
  // stays when the chat goes.
  static CommandRegistry commands([](const std::string& s) { NetChat::Print(s); }, true);
  return commands;
}

CommandRegistry& NetChat::ClientCommands() {
  static CommandRegistry commands([](const std::string& s) { NetChat::Print(s); }, true);
  return commands;
}

std::string NetChat::PlainText(std::string_view text, size_t maxChars) {
  // The limit counts code points, not bytes, so the cut can't split a character. The replacements
  // below are one for one and keep the count, though a bracket grows from one byte to three in
  // UTF-8. "<b>" from a peer is then shown as text instead of opening a style tag.
  std::u32string chars = engine::DecodeUtf8(text);
  if (chars.size() > maxChars) chars.resize(maxChars);
  for (char32_t& c : chars) {
    if (c == U'<') c = U'\u3008';
    else if (c == U'>') c = U'\u3009';
    // C0, DEL, C1 and the line and paragraph separators: a peer's text stays on its own line.
    else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) c = U' ';
  }
  return engine::EncodeUtf8(chars);
}

std::string NetChat::ColorHexOf(uint32_t clientId) const {
  if (colors.empty()) return "FFFFFF";
  // Ids wrap around the palette: with 4 colours, client 5 gets colour 1, the same as client 1.
  return HexConverter::ColorToHex(engine::Color32::FromColor(colors[clientId % colors.size()]));
}

void NetChat::Print(const std::string& str) {
  NetChat* chat = instance;
  // Passes the current `typing` on, so a printed line doesn't close or open the input field. The
  // dismiss time below restarts with each line.
  if (chat && !visible) chat->Show(true, typing);
  if (chat) chat->dismissIn = kDismissChatWindowTime;
  std::string line = str;
  // Expands the short colour form: "<#FF0000>" becomes "<color=#FF0000>". Peer text has lost its
  // brackets in PlainText by now, so only tags added by this program are expanded.
  ReplaceAll(line, "<#", "<color=#");
  contents = contents.empty() ? line : contents + "\r\n" + line;
  if (chat) chat->CropContents();
}

void NetChat::CropContents() {
  engine::Text* label = text.Get();
  if (!label) return;
  label->SetText(contents);
  // The box height is read once; the text's preferred height is measured again after every cut,
  // because the layout changes with the text.
  const float height = label->GetRectTransform().GetRect().height;
  while (!contents.empty() && label->PreferredHeight() > height) {
    const std::vector<engine::TextLine> lines = label->Lines();
    if (lines.empty()) break;
    // A single row taller than the box can't be shortened by rows, so everything goes.
    if (lines.size() == 1) {
      contents.clear();
    } else if (lines[1].sourceStart <= 0) {
      // The second row gives no usable start in the source, so the cut falls after the first line
      // feed. Lines are joined by "\r\n", so the rest begins cleanly at the next line; without a
      // line feed nothing is left.
      const size_t lf = contents.find('\n');
      contents = lf == std::string::npos ? std::string{} : contents.substr(lf + 1);
    } else {
      // The oldest row goes: a wrapped line loses its first row only, and keeps its colour.
      const size_t cut = std::min(static_cast<size_t>(lines[1].sourceStart), contents.size());
      // If the second row starts at 40, the first 40 bytes go and the style tags still open at
      // that point are put back in front.
      contents = engine::OpenStyleTags(std::string_view(contents).substr(0, cut)) + contents.substr(cut);
    }
    label->SetText(contents);
  }
}

void NetChat::OnReceive(uint32_t clientId, const std::string& nick, const std::string& text) {
  NetGame* game = NetGame::instance;
  if (!game) return;
  NetHost* peer = game->FindReadyHost(clientId);
  // Text from a sender who is not a ready peer, or who is muted, is dropped before it reaches
  // either the transcript or `shownChat`.
  if (!peer || peer->mute) return;
  const std::string hex = instance ? instance->ColorHexOf(clientId) : std::string("FFFFFF");
  const std::string sender = PlainText(nick, kMaxNickChars), line = PlainText(text, kMaxTextChars);
  // Drops the oldest entry before adding one, which bounds the history. `shownChat` keeps the
  // lines without colour tags.
  if (shownChat.size() >= kShownChatKept) shownChat.erase(shownChat.begin());
  shownChat.push_back(sender + ": " + line);
  Print("<#" + hex + ">" + sender + "</color> " + line);
}

void NetChat::Send(const std::string& msg) {
  if (!NetStarted() || !NetGame::instance) return;
  NetGame::instance->SendChatMessage(msg);
}

void NetChat::Submit(const std::string& line) {
  const std::string trimmed(engine::Trim(line));
  if (trimmed.empty()) return;
  if (trimmed[0] != '/') {
    Send(trimmed);
    return;
  }
  // The whole command is lowered, arguments included: "/Kick 2" becomes "kick 2".
  const std::string command = engine::ToLowerAscii(trimmed.substr(1));
  CommandRegistry& table = NetGame::isServer ? ServerCommands() : ClientCommands();
  if (!NetGame::isServer) {
    // A host command typed on a client says so instead of doing nothing.
    const std::string name = command.substr(0, command.find(' '));
    // Only a command known to the host's table and not to the client's gets this answer; an
    // unknown one goes on to Execute. Without a space, find gives npos and the whole text is the
    // name.
    if (!ClientCommands().HelpOf(name) && ServerCommands().HelpOf(name)) {
      Print("Command only works on a host");
      return;
    }
  }
  try {
    table.Execute(command);
  } catch (const std::exception& e) {
    // A broken handler must not take the chat down with it.
    engine::Log::Error(std::string("[NetChat] command failed: ") + e.what());
  }
}

void NetChat::RegisterCommand(bool server, bool client, const std::string& command, CommandRegistry::Action onCommand,
                              std::optional<std::string> help) {
  // The action and the help are not moved, because the second table may need them too.
  if (server) ServerCommands().RegisterCommand(command, onCommand, help);
  if (client) ClientCommands().RegisterCommand(command, onCommand, help);
}

void NetChat::RegisterCommand(bool server, bool client, const std::string& command,
                              CommandRegistry::ActionStr onCommand, std::optional<std::string> help) {
  if (server) ServerCommands().RegisterCommand(command, onCommand, help);
  if (client) ClientCommands().RegisterCommand(command, onCommand, help);
}

NetHost* NetChat::GetClient(const std::string& txt) {
  if (txt.empty()) return nullptr;
  std::istringstream words(txt);
  std::vector<std::string> parts;
  for (std::string w; words >> w;) parts.push_back(w);
  // More than one word gives null without a message, unlike a number that matches nobody.
  if (parts.size() != 1) return nullptr;
  // A word that is no number counts as 0, as does one out of range.
  long number = 0;
  try {
    size_t used = 0;
    number = std::stol(parts[0], &used);
    // stol stops at the first character that is no digit: "2x" gives 2 with one character used out
    // of two, so it counts as 0 and matches nobody.
    if (used != parts[0].size()) number = 0;
  } catch (const std::exception&) {
    number = 0;
  }
  NetGame* game = NetGame::instance;
  // Numbers are those OnList prints: 1 is the server and 2 onwards the ready clients. With two
  // clients 1 to 3 are valid, and "3" is readyclients[1]. The server may be null, so callers check
  // the result.
  if (game && number == 1) return game->server;
  if (game && number >= 2 && number <= static_cast<long>(game->readyclients.size()) + 1)
    return game->readyclients[static_cast<size_t>(number - 2)];
  Print("No player with number " + std::to_string(number));
  OnList();
  return nullptr;
}

void NetChat::OnList() {
  NetGame* game = NetGame::instance;
  if (!NetStarted() || !game) {
    Print("Command only works in multiplayer");
    return;
  }
  auto line = [](size_t number, const NetHost* h) {
    return std::to_string(number) + " " + PlainText(h->name, kMaxNickChars) + " " + (h->mute ? "muted" : "");
  };
  // This numbering and the one in GetClient have to change together. A missing server leaves out
  // number 1 and doesn't shift the clients.
  if (game->server) Print(line(1, game->server));
  for (size_t i = 0; i < game->readyclients.size(); ++i) Print(line(i + 2, game->readyclients[i]));
}

void NetChat::OnMute(const std::optional<std::string>& txt) {
  if (!txt || txt->empty()) {
    CommandRegistry::ShowCurrentHelp();
    return;
  }
  NetGame* game = NetGame::instance;
  if (!NetStarted() || !game) {
    Print("Command only works in multiplayer");
    return;
  }
  NetHost* peer = GetClient(*txt);
  if (!peer) return;
  // Compared with the local peer, since on a client that is not the server.
  if (peer == game->local) {
    Print("Can't mute self");
    return;
  }
  // A toggle: the same command a second time lifts the mute. OnReceive reads the flag for each
  // incoming line.
  peer->mute = !peer->mute;
  Print(*txt + " " + PlainText(peer->name, kMaxNickChars) + (peer->mute ? " muted" : " un-muted"));
}

void NetChat::OnKick(const std::optional<std::string>& txt) {
  if (!txt || txt->empty()) {
    CommandRegistry::ShowCurrentHelp();
    return;
  }
  NetGame* game = NetGame::instance;
  if (!NetGame::isServer || !game) {
    Print("Command only works on a host");
    return;
  }
  NetHost* peer = GetClient(*txt);
  if (!peer) return;
  // On the host, the server entry is the host itself.
  if (peer == game->server) {
    Print("Can't kick self");
    return;
  }
  // Nothing is printed here, because the onKicked hook announces the player.
  game->Kick(*peer);
}

void NetChat::Show(bool showMessages, bool showType) {
  // Change of `phase` per second, applied in FrameTick: fading in from 0 to 1 takes 0.1 s, fading
  // out 0.5 s.
  speed = showMessages || showType ? 10.0f : -2.0f;
  visible = showMessages || showType;
  typing = showType;
  if (engine::Object* panel = typeUI.Get()) panel->SetActive(typing);
  engine::InputField* field = input.Get();
  if (typing) {
    if (field) field->ActivateInputField();
    // Claims the keyboard for the chat while the field is open; HandleKeys opens the field only
    // when nobody holds it.
    MenuSystem::keyboardState = KeyboardState::NetChat;
    MenuSystem::FocusOnMouseOver(false);
  } else {
    if (field) field->DeactivateInputField();
    if (MenuSystem::instance) MenuSystem::FocusOnMouseOver(true);
    // Released only if the chat still holds it, so another owner's claim is left alone.
    if (MenuSystem::keyboardState == KeyboardState::NetChat) StartRoutine(ReleaseKeyboard());
  }
}

engine::Routine NetChat::ReleaseKeyboard() {
  // The key that closed the field must not reach a menu in the same frame.
  co_await engine::SecondsUnscaled(0.1);
  // Checked again after the wait, since the field may have been reopened or the keyboard taken by
  // another owner meanwhile.
  if (!typing && MenuSystem::keyboardState == KeyboardState::NetChat) MenuSystem::keyboardState = KeyboardState::None;
}

std::string NetChat::NameNote(const char* key, const NetHost& peer) {
  std::string note = ScriptLocalization::Get(key);
  const std::string name = PlainText(peer.name, kMaxNickChars);
  // The translation decides where the name goes: "{0} joined" with Ann gives "Ann joined". Without
  // a placeholder the name is appended after a space.
  const size_t at = note.find("{0}");
  return at == std::string::npos ? note + " " + name : note.replace(at, 3, name);
}

void NetChat::OnActivated() {
  // Set first, because Print works on `instance`. The hooks call static functions and capture no
  // component, so they hold no pointer to this one.
  instance = this;
  NetSessionHooks::chatReceive = [](uint32_t id, const std::string& nick, const std::string& line) { OnReceive(id, nick, line); };
  // A peer connected through the relay is announced here (its name as plain text).
  NetSessionHooks::onRelayConnection = [](NetHost& peer) { Print(NameNote(kRelayedKey, peer)); };
  // So does a player this host kicked, by the chat command or from the player list.
  NetSessionHooks::onKicked = [](NetHost& peer) { Print(NameNote(kKickedKey, peer)); };
  NetSessionHooks::notice = [](const std::string& note) { Print(note); };
  // The only text this game shares is an invitation (the lobby and pause screens' invite).
  shareToken_ = engine::ShareSheet::Instance().Shared.Subscribe(
      [](const std::string&) { Print(ScriptLocalization::Get(kInviteSharedKey)); });
  Show(false, false);
  ServerCommands().helpColor = kHelpColor;
  ClientCommands().helpColor = kHelpColor;
  auto help = [](CommandRegistry& table) {
    // The table is captured by reference, which stays valid because both registries are
    // function-local statics.
    return CommandRegistry::ActionStr([&table](const std::optional<std::string>& p) { table.OnHelp(p); });
  };
  ServerCommands().RegisterCommand("?", help(ServerCommands()), std::nullopt);
  ClientCommands().RegisterCommand("?", help(ClientCommands()), std::nullopt);
  ServerCommands().RegisterCommand("help", help(ServerCommands()), std::nullopt);
  ClientCommands().RegisterCommand("help", help(ClientCommands()), std::nullopt);
  RegisterCommand(true, true, "list", CommandRegistry::Action(&NetChat::OnList), std::string("#MULTIPLAYER/CHAT.HelpList"));
  RegisterCommand(true, true, "mute", CommandRegistry::ActionStr(&NetChat::OnMute), std::string("#MULTIPLAYER/CHAT.HelpMute"));
  RegisterCommand(true, false, "kick", CommandRegistry::ActionStr(&NetChat::OnKick), std::string("#MULTIPLAYER/CHAT.HelpKick"));
  // The host's "guns" command comes with the gift event, which registers it itself.
  CropContents();
}

void NetChat::OnDeactivated() {
  // If another chat has taken over as the instance, its hooks and keyboard claim must survive this
  // one going.
  if (instance != this) return;
  instance = nullptr;
  NetSessionHooks::chatReceive = nullptr;
  NetSessionHooks::onRelayConnection = nullptr;
  NetSessionHooks::onKicked = nullptr;
  NetSessionHooks::notice = nullptr;
  engine::ShareSheet::Instance().Shared.Unsubscribe(shareToken_);
  shareToken_ = 0;
  // Freed at once instead of after the delay; otherwise the state would stay claimed with no chat
  // left to clear it.
  if (MenuSystem::keyboardState == KeyboardState::NetChat) MenuSystem::keyboardState = KeyboardState::None;
  typing = false;
}

void NetChat::FrameTick() {
  const float dt = engine::Engine::HasInstance() ? engine::Engine::Instance().UnscaledDeltaTime() : 0.0f;
  phase = std::clamp(phase + speed * dt, 0.0f, 1.0f);
  // The group is touched only when the value changes. At 0 the panel is switched off, not just
  // transparent.
  if (engine::CanvasGroup* g = group.Get(); g && g->alpha != phase) {
    g->alpha = phase;
    if (engine::Object* panel = receivedUI.Get()) panel->SetActive(phase > 0.0f);
  }
  // A printed line stays readable for its time before the overlay fades out.
  if (visible && !typing && dismissIn > 0.0f) {
    dismissIn -= dt;
    if (dismissIn <= 0.0f) Show(false, false);
  }
  // The transcript belongs to a session and goes when it ends. The empty check keeps the text from
  // being laid out again every frame.
  if (!NetStarted() && !contents.empty()) {
    contents.clear();
    CropContents();
  }
  if (engine::Input::HasInstance()) {
    const auto& in = engine::Input::Instance();
    HandleKeys(in.GetKeyDown(engine::KeyCode::Return) || in.GetKeyDown(engine::KeyCode::KeypadEnter),
               in.GetKeyDown(engine::KeyCode::Escape));
  }
}

void NetChat::HandleKeys(bool returnDown, bool escapeDown) {
  if (!typing) {
    // Opening needs a running session, a free keyboard, and either no active menu or one that lets
    // Return open the chat.
    if (returnDown && NetStarted() && MenuSystem::keyboardState == KeyboardState::None &&
        (MenuSystem::state == MenuSystemState::Inactive || MenuSystem::ReturnOpensChat()))
      Show(true, true);
    return;
  }
  engine::InputField* field = input.Get();
  // Checked before Return, so with both keys down in one frame the text is discarded rather than
  // sent. The messages stay on screen.
  if (escapeDown) {
    if (field) field->SetText("");
    Show(true, false);
    return;
  }
  if (!returnDown) return;
  // The text is read before the field is emptied and closed. Submit comes last, so whatever a
  // command prints finds `typing` already false and doesn't reopen the field.
  const std::string line = field ? field->GetText() : std::string{};
  if (field) field->SetText("");
  Show(true, false);
  Submit(line);
}

// Forgets the shared chat state without touching widgets, hooks or the command tables, which keep
// their registered commands.
void NetChat::ResetStatics() {
  contents.clear();
  shownChat.clear();
  visible = false;
  typing = false;
  instance = nullptr;
}

void NetChat::RegisterType() {
  engine::TypeRegistry::Instance()
      .Register<NetChat>("Multiplayer::NetChat")
      .Field("colors", &NetChat::colors)
      .Field("input", &NetChat::input)
      .Field("text", &NetChat::text)
      .Field("receivedUI", &NetChat::receivedUI)
      .Field("typeUI", &NetChat::typeUI)
      .Field("group", &NetChat::group);
}

}  // namespace Multiplayer
