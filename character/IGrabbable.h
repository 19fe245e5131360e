#pragma once
// Implemented by a level object's component that wants to know when figures hold it. Of the
// components on the held object and its parents, only the first implementing this (searched
// upward from the held object) is told; it hears once per holding period, whatever the number
// of hands and figures in between.
class IGrabbable {
 public:
  virtual ~IGrabbable() = default;
  /// The first hand of any figure took hold of the object.
  virtual void OnGrab() = 0;
  /// The last hand of any figure let go.
  virtual void OnRelease() = 0;
};
