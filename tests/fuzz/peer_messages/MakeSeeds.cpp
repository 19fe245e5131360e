// Writes the seed corpora of the two session-message fuzz targets from the real encoders:
//   peer_messages/seeds: one message (peer message, lobby request or reply, or token) per file;
//   lobby_messages/seeds: framed requests as that target cuts its input ([head][length][bytes]...).
// Usage: make_net_fuzz_seeds <tests/fuzz folder>. Rerun when a message layout changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/ProtocolToken.h"
#include "engine/net/WireMessages.h"
#include "tests/engine/net/testpeer/TestTokens.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void Put(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// One framed message of the lobby target: `head` picks the peer (low two bits) and the flags.
void Frame(std::vector<uint8_t>& out, uint8_t head, const std::vector<uint8_t>& msg) {
  out.push_back(head);
  out.push_back(static_cast<uint8_t>(std::min<size_t>(msg.size(), 255)));
  out.insert(out.end(), msg.begin(), msg.begin() + static_cast<long>(std::min<size_t>(msg.size(), 255)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <tests/fuzz folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path peer = root / "peer_messages" / "seeds", lobby = root / "lobby_messages" / "seeds";
  fs::create_directories(peer);
  fs::create_directories(lobby);

  TokenRegistry tokens;
  nettest::RegisterTokens(tokens);
  nettest::SessionToken session;
  session.searchToken = "ABCD";
  session.hostName = "Host";
  session.maxPlayers = 4;
  nettest::ConnectToken connect;
  connect.userId = "user1";
  connect.password = "pw";
  nettest::RefuseToken refuse;
  refuse.reason = nettest::kIncorrectPassword;

  wire::SignIn signIn;
  signIn.userId = "user1";
  signIn.displayName = "Player";
  wire::PublishSession publish;
  publish.name = "Room";
  publish.port = 7777;
  publish.token = tokens.Serialize(&session);
  wire::TicketRequest ticket;
  ticket.requestId = 1;
  ticket.sessionId = 1;
  wire::VerifyTicket verify;
  verify.requestId = 1;
  verify.claimedUserId = "user2";
  wire::RelayOpen relayOpen;
  relayOpen.requestId = 2;
  relayOpen.sessionId = 1;
  wire::RelayData relayData;
  relayData.relayId = 1;
  relayData.payload = {1, 2, 3, 4};
  wire::ConnectionCount count;
  count.count = 2;

  const std::vector<std::pair<std::string, std::vector<uint8_t>>> requests = {
      {"sign_in", wire::Encode(wire::LobbyRequest(signIn))},
      {"publish", wire::Encode(wire::LobbyRequest(publish))},
      {"unpublish", wire::Encode(wire::LobbyRequest(wire::UnpublishSession{}))},
      {"subscribe", wire::Encode(wire::LobbyRequest(wire::Subscribe{}))},
      {"count", wire::Encode(wire::LobbyRequest(count))},
      {"ticket_request", wire::Encode(wire::LobbyRequest(ticket))},
      {"verify_ticket", wire::Encode(wire::LobbyRequest(verify))},
      {"relay_open", wire::Encode(wire::LobbyRequest(relayOpen))},
      {"relay_data", wire::Encode(wire::LobbyRequest(relayData))},
      {"relay_close", wire::Encode(wire::LobbyRequest(wire::RelayClose{}))},
  };

  wire::SessionList list;
  wire::SessionEntry entry;
  entry.sessionId = 1;
  entry.name = "Room";
  entry.connectionCount = 1;
  entry.address = 0x0100007F;
  entry.port = 7777;
  entry.token = tokens.Serialize(&session);
  list.sessions = {entry, entry};
  wire::SignedIn signedIn;
  signedIn.signInId = 1;
  wire::RelayDelivered delivered;
  delivered.relayId = 1;
  delivered.payload = {9, 8, 7};
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> replies = {
      {"signed_in", wire::Encode(wire::LobbyReply(signedIn))},
      {"sign_in_refused", wire::Encode(wire::LobbyReply(wire::SignInRefused{}))},
      {"session_list", wire::Encode(wire::LobbyReply(list))},
      {"ticket", wire::Encode(wire::LobbyReply(wire::Ticket{}))},
      {"relay_delivered", wire::Encode(wire::LobbyReply(delivered))},
      {"connect_expected", wire::Encode(wire::LobbyReply(wire::ConnectExpected{wire::ConnectCookie(wire::Secret{})}))},
  };

  wire::ConnectRequest request;
  request.claimedUserId = "user1";
  request.token = tokens.Serialize(&connect);
  wire::ConnectRefuse refused;
  refused.token = tokens.Serialize(&refuse);
  wire::StreamChunk chunk;
  chunk.channelId = 3;
  chunk.first = true;
  chunk.last = true;
  chunk.data = {1, 2, 3, 4, 5};
  wire::Disconnect bye;
  bye.reason = 1;
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> peers = {
      {"connect_request", wire::Encode(wire::PeerMessage(request))},
      {"connect_accept", wire::Encode(wire::PeerMessage(wire::ConnectAccept{}))},
      {"connect_refuse", wire::Encode(wire::PeerMessage(refused))},
      {"disconnect", wire::Encode(wire::PeerMessage(bye))},
      {"stream_chunk", wire::Encode(wire::PeerMessage(chunk))},
      {"datagram", wire::Encode(wire::PeerMessage(wire::Datagram{}))},
      {"token_session", tokens.Serialize(&session)},
      {"token_connect", tokens.Serialize(&connect)},
      {"token_refuse", tokens.Serialize(&refuse)},
  };
  for (const auto* set : {&requests, &replies, &peers})
    for (const auto& [name, bytes] : *set) Put(peer / (name + ".bin"), bytes);

  // Lobby: each request once from peer 1 with its real secret (head bit 2), then a session
  // published and listed from two peers, then a peer that drops and comes back.
  for (const auto& [name, bytes] : requests) {
    std::vector<uint8_t> framed;
    Frame(framed, 0x04, bytes);
    Put(lobby / (name + ".bin"), framed);
  }
  std::vector<uint8_t> flow;
  Frame(flow, 0x04, requests[1].second);         // peer 1 publishes
  Frame(flow, 0x05, requests[3].second);         // peer 2 subscribes
  Frame(flow, 0x25, requests[5].second);         // half a second later, asks for a ticket
  Frame(flow, 0x04, requests[6].second);         // the host verifies it
  Frame(flow, 0x0E, requests[0].second);         // peer 3 drops, comes back, signs in again
  Frame(flow, 0xE4, requests[4].second);         // much later: a connection count
  Put(lobby / "session_flow.bin", flow);
  std::printf("seeds written under %s\n", root.string().c_str());
  return 0;
}
