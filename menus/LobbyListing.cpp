/*
 * Turns transport lobby entries into cleaned copies for the lobby screens. FromAll hands each
 * non-null entry to From, which runs the name through PlainName and the counts through ClampCount.
 * PlainName makes two passes over the repaired text: the first drops hidden code points, the
 * second counts what is left up to the limit. Both passes step with Decode, so a character's bytes
 * stay together.
 */
#include "menus/LobbyListing.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Text.h"
#include "multiplayer/transport/NetTransportSkiff.h"

namespace {

// Decodes one code point of valid UTF-8 at text[i]; returns its length.
size_t Decode(std::string_view text, size_t i, uint32_t& cp) {
  const auto c = static_cast<unsigned char>(text[i]);
  // The lead byte gives the length and the mask removes its marker bits. For E2 80 AE the length
  // is 3 and the mask 0x0F, so cp goes 0x2, 0x80, 0x202E, which Hidden then drops.
  size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  len = std::min(len, text.size() - i);
  cp = len == 1 ? c : c & (0xFF >> (len + 1));
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return len;
}

bool Hidden(uint32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;           // C0, DEL, C1
  if (cp == 0x2028 || cp == 0x2029) return true;                       // line and paragraph separators
  if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) return true;  // bidi overrides
  return cp == 0x200E || cp == 0x200F || cp == 0xFEFF;
}

}  // namespace

std::string LobbyListing::PlainName(std::string_view text) {
  const std::string repaired = engine::RepairUtf8(text);
  std::string kept;
  kept.reserve(repaired.size());
  for (size_t i = 0; i < repaired.size();) {
    uint32_t cp = 0;
    const size_t len = Decode(repaired, i, cp);
    if (!Hidden(cp)) kept.append(repaired, i, len);
    i += len;
  }
  // Trimming before counting keeps leading blanks from using up the 32 code points.
  const std::string_view trimmed = engine::Trim(kept);
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < trimmed.size() && count < kMaxNameCodePoints; ++count) {
    uint32_t cp = 0;
    const size_t len = Decode(trimmed, i, cp);
    out.append(trimmed.substr(i, len));
    i += len;
  }
  // The cut can leave a blank at the new end, for instance when the 32nd code point is a space,
  // hence the second trim.
  return std::string(engine::Trim(out));
}

int LobbyListing::ClampCount(int n) { return std::clamp(n, 0, kMaxShownPlayers); }

// The fields are public and may change after From, so they are clamped again: 140 of 8 reads
// "99/8".
std::string LobbyListing::PlayersText() const {
  return std::to_string(ClampCount(currentPlayers)) + "/" + std::to_string(ClampCount(maxPlayers));
}

std::shared_ptr<LobbyListing> LobbyListing::From(const Multiplayer::NetTransport::ILobbyEntry& entry) {
  auto out = std::make_shared<LobbyListing>();
  out->name = PlainName(entry.name());
  out->lobbyId = entry.lobbyId();
  out->currentPlayers = ClampCount(entry.GetCurrentPlayerCount());
  out->maxPlayers = ClampCount(entry.GetMaxPlayerCount());
  if (const auto* skiff = dynamic_cast<const Multiplayer::NetTransportSkiff::SkiffLobbyEntry*>(&entry))
    out->levelIndex = skiff->GetLevelIndex();
  return out;
}

std::vector<std::shared_ptr<LobbyListing>> LobbyListing::FromAll(
    const std::vector<const Multiplayer::NetTransport::ILobbyEntry*>& entries) {
  std::vector<std::shared_ptr<LobbyListing>> out;
  out.reserve(entries.size());
  // Null entries are skipped, so the result can be shorter than the input and its indexes need not
  // match.
  for (const auto* e : entries)
    if (e) out.push_back(From(*e));
  return out;
}
