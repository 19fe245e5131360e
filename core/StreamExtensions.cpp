/*
 * Stores floats as four bytes, lowest byte first, whatever the byte order of the machine. Vectors
 * and quaternions are written as consecutive floats, so readers must take the components in the
 * same order.
 */
#include "core/StreamExtensions.h"

#include <cstdint>
#include <cstring>

// Shifting the bit pattern fixes the order: 1.0f is 0x3F800000 and is written as 00 00 80 3F.
void StreamExtensions::WriteFloat(std::ostream& w, float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  char b[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
               static_cast<char>(bits >> 24)};
  w.write(b, 4);
}

// A short read gives 0, which looks like a stored zero; only the stream's state tells them apart.
float StreamExtensions::ReadFloat(std::istream& r) {
  unsigned char b[4] = {0, 0, 0, 0};
  r.read(reinterpret_cast<char*>(b), 4);
  if (r.gcount() != 4) return 0.0f;
  uint32_t bits = uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
  float v = 0.0f;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void StreamExtensions::Write(std::ostream& w, const engine::Vector3& v) {
  WriteFloat(w, v.x);
  WriteFloat(w, v.y);
  WriteFloat(w, v.z);
}

engine::Vector3 StreamExtensions::ReadVector3(std::istream& r) {
  engine::Vector3 v;
  v.x = ReadFloat(r);
  v.y = ReadFloat(r);
  v.z = ReadFloat(r);
  return v;
}

void StreamExtensions::Write(std::ostream& w, const engine::Quaternion& q) {
  WriteFloat(w, q.x);
  WriteFloat(w, q.y);
  WriteFloat(w, q.z);
  WriteFloat(w, q.w);
}

// If the stream has already ended, all four components are 0, which is not the identity rotation.
engine::Quaternion StreamExtensions::ReadQuaternion(std::istream& r) {
  engine::Quaternion q;
  q.x = ReadFloat(r);
  q.y = ReadFloat(r);
  q.z = ReadFloat(r);
  q.w = ReadFloat(r);
  return q;
}
