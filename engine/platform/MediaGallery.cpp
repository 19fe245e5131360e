/*
 * Answers permission and picker requests from stored settings, an environment variable or a dialog
 * hook. The answer is settled during the call, but its callback goes through MainThreadQueue and
 * runs at a later Poll().
 */
#include "engine/platform/MediaGallery.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {

MediaGallery& MediaGallery::Instance() {
  static MediaGallery gallery;
  return gallery;
}

void MediaGallery::RequestPermission(std::function<void(StoragePermission)> done) {
  // A refusal sticks: requestAnswer_ counts only while nothing has been asked.
  if (permission_ == StoragePermission::NotYetAsked) permission_ = requestAnswer_;
  StoragePermission answer = permission_;
  MainThreadQueue::Instance().Post([done, answer] {
    if (done) done(answer);
  });
}

bool MediaGallery::PickImage(const std::string& title, const std::string& mimeType,
                             std::function<void(std::optional<std::filesystem::path>)> done) {
  if (permission_ != StoragePermission::Granted) return false;
  std::optional<std::filesystem::path> path = pickedPath_;
  if (!path) {
    const char* env = std::getenv("FLOPPET_GALLERY_IMAGE");
    if (env && *env) path = std::filesystem::path(env);
  }
  // The dialog is the last resort and runs inside this call, so it holds the caller up.
  if (!path && fileDialog_) path = fileDialog_(title);
  Log::Info("[Gallery] picker for " + mimeType + (path ? " answered" : " cancelled"));
  MainThreadQueue::Instance().Post([done, path] {
    if (done) done(path);
  });
  return true;
}

std::optional<Picture> MediaGallery::LoadImageAtPath(const std::filesystem::path& path, int maxSize) {
  ImageLimits limits;
  if (maxSize > 0) {
    // Lowers the limits and does not scale: with maxSize 512, a 600x400 picture is refused.
    limits.maxWidth = std::min(limits.maxWidth, maxSize);
    limits.maxHeight = std::min(limits.maxHeight, maxSize);
  }
  return ImageCodec::LoadFile(path, limits);
}

}  // namespace engine
