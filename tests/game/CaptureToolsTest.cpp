// The developer capture tools on a real figure: the transform recording's byte layout, its
// playback onto the stripped figure, the clip seek (from the step length, bound-checked), and the
// ragdoll pose export's loop of exactly 1000 records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "character/Floppet.h"
#include "character/Ragdoll.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "game/RagdollExport.h"
#include "game/RecordingManager.h"
#include "game/RecordingStream.h"
#include "tests/character/FigureFixture.h"
#include "tests/support/ExpectNear.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Vector3;
using floppet_test::ExpectNear;

TEST(RecordingStreamFormat, LittleEndianVersionThenFloats) {
  RecordingStream out(RecordingStream::CURRENT_VERSION, true);
  out.WriteFloat(1.0f);
  out.WriteVector3({-2.0f, 0.5f, 3.0f});
  // The first eight bytes hold the version as an int, 1 with its low byte first, and then 1.0f,
  // whose bits 0x3f800000 are stored as 00 00 80 3f.
  const std::vector<uint8_t> head(out.Bytes().begin(), out.Bytes().begin() + 8);
  EXPECT_EQ(head, (std::vector<uint8_t>{1, 0, 0, 0, 0x00, 0x00, 0x80, 0x3f}));
  // Four bytes of version plus four floats, one single and three from the vector, make 20.
  EXPECT_EQ(out.Bytes().size(), 4u + 4u * 4u);

  // The version passed to a reader is not kept: the 0 gives way to the 1 found in the data.
  // Construction also moves past those four bytes, so the next read yields the first float.
  RecordingStream in(0, false, out.Bytes());
  EXPECT_EQ(in.version, 1);
  EXPECT_EQ(in.ReadFloat(), 1.0f);
  ExpectNear(in.ReadVector3(), Vector3(-2.0f, 0.5f, 3.0f), 0.0f);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadFloat(), 0.0f) << "reading past the end gives 0";
  // One past the size, here 21, is refused.
  EXPECT_FALSE(in.Seek(in.Bytes().size() + 1));

  // Each value takes exactly its own four bytes, whatever follows.
  RecordingStream two(RecordingStream::CURRENT_VERSION, true);
  two.WriteInt(5);
  // -1 sets every bit of its four bytes, so a read of the 5 that strayed into its neighbour would
  // give a different number.
  two.WriteInt(-1);
  RecordingStream back(0, false, two.Bytes());
  EXPECT_EQ(back.ReadInt(), 5);
  EXPECT_EQ(back.ReadInt(), -1);
}

TEST(RecordingSeek, ComputedFromTheStepLength) {
  // The offset is the four version bytes plus frame times transforms times 28 bytes. A frame spans
  // two steps: at a step of 0.02, 2 seconds are 2 / 0.04 = 50 frames, giving 4 + 50 * 20 * 28 =
  // 28004. Negative times count as the start.
  struct Case {
    float step;
    float seconds;
    size_t transforms;
    size_t offset;
  };
  const Case cases[] = {
      {0.02f, 2.0f, 20, 4 + 50 * 20 * 28},   // 25 frames a second at the game's step
      {1.0f / 60, 2.0f, 20, 4 + 60 * 20 * 28},
      {0.02f, 0.02f, 10, 4},                 // half a frame rounds to the even 0
      {0.02f, 0.06f, 10, 4 + 2 * 10 * 28},   // one and a half rounds to the even 2
      {0.02f, 0.0f, 10, 4},
      {0.02f, -3.0f, 10, 4},
  };
  for (const Case& c : cases) {
    engine::Engine engine;
    // FrameOffset is passed no step length, so each case sets it on an engine of its own.
    engine.fixedDeltaTime = c.step;
    EXPECT_EQ(RecordingManager::FrameOffset(c.seconds, c.transforms), c.offset) << c.step << " " << c.seconds;
  }
}

