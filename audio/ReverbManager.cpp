/*
 * Keeps a plain list in which duplicates matter: a zone entered twice stays listed until its
 * second exit removes the remaining entry.
 */
#include "audio/ReverbManager.h"

#include <algorithm>

#include "audio/ReverbZone.h"

void ReverbManager::ZoneEntered(ReverbZone& zone) { zones.emplace_back(&zone); }

void ReverbManager::ZoneLeft(ReverbZone& zone) {
  auto it = std::find(zones.begin(), zones.end(), &zone);
  if (it != zones.end()) zones.erase(it);
}

void ReverbManager::ResetState(int) { zones.clear(); }

void ReverbManager::OnActivated() { instance.Reset(this); }
