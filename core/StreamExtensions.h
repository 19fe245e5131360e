#pragma once
// Vectors and rotations in binary streams: each component a 32-bit little-endian float
// (developer recordings). A short read leaves the stream failed and the missing parts zero.
#include <istream>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

struct StreamExtensions {
  static void Write(std::ostream& writer, const engine::Vector3& v);
  static engine::Vector3 ReadVector3(std::istream& reader);
  /// x, y, z, w.
  static void Write(std::ostream& writer, const engine::Quaternion& q);
  static engine::Quaternion ReadQuaternion(std::istream& reader);
  static void WriteFloat(std::ostream& writer, float v);
  static float ReadFloat(std::istream& reader);
};
