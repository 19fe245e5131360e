/*
 * Records the local poses of the figure's object tree into a byte stream and plays them back onto
 * the tree. Physics steps drive the recording, AfterFrameTick drives the playback, and one
 * Serialize serves both directions, so their layouts cannot drift apart. A frame is a bare run of
 * poses in the order of the transforms list, without names, so a recording fits only a tree that
 * yields the same objects in the same order. State and stream are set and cleared together: there
 * is a stream while recording or playing and none when idle.
 */
#include "game/RecordingManager.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "character/Floppet.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/DeveloperKeys.h"
#include "game/RecordingStream.h"

RecordingKeys RecordingKeys::FromKeyboard() {
  RecordingKeys k;
  // Without an input system the default-constructed keys are returned.
  if (!engine::Input::HasInstance()) return k;
  const engine::Input& in = engine::Input::Instance();
  const DeveloperKeys& keys = DeveloperKeys::Shared();
  k.begin = keys.Down(in, "Capture Begin");
  k.end = keys.Down(in, "Capture End");
  k.play = keys.Down(in, "Capture Play");
  k.stop = keys.Down(in, "Capture Stop");
  return k;
}

RecordingManager::RecordingManager() = default;
// Defaulted here, where RecordingStream is a complete type, as the unique_ptr holding it needs in
// order to delete it.
RecordingManager::~RecordingManager() = default;

float RecordingManager::FramesPerSecond() {
  const float step = engine::Engine::HasInstance() ? engine::Engine::Instance().fixedDeltaTime : 0.02f;
  // One frame every second step: 25 frames a second at the game's 0.02 s step.
  return step > 0.0f ? 1.0f / (2.0f * step) : 0.0f;
}

// Finds the byte where the frame nearest to a time starts, counting the four bytes that precede
// the first frame. At 25 frames a second, 1.0 s gives frame 25, so the offset is 4 plus 25 times
// the size of one whole frame.
size_t RecordingManager::FrameOffset(float startingTime, size_t transformCount) {
  const float r = std::nearbyint(startingTime * FramesPerSecond());  // halves to the even frame
  // Written as a negation so that NaN, like a negative time, also leads to the first frame.
  if (!(r >= 0.0f)) return 4;
  return 4 + static_cast<size_t>(r) * transformCount * transformFrameBytes;
}

std::string RecordingManager::FilePath() const {
  return folder.empty() ? std::string(kFileName) : (std::filesystem::path(folder) / kFileName).string();
}

void RecordingManager::OnFirstFrame() {
  if (Floppet* f = Floppet::instance.Get()) roots.emplace_back(&f->GetObject());
  CollectTransforms();
}

void RecordingManager::CollectTransforms() {
  transforms.clear();
  // Visits a parent before its children, depth first. This order is the layout of a frame, so
  // changing it would put the poses of existing recordings on the wrong objects. The lambda takes
  // itself as a parameter because it cannot name itself.
  auto add = [this](auto& self, engine::Object& o) -> void {
    transforms.emplace_back(&o);
    for (engine::Object* c : o.Children()) self(self, *c);
  };
  for (const auto& r : roots)
    if (engine::Object* o = r.Get()) add(add, *o);
}

void RecordingManager::EnsureTransforms() {
  // Roots destroyed since the last use are dropped first; otherwise a list of dead references
  // would not count as empty and the current figure would not be picked up.
  std::erase_if(roots, [](const engine::Ref<engine::Object>& r) { return !r; });
  if (roots.empty()) {
    // The tool rides on the game root, where no figure exists yet when it starts.
    if (Floppet* f = Floppet::instance.Get()) roots.emplace_back(&f->GetObject());
  }
  CollectTransforms();
}

void RecordingManager::PhysicsTick() {
  const int f = frame++;
  // BeginRecording sets the counter to 0, so the next step is recorded, then every second one
  // after it: 0, 2, 4 and so on.
  if (f % 2 != 0 || state != RecorderState::Recording || !stream) return;
  // At the size limit whole frames are left out, so the data never ends inside one. The state
  // stays Recording, and EndRecording still writes what was gathered.
  if (stream->Bytes().size() + transforms.size() * transformFrameBytes > kMaxRecordingBytes) return;
  Serialize(*stream);
}

void RecordingManager::Keys(const RecordingKeys& keys) {
  // Keys pressed in the same frame all act, in this order, so a stop has the last word.
  if (keys.begin) BeginRecording();
  if (keys.end) EndRecording();
  if (keys.play) BeginPlayback();
  if (keys.stop) EndPlayback();
}

void RecordingManager::AfterFrameTick() {
  // Keys come first, so a playback started by key shows its first frame in this same call.
  Keys(RecordingKeys::FromKeyboard());
  if (state == RecorderState::Playing) ReadFrame();
}

