#pragma once
// Saved rest poses of a level's physical objects, read from one text resource per level (the
// resource's file name without extension is the level's name) and handed to the level's
// RestartableRigid components on request, which move their bodies there and put them to sleep.
//
// Text format: records of four lines, one after the other from the first line; each line ends
// with a carriage return and a line feed, the last one included, so a text of m records has
// 4m + 1 lines when split at line feeds (the last one empty):
//   restartable-rigid name or path
//   rigid-body path within it ("A/B/C", names from the root down)
//   (x, y, z)            world position
//   (x, y, z, w)         world rotation
// Trailing white space of every line is dropped (so a file with bare line feeds reads the same);
// numbers use "." whatever the locale, with optional sign and exponent.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class LevelPhysicsInfo : public engine::Component {
 public:
  struct SavedRigidBodyInfo {
    std::string restartableRigidName;
    std::string rigidBodyName;
    engine::Vector3 pos;
    engine::Quaternion rot;
    SavedRigidBodyInfo(std::string savedRestartableRigidName, std::string savedRigidBodyName, engine::Vector3 savedPos,
                       engine::Quaternion savedRot)
        : restartableRigidName(std::move(savedRestartableRigidName)),
          rigidBodyName(std::move(savedRigidBodyName)),
          pos(savedPos),
          rot(savedRot) {}
  };
  /// What a malformed text throws from Parse.
  struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  /// Resource names of the pose texts (under assets/).
  std::vector<std::string> levels;
  /// Level name to its poses, for the whole run.
  static inline std::map<std::string, std::vector<SavedRigidBodyInfo>> levelInfos;

  /// Parses every listed text in order and stores its poses under its level name (replacing an
  /// earlier list of that name). A missing or malformed text is logged and stores nothing;
  /// the texts before it keep their entries.
  void OnFirstFrame() override;
  /// The poses of one text, in text order. Throws FormatError for a line count that is not
  /// 4m + 1 or a line that does not read.
  static std::vector<SavedRigidBodyInfo> Parse(std::string_view text);
  /// The level name of a resource name: its file name without extension.
  static std::string LevelNameOf(std::string_view resource);
  /// Hands each saved pose of the level, in order, to the RestartableRigid on the active object
  /// of that name or path; records without one are skipped. Nothing for an unknown level.
  static void SetSavedRigidBodies(const std::string& levelName);
};
