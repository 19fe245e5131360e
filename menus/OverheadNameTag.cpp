/*
 * Drives a player's floating name tag from two sides: roster updates set the text, icon and
 * talking state, and the frame tick turns that state into fading and placement. UpdateNameTag
 * starts a hold when talking stops, and FrameTick counts it down. The tags share one static
 * camera, which is filled in by the tag of a player on this device; until then the others only
 * fade out. Text changes end in AdjustTagWidth, which shortens the name and fits the background to
 * it.
 */
#include "menus/OverheadNameTag.h"

#include <algorithm>
#include <cmath>

#include "character/CameraController3.h"
#include "character/Floppet.h"
#include "character/LocalPlayer.h"
#include "character/Ragdoll.h"
#include "engine/core/Text.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "menus/ChatManager.h"
#include "menus/MenuSystem.h"
#include "multiplayer/NetHost.h"
#include "multiplayer/NetPlayer.h"

engine::Ref<engine::Camera> OverheadNameTag::mainCamera;

namespace {

/// Bytes of the UTF-8 sequence that starts with `lead` (the text is well-formed).
size_t SequenceLength(unsigned char lead) {
  // Continuation bytes never get here, since ShortName steps over whole sequences. A lead of 0xE2,
  // for example, is below 0xF0 and gives 3.
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

bool IsLocalPlayer(const Multiplayer::NetPlayer& p) { return p.host && p.host->isLocal; }

}  // namespace

// The repair comes first because the stepping trusts each lead byte. `cut` is the byte offset of
// the first character that no longer fits. With 17 ASCII letters and a limit of 16, cut is 16 and
// the result is 16 letters plus the three-byte ellipsis; exactly 16 letters come back whole.
std::string OverheadNameTag::ShortName(std::string_view name, size_t maxChars) {
  const std::string text = engine::RepairUtf8(name);
  size_t chars = 0, cut = 0;
  for (size_t i = 0; i < text.size(); i += SequenceLength(static_cast<unsigned char>(text[i]))) {
    if (chars == maxChars) cut = i;
    ++chars;
  }
  if (chars <= maxChars) return text;
  return text.substr(0, cut) + "\xE2\x80\xA6";
}

void OverheadNameTag::OnFirstFrame() {
  player = GetObject().GetComponentInParent<Multiplayer::NetPlayer>(true);
  if (childBackground) {
    // The authored alpha must be read before the next line overwrites it, as FadeTransition scales
    // the background by it.
    initialBGAlpha = childBackground->GetColor().a;
    childBackground->SetColor({1, 1, 1, 0});
  }
  if (!player) {
    if (Child) Child->SetActive(false);
  } else {
    player->overHeadNameTag = this;
  }
  if (SpeakerSprite) {
    if (NotTalkingSprite) SpeakerSprite->SetSprite(NotTalkingSprite);
    shownIcon = Icon::NotTalking;
    SetAlpha(SpeakerSprite.Get(), 0);
  }
}

void OverheadNameTag::OnActivated() {
  if (!textMesh) return;
  // Other devices' names are never markup.
  textMesh->SetSupportRichText(false);
  // Measured before the text is emptied, so that AdjustTagWidth already has its lower limit. The
  // name then stays blank until the next UpdateNameTag.
  textMesh->SetText("WW");
  MinimumBgWidth = getChildWidth();
  textMesh->SetText("");
  AdjustTagWidth();
}

float OverheadNameTag::getChildWidth() {
  if (!textMesh) return SpeakerSize + sizeAddition;
  // A preferred width of 10 at scale 0.1 with the default sizes gives 10 * 0.1 + 0.3 + 0 = 1.3.
  return textMesh->PreferredWidth() * textMesh->GetTransform().LocalScale().x + SpeakerSize + sizeAddition;
}

void OverheadNameTag::AdjustTagWidth() {
  if (!textMesh) return;
  const std::string shown = ShortName(textMesh->GetText());
  // Cutting an already cut name gives the same text again, so repeated calls don't set it anew.
  if (shown != textMesh->GetText()) textMesh->SetText(shown);
  if (!childBackground) return;
  engine::RectTransform& rect = engine::RectOf(childBackground->GetObject());
  rect.SetSizeDelta({std::max(getChildWidth(), MinimumBgWidth), rect.SizeDelta().y});
}

void OverheadNameTag::UpdateNameTag(const ChatUser& user) {
  if (textMesh) {
    textMesh->SetSupportRichText(false);
    textMesh->SetText(user.PlayerTag);
  }
  const bool talksNow = user.IsTalking && !user.IsMuted;
  // Compares the old isTalking with the new entry, so it must run before isTalking is overwritten.
  // Taking the larger time keeps a longer hold that is already running.
  if (isTalking && !user.IsTalking) {
    currentWaitTime = std::max(currentWaitTime, kStopTalkingHold);
    forceShow = true;
  }
  isTalking = talksNow;
  // A tag that is neither talking nor held keeps its last icon, so the picture doesn't change
  // during the fade out.
  if (isTalking || forceShow) {
    shownIcon = user.IsMuted ? Icon::Muted : user.IsTalking ? Icon::Talking : Icon::NotTalking;
    const std::shared_ptr<engine::Sprite>& picture =
        shownIcon == Icon::Muted ? MutedSprite : shownIcon == Icon::Talking ? TalkingSprite : NotTalkingSprite;
    if (SpeakerSprite && picture) SpeakerSprite->SetSprite(picture);
  }
  AdjustTagWidth();
}

// The lookup is repeated until a ragdoll is found, then remembered. The figure's own reference is
// preferred to a search of its children; on null the caller falls back to the player's position.
Ragdoll* OverheadNameTag::FigureRagdoll() {
  if (ragdoll_) return ragdoll_.Get();
  if (!player) return nullptr;
  if (Floppet* figure = player->GetObject().GetComponentInChildren<Floppet>(true)) {
    ragdoll_ = figure->ragdoll ? figure->ragdoll.Get() : figure->GetObject().GetComponentInChildren<Ragdoll>(true);
  }
  return ragdoll_.Get();
}

void OverheadNameTag::FrameTick() {
  if (!mainCamera && player && IsLocalPlayer(*player)) {
    LocalPlayer* local = player->GetObject().GetComponentInChildren<LocalPlayer>(true);
    if (local && local->cameraController && local->cameraController->gameCam) mainCamera = local->cameraController->gameCam.Get();
  }
  if (!player || !mainCamera) {
    FadeTransition(false);
    return;
  }
  // Counted before `show` is worked out, so the frame in which the hold runs out already fades.
  if (currentWaitTime > 0) {
    currentWaitTime -= engine::Time::DeltaTime();
    if (currentWaitTime <= 0) forceShow = false;
  }
  const bool show = !IsLocalPlayer(*player) && (forceShow || isTalking) && MenuSystem::state == MenuSystemState::Inactive;
  if (!show) {
    FadeTransition(false);
    return;
  }
  FadeTransition(true);
  // Placement happens only while showing; a tag that fades out stays where it was last put.
  Ragdoll* body = FigureRagdoll();
  const engine::Transform& cam = mainCamera->GetTransform();
  const engine::Vector3 figure = body ? body->GetTransform().Position() : player->GetTransform().Position();
  Place(figure, cam.Position(), cam.Forward(), mainCamera->FieldOfView());
}

// Scale grows with distance to offset perspective, while t lowers the factor and raises the tag.
// With the defaults, a distance of 5 and a 90 degree view, t is 0.5, the offset 2.75 and the scale
// 5 * 1 * 0.225 = 1.125. From 10 units on, t stays 1.
void OverheadNameTag::Place(const engine::Vector3& figurePosition, const engine::Vector3& cameraPosition,
                            const engine::Vector3& cameraForward, float fieldOfView) {
  const float d = engine::Vector3::Distance(figurePosition, cameraPosition);
  const float t = maxScaleDistance > 0 ? engine::Mathf::Clamp01(d / maxScaleDistance) : 1.0f;
  engine::Transform& tr = GetTransform();
  tr.SetPosition(figurePosition + engine::Vector3{0, minOffsetFromHead + (maxOffsetFromHead - minOffsetFromHead) * t, 0});
  const float s = d * std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad) * (maxScale + (minScale - maxScale) * t);
  tr.SetLocalScale({s, s, s});
  // A zero direction defines no rotation, so the tag keeps the one it has.
  if (cameraForward.SqrMagnitude() > 0) tr.SetRotation(engine::Quaternion::LookRotation(cameraForward));
}

