#pragma once
// Weighted moving averages over short histories owned by the caller (mouse-look smoothing).
// The Smooth/Fill operations keep the newest value first (index 0); PushValue, Average and
// Unpush keep the newest value last.
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

class Smoothing {
 public:
  /// 0.4, 0.3, 0.2, 0.1.
  static std::span<const float> smoothingKernel();
  /// 10, 9, ..., 1.
  static std::span<const float> smoothingKernelMid();
  /// (30 - i)^2 (i + 1): 900, 1682, 2352, ..., 30.
  static std::span<const float> smoothingKernelBig();
  /// 1 + 0.1 i, 1000 entries.
  static std::span<const float> decayKernel();

  /// Inserts `value` first, drops the oldest entry once the history is longer than the kernel,
  /// and returns the kernel-weighted mean of the entries present.
  static float SmoothValue(std::vector<float>& array, float value, std::span<const float> kernel);
  static float SmoothValue(std::vector<float>& array, float value);
  static float SmoothValueMid(std::vector<float>& array, float value);
  static float SmoothValueBig(std::vector<float>& array, float value);
  static engine::Vector3 SmoothValue(std::vector<engine::Vector3>& array, const engine::Vector3& value,
                                     std::span<const float> kernel);
  static engine::Vector3 SmoothValue(std::vector<engine::Vector3>& array, const engine::Vector3& value);
  static engine::Vector3 SmoothValueMid(std::vector<engine::Vector3>& array, const engine::Vector3& value);
  static engine::Vector3 SmoothValueBig(std::vector<engine::Vector3>& array, const engine::Vector3& value);

  /// Replaces the history by `value` once per kernel entry; returns `value`.
  static float FillValue(std::vector<float>& array, float value, std::span<const float> kernel);
  static float FillValue(std::vector<float>& array, float value);
  static float FillValueMid(std::vector<float>& array, float value);
  static float FillValueBig(std::vector<float>& array, float value);
  static float FillValue(std::vector<float>& array, float value, int count);

  /// Drops the oldest entries until fewer than `maxCount` remain, then appends `value`.
  static void PushValue(std::vector<float>& array, float value, int maxCount);
  /// Mean of up to `take` entries ending `delay` entries before the newest; the oldest entry
  /// when `delay` reaches back past it; 0 for an empty history.
  static float Average(const std::vector<float>& array, int delay, int take);
  /// Removes up to `samples` newest entries.
  static void Unpush(std::vector<float>& array, int samples);
};
