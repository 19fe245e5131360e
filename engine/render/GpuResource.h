#pragma once
// What a mesh or texture remembers of its copy on the graphics device: the device it was uploaded
// to (a serial, so a handle from a device that is gone is never used on a new one), the handle and
// the content version that was uploaded.
#include <cstdint>

namespace engine {

struct GpuResource {
  uint64_t device = 0;     // serial of the device that holds the copy; 0: none
  uint32_t handle = 0;
  uint64_t uploaded = 0;   // content version the copy holds
};

}  // namespace engine

namespace engine {

enum class GpuKind { Mesh, Texture, RenderTexture };
/// Frees the device copy when its device is still the live one; clears the record either way.
void ReleaseGpuResource(GpuResource& r, GpuKind kind);

}  // namespace engine
