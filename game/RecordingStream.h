#pragma once
// The transform recording's byte format: a little-endian int32 version, then frames of float32
// values. One object both writes and reads, by its direction, so a frame's layout is written once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class RecordingStream {
 public:
  static constexpr int32_t CURRENT_VERSION = 1;

  /// Writing: appends to `bytes` and writes `version` first. Reading: reads the version from
  /// `bytes` (a recording too short for one reads as version 0).
  RecordingStream(int32_t version, bool write, std::vector<uint8_t> bytes = {});

  int32_t version = 0;
  bool isWriting() const { return write_; }
  bool isReading() const { return !write_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  size_t Position() const { return position_; }
  /// Moves the read position; false (position unchanged) beyond the end of the data.
  bool Seek(size_t position);
  size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ >= bytes_.size(); }

  void Serialize(int32_t& v);
  void Serialize(float& v);
  void Serialize(engine::Vector3& v);
  void Serialize(engine::Quaternion& v);

  void WriteInt(int32_t v);
  void WriteFloat(float v);
  void WriteVector3(const engine::Vector3& v);
  void WriteQuaternion(const engine::Quaternion& q);
  /// Reads past the end give 0 and leave the position at the end.
  int32_t ReadInt();
  float ReadFloat();
  engine::Vector3 ReadVector3();
  engine::Quaternion ReadQuaternion();

 private:
  bool write_ = false;
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};
