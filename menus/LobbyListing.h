#pragma once
// One lobby of a listing as the lobby screens keep it: a copy of what the transport reported,
// so an entry on screen never points into a list the transport has since replaced. Host names
// and player counts come from other machines; they are cleaned here once, before any widget or
// log line sees them. Main thread only.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/NetTransport.h"

struct LobbyListing {
  /// Longest host name shown, in code points; longer names are cut (never inside a character).
  static constexpr size_t kMaxNameCodePoints = 32;
  /// Player counts shown are held to 0 .. kMaxShownPlayers.
  static constexpr int kMaxShownPlayers = 99;

  /// The host's name as plain text (see PlainName).
  std::string name;
  /// The handle the join takes (the entry's lobbyId()).
  std::any lobbyId;
  int currentPlayers = 0, maxPlayers = 0;
  /// The built-in level the lobby plays, or -1 when the transport does not say.
  int levelIndex = -1;

  /// The copy of one transport entry, cleaned.
  static std::shared_ptr<LobbyListing> From(const Multiplayer::NetTransport::ILobbyEntry& entry);
  static std::vector<std::shared_ptr<LobbyListing>> FromAll(const std::vector<const Multiplayer::NetTransport::ILobbyEntry*>& entries);

  /// A name from another machine made safe to show and log: broken UTF-8 repaired, control
  /// characters, line breaks and bidirectional overrides dropped, outer blanks trimmed, cut to
  /// kMaxNameCodePoints. Shown with rich text off, so markup stays visible as typed.
  static std::string PlainName(std::string_view text);
  /// n held to 0 .. kMaxShownPlayers.
  static int ClampCount(int n);
  /// "current/max", both clamped, decimal, no spaces.
  std::string PlayersText() const;
};
