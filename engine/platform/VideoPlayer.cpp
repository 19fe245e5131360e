/*
 * Plays a video file by running libav decoders against a clock that the caller advances. Prepare()
 * opens the file on a worker thread and posts the finished Decoder to the main-thread queue, where
 * OnPrepared() takes it over; Play() starts this by itself when needed. While playing, Update()
 * moves the clock and calls DecodeUntil(), which puts due pictures into `frame_` and gathers sound
 * in a buffer that ReadAudio() empties. `time_` and `audioFramesDecoded_` count from the same
 * start, so they are reset together. At the end the player stops, or rewinds and goes on.
 */
#include "engine/platform/VideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/FrameLockstep.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {
namespace {

constexpr double kAudioLeadSeconds = 0.25;  // decode audio this far ahead of the clock
constexpr int kMaxVideoSide = 8192;

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

}  // namespace

// Holds the libav state of one open file. The worker thread fills it in Open(), and after the
// hand-over in OnPrepared() the player alone uses it. A track that does not exist counts as
// finished, so no loop waits for it.
struct VideoPlayer::Decoder {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoIndex = -1;
  int audioIndex = -1;
  AVRational videoTb{0, 1};
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* videoFrame = nullptr;  // decoded, waiting for its time when `videoPending`
  AVFrame* audioFrame = nullptr;
  bool videoPending = false;
  bool demuxEof = false;
  bool videoEof = true;
  bool audioEof = true;
  std::deque<AVPacket*> videoPackets;  // read but not yet accepted by the video decoder
  // Interleaved samples. `pcmRead` counts the floats already taken, not frames, so the difference
  // is divided by kAudioChannels to get frames.
  std::vector<float> pcm;
  size_t pcmRead = 0;
  double startTime = 0.0;
  double length = 0.0;
  double frameRate = 0.0;
  double lastFrameEnd = 0.0;

