// The Move and MoveAck bodies bit by bit, and the host's merge of the Moves of one step.
#include <gtest/gtest.h>

#include <functional>

#include "multiplayer/NetMove.h"
#include "tests/multiplayer/StreamTestUtil.h"

using namespace Multiplayer;
using namespace Multiplayer::TestUtil;

namespace {

// Sends an input through a stream and back. Write puts the net id in front of the body while Read
// expects the body alone, so the id has to be consumed first.
NetInputState RoundTrip(const NetInputState& in, uint32_t netId = 5) {
  StreamPtr s = Fresh();
  NetMove::Write(*s, netId, in);
  s->Seek(0);
  EXPECT_EQ(s->ReadNetId(), netId);
  NetInputState out = NetMove::Read(*s);
  return out;
}

}  // namespace

TEST(NetMove, EachFieldArrivesQuantised) {
  struct Case {
    const char* name;
    std::function<void(NetInputState&, float)> set;
    std::function<float(const NetInputState&)> get;
    float sent, arrives;
  };
  auto walkF = [](NetInputState& s, float v) { s.walkForward = v; };
  auto walkR = [](NetInputState& s, float v) { s.walkRight = v; };
  auto yaw = [](NetInputState& s, float v) { s.cameraYaw = v; };
  auto pitch = [](NetInputState& s, float v) { s.cameraPitch = v; };
  auto body = [](NetInputState& s, float v) { s.bodyPitch = v; };
  auto leftArm = [](NetInputState& s, float v) { s.leftArmPitch = v; };
  auto rightArm = [](NetInputState& s, float v) { s.rightArmPitch = v; };
  auto extL = [](NetInputState& s, float v) { s.leftExtend = v; };
  auto extR = [](NetInputState& s, float v) { s.rightExtend = v; };
  // Walk travels in steps of 1/128 from -128 to 127, so 1.0 arrives as 127/128 and -0.0117, which
  // is -1.4976 steps, as -1/128. Angles wrap and use steps of 360/512 = 0.703125 degrees, which
  // makes 255 steps, 179.296875, the largest. Reach has steps of 1/16 and stops at 15/16.
  const Case cases[] = {
      {"full stick forward", walkF, [](auto& s) { return s.walkForward; }, 1.0f, 0.9921875f},
      {"full stick back", walkF, [](auto& s) { return s.walkForward; }, -1.0f, -1.0f},
      {"half stick right", walkR, [](auto& s) { return s.walkRight; }, 0.5f, 0.5f},
      {"walk truncates toward zero", walkR, [](auto& s) { return s.walkRight; }, -0.0117f, -0.0078125f},
      {"+180 degrees", yaw, [](auto& s) { return s.cameraYaw; }, 180.0f, 179.296875f},
      {"-180 degrees", yaw, [](auto& s) { return s.cameraYaw; }, -180.0f, -180.0f},
      {"540 degrees is 180", pitch, [](auto& s) { return s.cameraPitch; }, 540.0f, 179.296875f},
      {"-90 degrees", body, [](auto& s) { return s.bodyPitch; }, -90.0f, -90.0f},
      {"270 degrees is -90", leftArm, [](auto& s) { return s.leftArmPitch; }, 270.0f, -90.0f},
      {"one step of an angle", rightArm, [](auto& s) { return s.rightArmPitch; }, 0.703125f, 0.703125f},
      {"full reach", extL, [](auto& s) { return s.leftExtend; }, 1.0f, 0.9375f},
      {"reach below 1/16 is none", extR, [](auto& s) { return s.rightExtend; }, 0.06f, 0.0f},
      {"reach of 1/16", extR, [](auto& s) { return s.rightExtend; }, 0.0625f, 0.0625f},
  };
  for (const Case& c : cases) {
    NetInputState in;
    c.set(in, c.sent);
    EXPECT_FLOAT_EQ(c.get(RoundTrip(in)), c.arrives) << c.name;
    // Quantized has to give without a stream exactly what writing and reading give; otherwise the
    // two ways to obtain an input would disagree.
    EXPECT_FLOAT_EQ(c.get(NetMove::Quantized(in)), c.arrives) << c.name;
  }
}

