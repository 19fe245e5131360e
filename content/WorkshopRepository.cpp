#include "content/WorkshopRepository.h"

#include "core/Dependencies.h"

WorkshopRepository* WorkshopRepository::instance = nullptr;

void WorkshopRepository::Initialize() {
  instance = this;
  Dependencies::OnInitialized(this);
}

void WorkshopRepository::OnDestroyed() {
  if (instance == this) instance = nullptr;
}
