/*
 * Encodes a local transform as a change against a reference pose and rebuilds it on the other
 * side. WriteDelta and ReadDelta both start from ReadReference, work on quantised values, and put
 * the complete new pose into a second stream that can serve as a later reference. ReadDelta moves
 * nothing; ApplySnapshot sets the transform from a full pose.
 */
#include "multiplayer/NetObject.h"

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {

void NetObject::OnBuilt() {
  startPos = GetTransform().LocalPosition();
  startRot = GetTransform().LocalRotation();
}

void NetObject::FrameTick() {
  if (engine::Input::HasInstance() && engine::Input::Instance().GetKeyDown(engine::KeyCode::Space)) ResetPose();
}

void NetObject::ResetPose() {
  GetTransform().SetLocalPosition(startPos);
  GetTransform().SetLocalRotation(startRot);
}

// Writer and reader share these defaults; if they differed, a delta sent without a reference would
// rebuild another pose. With a reference, the call consumes one full pose from it.
void NetObject::ReadReference(NetStream* reference, NetVector3& pos, NetQuaternion& rot) {
  pos = NetVector3(0, 0, 0, posfull);
  rot = NetQuaternion(3, 0, 0, 0, rotfull);
  if (!reference) return;
  pos = NetVector3::Read(*reference, posfull);
  rot = NetQuaternion::Read(*reference, rotfull);
}

void NetObject::WriteDelta(NetStream& stream, NetStream* reference, NetStream& fullStream) {
  const NetVector3 pos = NetVector3::Quantize(GetTransform().LocalPosition(), posRange, posfull);
  const NetQuaternion rot = NetQuaternion::Quantize(GetTransform().LocalRotation(), rotfull);
  // These keep the rounded pose, as ApplySnapshot would read it from the full state, not the exact
  // transform.
  netPos = pos.Dequantize(posRange);
  netRot = rot.Dequantize();
  NetVector3 refPos;
  NetQuaternion refRot;
  ReadReference(reference, refPos, refRot);
  // Quantised values are compared, so a movement too small to change them costs a single bit. One
  // flag covers both parts: a pure rotation still writes a position delta.
  if (pos == refPos && rot == refRot) {
    stream.Write(false);
  } else {
    stream.Write(true);
    NetVector3::Delta(refPos, pos, poslarge).Write(stream, possmall, poslarge, posfull);
    NetQuaternion::Delta(refRot, rot, rotlarge).Write(stream, rotsmall, rotlarge, rotfull);
  }
  // Written for an unchanged pose too, so the full stream is complete whichever branch ran.
  pos.Write(fullStream);
  rot.Write(fullStream);
}

void NetObject::ReadDelta(NetStream& stream, NetStream* reference, NetStream& fullStream) {
  NetVector3 pos;
  NetQuaternion rot;
  ReadReference(reference, pos, rot);
  // When the flag is 0, the reference pose passes through unchanged as the result.
  if (stream.ReadBool()) {
    pos = NetVector3::AddDelta(pos, NetVector3Delta::Read(stream, possmall, poslarge, posfull));
    rot = NetQuaternion::AddDelta(rot, NetQuaternionDelta::Read(stream, rotsmall, rotlarge, rotfull));
  }
  pos.Write(fullStream);
  rot.Write(fullStream);
}

void NetObject::ApplySnapshot(NetStream& stream) {
  netPos = NetVector3::Read(stream, posfull).Dequantize(posRange);
  netRot = NetQuaternion::Read(stream, rotfull).Dequantize();
  GetTransform().SetLocalPosition(netPos);
  GetTransform().SetLocalRotation(netRot);
}

}  // namespace Multiplayer
