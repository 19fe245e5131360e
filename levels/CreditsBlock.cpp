/*
 * Lays a credits text out as characters, fills one slot per character with a letter borrowed from
 * the library, and replicates the block's pose and its letters. Slots, characters and the letter
 * records in the stream share one index, so both ends must be initialised with the same text and
 * layout. A state is a spawned flag, then the block's pose, then per character a present flag
 * followed by offset and rotation if present. Every function that reads or writes states walks
 * this order exactly; one value too many or too few shifts everything after it.
 */
#include "levels/CreditsBlock.h"

#include "engine/scene/Object.h"
#include "levels/CreditsBlockBucket.h"
#include "levels/CreditsLetter.h"
#include "levels/CreditsText.h"
#include "multiplayer/NetStream.h"

namespace FloppetAPI {

using Multiplayer::NetStream;

// A value can only be read back by the encoder that wrote it. The Block pair carries the block's
// own pose, the other pair each letter's offset and rotation.
const Multiplayer::NetVector3Encoder CreditsBlock::posEncoder{8000, 22, 4, 10};
const Multiplayer::NetVector3Encoder CreditsBlock::posEncoderBlock{500, 18, 4, 8};
const Multiplayer::NetQuaternionEncoder CreditsBlock::rotEncoder{9, 4, 6};
const Multiplayer::NetQuaternionEncoder CreditsBlock::rotEncoderBlock{16, 6, 10};

namespace {
// Reads past one present letter's values in a full state.
void SkipLetter(NetStream& state) {
  CreditsBlock::posEncoder.ApplyState(state);
  CreditsBlock::rotEncoder.ApplyState(state);
}
}  // namespace

// Must run before any spawning or state work, because it sizes the slots. It empties them without
// returning letters to the library, so call it while no letters are out. The block ends up
// inactive.
void CreditsBlock::Initialize(float y, const std::string& blockText, CreditsText* library) {
  lineY = y;
  text = blockText;
  ctext = library;
  GetObject().SetActive(false);
  isSpawned = false;
  CreditsLetterWidth width;
  if (library) width = [library](char32_t c) { return library->GetLetterWidth(c); };
  CreditsLayout layout = LayoutCreditsBlock(DecodeUtf8(text), width, space, lineHeight);
  characters = std::move(layout.characters);
  centerOffset = layout.centerOffset;
  letters.assign(characters.size(), {});
  activeLetters = 0;
  // Depends on the number of characters, so it comes after the layout.
  bitsRequired = CalculateMaxDeltaSizeInBits();
}

void CreditsBlock::SpawnLetters(const engine::Vector3& pos) {
  isSpawned = true;
  GetObject().SetActive(true);
  GetObject().GetTransform().SetPosition(pos);
  for (int i = 0; i < static_cast<int>(letters.size()); ++i) SpawnLetter(i);
}

bool CreditsBlock::IsSlotFilled(int idx) const { return static_cast<bool>(letters[static_cast<size_t>(idx)]); }

void CreditsBlock::SpawnLetter(int idx) {
  // Leaving a filled slot alone lets ApplyLetter call this for every state without borrowing a
  // second letter or counting one twice.
  if (IsSlotFilled(idx) || !ctext) return;
  const CreditsCharacter& ch = characters[static_cast<size_t>(idx)];
  CreditsLetter* letter = ctext->GetLetter(ch.c);
  // If the library has no letter to give, the slot stays empty and is not counted in
  // activeLetters.
  if (!letter) return;
  engine::Object& o = letter->GetObject();
  // The parent is set first because the position and scale below are relative to it.
  o.SetParent(&GetObject(), false);
  o.GetTransform().SetLocalPosition(ch.spawnPos);
  o.GetTransform().SetLocalScale({ch.size, ch.size, ch.size});
  letter->Attach(*this, centerOffset);
  letters[static_cast<size_t>(idx)] = letter;
  ++activeLetters;
}

void CreditsBlock::DespawnLetter(int idx) {
  engine::Ref<CreditsLetter>& slot = letters[static_cast<size_t>(idx)];
  if (!slot) return;
  // Goes back to the library while the slot still refers to it; clearing the slot first would lose
  // the letter.
  if (ctext) ctext->ReleaseLetter(*slot);
  slot.Reset();
  --activeLetters;
}

void CreditsBlock::DespawnAll() {
  if (!isSpawned) return;
  for (int i = static_cast<int>(letters.size()) - 1; i >= 0; --i) DespawnLetter(i);
  CheckEmpty();
}

void CreditsBlock::Despawn(float v) {
  for (int i = static_cast<int>(letters.size()) - 1; i >= 0; --i) {
    const engine::Ref<CreditsLetter>& slot = letters[static_cast<size_t>(i)];
    // Compares world height, so letters leave one by one as they pass v, even if they have moved
    // away from their line.
    if (slot && slot->GetObject().GetTransform().Position().y > v) DespawnLetter(i);
  }
  CheckEmpty();
}

void CreditsBlock::CheckEmpty() {
  // The block switches itself off with its last letter, which also ends its spawned state for the
  // next CollectState.
  if (activeLetters != 0) return;
  GetObject().SetActive(false);
  isSpawned = false;
}

void CreditsBlock::Scroll(const engine::Vector3& offset) {
  engine::Transform& t = GetObject().GetTransform();
  t.SetPosition(t.Position() + offset);
}

// ---- Replicated state ------------------------------------------------------------------------

void CreditsBlock::CollectState(NetStream& stream) {
  stream.Write(isSpawned);
  if (isSpawned) {
    const engine::Transform& t = GetObject().GetTransform();
    posEncoderBlock.CollectState(stream, t.Position());
    rotEncoderBlock.CollectState(stream, t.Rotation());
    for (size_t i = 0; i < letters.size(); ++i) {
      const bool present = static_cast<bool>(letters[i]);
      stream.Write(present);
      if (!present) continue;
      const engine::Transform& lt = letters[i]->GetObject().GetTransform();
      // Sent relative to the layout position, so a letter that has not moved sends zero; the
      // reader adds its own spawnPos back.
      posEncoder.CollectState(stream, lt.LocalPosition() - characters[i].spawnPos);
      rotEncoder.CollectState(stream, lt.LocalRotation());
    }
  }
  // Reached for unspawned blocks too, so the bucket hears of every collection.
  if (bucket) bucket->Collecting();
}

void CreditsBlock::ShowSpawned(bool spawned) {
  if (spawned == isSpawned) return;
  // The origin is only a placeholder: both callers set the real pose straight afterwards. All
  // slots are filled here, and the letter flags that follow empty those not present.
  if (spawned) SpawnLetters(engine::Vector3::zero());
  else DespawnAll();
}

void CreditsBlock::ApplyLetter(int idx, bool present, const engine::Vector3& offset, const engine::Quaternion& rot) {
  if (!present) {
    // CheckEmpty is left out on purpose of order: the spawned flag in the state decides when the
    // block goes, so a block may stay spawned here with no letters.
    DespawnLetter(idx);
    return;
  }
  SpawnLetter(idx);
  const engine::Ref<CreditsLetter>& slot = letters[static_cast<size_t>(idx)];
  // The caller has already read this letter's values, so giving up here leaves the stream in step.
  if (!slot) return;
  engine::Transform& lt = slot->GetObject().GetTransform();
  lt.SetLocalPosition(offset + characters[static_cast<size_t>(idx)].spawnPos);
  lt.SetLocalRotation(rot);
}

void CreditsBlock::ApplyState(NetStream& state) {
  const bool spawned = state.ReadBool();
  if (spawned != isSpawned) {
    ShowSpawned(spawned);
    if (!spawned) return;
  }
  if (!spawned) return;
  engine::Vector3 pos = posEncoderBlock.ApplyState(state);
  const engine::Quaternion rot = rotEncoderBlock.ApplyState(state);
  // The height is read to keep the stream in step, then replaced by the line height given to
  // Initialize.
  pos.y = lineY;
  GetObject().GetTransform().SetPositionAndRotation(pos, rot);
  for (int i = 0; i < static_cast<int>(characters.size()); ++i) {
    const bool present = state.ReadBool();
    if (!present) {
      ApplyLetter(i, false, {}, {});
      continue;
    }
    const engine::Vector3 offset = posEncoder.ApplyState(state);
    const engine::Quaternion r = rotEncoder.ApplyState(state);
    ApplyLetter(i, true, offset, r);
  }
}

// The newer state decides what exists; the older one only supplies starting values for blending. A
// block or letter missing from state0 takes its state1 values at once, without blending from a
// made-up start.
void CreditsBlock::ApplyLerpedState(NetStream& state0, NetStream& state1, float mix) {
  const bool spawned0 = state0.ReadBool();
  const bool spawned1 = state1.ReadBool();
  if (spawned1 != isSpawned) {
    ShowSpawned(spawned1);
    if (!spawned1) return;
  }
  if (!spawned1) return;
  engine::Vector3 pos;
  engine::Quaternion rot;
  if (spawned0) {
    pos = posEncoderBlock.ApplyLerpedState(state0, state1, mix);
    rot = rotEncoderBlock.ApplyLerpedState(state0, state1, mix);
  } else {
    pos = posEncoderBlock.ApplyState(state1);
    rot = rotEncoderBlock.ApplyState(state1);
  }
  pos.y = lineY;
  GetObject().GetTransform().SetPositionAndRotation(pos, rot);
  for (int i = 0; i < static_cast<int>(characters.size()); ++i) {
    // An unspawned state0 holds no letter flags, so spawned0 has to be tested before the read.
    const bool present0 = spawned0 && state0.ReadBool();
    const bool present1 = state1.ReadBool();
    if (!present1) {
      // The letter is gone, but state0 still holds its values, which must be passed to reach the
      // next flag.
      if (present0) SkipLetter(state0);
      ApplyLetter(i, false, {}, {});
      continue;
    }
    engine::Vector3 offset;
    engine::Quaternion r;
    if (present0) {
      offset = posEncoder.ApplyLerpedState(state0, state1, mix);
      r = rotEncoder.ApplyLerpedState(state0, state1, mix);
    } else {
      offset = posEncoder.ApplyState(state1);
      r = rotEncoder.ApplyState(state1);
    }
    ApplyLetter(i, true, offset, r);
  }
}

// Writes state1 as changes against state0. A null state0, an unspawned block or an absent letter
// gives the encoders a null baseline. Example: the baseline has letter A but not B, the new state
// B but not A. After the block's pose the delta gets 0 for A, whose old values are skipped, then 1
// for B and its values without a baseline.
void CreditsBlock::CalculateDelta(NetStream* state0, NetStream& state1, NetStream& delta) {
  const bool spawned1 = state1.ReadBool();
  const bool spawned0 = state0 && state0->ReadBool();
  NetStream* block0 = spawned0 ? state0 : nullptr;
  delta.Write(spawned1);
  if (spawned1) {
    posEncoderBlock.CalculateDelta(block0, state1, delta, true);
    rotEncoderBlock.CalculateDelta(block0, state1, delta, true);
  } else if (block0) {
    // The delta needs nothing beyond the false flag, yet the old pose, and the old letters in the
    // loop below, are still read so that state0 ends up after this block.
    posEncoderBlock.ApplyState(*block0);
    rotEncoderBlock.ApplyState(*block0);
  }
  if (!spawned1 && !spawned0) return;
  for (size_t i = 0; i < characters.size(); ++i) {
    const bool present0 = block0 && block0->ReadBool();
    NetStream* letter0 = present0 ? block0 : nullptr;
    if (!spawned1) {
      if (letter0) SkipLetter(*letter0);
      continue;
    }
    const bool present1 = state1.ReadBool();
    delta.Write(present1);
    if (present1) {
      posEncoder.CalculateDelta(letter0, state1, delta, true);
      rotEncoder.CalculateDelta(letter0, state1, delta, true);
    } else if (letter0) {
      SkipLetter(*letter0);
    }
  }
}

// The reverse of CalculateDelta: the same walk with the same baseline rules, but flags and changes
// come from delta and a full state in CollectState's order goes to result. Any change to the order
// in one must be made in the other.
void CreditsBlock::AddDelta(NetStream* state0, NetStream& delta, NetStream& result) {
  const bool spawned1 = delta.ReadBool();
  const bool spawned0 = state0 && state0->ReadBool();
  NetStream* block0 = spawned0 ? state0 : nullptr;
  result.Write(spawned1);
  if (spawned1) {
    posEncoderBlock.AddDelta(block0, &delta, result, true);
    rotEncoderBlock.AddDelta(block0, &delta, result, true);
  } else if (block0) {
    posEncoderBlock.ApplyState(*block0);
    rotEncoderBlock.ApplyState(*block0);
  }
  if (!spawned1 && !spawned0) return;
  for (size_t i = 0; i < characters.size(); ++i) {
    const bool present0 = block0 && block0->ReadBool();
    NetStream* letter0 = present0 ? block0 : nullptr;
    // Nothing was written per letter for an unspawned block, so only the baseline is advanced and
    // delta is not touched.
    if (!spawned1) {
      if (letter0) SkipLetter(*letter0);
      continue;
    }
    const bool present1 = delta.ReadBool();
    result.Write(present1);
    if (present1) {
      posEncoder.AddDelta(letter0, &delta, result, true);
      rotEncoder.AddDelta(letter0, &delta, result, true);
    } else if (letter0) {
      SkipLetter(*letter0);
    }
  }
}

// Counts every character as present, so the size grows with the text: 20 characters take the
// block's part plus 20 letter parts.
int CreditsBlock::CalculateMaxDeltaSizeInBits() {
  const int block = posEncoderBlock.CalculateMaxDeltaSizeInBits() + rotEncoderBlock.CalculateMaxDeltaSizeInBits() + 3;
  const int letter = posEncoder.CalculateMaxDeltaSizeInBits() + rotEncoder.CalculateMaxDeltaSizeInBits() + 3;
  return block + static_cast<int>(characters.size()) * letter;
}

}  // namespace FloppetAPI
