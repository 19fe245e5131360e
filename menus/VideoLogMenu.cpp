/*
 * Fills the entry list when the screen gains focus and keeps one selected entry, whose thumbnail
 * or video is drawn on the shared image. Playback starts in two stages: PlayClick loads the
 * subtitles and LoadMovie asks for the video to be prepared, then the prepare callback starts it.
 * From there FrameTick drives the subtitles and, once the video no longer plays, selects the same
 * entry again. SelectItem runs StopVideo before it shows a new thumbnail, and `loading` and
 * `videoStarted` tell the other methods which stage playback is in.
 */
#include "menus/VideoLogMenu.h"

#include <cmath>

#include "character/MenuCameraEffects.h"
#include "core/LocalizationManager.h"
#include "core/QovResources.h"
#include "core/save/Options.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/VideoTexture.h"
#include "engine/platform/StorageFolders.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "menus/ExtrasMenu.h"
#include "menus/MenuSystem.h"
#include "menus/VideoLogButton.h"
#include "menus/VideoRepository.h"

double (*VideoLogMenu::clock)() = [] { return engine::Time::UnscaledTime(); };

namespace {

// Copies the packaged picture into a new texture of the same size. Null when there is no resource
// table, no such picture or no texture, and the image is then given no texture.
std::shared_ptr<engine::Texture> Thumbnail(const std::string& name) {
  const auto packaged = QovResources::instance ? QovResources::instance->GetVideoThumb(name + "Thumb") : nullptr;
  if (!packaged) return nullptr;
  auto texture = engine::Texture2D::Create(packaged->Width(), packaged->Height());
  if (!texture) return nullptr;
  texture->SetPixels32(packaged->GetPixels32());
  texture->Apply();
  return texture;
}

void ShowPicture(engine::RawImage* image, std::shared_ptr<engine::Texture> texture) {
  if (!image) return;
  image->SetTexture(std::move(texture));
  image->SetMaterial(nullptr);
}

void Say(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

void VideoLogMenu::OnGotFocus() {
  MenuTransition::OnGotFocus();
  Fill(VideoRepository::instance ? VideoRepository::instance->ListAvailableItems() : std::vector<VideoRepositoryItem*>{});
}

void VideoLogMenu::Fill(const std::vector<VideoRepositoryItem*>& items) {
  std::vector<VideoLogButton*> buttons;
  GetObject().GetComponentsInChildren(buttons, true);
  videoStarted = false;
  // The play button starts out hidden and disabled. SelectItem turns it on only for an entry that
  // has a video, so an empty list leaves it off.
  if (engine::Selectable* play = playButton.Get()) {
    play->SetInteractable(false);
    play->GetObject().SetActive(false);
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (i < items.size()) {
      buttons[i]->GetObject().SetActive(true);
      buttons[i]->Bind(items[i]);
      // Downwards, the last wrapping to the first (one entry links to itself).
      Link(buttons[i]->GetObject().GetComponent<engine::Selectable>(),
           buttons[(i + 1) % items.size()]->GetObject().GetComponent<engine::Selectable>(), false);
    } else {
      buttons[i]->Bind(nullptr);
      buttons[i]->GetObject().SetActive(false);
    }
  }
  // Cleared because SelectItem ignores the entry already selected, and the first button may now
  // stand for another video.
  selectedItem = nullptr;
  if (!buttons.empty()) SelectItem(buttons.front());
  Say(subtitleText.Get(), "");
}

void VideoLogMenu::SelectItem(VideoLogButton* item) {
  // A repeated selection is ignored, so submitting the focused entry goes straight on to
  // PlayClick. Code that wants the thumbnail back for the same entry has to clear `selectedItem`
  // first.
  if (!item || !item->videoRepositoryItem || item == selectedItem) return;
  StopVideo();
  selectedItem = item;
  thumbnailTexture = Thumbnail(item->videoRepositoryItem->GetObject().Name());
  ShowPicture(image.Get(), thumbnailTexture);
  if (engine::Selectable* play = playButton.Get()) {
    play->SetInteractable(true);
    play->GetObject().SetActive(true);
  }
}

void VideoLogMenu::PlayVideo(VideoLogButton* item) {
  SelectItem(item);
  PlayClick();
}

void VideoLogMenu::PlayClick() {
  if (!MenuSystem::CanInvoke() || !selectedItem || !selectedItem->videoRepositoryItem) return;
  // The item's object name is the key to its resources: an item named "Jump" uses "JumpThumb",
  // "JumpSrt" and the file "JumpVideo.mp4" under "Videos".
  const std::string name = selectedItem->videoRepositoryItem->GetObject().Name();
  // A video without its track plays without subtitles.
  subtitles.reset();
  if (const auto srt = QovResources::instance ? QovResources::instance->GetVideoSrt(name + "Srt") : nullptr) {
    subtitles.emplace();
    subtitles->Load(name, srt->Text());
  }
  // Hidden during playback; SelectItem shows it again when the thumbnail comes back.
  if (engine::Selectable* play = playButton.Get()) {
    play->SetInteractable(false);
    play->GetObject().SetActive(false);
  }
  LoadMovie();
}

void VideoLogMenu::LoadMovie() {
  if (!selectedItem || !selectedItem->videoRepositoryItem) return;
  engine::Object& o = GetObject();
  if (!video) {
    video = o.GetComponent<engine::VideoTexture>();
    if (!video) video = &o.AddComponent<engine::VideoTexture>();
    // Subscribed once, when the component is first found or added, so later plays don't stack
    // callbacks. A completion that arrives after StopVideo finds `loading` false and starts
    // nothing.
    video->PrepareCompleted().Subscribe([this] {
      if (!video || !loading) return;
      loading = false;
      ShowPicture(image.Get(), video->Texture());
      video->Play();
      audiosourceStart = clock();
      videoStarted = true;
    });
  }
  if (!audioSource) audioSource.Reset(&o.AddComponent<engine::AudioSource>());
  // Set before Prepare, so the callback accepts the completion however soon it comes.
  loading = true;
  // Attached for each play, because StopVideo detaches it.
  video->SetAudioOutput(audioSource.Get());
  video->SetLooping(false);
  video->SetUrl(engine::StorageFolders::AssetsPath() / "Videos" /
                (selectedItem->videoRepositoryItem->GetObject().Name() + "Video.mp4"));
  video->Prepare();
}

float VideoLogMenu::AudiosourceTime() const {
  const double played = video && video->IsPlaying() ? video->Time() : 0;
  // A zero or non-finite video time falls back to the clock: started at 100.0 and asked at 102.5,
  // it gives 2.5 seconds.
  if (std::isfinite(played) && played != 0) return static_cast<float>(played);
  return static_cast<float>(clock() - audiosourceStart);
}

void VideoLogMenu::ShowSubtitleAt(float t) {
  if (!subtitles) return;
  // The text is emptied only when the previous line has run out. The line is tracked even with the
  // subtitles option off; only writing its text depends on the option.
  if (currentLine && !currentLine->ShouldShow(t)) Say(subtitleText.Get(), "");
  currentLine = subtitles->GetLineToDisplay(t);
  if (currentLine && Options::audioSubtitles() > 0)
    Say(subtitleText.Get(), ScriptLocalization::Get("SUBTITLES/" + currentLine->key + ".Mobile"));
}

void VideoLogMenu::FrameTick() {
  MenuTransition::FrameTick();
  if (!video || !videoStarted) return;
  if (video->IsPlaying()) {
    ShowSubtitleAt(AudiosourceTime());
    return;
  }
  // The video ended: its thumbnail again.
  VideoLogButton* again = selectedItem;
  // Without this SelectItem would return early. Its StopVideo call clears `videoStarted`, so the
  // next frame doesn't come here again.
  selectedItem = nullptr;
  SelectItem(again);
}

void VideoLogMenu::StopVideo() {
  // Cancels a video still being prepared, which Stop alone would not tell the callback.
  loading = false;
  if (video) {
    video->Stop();
    video->SetAudioOutput(nullptr);
  }
  if (engine::AudioSource* source = audioSource.Get()) {
    source->Stop();
    source->SetClip(nullptr);
  }
  Say(subtitleText.Get(), "");
  currentLine = nullptr;
  ShowPicture(image.Get(), thumbnailTexture);
  videoStarted = false;
}

void VideoLogMenu::OnBack() {
  // Back is taken in two steps: while a video plays or is being prepared it only returns to the
  // thumbnail, and the next back leaves the screen.
  if ((videoStarted || loading) && selectedItem) {
    VideoLogButton* again = selectedItem;
    selectedItem = nullptr;
    SelectItem(again);
    return;
  }
  BackClick();
}

void VideoLogMenu::BackClick() {
  if (!MenuSystem::CanInvoke()) return;
  TransitionBack<ExtrasMenu>(0.3f, 0.3f);
}

void VideoLogMenu::OnLostFocus() {
  MenuTransition::OnLostFocus();
  StopVideo();
}

void VideoLogMenu::OnDeactivated() {
  if (engine::RawImage* i = image.Get()) {
    i->SetTexture(nullptr);
    i->SetMaterial(nullptr);
  }
}

void VideoLogMenu::ApplyMenuEffects() { MenuCameraEffects::FadeInPauseMenu(); }
