/*
 * Samples twelve ragdoll segments once per physics step, closes the samples into a loop and writes
 * them out as text. Start arms the recording and names the file. PhysicsTick then calls Step,
 * which stores one frame per call until 1061 are held; the call after that blends, writes and
 * disarms. Rotations are stored relative to those in initialRot, which are taken when the
 * component is built or, if there was no ragdoll then, at Start.
 */
#include "game/RagdollExport.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/DeveloperKeys.h"

namespace {

std::string Number(float v) {
  // The shortest form of a float takes about half of this, so the conversion cannot run out of
  // room and its error code is not checked.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back the same
  return std::string(buf, r.ptr);
}

// Puts a backslash before each quote and backslash, so that a name holding them does not end the
// JSON string early.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

RagdollExport::SerializedTransform RagdollExport::SerializedTransform::Lerp(const SerializedTransform& other, float t) const {
  return {name, engine::Vector3::Lerp(pos, other.pos, t), engine::Quaternion::Lerp(rot, other.rot, t)};
}

RagdollExport::SerializedFrame RagdollExport::SerializedFrame::Lerp(const SerializedFrame& other, float t) const {
  SerializedFrame out;
  out.frame = frame;
  // Objects are paired by index, not by name. That works because Step lists the segments of every
  // frame in the order of Parts(); the longer list is cut to the shorter.
  for (size_t i = 0; i < objects.size() && i < other.objects.size(); ++i) out.objects.push_back(objects[i].Lerp(other.objects[i], t));
  return out;
}

std::string RagdollExport::SerializedFrame::ToJson() const {
  std::string s = "{\"frame\":" + std::to_string(frame) + ",\"objects\":[";
  for (size_t i = 0; i < objects.size(); ++i) {
    const SerializedTransform& o = objects[i];
    if (i) s += ",";
    s += "{\"name\":" + Quoted(o.name) + ",\"pos\":[" + Number(o.pos.x) + "," + Number(o.pos.y) + "," + Number(o.pos.z) +
         "],\"rot\":[" + Number(o.rot.x) + "," + Number(o.rot.y) + "," + Number(o.rot.z) + "," + Number(o.rot.w) + "]}";
  }
  return s + "]}";
}

bool RagdollExport::IsHips(const FloppetSegment& part) const {
  // The ragdoll binds its parts by name with case ignored, so the hips are known by their slot.
  const Ragdoll* r = ragdoll.Get();
  return r && &part == &r->partHips;
}

std::array<const FloppetSegment*, 12> RagdollExport::Parts() const {
  const Ragdoll* r = ragdoll.Get();
  // Yields twelve null pointers, which the callers skip one by one.
  if (!r) return {};
  return {&r->partHips,     &r->partWaist,       &r->partChest,     &r->partHead,
          &r->partLeftArm,  &r->partLeftForearm, &r->partLeftThigh, &r->partLeftLeg,
          &r->partRightArm, &r->partRightForearm, &r->partRightThigh, &r->partRightLeg};
}

void RagdollExport::OnBuilt() { TakeInitialRotations(); }

void RagdollExport::TakeInitialRotations() {
  ragdoll = GetObject().GetComponent<Ragdoll>();
  // Away from a ragdoll (on the game root) the tool exports the player's figure of the moment.
  if (!ragdoll)
    if (Floppet* f = Floppet::instance.Get()) ragdoll = f->GetObject().GetComponentInChildren<Ragdoll>();
  initialRot.clear();
  for (const FloppetSegment* part : Parts()) {
    engine::Object* o = part ? part->transform.Get() : nullptr;
    if (!o) continue;
    const engine::Transform& t = o->GetTransform();
    // The hips use their world rotation, which carries the turn of the whole figure, while the
    // other parts are measured against their parents. Step must make the same choice for each
    // part, or its product with this inverse would mix two spaces.
    initialRot[o->Name()] = engine::Quaternion::Inverse(IsHips(*part) ? t.Rotation() : t.LocalRotation());
  }
}

void RagdollExport::FrameTick() {
  if (engine::Input::HasInstance() && DeveloperKeys::Shared().Down(engine::Input::Instance(), "Ragdoll Export")) Start();
}

void RagdollExport::Start() {
  if (initialRot.empty() || !ragdoll) TakeInitialRotations();  // the ragdoll came after this tool
  writing = true;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H%M%S", &local);
  filename = std::string("ragdoll-") + stamp + ".txt";
  // Pressing the key during a recording drops the steps taken so far and begins again from none.
  frames.clear();
}

void RagdollExport::PhysicsTick() {
  if (writing) Step();
}

void RagdollExport::Step() {
  if (static_cast<int>(frames.size()) >= kRecordedFrames) {
    // For example, i = 0 takes frame 1000 whole, i = 30 is half frame 30 and half frame 1030, and
    // i = 59 has only 1/60 of frame 1059. Going from frame 999 back to frame 0 therefore continues
    // as the recording did from 999 to 1000.
    writing = false;
    // Frame 0 becomes frame 1000 and the blend fades out over 60 frames: a seamless loop.
    for (int i = 0; i < kBlendFrames; ++i)
      frames[static_cast<size_t>(i)] =
          frames[static_cast<size_t>(i)].Lerp(frames[static_cast<size_t>(i + kFrames)], 1.0f - static_cast<float>(i) / kBlendFrames);
    Write();
    return;
  }
  SerializedFrame f;
  for (const FloppetSegment* part : Parts()) {
    engine::Object* o = part ? part->transform.Get() : nullptr;
    if (!o) continue;
    const engine::Transform& t = o->GetTransform();
    // A part still at its initial rotation comes out as the identity. One without an entry is
    // exported with its rotation unchanged.
    const engine::Quaternion base = initialRot.count(o->Name()) ? initialRot[o->Name()] : engine::Quaternion::identity();
    f.objects.push_back({o->Name(), t.Position(), base * (IsHips(*part) ? t.Rotation() : t.LocalRotation())});
  }
  frames.push_back(std::move(f));
}

void RagdollExport::Write() {
  const std::string path = folder.empty() ? filename : (std::filesystem::path(folder) / filename).string();
  // Appending keeps what a file of the same name already holds, and binary mode keeps the line
  // ends exactly as written below.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  for (int i = 0; i < kFrames; ++i) out << frames[static_cast<size_t>(i)].ToJson() << ",\r\n";
  out.flush();
  if (!out) engine::Log::Error("Ragdoll export not written: " + path);
}
