#pragma once
// A developer tool on the figure's ragdoll object: key P records 1061 physics steps of the body
// parts' poses and writes 1000 of them, blended at the seam into a loop, as JSON records to
// "ragdoll-HHmmss.txt".
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Ragdoll;
struct FloppetSegment;

class RagdollExport : public engine::Component {
 public:
  static constexpr int kFrames = 1000;
  static constexpr int kBlendFrames = 60;
  /// Steps recorded before writing: the loop and its blend, plus one.
  static constexpr int kRecordedFrames = kFrames + kBlendFrames + 1;

  struct SerializedTransform {
    std::string name;
    engine::Vector3 pos;
    engine::Quaternion rot;
    SerializedTransform Lerp(const SerializedTransform& other, float t) const;
  };
  struct SerializedFrame {
    int frame = 0;
    std::vector<SerializedTransform> objects;
    SerializedFrame Lerp(const SerializedFrame& other, float t) const;
    /// {"frame":0,"objects":[{"name":...,"pos":[x,y,z],"rot":[x,y,z,w]},...]}
    std::string ToJson() const;
  };

  engine::Ref<Ragdoll> ragdoll;
  std::map<std::string, engine::Quaternion> initialRot;
  std::string filename;
  bool writing = false;
  std::vector<SerializedFrame> frames;
  /// Where the export is written (empty: the working directory).
  std::string folder;

  void OnBuilt() override;
  void FrameTick() override;
  void PhysicsTick() override;

  /// Key P: a new export named after the local time.
  void Start();
  /// Records one step, or writes the export once enough steps are in.
  void Step();

 private:
  std::array<const FloppetSegment*, 12> Parts() const;
  void Write();
  void TakeInitialRotations();
  bool IsHips(const FloppetSegment& part) const;
};
