#pragma once
// A player's input for one physics step as it travels from the owning peer to the host (Move),
// the host's answer (MoveAck), and how the host merges the Moves that arrive within one step.
//
// Move body after the player's net id, 73 bits: walkForward and walkRight in 8 bits of range 1
// (1/128 steps), cameraPitch, cameraYaw, bodyPitch, leftArmPitch and rightArmPitch brought into
// -180..180 and sent in 9 bits of range 180 (0.703125 degrees), leftExtend and rightExtend in 5
// bits of range 1 (1/16), then jump and playDead as one bit each. Values are truncated toward
// zero and clamped, so a full stick (1.0) arrives as 0.9921875, a full reach as 0.9375 and +180
// degrees as 179.296875. holding and releaseArms are not sent. MoveAck body after the net id:
// one bit, whether the host's figure holds something.
#include <cstdint>

namespace Multiplayer {

class NetStream;

/// One step of a player's input. Walk values -1..1, extends 0..1, angles in degrees.
struct NetInputState {
  float walkForward = 0, walkRight = 0;
  float cameraPitch = 0, cameraYaw = 0, bodyPitch = 0, leftArmPitch = 0, rightArmPitch = 0;
  float leftExtend = 0, rightExtend = 0;
  bool jump = false, playDead = false;
  /// The host's idea of whether the figure holds something (from the MoveAck on a client).
  bool holding = false;
  bool releaseArms = false;

  bool operator==(const NetInputState&) const = default;
};

struct NetMove {
  static constexpr int kBodyBits = 73;
  static constexpr uint16_t kWalkBits = 8, kAngleBits = 9, kExtendBits = 5;
  static constexpr float kWalkRange = 1.0f, kAngleRange = 180.0f, kExtendRange = 1.0f;

  /// Writes the net id and the 73-bit body of `input`.
  static void Write(NetStream& stream, uint32_t netId, const NetInputState& input);
  /// Reads a body written by Write (the stream is after the net id); holding and releaseArms
  /// come back false.
  static NetInputState Read(NetStream& stream);
  static void WriteAck(NetStream& stream, uint32_t netId, bool holding);
  /// Reads the bit after the net id.
  static bool ReadAck(NetStream& stream);
  /// What `input` becomes on the host: the values Read gives back after Write.
  static NetInputState Quantized(const NetInputState& input);
};

/// The host's merge of one player's Moves within a physics step, so nothing short-lived is lost:
/// the mean of the walk values, the newest angles, the largest extends, and a jump or play-dead
/// pressed in any of them. The first Move of a step clears jump, playDead and the extends; a step
/// without a Move keeps the previous step's merged input.
struct NetMoveMerge {
  NetInputState state;
  /// Moves merged since the step began.
  int moveFrames = 0;

  void Merge(const NetInputState& move);
  /// The physics step has used the input: the next Move starts a new merge.
  void BeginStep() { moveFrames = 0; }
};

}  // namespace Multiplayer
