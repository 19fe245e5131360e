#pragma once
// Stand-in for the phone's share sheet: the shared text goes onto the clipboard and into the log.
// Invitations carry a lobby password, so the logged copy has every password masked: the values
// of the query keys "p", "pw", "pwd", "pass" and "password" in links, and any secret the caller
// names. The clipboard gets the text unchanged (that is what the player shares). A share file
// (a developer option: a headless game has no clipboard another process could read) gets each
// shared text unchanged as well, in a file only this user may read.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class ShareSheet {
 public:
  static ShareSheet& Instance();

  /// The text the next `Share()` sends.
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }
  /// Shares the text set before. `secrets` are extra texts to mask in the log.
  void Share(const std::vector<std::string>& secrets = {});
  /// `SetText` then `Share`.
  void ShareText(std::string text, const std::vector<std::string>& secrets = {});

  /// Where each shared text is also written, whole and unmasked (FileStorage::WritePrivateFile,
  /// replacing the one shared before); empty: nowhere.
  void SetShareFile(std::string path) { shareFile_ = std::move(path); }

  /// Raised with the (unmasked) text after each share: the place for an overlay.
  Event<const std::string&> Shared;

  /// `text` with every password masked as "***".
  static std::string Mask(std::string_view text, const std::vector<std::string>& secrets = {});

 private:
  std::string text_;
  std::string shareFile_;
};

}  // namespace engine
