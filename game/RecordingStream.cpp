/*
 * Turns integers, floats, vectors and quaternions into bytes and back. Everything ends in WriteInt
 * or ReadInt, which fix the byte order, and the Serialize overloads choose between them by the
 * stream's direction. Reader and writer must therefore visit the same values in the same order,
 * since no type tags are stored.
 */
#include "game/RecordingStream.h"

#include <bit>
#include <cstring>

RecordingStream::RecordingStream(int32_t v, bool write, std::vector<uint8_t> bytes)
    : version(v), write_(write), bytes_(std::move(bytes)) {
  if (write_) position_ = bytes_.size();
  // When reading, this replaces the version passed in with the one found in the data.
  Serialize(version);
}

bool RecordingStream::Seek(size_t position) {
  if (position > bytes_.size()) return false;
  position_ = position;
  return true;
}

// Appends at the end even after a Seek, and moves the position there. The shifts make the result
// independent of the machine: 258 becomes the bytes 2, 1, 0, 0.
void RecordingStream::WriteInt(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  position_ = bytes_.size();
}

int32_t RecordingStream::ReadInt() {
  // A tail of one to three bytes is dropped, not read as part of a number.
  if (Remaining() < 4) {
    position_ = bytes_.size();
    return 0;
  }
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[position_ + static_cast<size_t>(i)]) << (8 * i);
  position_ += 4;
  return static_cast<int32_t>(u);
}

// The bit pattern is stored, not a rounded number, so a float comes back exactly.
void RecordingStream::WriteFloat(float v) { WriteInt(static_cast<int32_t>(std::bit_cast<uint32_t>(v))); }
float RecordingStream::ReadFloat() { return std::bit_cast<float>(static_cast<uint32_t>(ReadInt())); }

void RecordingStream::WriteVector3(const engine::Vector3& v) {
  WriteFloat(v.x);
  WriteFloat(v.y);
  WriteFloat(v.z);
}

engine::Vector3 RecordingStream::ReadVector3() {
  engine::Vector3 v;
  v.x = ReadFloat();
  v.y = ReadFloat();
  v.z = ReadFloat();
  return v;
}

void RecordingStream::WriteQuaternion(const engine::Quaternion& q) {
  WriteFloat(q.x);
  WriteFloat(q.y);
  WriteFloat(q.z);
  WriteFloat(q.w);
}

engine::Quaternion RecordingStream::ReadQuaternion() {
  engine::Quaternion q;
  q.x = ReadFloat();
  q.y = ReadFloat();
  q.z = ReadFloat();
  q.w = ReadFloat();
  return q;
}

void RecordingStream::Serialize(int32_t& v) {
  if (write_) WriteInt(v);
  else v = ReadInt();
}

void RecordingStream::Serialize(float& v) {
  if (write_) WriteFloat(v);
  else v = ReadFloat();
}

void RecordingStream::Serialize(engine::Vector3& v) {
  if (write_) WriteVector3(v);
  else v = ReadVector3();
}

void RecordingStream::Serialize(engine::Quaternion& q) {
  if (write_) WriteQuaternion(q);
  else q = ReadQuaternion();
}