void OverheadNameTag::SetAlpha(engine::Graphic* g, float alpha) {
  if (!g) return;
  engine::Color c = g->GetColor();
  c.a = alpha;
  g->SetColor(c);
}

// TransitionTimer is shared by both directions, so a reversal goes on from the current alpha. At
// 0.025 s a frame, the default fade in adds 0.25 and the fade out takes 0.125. A duration of zero
// or less completes in one step. Without all four parts nothing happens.
void OverheadNameTag::FadeTransition(bool fadeIn) {
  if (!Child || !childBackground || !SpeakerSprite || !textMesh) return;
  const float dt = engine::Time::UnscaledDeltaTime();
  if (fadeIn) {
    Child->SetActive(true);
    if (TransitionTimer >= 1.0f) TransitionInProgress = false;
    else TransitionTimer += FadeInDuration > 0 ? dt / FadeInDuration : 1.0f;
  } else {
    // Tested before subtracting, so the panel is switched off one call after the timer reaches 0,
    // once the zero alpha has been set.
    if (TransitionTimer <= 0.0f) {
      Child->SetActive(false);
      TransitionInProgress = false;
    } else {
      TransitionTimer -= FadeOutDuration > 0 ? dt / FadeOutDuration : 1.0f;
    }
  }
  TransitionTimer = engine::Mathf::Clamp01(TransitionTimer);
  SetAlpha(childBackground.Get(), TransitionTimer * initialBGAlpha);
  SetAlpha(SpeakerSprite.Get(), TransitionTimer);
  SetAlpha(textMesh.Get(), TransitionTimer);
}