  ~Decoder() {
    // The queue can hold a null flush packet and Open() may have failed half way; both work
    // because these libav calls accept null.
    for (AVPacket* p : videoPackets) av_packet_free(&p);
    av_packet_free(&packet);
    av_frame_free(&videoFrame);
    av_frame_free(&audioFrame);
    sws_freeContext(sws);
    swr_free(&swr);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&fmt);
  }

  static AVCodecContext* OpenCodec(AVStream* stream, std::string& error) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
      error = "no decoder for stream " + std::to_string(stream->index);
      return nullptr;
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, stream->codecpar);
    ctx->pkt_timebase = stream->time_base;
    // One decoding thread: the videos are small, and libav's own worker threads would share
    // buffers with ours through synchronisation the thread checker cannot see.
    ctx->thread_count = 1;
    int rc = avcodec_open2(ctx, codec, nullptr);
    if (rc < 0) {
      error = "cannot open decoder: " + AvError(rc);
      avcodec_free_context(&ctx);
    }
    return ctx;
  }

  std::string Open(const std::filesystem::path& file, int audioRate) {
    // libav's own chatter goes to standard error; our errors are reported through the log.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    (void)quiet;
    int rc = avformat_open_input(&fmt, file.c_str(), nullptr, nullptr);
    if (rc < 0) return "cannot open " + file.string() + ": " + AvError(rc);
    rc = avformat_find_stream_info(fmt, nullptr);
    if (rc < 0) return "cannot read " + file.string() + ": " + AvError(rc);
    std::string error;
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
      AVStream* s = fmt->streams[i];
      // The first stream of each kind is used. A cover image in a music file is stored as a video
      // stream and is passed over here, so such a file plays as sound alone.
      if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex < 0 &&
          !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
        if (s->codecpar->width <= 0 || s->codecpar->height <= 0 || s->codecpar->width > kMaxVideoSide ||
            s->codecpar->height > kMaxVideoSide)
          return "video picture size out of range";
        video = OpenCodec(s, error);
        if (!video) return error;
        videoIndex = static_cast<int>(i);
        videoTb = s->time_base;
        // A zero denominator means the rate is unknown and gives 0.0 instead of a division by
        // zero; 30000/1001 gives about 29.97.
        AVRational r = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
        frameRate = r.den ? av_q2d(r) : 0.0;
      } else if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && audioIndex < 0) {
        audio = OpenCodec(s, error);
        if (!audio) return error;
        audioIndex = static_cast<int>(i);
        AVChannelLayout out;
        av_channel_layout_default(&out, kAudioChannels);
        rc = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, audioRate, &audio->ch_layout,
                                 audio->sample_fmt, audio->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        if (rc < 0 || swr_init(swr) < 0) return "cannot convert the audio track";
      }
    }
    if (videoIndex < 0 && audioIndex < 0) return "no video or audio in " + file.string();
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
      if (static_cast<int>(i) != videoIndex && static_cast<int>(i) != audioIndex)
        fmt->streams[i]->discard = AVDISCARD_ALL;
    // Container times count in units of AV_TIME_BASE, a microsecond: 1400000 becomes 1.4 s. An
    // unknown length stays 0.0, and VideoPlayer::Length() then falls back to `lastFrameEnd`.
    startTime = fmt->start_time == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(fmt->start_time) / AV_TIME_BASE;
    length = fmt->duration == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(fmt->duration) / AV_TIME_BASE;
    packet = av_packet_alloc();
    videoFrame = av_frame_alloc();
    audioFrame = av_frame_alloc();
    ResetStreams();
    return {};
  }

  void ResetStreams() {
    videoEof = video == nullptr;
    audioEof = audio == nullptr;
    demuxEof = false;
    videoPending = false;
    for (AVPacket* p : videoPackets) av_packet_free(&p);
    videoPackets.clear();
  }

  bool Rewind() {
    int rc = av_seek_frame(fmt, -1, fmt->start_time == AV_NOPTS_VALUE ? 0 : fmt->start_time, AVSEEK_FLAG_BACKWARD);
    // After the end of the file the decoders are in their flushing state and take no more packets
    // until their buffers are reset.
    if (video) avcodec_flush_buffers(video);
    if (audio) avcodec_flush_buffers(audio);
    if (swr) swr_init(swr);
    // Sound decoded before the loop point but not yet read stays: it is the end of the track.
    ResetStreams();
    return rc >= 0;
  }

  // Seconds from the start of the video. With a time base of 1/90000, a timestamp of 180000 and
  // `startTime` 1.4, this is 2.0 - 1.4 = 0.6. A picture without a timestamp gets 0.0 and so is due
  // at once.
  double FrameTime(const AVFrame* f) const {
    int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = f->pts;
    if (ts == AV_NOPTS_VALUE) return 0.0;
    return static_cast<double>(ts) * av_q2d(videoTb) - startTime;
  }

  size_t Convert(const uint8_t** in, int inCount) {
    // This is an upper bound: the queue grows by this much, then shrinks to what was really
    // converted. An error counts as no frames, so `pcm` keeps its old content.
    int maxOut = swr_get_out_samples(swr, inCount);
    if (maxOut <= 0) return 0;
    size_t old = pcm.size();
    pcm.resize(old + static_cast<size_t>(maxOut) * kAudioChannels);
    uint8_t* out = reinterpret_cast<uint8_t*>(pcm.data() + old);
    int got = swr_convert(swr, &out, maxOut, in, inCount);
    pcm.resize(old + static_cast<size_t>(std::max(got, 0)) * kAudioChannels);
    return static_cast<size_t>(std::max(got, 0));
  }

  // Drains every frame the audio decoder has; returns the PCM frames added.
  size_t DrainAudio() {
    size_t added = 0;
    while (audio && !audioEof) {
      int rc = avcodec_receive_frame(audio, audioFrame);
      if (rc == AVERROR(EAGAIN)) break;
      if (rc < 0) {  // end of stream (or a broken one): flush the resampler's tail
        added += Convert(nullptr, 0);
        audioEof = true;
        break;
      }
      added += Convert(const_cast<const uint8_t**>(audioFrame->extended_data), audioFrame->nb_samples);
      av_frame_unref(audioFrame);
    }
    return added;
  }

  void FeedVideo() {
    while (!videoPackets.empty()) {
      int rc = avcodec_send_packet(video, videoPackets.front());
      // EAGAIN means the decoder is full until a picture is taken from it, so the packet stays at
      // the front for the next call. A packet refused for another reason is dropped, and decoding
      // goes on with the one after it.
      if (rc == AVERROR(EAGAIN)) return;
      AVPacket* p = videoPackets.front();
      videoPackets.pop_front();
      av_packet_free(&p);
    }
  }

  // Reads one packet and hands it on; false at the end of the file.
  bool ReadPacket() {
    if (demuxEof) return false;
    int rc = av_read_frame(fmt, packet);
    // A read error is treated like the end of the file: what was read so far still plays out.
    if (rc < 0) {
      demuxEof = true;
      if (video) videoPackets.push_back(nullptr);  // a null packet starts the decoder's flush
      if (audio) {
        avcodec_send_packet(audio, nullptr);
      }
      if (video) FeedVideo();
      return false;
    }
    if (packet->stream_index == videoIndex) {
      videoPackets.push_back(av_packet_clone(packet));
      FeedVideo();
    } else if (packet->stream_index == audioIndex) {
      // Audio is drained after every packet, so the decoder always has room.
      avcodec_send_packet(audio, packet);
    }
    av_packet_unref(packet);
    return true;
  }
};

