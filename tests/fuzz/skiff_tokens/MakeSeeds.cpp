// Writes the seeds of the skiff-token fuzz target from the real writers: one serialised token
// per file, as the registry hands them over. Usage: make_skiff_token_seeds <seeds folder>.
// Rerun when a token's layout changes.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/ProtocolToken.h"
#include "multiplayer/transport/SkiffTokens.h"

using namespace Multiplayer;

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  engine::TokenRegistry tokens;
  RegisterSkiffTokens(tokens);
  auto put = [&](const std::string& name, const engine::ProtocolToken& token) {
    std::vector<uint8_t> bytes = tokens.Serialize(&token);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  LobbyInfo lobby;
  lobby.searchToken = "AbC123xyz789";
  lobby.hostName = "hank";
  lobby.isPrivate = true;
  lobby.maxPlayers = 4;
  lobby.levelIndex = 7;
  put("lobby_info.bin", lobby);
  LobbyInfo hostile = lobby;
  hostile.hostName = "host\n[SKIFF] forged line\x1B[2J" + std::string(400, 'h');
  put("lobby_info_hostile_name.bin", hostile);
  PlayerInfo player;
  player.userId = "alice";
  player.password = "Secret7";
  put("player_info.bin", player);
  PlayerInfo open;
  open.userId = "bob\xE2\x80\xAE";
  put("player_info_no_password.bin", open);
  put("disconnect_kicked.bin", DisconnectInfo(DisconnectInfo::Reason::KICKED));
  put("disconnect_password.bin", DisconnectInfo(DisconnectInfo::Reason::INCORRECT_PASSWORD));
  return 0;
}
