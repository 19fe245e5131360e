#include "multiplayer/NetHost.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetPlayer.h"
#include "multiplayer/NetStream.h"

namespace Multiplayer {

int NetHost::cachedContainerLimitTier0 = 0;

NetHost::NetHost(ConnectionId conn, std::string hostName)
    : name(std::move(hostName)), connection(std::move(conn)), unreliableStream(NetStream::AllocStream(kContainerBytes)) {}

NetHost::~NetHost() {
  if (unreliableStream) unreliableStream->Release();
}

void NetHost::AddPlayer(NetPlayer& player) {
  players.push_back(&player);
  if (onPlayerAdded) onPlayerAdded();
}

void NetHost::RemovePlayer(NetPlayer& player) {
  if (std::erase(players, &player) == 0) return;
  if (onPlayerRemoved) onPlayerRemoved();
}

NetPlayer* NetHost::FindPlayer(uint32_t id) const {
  for (NetPlayer* p : players)
    if (p->netId == id) return p;
  return nullptr;
}

int32_t NetHost::GetWriteFrameId(int32_t frameId) {
  std::lock_guard lock(unreliableStreamLock);
  const int used = unreliableStream->Position();
  if (used == 0) {
    writeFrameId = frameId;
  } else if (!writeFrameIdTaken && frameId != writeFrameId) {
    // Only messages that name no frame are in (a MoveAck opens most containers): the header
    // takes this frame, so the frame ids written against it stay short instead of travelling
    // as full 22-bit differences to whatever the container happened to start with.
    writeFrameId = frameId;
    unreliableStream->Seek(kHeaderBits - Container_FrameIdBits);
    unreliableStream->Write(static_cast<uint32_t>(writeFrameId) & 0x3FFFFFu, Container_FrameIdBits);
    unreliableStream->Seek(used);
  }
  writeFrameIdTaken = true;
  return writeFrameId;
}

int NetHost::ContainerBytes() {
  std::lock_guard lock(unreliableStreamLock);
  return unreliableStream->UseBuffedSize();
}

bool NetHost::CanBuffer(const NetStream& stream, int32_t expectedFrameId) {
  std::lock_guard lock(unreliableStreamLock);
  return CanBufferLocked(stream, expectedFrameId);
}

bool NetHost::CanBufferLocked(const NetStream& stream, int32_t expectedFrameId) const {
  if (unreliableStream->Position() == 0) return true;
  if (currentBufferTag != NetGame::currentLevelInstanceID) return false;
  if (expectedFrameId != -1 && expectedFrameId != writeFrameId) return false;
  return unreliableStream->UseBuffedSize() + stream.UseBuffedSize() + 2 < kContainerBytes;
}

void NetHost::WriteHeader() {
  currentBufferTag = NetGame::currentLevelInstanceID;
  unreliableStream->WriteMsgId(NetMsgId::Container);
  unreliableStream->Write(static_cast<uint32_t>(currentBufferTag & 0xF), 4);
  unreliableStream->Write(static_cast<uint32_t>(writeFrameId) & 0x3FFFFFu, Container_FrameIdBits);
}

bool NetHost::Buffer(const NetStream& stream, NetTransport& transport, int32_t expectedFrameId) {
  std::lock_guard lock(unreliableStreamLock);
  // A message that cannot share a container travels alone; the datagram must still be one the
  // transport carries, or it would be cut or dropped somewhere unseen.
  const int alone = CalcMaxEstimate(stream.UseBuffedSize());
  if (alone > transport.MaxDatagramBytes()) {
    engine::Log::Error("Unreliable message of " + std::to_string(stream.UseBuffedSize()) +
                       " bytes refused: its container would exceed the largest datagram (" +
                       std::to_string(transport.MaxDatagramBytes()) + " bytes)");
    return false;
  }
  const int bytes = stream.UseBuffedSize();
  if (stepBegun_) {
    stepBegun_ = false;
    const int used = unreliableStream->UseBuffedSize();
    if (used > 0 && used + lastStepBytes_ + 2 >= kContainerBytes && CalcMaxEstimate(lastStepBytes_) < kContainerBytes)
      FlushLocked(transport);
  }
  stepBytes_ += bytes;
  if (!CanBufferLocked(stream, expectedFrameId)) FlushLocked(transport);
  if (unreliableStream->Position() == 0) {
    // The message was written against `expectedFrameId`: the fresh container must carry that id,
    // not the one the container sent just now had.
    if (expectedFrameId != -1) writeFrameId = expectedFrameId;
    writeFrameIdTaken = false;
    WriteHeader();
  }
  if (expectedFrameId != -1) writeFrameIdTaken = true;
  unreliableStream->WriteStream(&stream);
  return true;
}

void NetHost::BeginStep() {
  std::lock_guard lock(unreliableStreamLock);
  lastStepBytes_ = stepBytes_;
  stepBytes_ = 0;
  stepBegun_ = true;
}

void NetHost::FlushBuffer(NetTransport& transport) {
  std::lock_guard lock(unreliableStreamLock);
  FlushLocked(transport);
}

void NetHost::FlushLocked(NetTransport& transport) {
  if (unreliableStream->Position() == 0) return;
  unreliableStream->WriteStream(nullptr);
  const int bits = unreliableStream->Position();
  std::vector<uint8_t> bytes = unreliableStream->ToArray();
  // The container is rewound, not cleared: the last byte's tail may still hold bits of a longer
  // earlier container, which the peer has no business seeing.
  if (bits % 8 != 0) bytes.back() &= static_cast<uint8_t>(0xFFu << (8 - bits % 8));
  // Rewound before the send: a transport that throws must not leave a half-sent container open.
  unreliableStream->Seek(0);
  if (NetGame::instance) NetGame::instance->sendBps.ReportBits(bits);
  transport.SendUnreliable(*this, bytes.data(), static_cast<int>(bytes.size()));
}

void NetHost::SendUnreliable(NetStream& message, int32_t expectedContainerId) {
  if (NetGame::instance) NetGame::instance->SendUnreliable(*this, message, expectedContainerId);
}

int NetHost::CalcMaxEstimate(int payloadBytes) {
  const uint32_t afterMessage = NetStream::PredictStreamAdvance(static_cast<uint32_t>(payloadBytes), kHeaderBits);
  const uint32_t afterEnd = NetStream::PredictStreamAdvance(0, afterMessage);
  return static_cast<int>((afterEnd + 7) / 8);
}

int NetHost::CalcMaxPossibleSizeForContainerContents(int tier) {
  const int limit = NetStream::CalculateSizeForTier(tier);
  int s = 2 * limit - CalcMaxEstimate(limit);
  while (CalcMaxEstimate(s) < limit) ++s;
  while (CalcMaxEstimate(s) > limit) --s;
  return std::min(s, NetStream::SubStream_MaxLen);
}

int NetHost::CalcMaxPossibleSizeForContainerContentsTier0() {
  if (cachedContainerLimitTier0 == 0) cachedContainerLimitTier0 = CalcMaxPossibleSizeForContainerContents(0);
  return cachedContainerLimitTier0;
}

}  // namespace Multiplayer
