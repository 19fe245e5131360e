#include "engine/media/VideoTexture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/ImageUpload.h"
#include "engine/media/VideoAudioBuffer.h"
#include "engine/core/FrameLockstep.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Room for a second of sound: the player decodes a quarter of a second ahead of its clock.
constexpr size_t kBufferFrames = VideoPlayer::kAudioSampleRate;

}  // namespace

VideoTexture::VideoTexture()
    : player_(std::make_unique<VideoPlayer>()),
      texture_(Texture2D::Create(1, 1, TextureFormat::RGBA32, false)),
      buffer_(std::make_shared<VideoAudioBuffer>(VideoPlayer::kAudioChannels, kBufferFrames)) {
  texture_->SetName("VideoTexture");
  texture_->SetWrapMode(TextureWrapMode::Clamp);
  texture_->Apply(false);
  player_->FrameReady.Subscribe([this] { pictureDirty_ = true; });
}

VideoTexture::~VideoTexture() { Release(); }

void VideoTexture::SetUrl(std::filesystem::path file) { player_->SetUrl(std::move(file)); }
const std::filesystem::path& VideoTexture::Url() const { return player_->Url(); }
void VideoTexture::SetLooping(bool loop) { player_->SetLooping(loop); }
bool VideoTexture::IsLooping() const { return player_->IsLooping(); }
void VideoTexture::Prepare() { player_->Prepare(); }
bool VideoTexture::IsPrepared() const { return player_->IsPrepared(); }
void VideoTexture::Play() { player_->Play(); }
void VideoTexture::Pause() { player_->Pause(); }
void VideoTexture::Stop() {
  player_->Stop();
  StopSound();
}
bool VideoTexture::IsPlaying() const { return player_->IsPlaying(); }
double VideoTexture::Time() const { return player_->Time(); }
double VideoTexture::Length() const { return player_->Length(); }
int VideoTexture::Width() const { return player_->Width(); }
int VideoTexture::Height() const { return player_->Height(); }
bool VideoTexture::HasAudio() const { return player_->HasAudio(); }
Event<>& VideoTexture::PrepareCompleted() { return player_->PrepareCompleted; }
Event<>& VideoTexture::LoopPointReached() { return player_->LoopPointReached; }
Event<const std::string&>& VideoTexture::ErrorReceived() { return player_->ErrorReceived; }

void VideoTexture::SetAudioOutput(AudioSource* source) {
  if (source == output_.Get()) return;
  StopSound();
  if (AudioSource* old = output_.Get()) old->SetSampleCallback({});
  output_ = source;
  if (!source) return;
  // Decoded at the mixer's rate, the sound plays at its own pitch (from the next Prepare on).
  if (AudioEngine::HasInstance()) player_->SetAudioSampleRate(AudioEngine::Instance().SampleRate());
  std::shared_ptr<VideoAudioBuffer> buffer = buffer_;
  source->SetSampleCallback([buffer](std::span<float> data, int channels) { buffer->Read(data, channels); });
}

void VideoTexture::StopSound() {
  if (soundStarted_)
    if (AudioSource* s = output_.Get()) s->Stop();
  soundStarted_ = false;
  followsAudio_ = false;
  lastSourceFrames_ = 0;
  buffer_->Clear();
}

// Starts, resumes, pauses or stops the audio output to match the player, and returns how far
// the video's clock moves this frame.
double VideoTexture::SyncSound(double frameSeconds) {
  AudioSource* source = output_.Get();
  const bool wanted = source && player_->IsPlaying() && player_->HasAudio() && AudioEngine::HasInstance();
  if (!wanted) {
    if (soundStarted_ && source && player_->IsPrepared() && player_->Time() > 0 &&
        player_->Time() < player_->Length()) {
      source->Pause();  // paused: the source keeps its time
      followsAudio_ = false;
    } else if (soundStarted_) {
      StopSound();
    }
    return frameSeconds;
  }
  if (!soundStarted_) {
    buffer_->Clear();
    source->Play();
    soundStarted_ = true;
    lastSourceFrames_ = source->TimeSamples();
  } else if (source->IsPaused()) {
    source->UnPause();
  } else if (!source->IsPlaying()) {
    // Stopped under us (its object was switched off): play on from the sound already queued,
    // which is where the picture is.
    source->Play();
    lastSourceFrames_ = source->TimeSamples();
  }
  // The source cannot play here, or a scripted run wants the picture on its frames: keep the
  // frame clock (the sound still plays from the queue).
  followsAudio_ = source->IsPlaying() && !FrameLockstep::On();
  if (!followsAudio_) return frameSeconds;
  const int64_t frames = source->TimeSamples();
  const double advance =
      static_cast<double>(frames - lastSourceFrames_) / AudioEngine::Instance().SampleRate();
  lastSourceFrames_ = frames;
  return advance > 0 ? advance : 0.0;
}

// Moves the player's decoded sound on: into the buffer while the output plays it, else away,
// so nothing piles up in the player.
void VideoTexture::PumpSound(bool keep) {
  pcm_.resize(static_cast<size_t>(VideoPlayer::kAudioChannels) * 4096);
  while (size_t frames = player_->ReadAudio(pcm_)) {
    if (keep) buffer_->Write(std::span<const float>(pcm_.data(), frames * VideoPlayer::kAudioChannels));
  }
}

void VideoTexture::FrameTick() {
  const double advance = SyncSound(Time::UnscaledDeltaTime());
  player_->Update(advance);
  PumpSound(soundStarted_);
  if (pictureDirty_) {
    pictureDirty_ = false;
    if (UploadImage(player_->CurrentFrame(), *texture_, rows_)) ++framesUploaded_;
  }
}

void VideoTexture::OnDeactivated() {
  if (soundStarted_)
    if (AudioSource* s = output_.Get()) s->Pause();
  followsAudio_ = false;
}

void VideoTexture::OnDestroyed() { Release(); }

void VideoTexture::Release() {
  StopSound();
  if (AudioSource* s = output_.Get()) s->SetSampleCallback({});
  output_ = nullptr;
}

}  // namespace engine
