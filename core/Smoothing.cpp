/*
 * Computes weighted averages through one template, Smooth, which serves both floats and vectors
 * with a choice of fixed kernels. The histories belong to the caller, and nothing is stored here
 * but the kernels. Smooth puts new values at the front while PushValue appends them, so one
 * history must not be used with both.
 */
#include "core/Smoothing.h"

#include <algorithm>
#include <array>

namespace {

struct Kernels {
  std::array<float, 4> small{0.4f, 0.3f, 0.2f, 0.1f};
  std::array<float, 10> mid{};
  std::array<float, 30> big{};
  std::array<float, 1000> decay{};
  Kernels() {
    for (int i = 0; i < 10; ++i) mid[i] = static_cast<float>(10 - i);
    // The weight rises before it falls: the newest entry gets 900, the tenth gets 4410, the
    // largest, and the thirtieth 30. This kernel therefore lags behind sudden changes more than
    // the other two smoothing kernels.
    for (int i = 0; i < 30; ++i) big[i] = static_cast<float>((30 - i) * (30 - i) * (i + 1));
    for (int i = 0; i < 1000; ++i) decay[i] = 1.0f + 0.1f * static_cast<float>(i);
  }
};

// Built on the first call and kept until the program ends, so the spans handed out stay valid.
const Kernels& K() {
  static const Kernels k;
  return k;
}

// Dividing by the weights actually used keeps a short history from being pulled towards zero, and
// lets kernels have any total. With the small kernel, adding 3 to {1, 2} gives (1.2 + 0.3 + 0.4) /
// 0.9, about 2.11. An empty kernel returns the value itself.
template <typename T>
T Smooth(std::vector<T>& h, const T& value, std::span<const float> kernel) {
  h.insert(h.begin(), value);
  if (h.size() > kernel.size()) h.pop_back();
  // A history longer than the kernel (filled for a larger one) only has its newest entries read.
  size_t n = std::min(h.size(), kernel.size());
  T sum{};
  float weight = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    sum = sum + h[i] * kernel[i];
    weight += kernel[i];
  }
  return weight != 0.0f ? sum / weight : value;
}

}  // namespace

std::span<const float> Smoothing::smoothingKernel() { return K().small; }
std::span<const float> Smoothing::smoothingKernelMid() { return K().mid; }
std::span<const float> Smoothing::smoothingKernelBig() { return K().big; }
std::span<const float> Smoothing::decayKernel() { return K().decay; }

float Smoothing::SmoothValue(std::vector<float>& a, float v, std::span<const float> k) { return Smooth(a, v, k); }
float Smoothing::SmoothValue(std::vector<float>& a, float v) { return Smooth(a, v, smoothingKernel()); }
float Smoothing::SmoothValueMid(std::vector<float>& a, float v) { return Smooth(a, v, smoothingKernelMid()); }
float Smoothing::SmoothValueBig(std::vector<float>& a, float v) { return Smooth(a, v, smoothingKernelBig()); }

engine::Vector3 Smoothing::SmoothValue(std::vector<engine::Vector3>& a, const engine::Vector3& v,
                                       std::span<const float> k) {
  return Smooth(a, v, k);
}
engine::Vector3 Smoothing::SmoothValue(std::vector<engine::Vector3>& a, const engine::Vector3& v) {
  return Smooth(a, v, smoothingKernel());
}
engine::Vector3 Smoothing::SmoothValueMid(std::vector<engine::Vector3>& a, const engine::Vector3& v) {
  return Smooth(a, v, smoothingKernelMid());
}
engine::Vector3 Smoothing::SmoothValueBig(std::vector<engine::Vector3>& a, const engine::Vector3& v) {
  return Smooth(a, v, smoothingKernelBig());
}

float Smoothing::FillValue(std::vector<float>& a, float v, std::span<const float> k) {
  return FillValue(a, v, static_cast<int>(k.size()));
}
float Smoothing::FillValue(std::vector<float>& a, float v) { return FillValue(a, v, smoothingKernel()); }
float Smoothing::FillValueMid(std::vector<float>& a, float v) { return FillValue(a, v, smoothingKernelMid()); }
float Smoothing::FillValueBig(std::vector<float>& a, float v) { return FillValue(a, v, smoothingKernelBig()); }

// A full history of equal values makes later smoothing start from `v` instead of from a few
// samples. A negative count empties the history.
float Smoothing::FillValue(std::vector<float>& a, float v, int count) {
  a.assign(static_cast<size_t>(std::max(count, 0)), v);
  return v;
}

void Smoothing::PushValue(std::vector<float>& a, float v, int maxCount) {
  // The emptiness check keeps a maxCount below 1 from removing out of an empty list.
  while (!a.empty() && static_cast<long>(a.size()) >= maxCount) a.erase(a.begin());
  a.push_back(v);
}

// For {1, 2, 3, 4, 5} with delay 1 and take 2, end is 4 and start is 2, so the result is (3 + 4) /
// 2 = 3.5. A negative delay counts as 0, and a take of zero or less gives 0 unless the delay check
// has already returned the oldest entry.
float Smoothing::Average(const std::vector<float>& a, int delay, int take) {
  if (a.empty()) return 0.0f;
  long count = static_cast<long>(a.size());
  if (delay >= count) return a.front();
  long end = count - std::max(delay, 0);
  long start = std::max(end - static_cast<long>(take), 0L);
  if (start >= end) return 0.0f;
  float sum = 0.0f;
  for (long i = start; i < end; ++i) sum += a[static_cast<size_t>(i)];
  return sum / static_cast<float>(end - start);
}

void Smoothing::Unpush(std::vector<float>& a, int samples) {
  while (samples >= 1 && !a.empty()) {
    a.pop_back();
    --samples;
  }
}
