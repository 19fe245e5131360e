/*
 * Times how long players spend on helpful or unhelpful activity in a volume and shows or retires
 * an instruction accordingly. Zone hooks record entries and exits; Tick, run each frame, compares
 * the timers with their limits and ends in Fail, which shows the text, or Succeed, which hides it
 * and deactivates the object. Subclasses supply the two judgements: whether the activity helps and
 * whether the goal is already met.
 */
#include "levels/TutorialBlock.h"

#include <algorithm>

#include "character/Floppet.h"
#include "character/FloppetControls.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "levels/TutorialRepository.h"
#include "menus/SubtitleManager.h"

namespace FloppetAPI {

std::vector<TutorialBlock*> TutorialBlock::allBlocks;
std::function<double()> TutorialBlock::clock = [] { return engine::Time::TimeSinceStart(); };

namespace {
bool IsPlayer(const engine::Collider& c) { return c.GetObject().CompareTag("Player"); }
}  // namespace

void TutorialBlock::UnreportNonsense() {
  if (!nonsenseDetectedExternally) return;
  nonsenseDetectedExternally = false;
  // With a player still inside, the instruction stays; PlayerLeft hides it later.
  if (!playerInside) {
    leaveTime = Now();
    Hide();
  }
}

void TutorialBlock::RefreshTextOnAllBlocks() {
  if (!TutorialRepository::instance) return;
  // A block listed twice does no extra work: on its second turn the new text already equals
  // oldText.
  for (TutorialBlock* block : std::vector<TutorialBlock*>(allBlocks)) {
    if (!block->IsShown() || SubtitleManager::InstructionText() != block->oldText) continue;
    std::string text = TutorialRepository::instance->GetTutorialText(block->GetObject().Name());
    if (text == block->oldText) continue;
    block->oldText = text;
    SubtitleManager::SetInstruction(text);
  }
}

void TutorialBlock::PlayerEntered() {
  playerInside = true;
  // Once Fail has set this flag, later entries show the instruction at once, without counting.
  if (show) {
    Show();
    return;
  }
  // Entries right after an exit are the same visit wobbling on the edge.
  if (Now() - leaveTime > 0.5) entryCount += 1;
  if (entryCount >= static_cast<float>(activateEnterCount) && !IsPlayerActivityMakingSense()) Fail();
}

void TutorialBlock::PlayerLeft() {
  playerInside = false;
  leaveTime = Now();
  Hide();
}

void TutorialBlock::Tick(float dt) {
  // Checked before the inside test, so success can come while the volume is empty.
  if (CheckInstantSuccess(playerInside)) {
    Succeed();
    return;
  }
  if (!playerInside && !nonsenseDetectedExternally) return;
  if (IsShown() && Now() - displayStart > maxDisplayTime) {
    Succeed();
    return;
  }
  // Neither timer is reset on leaving: with the 1 s default, 0.6 s of helpful activity in one
  // visit and 0.5 s in the next add up to success.
  if (!IsPlayerActivityMakingSense()) {
    nonsenseTimer += dt;
    if (nonsenseTimer > activateNonsenseTime) Fail();
    return;
  }
  meaningfulTimer += dt;
  if (meaningfulTimer > deactivateMeaningfulTime) Succeed();
}

void TutorialBlock::OnZoneEnter(engine::Collider& other) {
  if (IsPlayer(other)) PlayerEntered();
}

void TutorialBlock::OnZoneExit(engine::Collider& other) {
  if (IsPlayer(other)) PlayerLeft();
}

void TutorialBlock::FrameTick() { Tick(engine::Time::DeltaTime()); }

void TutorialBlock::OnDestroyed() { Hide(); }

void TutorialBlock::Fail() {
  if (!Enabled() || IsShown()) return;
  Show();
  show = true;
}

void TutorialBlock::Show() {
  if (maxShowCount == 0) return;
  // A block without an item shows an empty line rather than failing.
  oldText = TutorialRepository::instance ? TutorialRepository::instance->GetTutorialText(GetObject().Name()) : std::string();
  allBlocks.push_back(this);
  SubtitleManager::SetInstruction(oldText);
  // A repeated Show keeps the first start time, so maxDisplayTime counts from when the text first
  // appeared.
  if (displayStart == -1) displayStart = Now();
}

void TutorialBlock::Hide() {
  auto it = std::find(allBlocks.begin(), allBlocks.end(), this);
  if (it != allBlocks.end()) allBlocks.erase(it);
  if (!IsShown()) return;
  maxShowCount -= 1;
  // Shown at 10 and hidden at 10.5 with dismissTime 1.5, the text has 1 second left to stay.
  const double left = displayStart + dismissTime - Now();
  if (left <= 0) {
    SubtitleManager::ClearInstruction();
  } else {
    SubtitleManager::ClearInstruction(static_cast<float>(left));
  }
  displayStart = -1;
  oldText.clear();
}

void TutorialBlock::Succeed() {
  Hide();
  GetObject().SetActive(false);
  show = false;
}

bool TutorialBlock::AnyFigureHoldsGrab() {
  for (const auto& f : Floppet::all) {
    if (f && f->controls && (f->controls->leftGrab || f->controls->rightGrab)) return true;
  }
  return false;
}

bool WalkTutorial::IsPlayerActivityMakingSense() {
  // One walking figure is enough, even if the others stand still.
  for (const auto& f : Floppet::all) {
    if (f && f->state == FloppetState::Walk) return true;
  }
  return false;
}

bool ZoneTransitionTutorial::CheckInstantSuccess(bool /*inside*/) {
  lastSeenInZone = Now();
  return targetReached;
}

void ZoneTransitionTutorial::OnTargetReached() {
  if (Now() - lastSeenInZone < maxTimeToTarget) targetReached = true;
}

void ZoneTransitionTarget::OnZoneEnter(engine::Collider& other) {
  if (IsPlayer(other) && tutorial) tutorial->OnTargetReached();
}

}  // namespace FloppetAPI