VideoPlayer::VideoPlayer() : self_(std::make_shared<VideoPlayer*>(this)) {}

VideoPlayer::~VideoPlayer() {
  // A completion still in the queue can outlive the player; with the token gone it does nothing.
  // The join then waits for an open in progress, since destroying a joinable std::thread ends the
  // program.
  self_.reset();
  JoinWorker();
}

void VideoPlayer::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

void VideoPlayer::SetUrl(std::filesystem::path file) {
  if (file == url_) return;
  Stop();
  url_ = std::move(file);
}

void VideoPlayer::SetAudioSampleRate(int hz) { audioRate_ = std::clamp(hz, 8000, 192000); }

void VideoPlayer::Prepare() {
  if (preparing_ || decoder_) return;
  // Stop() leaves its worker running, and assigning over a joinable std::thread ends the program.
  // Preparing right after a stop therefore waits for the old open to finish.
  JoinWorker();
  preparing_ = true;
  // The completion finds the player through this token; Stop() and the destructor replace it,
  // which drops a completion that is still on its way.
  std::weak_ptr<VideoPlayer*> self = self_;
  auto file = url_;
  const int rate = audioRate_;
  preparedRate_ = rate;
  worker_ = std::thread([self, file, rate] {
    auto decoder = std::make_shared<std::unique_ptr<Decoder>>(std::make_unique<Decoder>());
    std::string error = (*decoder)->Open(file, rate);
    if (!error.empty()) decoder->reset();
    MainThreadQueue::Instance().Post([self, decoder, error] {
      // Locking keeps the token alive, not the player, so the player must be destroyed on the
      // thread that runs the queue.
      auto player = self.lock();
      if (!player) return;
      (*player)->OnPrepared(std::move(*decoder), error);
    });
  });
  // The answer is then in the main-thread queue before the next frame polls it.
  if (FrameLockstep::On()) JoinWorker();
}

void VideoPlayer::OnPrepared(std::unique_ptr<Decoder> decoder, std::string error) {
  preparing_ = false;
  if (!decoder) {
    playWhenPrepared_ = false;
    Log::Error("[Video] " + error);
    ErrorReceived.Invoke(error);
    return;
  }
  decoder_ = std::move(decoder);
  time_ = 0.0;
  framesDecoded_ = 0;
  audioFramesDecoded_ = 0;
  PrepareCompleted.Invoke();
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    playing_ = true;
    DecodeUntil(time_);  // the first picture is there as soon as playback starts
  }
}

bool VideoPlayer::IsPrepared() const { return decoder_ != nullptr; }

