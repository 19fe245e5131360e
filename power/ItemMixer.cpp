/*
 * Counts recipe objects entering and leaving a trigger zone and fires one mix once the recipe is
 * complete and the input has been held long enough. OnZoneEnter raises the counts and may consume
 * the ingredient, OnZoneExit lowers them, and FrameTick joins the completeness flag with the input
 * timer. The Send methods act locally first and then announce; the handlers for received events
 * run the same Do methods. After the mix, doneMixing_ shuts out zone changes until ResetState.
 */
#include "power/ItemMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/GrabManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "levelkit/NodeClock.h"
#include "multiplayer/NetBody.h"
#include "multiplayer/NetGame.h"
#include "multiplayer/NetIdentity.h"
#include "multiplayer/NetReplaySeam.h"
#include "multiplayer/NetStream.h"

void ItemMixer::MixItem::DescribeFields(engine::StructFields<MixItem>& f) {
  f.Field("item", &MixItem::item)
      .Field("mixEffect", &MixItem::mixEffect, {"Destroy", "DestroyFirst", "Retain"})
      .Field("itemAdded", &MixItem::itemAdded);
}

bool ItemMixer::Announces() { return Multiplayer::NetGame::isServer || Multiplayer::NetReplaySeam::isRecording; }

void ItemMixer::ResetState(int) {
  activationTimer_ = 0.0f;
  itemAdded_.assign(items_.size(), 0);
  allItemsHaveBeenAdded_ = false;
  doneMixing_ = false;
  allItems.SetValue(0.0f);
}

void ItemMixer::OnFirstFrame() {
  ResetState(0);
  identity_ = GetObject().GetComponent<Multiplayer::NetIdentity>();
  if (Multiplayer::NetIdentity* id = identity_.Get()) {
    evtMixed_ = id->RegisterEvent([this](Multiplayer::NetStream& s) { OnMixed(s); });
    evtDestroyIngredient_ = id->RegisterEvent([this](Multiplayer::NetStream& s) { OnDestroyIngredient(s); });
  } else {
    engine::Log::Warning("ItemMixer without a NetIdentity: its mix is not announced", GetObject().Name());
  }
}

void ItemMixer::FrameTick() {
  if (!doneMixing_) {
    // The magnitude counts, so -1 works as well as 1, and a dip below it restarts the hold from
    // zero.
    if (std::fabs(input.value) < 1.0f) {
      activationTimer_ = 0.0f;
      mixingActive_ = false;
    } else {
      activationTimer_ += FloppetAPI::NodeClock::FrameTime();
      if (activationTimer_ >= activationTime_) mixingActive_ = true;
    }
  }
  // Tested after the timer, so the mix can run in the very frame that fills it: with 1 s to hold
  // and frames of 0.25 s, the fourth.
  if (allItemsHaveBeenAdded_ && mixingActive_ && !doneMixing_) {
    SendMixed();
    doneMixing_ = true;
  }
}

void ItemMixer::DoMix() { allItemsAdded.Invoke(); }

void ItemMixer::SendMixed() {
  DoMix();
  if (!Announces()) return;
  if (Multiplayer::NetIdentity* id = identity_.Get(); id && evtMixed_) {
    id->BeginEvent(evtMixed_);
    id->EndEvent();
  }
}

void ItemMixer::OnMixed(Multiplayer::NetStream&) {
  // A client may have seen everything in and mixed by itself a frame earlier; one mix, one
  // reaction.
  if (doneMixing_) return;
  doneMixing_ = true;
  DoMix();
}

void ItemMixer::SendDestroyIngredient(int itemIndex, int childIndex) {
  DoDestroyIngredient(itemIndex, childIndex);
  if (!Announces()) return;
  // The local hiding has already been done; this bounds what fits the event, items 0 to 255 and
  // pieces -1 to 127.
  if (itemIndex < 0 || itemIndex >= kMaxItems || childIndex < kWhole || childIndex > kMaxChild) {
    engine::Log::Error("ItemMixer cannot announce ingredient " + std::to_string(itemIndex) + " piece " +
                           std::to_string(childIndex),
                       GetObject().Name());
    return;
  }
  if (Multiplayer::NetIdentity* id = identity_.Get(); id && evtDestroyIngredient_) {
    Multiplayer::NetStream& s = id->BeginEvent(evtDestroyIngredient_);
    s.Write(static_cast<uint32_t>(itemIndex), 8);
    s.Write(static_cast<int32_t>(childIndex), 8);
    id->EndEvent();
  }
}

