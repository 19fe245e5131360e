/*
 * Binds an entry to its video and forwards focus and submit to the menu, doing nothing while none
 * is set.
 */
#include "menus/VideoLogButton.h"

#include "menus/VideoLogMenu.h"
#include "menus/VideoRepository.h"

void VideoLogButton::Bind(VideoRepositoryItem* item) {
  videoRepositoryItem = item;
  if (engine::Text* t = label.Get(); t && item) t->SetText(item->title);
}

void VideoLogButton::GotFocus() {
  if (menu) menu->SelectItem(this);
}

void VideoLogButton::Submit() {
  if (menu) menu->PlayVideo(this);
}
