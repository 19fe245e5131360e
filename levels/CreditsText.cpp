/*
 * Lends out letter objects and takes them back. InitData fills the masters and pools from the
 * letters below this object, GetLetter takes the front of a pool or copies the master, and
 * ReleaseLetter appends to the pool. `instance` is the library activated last, until that one is
 * destroyed.
 */
#include "levels/CreditsText.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "levels/CreditsBlock.h"
#include "levels/CreditsLetter.h"

namespace FloppetAPI {

engine::Ref<CreditsText> CreditsText::instance;

void CreditsText::InitData() {
  // Activation can happen again; a second scan would reset the pools and could take copies for
  // masters.
  if (!masters.empty()) return;
  std::vector<CreditsLetter*> letters;
  GetObject().GetComponentsInChildren(letters, true);
  for (CreditsLetter* letter : letters) {
    if (masters.count(letter->character)) engine::Log::Error("Multiple instances of letter", letter->GetObject().Name());
    masters[letter->character] = letter;
    // The master is itself lent out, as the first letter of its pool.
    repository[letter->character] = {engine::Ref<CreditsLetter>(letter)};
    letter->GetObject().SetActive(false);
  }
  if (blockPrefab) blockPrefab->GetObject().SetActive(false);
}

CreditsLetter* CreditsText::GetLetter(char32_t c) {
  if (!repository.count(c)) {
    engine::Log::Error("Letter missing: " + CreditsCharacterText(c), GetObject().Name());
    if (c == U'\u00E9') c = U'e';
  }
  auto pool = repository.find(c);
  auto master = masters.find(c);
  // No letter for it at all (not even e for é): the slot stays empty rather than crash.
  if (pool == repository.end() || master == masters.end() || !master->second) return nullptr;
  // References that have become empty are dropped on the way to a usable letter.
  while (!pool->second.empty()) {
    engine::Ref<CreditsLetter> front = pool->second.front();
    pool->second.pop_front();
    if (front) return front.Get();
  }
  engine::Object& original = master->second->GetObject();
  // The master may be in a slab at this moment, and the copy goes under whatever parent it has
  // now, so the caller must place the copy itself.
  const std::vector<engine::Object*> made =
      engine::SceneFile::Load(engine::SceneFile::Save({&original}), "CreditsLetter", original.Parent());
  if (made.empty()) return nullptr;
  return made.front()->GetComponent<CreditsLetter>();
}

// Release a letter once per loan: a second call would pool it twice, and two slots could then be
// given the same object.
void CreditsText::ReleaseLetter(CreditsLetter& letter) {
  repository[letter.character].emplace_back(&letter);
  letter.GetObject().SetActive(false);
  letter.SetHeld(true);
}

float CreditsText::GetLetterWidth(char32_t c) const {
  auto it = masters.find(c);
  return it != masters.end() && it->second ? it->second->width : 0.0f;
}

void CreditsText::OnActivated() {
  instance = this;
  InitData();
}

void CreditsText::OnDestroyed() {
  if (instance == this) instance.Reset();
}

}  // namespace FloppetAPI
