// The lobby screens across three headless game processes and the lobby service, every peer
// started as a player starts the game (title, main menu) and driven by key scripts (peers/
// lobby-*.keys). The host opens its lobby through the menus and shares its invitation (the share
// stand-in writes it to --share-file); a client launched with the invitation's link joins it.
// A public lobby and a private one are two cases: only a public lobby is listed, so the road
// through the lobby list, the chat and the kick runs on the public one, and the private one
// shows that its link joins while the list does not show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/net/ProcessHarness.h"
#include "tests/net/LobbyProcesses.h"

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

/// The dump's lines that start with `kind` + " ", in order, without it.
std::vector<std::string> Lines(const std::string& dump, const std::string& kind) {
  std::vector<std::string> out;
  std::istringstream in(dump);
  for (std::string l; std::getline(in, l);)
    if (l.rfind(kind + " ", 0) == 0) out.push_back(l.substr(kind.size() + 1));
  return out;
}

/// The value of query key `key` ("s", "p") in the shared invitation text; nullopt without it.
std::optional<std::string> Query(const std::string& text, const std::string& key) {
  const size_t at = text.find("?" + key + "=") != std::string::npos ? text.find("?" + key + "=") : text.find("&" + key + "=");
  if (at == std::string::npos) return std::nullopt;
  const size_t from = at + key.size() + 2, to = text.find_first_of("&# \r\n", from);
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

class LobbyScreensDemo : public LobbyProcesses {
 protected:
  /// A headless game named `user`, started as a player starts it (no scene, no session option),
  /// playing peers/`keys`; `extra`: further arguments (a link).
  nettest::Process& Peer(const std::string& user, const std::string& keys, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {FLOPPET_EXE, "--headless", "--user", user, "--lobby", "127.0.0.1:" + std::to_string(lobbyPort_),
                                     "--host-port", "0", "--dump", DumpPath(user), "--share-file", SharePath(user)};
    if (!keys.empty()) {
      argv.push_back("--script");
      argv.push_back(std::string(FLOPPET_PEER_FILES) + "/" + keys);
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::vector<std::string> env = {"FLOPPET_DATA_DIR=" + (dir_.Path() / user).string(),
                                    "FLOPPET_RUNTIME_DIR=" + (dir_.Path() / (user + ".run")).string()};
    peers_.push_back(std::make_unique<nettest::Process>(user, dir_.Path().string(), argv, env));
    return *peers_.back();
  }
  std::string DumpPath(const std::string& user) const { return (dir_.Path() / (user + ".dump")).string(); }
  std::string SharePath(const std::string& user) const { return (dir_.Path() / (user + ".shared")).string(); }

  /// The host opens its lobby through the menus; the invitation it shared.
  std::string Host(const std::string& keys) {
    nettest::Process& host = Peer("hostu", keys);
    EXPECT_TRUE(host.WaitForErr("[APP] In the lobby as the host", 90s)) << host.ErrText();
    EXPECT_TRUE(nettest::PollUntil([&] { return std::filesystem::exists(SharePath("hostu")); }, 30s)) << host.ErrText();
    return ReadFile(SharePath("hostu"));
  }
  /// A client launched with the invitation link for `token` and `password`, once it is in.
  nettest::Process& LinkClient(const std::string& token, const std::string& password, const std::string& keys) {
    nettest::Process& c = Peer("c1", keys, {"floppetkeelo://connect?s=" + token + "&p=" + password});
    EXPECT_TRUE(c.WaitForErr("[APP] Joined a session", 60s)) << c.ErrText();
    EXPECT_TRUE(peers_.front()->WaitForErr("Connected to client c1", 30s)) << peers_.front()->ErrText();
    return c;
  }
  /// Until the process has ended by itself (its script quits).
  static bool Ended(nettest::Process& p) {
    return nettest::PollUntil([&] { return p.ErrText().find("ran ") != std::string::npos; }, 120s);
  }
  /// No log of any process holds `secret`.
  void ExpectNotLogged(const std::string& secret, const char* what) {
    ASSERT_FALSE(secret.empty());
    std::vector<nettest::Process*> all = {lobby_.get()};
    for (auto& p : peers_) all.push_back(p.get());
    for (nettest::Process* p : all) {
      EXPECT_EQ(p->ErrText().find(secret), std::string::npos) << p->Name() << " logged the " << what;
      for (const auto& l : p->OutLines()) EXPECT_EQ(l.find(secret), std::string::npos) << p->Name() << " printed the " << what;
    }
  }
};

const std::string kChat = "c2: hello from c2";

// The whole road on a public lobby: opened from the host's menus (public, its invitation's "p="
// empty), joined by a client launched with the link and by one that finds it in the lobby list;
// c2's chat line shows on the host and on c1 and once (its own) on c2; the host's "/kick 3" sends
// c2 to the menu with the kicked text.
TEST_F(LobbyScreensDemo, APublicLobbyFromTheMenusIsJoinedByLinkAndFromTheListChatsAndKicks) {
  const std::string shared = Host("lobby-host-public.keys");
  nettest::Process& host = *peers_.front();
  const auto token = Query(shared, "s"), password = Query(shared, "p");
  ASSERT_TRUE(token && password) << shared;
  EXPECT_EQ(token->size(), 12u) << shared;
  EXPECT_EQ(*password, "") << "a public lobby has no password";
  nettest::Process& c1 = LinkClient(*token, "", "lobby-link-chat.keys");
  nettest::Process& c2 = Peer("c2", "lobby-list-join.keys");
  EXPECT_TRUE(c2.WaitForErr("[APP] Joined a session", 90s)) << c2.ErrText();
  // The list showed the host's public lobby.
  EXPECT_NE(c2.ErrText().find("(hostu)  (private: False"), std::string::npos) << c2.ErrText();
  ASSERT_TRUE(Ended(c2)) << c2.ErrText() << "\nhost:\n" << host.ErrText() << "\nc1:\n" << c1.ErrText();
  c2.Stop();
  host.Kill(SIGTERM);
  host.Stop();
  c1.Kill(SIGTERM);
  c1.Stop();
  const std::string hostDump = ReadFile(DumpPath("hostu")), c1Dump = ReadFile(DumpPath("c1")), c2Dump = ReadFile(DumpPath("c2"));
  // Shown once on every peer: on the author its own line, never echoed back to it.
  for (const auto& [name, dump] : {std::pair{"host", &hostDump}, {"c1", &c1Dump}, {"c2", &c2Dump}})
    EXPECT_EQ(Lines(*dump, "chat"), std::vector<std::string>{kChat}) << name << "\n" << *dump;
  EXPECT_EQ(Lines(c2Dump, "menu"), std::vector<std::string>{"MultiplayerErrorMenu"}) << c2Dump;
  EXPECT_EQ(Lines(c2Dump, "error"), std::vector<std::string>{"Connection lost: You were removed from the game by the host."}) << c2Dump;
  const auto dialogs = Lines(c2Dump, "dialog");
  EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "ConnectionKicked(false)"), dialogs.end()) << c2Dump;
  EXPECT_EQ(Lines(c2Dump, "app"), std::vector<std::string>{"Menu"});
  // The kick left the host with c1 alone.
  EXPECT_EQ(Lines(hostDump, "player").size(), 2u) << hostDump;
}