void RecordingManager::BeginRecording() {
  EnsureTransforms();
  frame = 0;
  state = RecorderState::Recording;
  stream = std::make_unique<RecordingStream>(RecordingStream::CURRENT_VERSION, true);
}

void RecordingManager::EndRecording() {
  if (state != RecorderState::Recording || !stream) return;  // nothing recorded, nothing written
  std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
  const auto& bytes = stream->Bytes();
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) engine::Log::Error("Recording not written: " + FilePath());
  state = RecorderState::Idle;
  stream.reset();
}

void RecordingManager::SetFigureEnabled(bool on) {
  if (Floppet* f = Floppet::instance.Get()) f->SetEnabled(on);
}

bool RecordingManager::StartPlaying(std::vector<uint8_t> data) {
  EnsureTransforms();
  SetFigureEnabled(false);
  state = RecorderState::Playing;
  stream = std::make_unique<RecordingStream>(RecordingStream::CURRENT_VERSION, false, std::move(data));
  // Comes after EnsureTransforms, because it walks the list collected there.
  StripBehaviors();
  return true;
}

bool RecordingManager::BeginPlayback() {
  std::ifstream in(FilePath(), std::ios::binary);
  if (!in) {
    engine::Log::Warning("No recording to play: " + FilePath());
    return false;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  frame = 0;
  return StartPlaying(std::move(data));
}

bool RecordingManager::BeginPlayback(std::vector<uint8_t> data, float startingTime) {
  // The offset depends on the number of transforms, so they are collected before it is worked out.
  // The checks then run before the figure is disabled or any component is destroyed.
  EnsureTransforms();
  const size_t offset = FrameOffset(startingTime, transforms.size());
  if (data.size() < 4 || offset >= data.size()) {
    engine::Log::Warning("Recording clip starts beyond its data: " + std::to_string(startingTime) + " s");
    return false;
  }
  time = startingTime;
  StartPlaying(std::move(data));
  // StartPlaying creates the stream, so the jump to the starting frame can only follow it.
  stream->Seek(offset);
  return true;
}

void RecordingManager::EndPlayback() {
  SetFigureEnabled(true);
  state = RecorderState::Idle;
  stream.reset();
}

void RecordingManager::ReadFrame() {
  if (!stream) return;
  // Data that ends inside a frame ends the playback where it runs out.
  if (stream->Remaining() < transforms.size() * transformFrameBytes) {
    EndPlayback();
    return;
  }
  Serialize(*stream);
  // Ends the playback along with its last frame instead of one call later.
  if (stream->AtEnd()) EndPlayback();
}

void RecordingManager::Serialize(RecordingStream& rs) {
  for (const auto& ref : transforms) {
    engine::Object* o = ref.Get();
    // A destroyed object still takes its place in the frame: writing stores a zero position and
    // the identity, reading consumes the bytes and drops them. Leaving it out would shift the
    // poses of all objects after it.
    engine::Vector3 p = o ? o->GetTransform().LocalPosition() : engine::Vector3::zero();
    engine::Quaternion q = o ? o->GetTransform().LocalRotation() : engine::Quaternion::identity();
    rs.Serialize(p);
    rs.Serialize(q);
    if (rs.isReading() && o) {
      o->GetTransform().SetLocalPosition(p);
      o->GetTransform().SetLocalRotation(q);
    }
  }
}

// Removes the components that could move or change the objects while recorded poses are applied.
// Renderers and mesh filters stay so that the figure remains visible, and bodies become kinematic
// so that physics does not pull against the poses.
void RecordingManager::StripBehaviors() {
  auto& eng = engine::Engine::Instance();
  for (const auto& ref : transforms) {
    engine::Object* o = ref.Get();
    if (!o) continue;
    std::vector<engine::Component*> doomed;
    for (const auto& c : o->Components()) {
      engine::Component* comp = c.get();
      if (comp == this || dynamic_cast<engine::MeshRenderer*>(comp) || dynamic_cast<engine::SkinnedMeshRenderer*>(comp) ||
          dynamic_cast<engine::MeshFilter*>(comp)) continue;
      if (auto* body = dynamic_cast<engine::RigidBody*>(comp)) {
        body->SetIsKinematic(true);
        continue;
      }
      // Disabled rather than destroyed, so that EndPlayback can enable the figure again.
      if (auto* figure = dynamic_cast<Floppet*>(comp)) {
        figure->SetEnabled(false);
        continue;
      }
      doomed.push_back(comp);
    }
    // Destroyed only after the loop above, since removing a component while walking the object's
    // list would upset the iteration.
    for (engine::Component* c : doomed) eng.DestroyImmediate(*c);
  }
}
