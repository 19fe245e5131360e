/*
 * Polls PlayerManager once a frame and rewrites the glyph and status labels when the second
 * player's status differs from the cached one. OnFirstFrame draws the cached value first, so cache
 * and labels start out in agreement. The refresh prompt stands apart from this and follows
 * SplitRefreshEnable.
 */
#include "menus/SplitScreenNotification.h"

#include "core/LocalizationManager.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

const char* SplitScreenNotification::StatusTerm(Status s) {
  switch (s) {
    case Status::CanJoin: return "MENU.MAIN/PLAYER2JOIN";
    case Status::Joining: return "MENU.MAIN/PLAYER2JOINING";
    case Status::Joined: return "MENU.MAIN/PLAYER2JOINED";
    case Status::CanLeave: return "MENU.MAIN/PLAYER2LEAVE";
    case Status::Leaving: return "MENU.MAIN/PLAYER2LEAVING";
    case Status::Left: return "MENU.MAIN/PLAYER2LEFT";
    case Status::PostLeft:
    case Status::Online: break;
  }
  return "";
}

std::string SplitScreenNotification::GetGlyph() const {
  switch (currentSecondPlayerStatus) {
    case Status::CanJoin:
    case Status::Joining: return joinButtonGlyph;
    case Status::CanLeave:
    case Status::Leaving: return leaveButtonGlyph;
    default: return "";
  }
}

void SplitScreenNotification::UpdateSecondPlayerStatus() {
  if (engine::Text* glyph = ButtonGlyphText.Get()) glyph->SetText(GetGlyph());
  engine::Text* status = SecondPlayerStatusText.Get();
  if (!status) return;
  if (currentSecondPlayerStatus == Status::Online) {
    status->SetText("");
    return;
  }
  const char* term = StatusTerm(currentSecondPlayerStatus);
  // An empty term leaves the label alone: going from Left to PostLeft keeps the "left" message up,
  // while the glyph is blank in both.
  if (*term) status->SetText(" " + LocalizationManager::GetTermTranslation(term));
}

void SplitScreenNotification::SplitRefreshEnable(bool on) {
  for (engine::Text* t : {SplitRefreshGlyph.Get(), SplitRefreshText.Get()})
    if (t) t->GetObject().SetActive(on);
}

void SplitScreenNotification::FrameTick() {
  Status now = PlayerManager::SecondPlayerStatus();
  if (now == currentSecondPlayerStatus) return;
  // Stored before the redraw, because the glyph and the term are both looked up from the cached
  // status.
  currentSecondPlayerStatus = now;
  UpdateSecondPlayerStatus();
}