class CaptureTools : public figure_test::FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    Floor();
    // The figure has to exist before the frame at the end of SetUp, when its tree is collected. It
    // starts above the floor so that the recordings contain movement.
    figure = &Make();
    figure->GetTransform().SetPosition({0, 1.2f, 0});
    manager = &engine.CreateObject("Recorder").AddComponent<RecordingManager>();
    manager->folder = folder.Path().string();
    engine.Frame();  // first frame: the figure's tree is collected
  }
  // Returns an empty vector when the file does not exist, which the tests use to see that nothing
  // was written. Binary mode keeps the bytes free of newline translation.
  std::vector<uint8_t> File() const {
    std::ifstream in(manager->FilePath(), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  floppet_test::TempFolder folder;
  Floppet* figure = nullptr;
  RecordingManager* manager = nullptr;
};

TEST_F(CaptureTools, TenStepsRecordFiveFrames) {
  const size_t n = manager->transforms.size();
  ASSERT_GT(n, 16u) << "the figure's whole tree";
  EXPECT_EQ(manager->transforms.front().Get(), &figure->GetObject());

  manager->Keys({.end = true});
  EXPECT_TRUE(File().empty()) << "ending without a recording writes nothing";

  manager->Keys({.begin = true});
  Steps(10);
  manager->Keys({.end = true});
  const std::vector<uint8_t> bytes = File();
  // Every second step is recorded, so ten steps give five frames. With 20 transforms the file
  // would be 4 + 5 * 28 * 20 = 2804 bytes.
  EXPECT_EQ(bytes.size(), 4 + 5 * 28 * n);
  EXPECT_EQ(bytes.at(0), 1);
  EXPECT_EQ(manager->state, RecordingManager::RecorderState::Idle);
}

TEST_F(CaptureTools, PlaybackMovesTheStrippedFigureUntilTheDataEnds) {
  manager->Keys({.begin = true});
  Steps(40);  // the figure falls onto the floor: 20 frames
  manager->Keys({.end = true});
  const std::vector<uint8_t> bytes = File();
  RecordingStream reader(0, false, bytes);
  const Vector3 firstHips = [&] {
    // The figure's root comes first: its local position of the first frame.
    return reader.ReadVector3();
  }();

  // Moved far from anything recorded, so a later match with the first frame can come only from the
  // playback.
  figure->GetTransform().SetPosition({50, 50, 50});
  manager->Keys({.play = true});
  ASSERT_EQ(manager->state, RecordingManager::RecorderState::Playing);
  EXPECT_FALSE(figure->Enabled());
  EXPECT_EQ(figure->GetObject().GetComponentInChildren<engine::Collider>(true), nullptr) << "colliders are stripped";
  engine::RigidBody* body = figure->GetObject().GetComponentInChildren<engine::RigidBody>(true);
  ASSERT_NE(body, nullptr) << "bodies stay";
  // A kinematic body is not moved by gravity or contacts, which would otherwise pull the figure
  // away from the played pose.
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(figure->GetObject().GetComponent<Floppet>(), figure) << "the figure's own component stays";
  EXPECT_EQ(figure->GetObject().GetComponentInChildren<Ragdoll>(true), nullptr) << "its muscles and ragdoll go";

  manager->ReadFrame();
  ExpectNear(figure->GetTransform().LocalPosition(), firstHips);
  // Frames are read by hand to count them: one above and 18 here make 19 of the 20, so playback
  // must still be running.
  for (int i = 0; i < 18; ++i) manager->ReadFrame();
  EXPECT_EQ(manager->state, RecordingManager::RecorderState::Playing);
  // Displaced again before the twentieth frame. The height check below tells whether that frame
  // was applied before playback ended, since otherwise y would still be 50.
  figure->GetTransform().SetLocalPosition({50, 50, 50});
  manager->ReadFrame();
  EXPECT_EQ(manager->state, RecordingManager::RecorderState::Idle) << "the last frame ends the playback";
  EXPECT_LT(figure->GetTransform().LocalPosition().y, 10.0f) << "after showing itself";
  EXPECT_TRUE(figure->Enabled());

  // A file cut inside its second frame plays the first frame only.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(4 + 28 * manager->transforms.size() + 10));
  ASSERT_TRUE(manager->BeginPlayback(cut, 0.0f));
  manager->ReadFrame();
  EXPECT_EQ(manager->state, RecordingManager::RecorderState::Playing);
  // Only 10 bytes of the second frame are left, too few for even one transform, so this read ends
  // the playback.
  manager->ReadFrame();
  EXPECT_EQ(manager->state, RecordingManager::RecorderState::Idle);
}

TEST_F(CaptureTools, AClipStartingBeyondItsDataOrAMissingFileStartsNothing) {
  // Without arguments the clip comes from the recorder's file, and nothing has been recorded yet.
  EXPECT_FALSE(manager->BeginPlayback());
  EXPECT_EQ(manager->state, RecordingManager::RecorderState::Idle);
  manager->Keys({.begin = true});
  Steps(10);
  manager->Keys({.end = true});
  const std::vector<uint8_t> bytes = File();
  struct Case {
    float start;
    bool plays;
  };
  // Ten steps hold five frames of 0.04 seconds. 0.16 is frame 4, the last one, and plays; 0.2 is
  // frame 5, whose offset equals the size of the data, so nothing is left to show.
  for (const Case c : {Case{0.0f, true}, Case{0.16f, true}, Case{0.2f, false}, Case{100.0f, false}}) {
    EXPECT_EQ(manager->BeginPlayback(bytes, c.start), c.plays) << c.start;
    EXPECT_EQ(manager->state == RecordingManager::RecorderState::Playing, c.plays) << c.start;
    if (c.plays) {
      EXPECT_EQ(manager->stream->Position(), RecordingManager::FrameOffset(c.start, manager->transforms.size()));
      manager->EndPlayback();
    }
    // Checked for refused starts too: a clip that does not play must not leave the figure
    // disabled.
    EXPECT_TRUE(figure->Enabled()) << c.start;
  }
  EXPECT_FALSE(manager->BeginPlayback({1, 0}, 0.0f)) << "no version";
}

TEST_F(CaptureTools, TheExportWritesALoopOfExactly1000Records) {
  Ragdoll* ragdoll = figure->GetObject().GetComponentInChildren<Ragdoll>();
  ASSERT_NE(ragdoll, nullptr);
  auto& exporter = ragdoll->GetObject().AddComponent<RagdollExport>();
  exporter.folder = folder.Path().string();
  EXPECT_EQ(exporter.initialRot.size(), 12u);
  // The rotations are taken against the pose when the tool was built, not when the export starts.
  engine::Transform& hips = ragdoll->partHips.transform->GetTransform();
  // Multiplied from the left, the turn is applied in world space. The exported hips rotation,
  // measured against the pose stored when the component was added, must then be this very turn.
  const engine::Quaternion turn = engine::Quaternion::Euler(0, 90, 0);
  hips.SetRotation(turn * hips.Rotation());
  exporter.Start();
  exporter.Step();
  ExpectNear(exporter.frames[0].objects[0].rot, turn, 1e-3f);
  // Starting again discards the step taken above, as the frame count checked later includes only
  // the steps that follow.
  exporter.Start();
  // "ragdoll-" and six digits, then ".txt".
  const std::string& name = exporter.filename;
  const bool sixDigits = name.size() == 18 && name.compare(0, 8, "ragdoll-") == 0 && name.compare(14, 4, ".txt") == 0 &&
                         std::all_of(name.begin() + 8, name.begin() + 14, [](char c) { return c >= '0' && c <= '9'; });
  EXPECT_TRUE(sixDigits) << name;
  Steps(RagdollExport::kRecordedFrames);
  ASSERT_EQ(exporter.frames.size(), static_cast<size_t>(RagdollExport::kRecordedFrames));
  // These copies are taken before the next step, which blends the early frames in place and writes
  // the file. Afterwards the original frame 59 could no longer be read from the exporter.
  const RagdollExport::SerializedFrame step1000 = exporter.frames[1000];
  const std::string step59 = exporter.frames[59].ToJson();
  const std::string step100 = exporter.frames[100].ToJson();
  Step();
  EXPECT_FALSE(exporter.writing);

  std::ifstream in(folder.Path() / exporter.filename, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> records;
  std::string all = text.str(), sep = ",\r\n";
  // Each record, the last included, ends with the separator, so text after the final one would not
  // be collected here. The size check below catches such a remainder by adding three separator
  // bytes per record.
  for (size_t at = 0, next; (next = all.find(sep, at)) != std::string::npos; at = next + sep.size())
    records.push_back(all.substr(at, next - at));
  ASSERT_EQ(records.size(), 1000u);
  EXPECT_EQ(all.size(), [&] {
    size_t n = 0;
    for (const auto& r : records) n += r.size() + 3;
    return n;
  }()) << "nothing but records and their separators";
  EXPECT_EQ(records[0], exporter.frames[0].ToJson());
  ASSERT_EQ(exporter.frames[0].objects.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    const auto& a = exporter.frames[0].objects[i];
    const auto& b = step1000.objects[i];
    EXPECT_EQ(a.name, b.name);
    ExpectNear(a.pos, b.pos, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared: 1 means equal. Record 0 carrying the pose of step 1000 lets playback run from
    // record 999 back to the start without a jump.
    const float dot = a.rot.x * b.rot.x + a.rot.y * b.rot.y + a.rot.z * b.rot.z + a.rot.w * b.rot.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f) << a.name << ": the loop starts on the pose of step 1000";
  }
  EXPECT_NE(records[59], step59) << "the blend still mixes frame 59";
  EXPECT_EQ(records[100], step100) << "frames past the blend are as recorded";
  EXPECT_EQ(records[0].rfind("{\"frame\":0,\"objects\":[{\"name\":\"hips\",\"pos\":[", 0), 0u) << records[0];
}

}  // namespace