void VideoPlayer::Play() {
  if (!decoder_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  if (!playing_) {
    playing_ = true;
    DecodeUntil(time_);
  }
}

void VideoPlayer::Pause() {
  playing_ = false;
  playWhenPrepared_ = false;
}

// Closes the file, so the next Play() opens it again from the start; `frame_` keeps the last
// picture.
void VideoPlayer::Stop() {
  playing_ = false;
  playWhenPrepared_ = false;
  if (preparing_) {
    // Forget the open in flight: a new token makes its completion a no-op.
    self_ = std::make_shared<VideoPlayer*>(this);
    preparing_ = false;
  }
  decoder_.reset();
  time_ = 0.0;
  framesDecoded_ = 0;
  audioFramesDecoded_ = 0;
}

double VideoPlayer::Length() const {
  if (!decoder_) return 0.0;
  // Without a length in the file, this is the end of the latest picture shown so far, so it grows
  // during playback.
  return decoder_->length > 0 ? decoder_->length : decoder_->lastFrameEnd;
}
double VideoPlayer::FrameRate() const { return decoder_ ? decoder_->frameRate : 0.0; }
int VideoPlayer::Width() const { return decoder_ && decoder_->video ? decoder_->video->width : 0; }
int VideoPlayer::Height() const { return decoder_ && decoder_->video ? decoder_->video->height : 0; }
bool VideoPlayer::HasAudio() const { return decoder_ && decoder_->audio; }

size_t VideoPlayer::AudioFramesAvailable() const {
  if (!decoder_) return 0;
  return (decoder_->pcm.size() - decoder_->pcmRead) / kAudioChannels;
}

size_t VideoPlayer::ReadAudio(std::span<float> out) {
  if (!decoder_) return 0;
  size_t frames = std::min(out.size() / kAudioChannels, AudioFramesAvailable());
  // Nothing decoded yet (or no room) is common at a video's start: the queue may hold no storage,
  // and copying from it, even nothing, is undefined.
  if (frames == 0) return 0;
  auto& d = *decoder_;
  std::memcpy(out.data(), d.pcm.data() + d.pcmRead, frames * kAudioChannels * sizeof(float));
  d.pcmRead += frames * kAudioChannels;
  // The read part is cut off once it is over 65536 floats and more than half the buffer, so fewer
  // floats are moved than dropped. With 70000 of 100000 read, 30000 move; with 70000 of 150000 it
  // waits.
  if (d.pcmRead > (size_t{1} << 16) && d.pcmRead * 2 > d.pcm.size()) {
    d.pcm.erase(d.pcm.begin(), d.pcm.begin() + static_cast<std::ptrdiff_t>(d.pcmRead));
    d.pcmRead = 0;
  }
  return frames;
}

void VideoPlayer::Update(double deltaSeconds) {
  if (!playing_ || !decoder_) return;
  time_ += std::max(0.0, deltaSeconds);
  bool more = DecodeUntil(time_);
  // The end needs both tracks to have nothing left and the clock to have reached the length, so
  // the last picture stays for its full time.
  if (more || time_ < Length()) return;
  LoopPointReached.Invoke();
  if (!decoder_) return;  // a handler stopped us
  if (looping_) {
    // The time past the end is carried into the next round, so loops do not drift: at 10.02 s of a
    // 10 s video, the next round starts at 0.02. The fmod handles a step longer than the whole
    // video.
    double over = std::max(0.0, time_ - Length());
    Rewind();
    time_ = Length() > 0 ? std::fmod(over, Length()) : 0.0;
    DecodeUntil(time_);
  } else {
    playing_ = false;
    time_ = Length();
  }
}

void VideoPlayer::Rewind() {
  if (!decoder_->Rewind()) Log::Warning("[Video] cannot rewind " + url_.string());
  time_ = 0.0;
  framesDecoded_ = 0;
  audioFramesDecoded_ = 0;
}

bool VideoPlayer::DecodeUntil(double t) {
  Decoder& d = *decoder_;
  const double audioTarget = t + kAudioLeadSeconds;
  // Each pass shows the pictures that are due, then reads at most one packet. The 1e-6 lets a
  // picture timed exactly at `t` count as due despite rounding.
  while (true) {
    // Show every picture that is due (the last one stays on screen).
    while (d.videoPending && d.FrameTime(d.videoFrame) <= t + 1e-6) {
      AVFrame* f = d.videoFrame;
      d.sws = sws_getCachedContext(d.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                   f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (d.sws && f->width > 0 && f->height > 0) {
        if (frame_.width != f->width || frame_.height != f->height || frame_.format != PixelFormat::RGBA32)
          frame_ = Picture(f->width, f->height, PixelFormat::RGBA32);
        uint8_t* dst[4] = {frame_.pixels.data(), nullptr, nullptr, nullptr};
        int stride[4] = {static_cast<int>(frame_.RowBytes()), 0, 0, 0};
        sws_scale(d.sws, f->data, f->linesize, 0, f->height, dst, stride);
      }
      double duration = d.frameRate > 0 ? 1.0 / d.frameRate : 0.0;
      d.lastFrameEnd = std::max(d.lastFrameEnd, d.FrameTime(f) + duration);
      av_frame_unref(f);
      d.videoPending = false;
      ++framesDecoded_;
      FrameReady.Invoke();
    }
    if (d.videoEof && !d.videoPending && d.audioEof) return false;
    // One decoded picture is held back at a time. Sound is wanted until it leads the clock: at `t`
    // 1.0 and 48000 Hz, until 1.25 * 48000 = 60000 frames are decoded.
    bool videoNeed = !d.videoEof && !d.videoPending;
    bool audioNeed = !d.audioEof && static_cast<double>(audioFramesDecoded_) / preparedRate_ < audioTarget;
    if (!videoNeed && !audioNeed) return true;
    if (videoNeed) {
      int rc = avcodec_receive_frame(d.video, d.videoFrame);
      if (rc == 0) {
        d.videoPending = true;
        d.FeedVideo();
        continue;
      }
      // Any answer but EAGAIN, an error included, ends the picture track; the sound plays on.
      if (rc != AVERROR(EAGAIN)) {
        d.videoEof = true;
        continue;
      }
      d.FeedVideo();
    }
    // The next packet may belong to either track, so reading for sound can pile up video packets;
    // they wait in `videoPackets` until the decoder takes them.
    bool read = d.ReadPacket();
    audioFramesDecoded_ += static_cast<int64_t>(d.DrainAudio());
    if (!read && d.demuxEof) {
      // Nothing left to read: let the decoders give out what they hold, then we are done.
      if (videoNeed) {
        int rc = avcodec_receive_frame(d.video, d.videoFrame);
        if (rc == 0) d.videoPending = true;
        else if (rc == AVERROR(EAGAIN) && !d.videoPackets.empty()) d.FeedVideo();
        else d.videoEof = true;
      }
      if (!d.videoPending && d.videoEof && d.audioEof) return false;
    }
  }
}

}  // namespace engine