// A private lobby from the host's menus: its invitation carries the token and a password; a
// client launched with that link joins, and a client's lobby list does not show the lobby.
TEST_F(LobbyScreensDemo, APrivateLobbyFromTheMenusIsJoinedByItsLinkAndNotListed) {
  const std::string shared = Host("lobby-host-private.keys");
  nettest::Process& host = *peers_.front();
  const auto token = Query(shared, "s"), password = Query(shared, "p");
  ASSERT_TRUE(token && password) << shared;
  ASSERT_FALSE(password->empty()) << "a private lobby has a password\n" << shared;
  nettest::Process& c1 = LinkClient(*token, *password, "");
  nettest::Process& c2 = Peer("c2", "lobby-list-look.keys");
  // The listing came (the host's session is known to the service and filtered out).
  EXPECT_TRUE(c2.WaitForErr("[SKIFF] Updated lobby list (1 sessions, after filter: 0 entries)", 90s)) << c2.ErrText();
  c2.Kill(SIGTERM);
  c2.Stop();
  const std::string c2Dump = ReadFile(DumpPath("c2"));
  EXPECT_EQ(Lines(c2Dump, "menu"), std::vector<std::string>{"MultiplayerSelectLobbyMenu"}) << c2Dump;
  EXPECT_EQ(Lines(c2Dump, "message").size(), 1u) << "the no-lobbies message\n" << c2Dump;
  host.Kill(SIGTERM);
  c1.Kill(SIGTERM);
  host.Stop();
  c1.Stop();
  EXPECT_EQ(Lines(ReadFile(DumpPath("c1")), "app"), std::vector<std::string>{"ClientLobby"});
  // (The link's client logs the search token it was launched with; the password goes nowhere.)
  ExpectNotLogged(*password, "lobby password");
}

}  // namespace