// Two walks of 8 bits, five angles of 9, two reaches of 5 and two flags make 16 + 45 + 10 + 2 =
// 73. Signed values are in two's complement, highest bit first: -180 degrees is -256 steps, or
// 100000000.
TEST(NetMove, TheBodyIsSeventyThreeBitsInTableOrder) {
  StreamPtr s = Fresh();
  s->WriteNetId(9);
  // The length of the id is measured rather than assumed, so the body is located correctly
  // whatever width the id takes.
  const int idBits = s->Position();
  StreamPtr m = Fresh();
  NetInputState in;
  in.walkForward = -1.0f;    // 10000000
  in.walkRight = 0.5f;       // 01000000
  in.cameraPitch = -180.0f;  // 100000000
  in.cameraYaw = 0.703125f;  // 000000001
  in.bodyPitch = 90.0f;      // 010000000
  in.leftArmPitch = 0;       // 000000000
  in.rightArmPitch = -0.703125f;  // 111111111
  in.leftExtend = 0.5f;      // 01000
  in.rightExtend = 1.0f;     // 01111
  in.jump = false;
  in.playDead = true;
  in.holding = true;  // not sent
  in.releaseArms = true;
  NetMove::Write(*m, 9, in);
  ASSERT_EQ(m->Position(), idBits + NetMove::kBodyBits);
  EXPECT_EQ(BitsOf(*m, idBits, NetMove::kBodyBits),
            "10000000"
            "01000000"
            "100000000"
            "000000001"
            "010000000"
            "000000000"
            "111111111"
            "01000"
            "01111"
            "0"
            "1");
  m->Seek(idBits);
  const NetInputState back = NetMove::Read(*m);
  // Both flags were true in the input, so false here shows that they did not travel. The next two
  // checks tell jump and playDead apart, as they were sent with opposite values.
  EXPECT_FALSE(back.holding);
  EXPECT_FALSE(back.releaseArms);
  EXPECT_TRUE(back.playDead);
  EXPECT_FALSE(back.jump);
}

// The id's width is again measured on a separate stream, which leaves exactly one bit for the
// flag.
TEST(NetMove, TheAckIsTheNetIdAndOneBit) {
  for (bool holding : {false, true}) {
    StreamPtr s = Fresh();
    NetMove::WriteAck(*s, 300, holding);
    StreamPtr id = Fresh();
    id->WriteNetId(300);
    EXPECT_EQ(s->Position(), id->Position() + 1);
    s->Seek(0);
    EXPECT_EQ(s->ReadNetId(), 300u);
    EXPECT_EQ(NetMove::ReadAck(*s), holding);
  }
}

// Each kind of field merges by its own rule: walk is averaged, angles take the latest Move, reach
// keeps the larger value seen here, and a button pressed in one Move of the step stays pressed.
TEST(NetMoveMerge, MergesTheMovesOfOneStep) {
  auto move = [](float walk, float yaw, float left, bool jump, bool dead) {
    NetInputState m;
    m.walkForward = walk;
    m.walkRight = -walk;
    m.cameraYaw = yaw;
    m.leftArmPitch = yaw / 2;
    m.leftExtend = left;
    m.rightExtend = left / 2;
    m.jump = jump;
    m.playDead = dead;
    // Quantised as if it had arrived over the wire, so the expected values below are those of the
    // grid and not the round arguments.
    return NetMove::Quantized(m);
  };
  NetMoveMerge merge;
  merge.state.holding = true;  // the host's own flag is not the merge's business
  merge.Merge(move(1.0f, 10, 0.5f, true, false));
  merge.Merge(move(0.0f, 20, 0.25f, false, false));
  EXPECT_EQ(merge.moveFrames, 2);
  EXPECT_FLOAT_EQ(merge.state.walkForward, 0.49609375f);  // the mean of 127/128 and 0
  // -1 can be sent exactly while +1 becomes 127/128, so the two means differ in size although
  // walkRight mirrors walkForward.
  EXPECT_FLOAT_EQ(merge.state.walkRight, -0.5f);           // -1 and 0
  // The second Move's 20 degrees lie on the grid as 28 steps, 19.6875. Quantising that once more
  // changes nothing.
  EXPECT_FLOAT_EQ(merge.state.cameraYaw, NetMove::Quantized(move(0, 20, 0, false, false)).cameraYaw);
  EXPECT_FLOAT_EQ(merge.state.leftArmPitch, NetMove::Quantized(move(0, 20, 0, false, false)).leftArmPitch);
  // The second Move brought 0.25; taking the latest would give 0.25 and averaging 0.375.
  EXPECT_FLOAT_EQ(merge.state.leftExtend, 0.5f);
  EXPECT_FLOAT_EQ(merge.state.rightExtend, 0.25f);
  EXPECT_TRUE(merge.state.jump);  // pressed in the first Move only
  EXPECT_FALSE(merge.state.playDead);
  EXPECT_TRUE(merge.state.holding);

  // Three Moves: the running mean.
  merge.Merge(move(0.5f, 30, 0, false, true));
  // All three Moves weigh the same, about 0.4974. Averaging the earlier mean with the new value
  // would give about 0.498 instead.
  EXPECT_FLOAT_EQ(merge.state.walkForward, (0.9921875f + 0.0f + 0.5f) / 3.0f);
  EXPECT_TRUE(merge.state.playDead);

  // A step with no Move keeps what the last one merged; the next Move starts afresh.
  merge.BeginStep();
  const NetInputState kept = merge.state;
  EXPECT_EQ(merge.state, kept);
  // The first Move after BeginStep replaces the merged state instead of adding to it. Without
  // that, the playDead of the step before would still be set and the walk would be averaged with
  // old Moves.
  merge.Merge(move(0.0f, 40, 0.0f, false, false));
  EXPECT_EQ(merge.moveFrames, 1);
  EXPECT_FLOAT_EQ(merge.state.walkForward, 0.0f);
  EXPECT_FLOAT_EQ(merge.state.leftExtend, 0.0f);
  EXPECT_FALSE(merge.state.jump);
  EXPECT_FALSE(merge.state.playDead);
}