void ItemMixer::OnDestroyIngredient(Multiplayer::NetStream& stream) {
  // Widths and order must match SendDestroyIngredient; the signed read brings kWhole back as -1.
  const int itemIndex = static_cast<int>(stream.ReadUInt32(8));
  const int childIndex = stream.ReadInt32(8);
  DoDestroyIngredient(itemIndex, childIndex);
}

void ItemMixer::DoDestroyIngredient(int itemIndex, int childIndex) {
  if (itemIndex < 0 || itemIndex >= static_cast<int>(items_.size()) || childIndex < kWhole) return;
  engine::Object* target = items_[itemIndex].item.Get();
  if (target && childIndex >= 0) target = target->GetChild(static_cast<size_t>(childIndex));
  if (!target) return;
  if (Multiplayer::NetBody* body = target->GetComponent<Multiplayer::NetBody>())
    body->SetVisible(false);
  else
    target->SetActive(false);
}

void ItemMixer::UpdateAllItems() {
  // all_of is true for an empty list, so without the first test a mixer with no items would count
  // as complete.
  allItemsHaveBeenAdded_ = !itemAdded_.empty() && std::all_of(itemAdded_.begin(), itemAdded_.end(), [](int n) { return n != 0; });
  allItems.SetValue(allItemsHaveBeenAdded_ ? 1.0f : 0.0f);
}

void ItemMixer::OnZoneEnter(engine::Collider& other) {
  if (doneMixing_) return;
  // SetItems may have changed the recipe since the last reset; the counts must match it in length
  // before they are indexed.
  if (itemAdded_.size() != items_.size()) itemAdded_.resize(items_.size(), 0);
  engine::Object& entering = other.GetObject();
  int i = 0;
  for (; i < static_cast<int>(items_.size()); ++i)
    if (engine::Object* item = items_[i].item.Get(); item && entering.IsChildOf(*item)) break;
  if (i == static_cast<int>(items_.size())) {
    badItemAdded.Invoke();
    return;
  }
  MixItem& entry = items_[i];
  engine::Object* item = entry.item.Get();
  // Decided before the count goes up: DestroyFirst consumes at a count of 0, so the first entry is
  // consumed and a second, at 1, is kept.
  const bool consume = entry.mixEffect == MixEffect::Destroy || (entry.mixEffect == MixEffect::DestroyFirst && itemAdded_[i] == 0);
  if (consume) {
    if (&entering == item) {
      GrabManager::Release(&entering, 0.0f);
      SendDestroyIngredient(i, kWhole);
    } else {
      for (size_t c = 0; c < item->ChildCount(); ++c) {
        engine::Object* child = item->GetChild(c);
        // The piece is the direct child that holds the entering object, which may lie deeper; both
        // are released because a hand may hold either.
        if (!child || !entering.IsChildOf(*child)) continue;
        GrabManager::Release(&entering, 0.0f);
        GrabManager::Release(child, 0.0f);
        SendDestroyIngredient(i, static_cast<int>(c));
        break;
      }
    }
  }
  itemAdded_[i] += 1;
  entry.itemAdded.Invoke();
  // Only an entry can complete the recipe; an exit always breaks it.
  if (std::all_of(itemAdded_.begin(), itemAdded_.end(), [](int n) { return n != 0; })) UpdateAllItems();
}

void ItemMixer::OnZoneExit(engine::Collider& other) {
  if (doneMixing_) return;
  if (itemAdded_.size() != items_.size()) itemAdded_.resize(items_.size(), 0);
  engine::Object& leaving = other.GetObject();
  bool matched = false;
  for (size_t i = 0; i < items_.size(); ++i) {
    engine::Object* item = items_[i].item.Get();
    if (!item || !leaving.IsChildOf(*item)) continue;
    // An object may leave without having been counted on its way in, so the count stops at 0.
    itemAdded_[i] = std::max(0, itemAdded_[i] - 1);
    matched = true;
  }
  if (matched) {
    // Applies even if pieces remain: a count going from 2 to 1 still clears the flag, and the next
    // entry that leaves no count at zero sets it again.
    allItemsHaveBeenAdded_ = false;
    allItems.SetValue(0.0f);
  }
}
