// The chat under hostile text: lines typed into the chat of a host with one client (commands
// and their player numbers parsed, everything else sent), the same lines arriving from the
// client (cut and relayed by the host), and the text cleaning that makes a peer's name and line
// plain text. The input's first byte is the cleaning's length, the rest its lines ('\n' apart).
// Whatever the lines say, nothing throws out of the chat, the host stays a host, and every
// cleaned text is valid UTF-8 on one line without markup, within its length, and clean again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Text.h"
#include "engine/ui/RichText.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetSessionHooks.h"
#include "menus/chat/NetChat.h"
#include "tests/fuzz/session_server/SessionFuzzRig.h"

using namespace Multiplayer;

namespace {

void CheckPlain(std::string_view text, size_t maxChars) {
  const std::string plain = NetChat::PlainText(text, maxChars);
  if (!engine::IsValidUtf8(plain) || engine::HasControlCharacters(plain)) __builtin_trap();
  if (plain.find('<') != std::string::npos || plain.find('>') != std::string::npos) __builtin_trap();
  if (engine::DecodeUtf8(plain).size() > maxChars) __builtin_trap();
  if (plain.find("\xE2\x80\xA8") != std::string::npos || plain.find("\xE2\x80\xA9") != std::string::npos) __builtin_trap();
  if (NetChat::PlainText(plain, maxChars) != plain) __builtin_trap();
  bool cut = false;
  const std::string kept = engine::CutUtf8(text, maxChars, &cut);
  if (!engine::IsValidUtf8(kept) || engine::DecodeUtf8(kept).size() > maxChars) __builtin_trap();
  if (engine::RepairUtf8(text).rfind(kept, 0) != 0 || cut != (engine::RepairUtf8(text) != kept)) __builtin_trap();
  const std::string logged = engine::LogSafe(text);
  if (!engine::IsValidUtf8(logged) || engine::HasControlCharacters(logged)) __builtin_trap();
}

std::vector<uint8_t> ChatFrom(const std::string& text) {
  NetStream* s = NetStream::AllocStream(0);
  s->WriteMsgId(NetMsgId::Chat);
  s->WriteNetId(1);
  s->Write("honest");
  s->Write(text);
  std::vector<uint8_t> bytes = s->ToArray();
  s->Release();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SessionFuzzRig rig;
  static NetChat* chat = [] {
    // The chat component registers the commands of both tables as the game's does.
    NetChat* c = &rig.engine.CreateObject("chat").AddComponent<NetChat>();
    return c;
  }();
  rig.StartHost();
  NetChat::ResetStatics();
  NetChat::instance = chat;
  NetSessionHooks::chatReceive = [](uint32_t id, const std::string& nick, const std::string& line) { NetChat::OnReceive(id, nick, line); };
  if (size == 0) return 0;
  const size_t maxChars = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (true) {
    const size_t nl = rest.find('\n');
    const std::string line(rest.substr(0, nl));
    CheckPlain(line, maxChars);
    NetChat::Submit(line);
    if (NetHost* honest = rig.game->FindReadyClient("honest")) {
      const std::vector<uint8_t> bytes = ChatFrom(line);
      rig.Deliver("honest", bytes.data(), bytes.size());
      (void)honest;
    }
    if (!NetGame::isServer) __builtin_trap();
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  for (const std::string& shown : NetChat::ShownChat())
    if (!engine::IsValidUtf8(shown) || engine::HasControlCharacters(shown)) __builtin_trap();
  return 0;
}
