#pragma once
// Stand-in for the phone's media gallery: the storage read permission, the image picker and
// loading a picked image. The permission is granted unless a test scripts otherwise. The picker
// answers with the path set by `SetPickedImagePath` (or $FLOPPET_GALLERY_IMAGE), else asks the
// file dialog hook the user interface may install, else reports a cancelled pick.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Picture.h"
#include "engine/platform/ImageCodec.h"

namespace engine {

/// The numbers are those the start-up screen stores.
enum class StoragePermission { Refused = 0, Granted = 1, NotYetAsked = 2 };

class MediaGallery {
 public:
  static MediaGallery& Instance();

  /// The current answer, without asking the player.
  StoragePermission CheckPermission() const { return permission_; }
  /// Asks the player; `done` gets the answer on the main thread. When the state is "not yet
  /// asked" the scripted request answer becomes the new state.
  void RequestPermission(std::function<void(StoragePermission)> done);
  /// Scripting (tests): the current state and what a request will answer.
  void SetPermission(StoragePermission state) { permission_ = state; }
  void SetRequestAnswer(StoragePermission answer) { requestAnswer_ = answer; }

  /// Opens the picker for `mimeType` ("image/*"); `done` gets the path, or nullopt when the
  /// pick was cancelled, on the main thread. Returns false (and calls nothing) when the picker
  /// cannot open because the permission is not granted.
  bool PickImage(const std::string& title, const std::string& mimeType,
                 std::function<void(std::optional<std::filesystem::path>)> done);
  void SetPickedImagePath(std::optional<std::filesystem::path> path) { pickedPath_ = std::move(path); }
  void SetFileDialog(std::function<std::optional<std::filesystem::path>(const std::string& title)> dialog) {
    fileDialog_ = std::move(dialog);
  }

  /// Loads a picked picture; `maxSize` > 0 caps its larger side (0: the decoder's own limits).
  static std::optional<Picture> LoadImageAtPath(const std::filesystem::path& path, int maxSize = 0);

 private:
  StoragePermission permission_ = StoragePermission::Granted;
  StoragePermission requestAnswer_ = StoragePermission::Granted;
  std::optional<std::filesystem::path> pickedPath_;
  std::function<std::optional<std::filesystem::path>(const std::string&)> fileDialog_;
};

}  // namespace engine
